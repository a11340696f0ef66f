// The effects panel and the callbacks of its buttons.
#include "demo/EffectsDemo.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/interface/effects/AwardEffect.h"
#include "engine/resource/ReadDocument.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/interface/effects/NewControlEffect.h"
#include "game/interface/effects/TimedEffect.h"

using namespace Engine;

namespace {

// The flying numbers stand side by side this far apart above their button.
constexpr Float kNumberStep = 64;

// Relies on the buttons and the slider being direct children of the panel, as create() makes them.
// A null view or a parent of another kind gives null, and the callbacks then do nothing.
cEffectsDemo* panelOf(cView* _view) { return _view ? dynamic_cast<cEffectsDemo*>(_view->getParent()) : nullptr; }
// Reads back the number that button() stored as user data. A view that is not a control counts as
// index 0.
Int indexOf(cView* _view) {
    auto* control = dynamic_cast<cControl*>(_view);
    return control ? static_cast<Int>(control->getUserData()) : 0;
}

void onNumbers(cView* _view) {
    if (cEffectsDemo* panel = panelOf(_view)) panel->makePriceNumbers();
}
void onTimed(cView* _view) {
    if (cEffectsDemo* panel = panelOf(_view)) panel->makeTimedEffect(indexOf(_view));
}
void onSimple(cView* _view) {
    if (cEffectsDemo* panel = panelOf(_view)) panel->toggleSimpleEffect(indexOf(_view));
}
void onAddTick(cView* _view) {
    if (cEffectsDemo* panel = panelOf(_view)) panel->addTick();
}
void onRemoveTick(cView* _view) {
    if (cEffectsDemo* panel = panelOf(_view)) panel->deleteTick();
}
void onSparks(cView* _view) {
    if (cEffectsDemo* panel = panelOf(_view)) panel->makeSparks();
}
void onAward(cView* _view) {
    if (cEffectsDemo* panel = panelOf(_view)) panel->makeAwardBurst();
}
void onSlide(cScrollBox* _box, Float _value) {
    if (cEffectsDemo* panel = panelOf(_box)) panel->setProgress(_value);
}

} // namespace

// The parent is always the panel itself, which panelOf() depends on. It may run only while the
// constructor has m_document set; a missing element gives null and the handle stays empty.
template <class T>
T* cEffectsDemo::create(const char* _tag) {
    iXML* element = nullptr;
    if (!m_document->getChild(_tag, element) || !element) return nullptr;
    auto* view = new T(this);
    addCreated(view);
    view->loadXML(element);
    return view;
}

// The index travels in the button's user data, so one callback serves a whole group: "RoadButton"
// is made with 2, and its click ends in toggleSimpleEffect(2).
cButton* cEffectsDemo::button(const char* _tag, void (*_onClick)(cView*), std::uintptr_t _index) {
    cButton* made = create<cButton>(_tag);
    if (made) {
        made->setUserData(_index);
        made->setOnClick(_onClick);
    }
    return made;
}

cEffectsDemo::cEffectsDemo(cView* _parent) : cBack(_parent) {
    guard("cEffectsDemo::cEffectsDemo(cView* _parent)", [&] {
        readDocument(DOCUMENT, [&](iXML* _document) {
            m_document = _document;
            // Both bases have a loadXML, so each call names its base: this one reads the panel as
            // a screen, the later one reads its tick settings.
            cBack::loadXML(_document);
            iXML* element = nullptr;
            if (_document->getChild("Price", element) && element) m_price.loadXML(element);
            // A missing or empty attribute leaves the point at its initial value instead of
            // parsing an empty text.
            const WString point = (*_document)[u"EffectPoint"];
            if (!point.empty()) fromString(m_effectPoint, point);
            const WString award = (*_document)[u"AwardPoint"];
            if (!award.empty()) fromString(m_awardPoint, award);

            m_numbersButton = button("NumbersButton", &onNumbers);
            const char* timed[] = {"ExplosionButton", "NewProductButton", "KillEnemyButton"};
            // The position in the list is also the index sent on a click, so the names must keep
            // the order of TIMED_EFFECTS: "KillEnemyButton" is 2 and starts the third document
            // there.
            for (std::size_t k = 0; k < m_timedButtons.size(); ++k) m_timedButtons[k] = button(timed[k], &onTimed, k);
            const char* simple[] = {"UpgradeButton", "FenceButton", "RoadButton", "DestroyRoadButton"};
            const char* spots[] = {"UpgradeSpot", "FenceSpot", "RoadSpot", "DestroyRoadSpot"};
            for (std::size_t k = 0; k < m_simpleButtons.size(); ++k) {
                // One index ties together the button, its spot, its effect document and its
                // handle, so all four lists must be kept in the same order. The effect is made
                // even if its button is missing from the document.
                m_simpleButtons[k] = button(simple[k], &onSimple, k);
                // Made hidden and kept, as the level's objects keep theirs.
                auto* effect = new cSimpleEffect(this, SIMPLE_EFFECTS[k]);
                effect->hide();
                // Reset on every pass, so that a spot missing from the document cannot pick up the
                // element found for the one before.
                element = nullptr;
                Vector2 spot;
                if (_document->getChild(spots[k], element) && element) fromString(spot, (*element)[u"position"]);
                effect->setPosition(spot);
                m_simpleEffects[k] = effect;
            }

            m_addTickButton = button("AddTickButton", &onAddTick);
            m_removeTickButton = button("RemoveTickButton", &onRemoveTick);
            m_sparksButton = button("SparksButton", &onSparks);
            m_awardButton = button("AwardButton", &onAward);
            m_tickBase = create<cPicture>("TickBase");
            // The panel's element carries "tick_offset" and "TickProto", as a mill's does.
            cTicksHolder::loadXML(_document);
            // Must come after "TickBase" is created; without that element the holder is given a
            // null parent.
            setTicksParent(m_tickBase.get());

            m_progress = create<cProgressFloatExt>("Progress");
            m_slider = create<cScrollBox>("Slider");
            if (cScrollBox* slider = m_slider.get()) {
                slider->setOnChange(&onSlide);
                // Brings the bar level with the slider before anyone moves it. The bar has to
                // exist by now, as setProgress() silently skips a missing one.
                setProgress(slider->getValue());
            }
            // The pointer is meant for this callback only; create() and button() must not be
            // called once it is cleared.
            m_document = nullptr;
        });
    });
}

// The children go first, the tick row's parent among them; the holder then finds its ticks gone.
cEffectsDemo::~cEffectsDemo() noexcept { deleteChildren(); }

void cEffectsDemo::makePriceNumbers() {
    guard("void cEffectsDemo::makePriceNumbers()", [&] {
        cButton* at = m_numbersButton.get();
        if (!at) return;
        // Counts the numbers made, not the resource types, so a resource that costs nothing leaves
        // no gap. If only types 0 and 2 cost something, 5 and 3, then -5 stands at the button's x
        // - 64 and -3 at x itself.
        Int made = 0;
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            if (m_price[type] == 0) continue;
            const Vector2& p = at->getPosition();
            auto* number =
                new cFlyingNumber(at, Vector2(p.x - kNumberStep + kNumberStep * static_cast<Float>(made), p.y - 10),
                    -m_price[type], type, false);
            number->show();
            ++made;
        }
    });
}

void cEffectsDemo::makeTimedEffect(Int _index) {
    guard("void cEffectsDemo::makeTimedEffect(Int _index)", [&] {
        // Checked while still signed, because a negative index cast to size_t would become a huge
        // one. An index of 3 is ignored too.
        if (_index < 0 || _index >= static_cast<Int>(TIMED_EFFECTS.size())) return;
        // No handle is kept: each click makes a further effect at the same point, even if an
        // earlier one is still there.
        auto* effect = new cTimedEffect(this, TIMED_EFFECTS[static_cast<std::size_t>(_index)]);
        effect->setPosition(m_effectPoint);
        effect->show();
    });
}

void cEffectsDemo::toggleSimpleEffect(Int _index) {
    guard("void cEffectsDemo::toggleSimpleEffect(Int _index)", [&] {
        if (_index < 0 || _index >= static_cast<Int>(m_simpleEffects.size())) return;
        cSimpleEffect* effect = m_simpleEffects[static_cast<std::size_t>(_index)].get();
        // The handle is empty once its view is gone, so it is checked on each call. Whether to
        // show or hide is asked of the effect itself, which leaves no separate flag to keep in
        // step.
        if (!effect) return;
        if (effect->getVisible())
            effect->hide();
        else
            effect->show();
    });
}

// Used both by the constructor, for the starting value, and by the slider's callback. The field is
// set first, then the bar is told of the change.
void cEffectsDemo::setProgress(Float _value) {
    if (cProgressFloatExt* bar = m_progress.get()) {
        bar->m_currentValue = _value;
        bar->progressChanged();
    }
}

void cEffectsDemo::makeSparks() {
    guard("void cEffectsDemo::makeSparks()", [&] {
        cButton* at = m_sparksButton.get();
        if (!at) return;
        Rect rect;
        // Filled in at the moment of the click, so the sparks cover the button where it stands
        // now. They are made as the button's child, not the panel's.
        at->getRect(rect);
        auto* sparks = new cNewControlEffect(at, rect, at->getDeep() + 1, cNewControlEffect::DOCUMENT);
        sparks->show();
    });
}

void cEffectsDemo::makeAwardBurst() {
    // With a null parent the burst is not one of the panel's children, so the panel's destructor
    // does not delete it along with them.
    guard("void cEffectsDemo::makeAwardBurst()", [&] { new cAwardEffect(nullptr, m_awardPoint); });
}
