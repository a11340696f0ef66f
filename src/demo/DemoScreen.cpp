// The demo screen and the callbacks of its buttons.
#include "demo/DemoScreen.h"

#include "demo/GameKitScreen.h"
#include "engine/core/Guard.h"
#include "engine/resource/ResourceManager.h"

using namespace Engine;

namespace {

// The plain button's click counts.
void onCountClick(cView*) {
    // The callback is a plain function with no state of its own, so it looks the screen up at each
    // click; with no screen open the click does nothing.
    if (cDemoScreen* screen = cDemoScreen::instance()) screen->countUp();
}

// The slider sets the progress bar to its value.
void onSlide(cScrollBox*, Float _value) {
    cDemoScreen* screen = cDemoScreen::instance();
    cProgressFloat* progress = screen ? screen->getProgress() : nullptr;
    if (!progress) return;
    // The value is written straight into the bar's field, so progressChanged() must follow to tell
    // the bar about it.
    progress->m_currentValue = _value;
    progress->progressChanged();
}

// The kit button leads to the game kit's screen.
void onKitClick(cView*) { cGameKitScreen::open(); }

} // namespace

// Works only while the constructor has m_document set, since that pointer is used unchecked. A
// null parent or a missing element gives null, which leaves the caller's handle empty; hence the
// null checks before the callbacks are set.
template <class T>
T* cDemoScreen::create(const char* _tag, cView* _parent) {
    iXML* element = nullptr;
    if (!_parent || !m_document->getChild(_tag, element) || !element) return nullptr;
    auto* view = new T(_parent);
    addCreated(view);
    view->loadXML(element);
    return view;
}

cDemoScreen::cDemoScreen() : cBack(nullptr) {
    guard("cDemoScreen::cDemoScreen()", [&] {
        cResourceManager* cache = cResourceManager::instance();
        if (!cache) throw "No resource cache.";
        iXML* document = cache->getXML(DOCUMENT);
        m_document = document;
        loadXML(document);
        cAlphaBack* panel = create<cAlphaBack>("Panel", this);
        m_panel = panel;
        m_progress = create<cProgressFloat>("Progress", this);
        m_model = create<cControl>("Model", this);

        m_countButton = create<cButton>("CountButton", this);
        if (m_countButton) m_countButton->setOnClick(&onCountClick);
        iXML* counter = nullptr;
        if (document->getChild("Counter", counter) && counter) {
            // The two digits are looked up inside the "Counter" element, so m_document points
            // there for these two calls and is then put back; otherwise "Price" and all later
            // children would be sought in the counter.
            m_document = counter;
            m_tens = create<cPicture>("Tens", this);
            m_units = create<cPicture>("Units", this);
            m_document = document;
        }
        m_price = create<cPriceText>("Price", this);
        showCount();
        m_animButton = create<cAnimButton>("AnimButton", this);
        m_overlayButton = create<cOverlayButton>("OverlayButton", this);
        m_deepLow = create<cButton>("DeepLow", this);
        m_deepHigh = create<cButton>("DeepHigh", this);
        m_maskButton = create<cButton>("MaskButton", this);
        m_checkButton = create<cCheckButton>("CheckButton", this);
        m_scrollBox = create<cScrollBox>("ScrollBox", this);
        if (m_scrollBox) m_scrollBox->setOnChange(&onSlide);
        m_list = create<cListBox>("List", this);
        m_kitButton = create<cTextButton>("KitButton", this);
        if (m_kitButton) m_kitButton->setOnClick(&onKitClick);

        // Cleared before the release, so that the member never points at a document already given
        // back. No create() may come after this.
        m_document = nullptr;
        document->release();
        if (panel) panel->alphaShow();
    });
}

// Deleting the children here, in the body, means the view handles still exist while their views
// go; members are destroyed only after it.
cDemoScreen::~cDemoScreen() noexcept { deleteChildren(); }

void cDemoScreen::open() {
    guard("static void cDemoScreen::open()", [&] {
        if (!instance()) new cDemoScreen();
    });
}

void cDemoScreen::countUp() {
    ++m_count;
    showCount();
}

void cDemoScreen::showCount() {
    // A count of 107 gives 7, shown as frames 0 and 7; 42 gives frames 4 and 2.
    const UInt shown = static_cast<UInt>(m_count % 100);
    if (cPicture* tens = m_tens.get()) tens->setAnimFrame(shown / 10);
    if (cPicture* units = m_units.get()) units->setAnimFrame(shown % 10);
}
