// The widget panel and the callbacks of its buttons, which find the panel as the pressed button's
// parent.
#include "game/interface/WidgetDemo.h"

#include "engine/core/Guard.h"
#include "engine/resource/ResourceManager.h"

using namespace Engine;

namespace {

// Builds a panel of sample widgets from one document and wires three controls to it. The callbacks
// are plain functions without state, so each recovers the panel from its sender's parent and calls
// a public method, which then acts on a widget held by handle. This works because create makes the
// panel the direct parent; a button placed deeper would yield null and its click would do nothing.
cWidgetDemo* panelOf(cView* _button) { return _button ? dynamic_cast<cWidgetDemo*>(_button->getParent()) : nullptr; }

void onToggleClick(cView* _button) {
    if (cWidgetDemo* panel = panelOf(_button)) panel->toggleBuyable();
}

void onUsableCheck(cView* _button, Bool _checked) {
    if (cWidgetDemo* panel = panelOf(_button)) panel->setUpgradeUsable(_checked);
}

void onPulseClick(cView* _button) {
    if (cWidgetDemo* panel = panelOf(_button)) panel->pulseBomb();
}

} // namespace

template <class T>
T* cWidgetDemo::create(const char* _tag) {
    iXML* element = nullptr;
    // Usable only while the constructor holds the document, as m_document is dereferenced
    // unchecked. A missing tag gives null, which is why callers test their handle before
    // configuring the widget.
    if (!m_document->getChild(_tag, element) || !element) return nullptr;
    auto* view = new T(this);
    // Registered before its element is read, so the view is already in the panel while it loads.
    addCreated(view);
    view->loadXML(element);
    return view;
}

cWidgetDemo::cWidgetDemo(cView* _parent) : cBack(_parent) {
    guard("cWidgetDemo::cWidgetDemo(cView* _parent)", [&] {
        cResourceManager* cache = cResourceManager::instance();
        if (!cache) throw "No resource cache.";
        iXML* document = cache->getXML(DOCUMENT);
        m_document = document;
        loadXML(document);

        m_buyButton = create<cBuyButton>("BuyButton");
        if (cBuyButton* buy = m_buyButton.get()) {
            buy->setBuyable(true);
            // Changing the flag is followed by an explicit refresh, here and in toggleBuyable, to
            // bring the picture into line with it.
            buy->refreshStatePicture();
        }
        m_lockedBuyButton = create<cBuyButton>("LockedBuyButton");
        if (cBuyButton* locked = m_lockedBuyButton.get()) locked->refreshStatePicture();
        m_toggleButton = create<cButton>("ToggleButton");
        if (cButton* toggle = m_toggleButton.get()) toggle->setOnClick(&onToggleClick);

        m_upgradeButton = create<cUpgradeButton>("UpgradeButton");
        // Made after the upgrade button, whose usable flag supplies the initial check mark below.
        m_usableCheck = create<cCheckButton>("UsableCheck");
        if (cCheckButton* check = m_usableCheck.get()) {
            check->setOnCheck(&onUsableCheck);
            if (cUpgradeButton* upgrade = m_upgradeButton.get()) check->setChecked(upgrade->getUsable());
        }
        m_tileButton = create<cTileButton>("TileButton");

        // The post takes its depth from its field position; the marker shows that position.
        m_fieldPicture = create<cFieldObject<cPicture>>("FieldPicture");
        m_marker = create<cPicture>("Marker");
        if (cFieldObject<cPicture>* post = m_fieldPicture.get()) {
            // Assigning the position to itself is deliberate: going through the setter is what
            // gives the post its depth.
            post->setPosition(Vector2(post->getPosition()));
            if (cPicture* marker = m_marker.get()) marker->setPosition(post->getPosition());
        }

        m_bomb = create<cScaleOscillator<cPicture>>("Bomb");
        m_pulseButton = create<cButton>("PulseButton");
        if (cButton* pulse = m_pulseButton.get()) pulse->setOnClick(&onPulseClick);

        // Cleared before the release so the member never points at a document the panel has given
        // up.
        m_document = nullptr;
        document->release();
    });
}

// Children are deleted here, while the panel's members still exist, rather than later during base
// destruction.
cWidgetDemo::~cWidgetDemo() noexcept { deleteChildren(); }

void cWidgetDemo::toggleBuyable() {
    guard("void cWidgetDemo::toggleBuyable()", [&] {
        cBuyButton* locked = m_lockedBuyButton.get();
        if (!locked) return;
        locked->setBuyable(!locked->getBuyable());
        locked->refreshStatePicture();
    });
}

void cWidgetDemo::setUpgradeUsable(Bool _usable) {
    guard("void cWidgetDemo::setUpgradeUsable(Bool _usable)", [&] {
        cUpgradeButton* upgrade = m_upgradeButton.get();
        if (!upgrade) return;
        upgrade->setUsable(_usable);
        // Setting the flag alone changes no picture, so the current state is applied again:
        // unchecking shows the disabled look at once, and checking restores the state's own look
        // if the parent's connection permits.
        upgrade->setStatePicture(upgrade->getState());
    });
}

void cWidgetDemo::pulseBomb() {
    guard("void cWidgetDemo::pulseBomb()", [&] {
        if (auto* bomb = m_bomb.get()) bomb->startOscillator();
    });
}
