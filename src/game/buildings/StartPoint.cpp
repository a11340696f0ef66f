// The start point: its pieces, its prototype and level entry, its saved state, its store and
// tooltip, and the go-back question. The bridge and the caravan are in StartPointBridge.cpp.
#include "game/buildings/StartPoint.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UI.h"
#include "game/buildings/BridgeLaying.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/TileButton.h"
#include "game/interface/Tips.h"
#include "game/interface/TutuorialBackButton.h"
#include "game/interface/effects/TimedEffect.h"
#include "game/level/TacticMap.h"
#include "game/services/ClickBinding.h"
#include "game/services/TutorialManager.h"

#include <cmath>

using namespace Engine;

namespace {
// Degrees to radians, as the files give angles.
constexpr Float kDegreesToRadians = 0.017453292f;
} // namespace

// ---- construction, pieces --------------------------------------------------------------------------

cStartPoint::cStartPoint(cView* _parent) : cBuilding(_parent) {
    guard("cStartPoint::cStartPoint(cView* _parent)", [&] {
        m_caravan = new CARAVAN(this);
        m_tilePrototype = new TILE(this);
        auto* back = new cTutuorialBackButton(this);
        m_backButton = back;
        // The tile prototype gets no handlers here; createTile binds each copy of it instead.
        bindPiece(back);
        m_bridgeBase = new BRIDGE_BASE(this);
    });
}

// The pieces are children and go with the view.
cStartPoint::~cStartPoint() noexcept = default;

cStartPoint::CARAVAN* cStartPoint::getCaravan() const { return m_caravan.get(); }
cStartPoint::TILE* cStartPoint::getTilePrototype() const { return m_tilePrototype.get(); }
cTutuorialBackButton* cStartPoint::getBackButton() const { return m_backButton.get(); }
cStartPoint::BRIDGE_BASE* cStartPoint::getBridgeBase() const { return m_bridgeBase.get(); }

// The handlers are static and carry no start point. Hovering finds it again through the piece's
// parent (ownerOf), so a bound piece must be a direct child of its start point, or hovering it
// changes nothing on the bridge.
void cStartPoint::bindPiece(cTileButton* _piece) {
    bindClickHandler(&cStartPoint::onGoBackClick, _piece);
    _piece->setOnHover(&cStartPoint::onGoBackHover);
    _piece->setOnUnhover(&cStartPoint::onGoBackUnHover);
}

// ---- loading ---------------------------------------------------------------------------------------

void cStartPoint::loadXML(iXML* _xml_doc) {
    guard("void cStartPoint::loadXML(iXML* _xml_doc)", [&] {
        cBuilding::loadXML(_xml_doc);
        BridgeLaying::readCaravanKeys(*_xml_doc, m_speed, m_caravanAngle, m_screenMargin);
        const auto read = [&](const char* _name, cView* _piece) { BridgeLaying::readPart(_xml_doc, _name, _piece); };
        read("Caravan", m_caravan.get());
        read("BridgeRight", m_backButton.get());
        read("BridgeTile", m_tilePrototype.get());
        read("BridgeBase", m_bridgeBase.get());
        // This comes after the parts are read, so the pieces end up hidden whatever their keys
        // set. startCaravan shows the caravan later and updateView the back button; the prototype
        // only serves to be copied. The base is not hidden, just made unusable.
        if (CARAVAN* caravan = m_caravan.get()) caravan->hide();
        if (cTutuorialBackButton* back = m_backButton.get()) back->hide();
        if (TILE* tile = m_tilePrototype.get()) tile->hide();
        if (BRIDGE_BASE* base = m_bridgeBase.get()) base->setUsable(false);
    });
}

void cStartPoint::loadXmlState(iXML* _xml) {
    guard("void cStartPoint::loadXmlState(iXML* _xml)", [&] {
        cBuilding::loadXmlState(_xml);
        Int capacity = 0;
        fromString(capacity, (*_xml)[u"Capacity"]);
        setCapacity(capacity);
        // Written without setPrevLevel, so the back button does not hear of it yet. It learns
        // whether it leads back when setInitState lays the bridge, which ends in hoverBridge.
        fromString(m_prevLevel, (*_xml)[u"PrevLevel"]);
        fromString(m_menAmount, (*_xml)[u"MenAmount"]);
        fromString(m_maxAmount, (*_xml)[u"MaxAmount"]);
        // An absent angle keeps the one the start point has.
        const WString angle = (*_xml)[u"Angle"];
        if (!angle.empty()) {
            Float degrees = 0;
            fromString(degrees, angle);
            // The file's 90 becomes about 1.5708; everything that lays the bridge works in
            // radians.
            m_angle = degrees * kDegreesToRadians;
        }
        iXML* cost = nullptr;
        // An entry without this child leaves the price as it was.
        if (_xml->getChild("ManCost", cost) && cost) m_manCost.loadXML(cost);
        // A level entered from its XML counts its setInitState runs from 0, while a saved level
        // gets its count back through transferOwn.
        m_initCount = 0;
    });
}

void cStartPoint::setInitState() {
    guard("void cStartPoint::setInitState()", [&] {
        ++m_initCount;
        // Laying the bridge reads the angle, the speed, the screen margin and the previous level,
        // so loadXML and the level entry or saved state must have been read before this runs.
        stretchBridge();
        cBuilding::setInitState();
        if (cTacticMap* map = cTacticMap::instance()) map->getStatistics()[MAX_MEN_STATISTIC] = m_maxAmount;
        // Hiding comes last, so hidden is the state this leaves behind; the next updateView shows
        // the start point again.
        hide();
    });
}

// ---- saved state -----------------------------------------------------------------------------------

void cStartPoint::transferOwn(iArch& _arch) {
    // The same line writes and reads, depending on the archive, so the order and the types here
    // are the layout of the saved data: a field moved, added or retyped makes existing saves
    // unreadable. The laid tiles, the direction and the caravan's drive are not in it;
    // stretchBridge works them out from the angle and the speed.
    _arch << m_prevLevel << m_menAmount << m_maxAmount << m_initCount << m_angle << m_manCost << m_menBorn;
}

void cStartPoint::saveBinState(iArch& _arch) {
    guard("void cStartPoint::saveBinState(iArch& _arch)", [&] {
        cBuilding::saveBinState(_arch);
        transferOwn(_arch);
    });
}

void cStartPoint::loadBinState(iArch& _arch) {
    guard("void cStartPoint::loadBinState(iArch& _arch)", [&] {
        // The building's part was written first and has to be read first, or every field after it
        // would take the wrong bytes.
        cBuilding::loadBinState(_arch);
        transferOwn(_arch);
        // The bridge is laid along the angle: one that is not finite would lay it nowhere.
        if (!std::isfinite(m_angle)) throw String("Damaged level state: the start point's angle is not finite.");
    });
}

// ---- view, looks, tooltip --------------------------------------------------------------------------

void cStartPoint::updateView(Bool _hide) {
    guard("void cStartPoint::updateView(Bool _hide)", [&] {
        setUseStatePictures(false);
        // setInitState left the start point hidden, so it is shown here even when _hide is true.
        // Up to the building's own refresh below, _hide decides only over the bridge pieces.
        if (!isVisible()) show();
        showBridge(!_hide);
        updateTipData();
        cBuilding::updateView(_hide);
    });
}

// The answer follows m_arriving alone, so a change of that flag needs an updateVisualState after
// it, as onCaravanCame does.
String cStartPoint::getVisualStateName() { return m_arriving ? ARRIVING_STATE : NORMAL_STATE; }

void cStartPoint::setPosition(const Vector2& _position) {
    guard("void cStartPoint::setPosition(const Vector2& _position)", [&] {
        cTacticMap* map = cTacticMap::instance();
        // With no level at all the test passes just as it does with no dialog open. The move below
        // happens in either case; only the closing of the tip depends on this.
        if (!map || !map->getDialogOpen())
            if (cTutorialManager* tutorial = cTutorialManager::instance())
                if (tutorial->getCurrentTipIndex() == CARAVAN_TIP) tutorial->stopCurrentTip();
        cBuilding::setPosition(_position);
    });
}

void cStartPoint::updateInfoTipCargo(sInfoTipData& _data) {
    // The tooltip's amounts and the cargo share the resource type as index, so the tooltip must
    // have room for COUNT types.
    for (Int type = 0; type < sResourceCargo::COUNT; ++type) _data.amounts[type] = getCargo()[type];
    _data.men = 0;
}

void cStartPoint::updateInfoTipPrice(sInfoTipData& _data) {
    guard("void cStartPoint::updateInfoTipPrice(sInfoTipData& _data)",
        [&] { _data.text = stringToWString(toString(getCargo().getSum(false)) + "/" + toString(getCapacity())); });
}

// ---- goods -----------------------------------------------------------------------------------------

Int cStartPoint::addResourceItems(Int _type, Int _amount) {
    return guard("Int cStartPoint::addResourceItems(Int _type, Int _amount)", [&]() -> Int {
        if (cTacticMap* map = cTacticMap::instance()) {
            // The effect is handed to the level rather than to the start point, and it is shown
            // before the amount is looked at: a call that stores nothing shows it too.
            auto* effect = new cTimedEffect(map, NEW_PRODUCT_EFFECT);
            effect->setPosition(getPosition());
            effect->show();
        }
        // Without the capacity test; the store's refresh runs this start point's updateView.
        const Int stored = putBackResourceItems(_type, _amount);
        // The bar is updated after storing, so that it shows the new amount. The caller gets what
        // was really stored, which can differ from _amount.
        updateCargoProgress();
        return stored;
    });
}

// The qualified call goes straight to the store's test, past any override in the classes between.
Bool cStartPoint::hasFreeSpace() { return cCargoStorage::hasFreeSpace(); }

// ---- going back ------------------------------------------------------------------------------------

cStartPoint* cStartPoint::ownerOf(cView* _button) {
    // The cast makes this answer null for a view whose parent is something else, so the hover
    // handlers can be given any view.
    return _button ? dynamic_cast<cStartPoint*>(_button->getParent()) : nullptr;
}

Bool cStartPoint::cursorBlocked() {
    const Vector2 cursor = UI::getCursorPosition();
    // This is tested before the level is asked for, so the top edge blocks even without a level.
    // Where the level or its panel is missing, nothing else blocks.
    if (cursor.y <= 0) return true;
    cTacticMap* map = cTacticMap::instance();
    cControlPanel* panel = map ? map->getControlPanel() : nullptr;
    return panel && panel->pointInRect(cursor);
}

void cStartPoint::onGoBackClick(cView* _button) {
    guard("static void cStartPoint::onGoBackClick(cView* _button)", [&] {
        (void)_button;
        if (cursorBlocked()) return;
        // Which piece was clicked does not matter: going back concerns the whole level, so the map
        // is asked and not the piece's start point.
        if (cTacticMap* map = cTacticMap::instance()) map->goBack();
    });
}

void cStartPoint::onGoBackHover(cView* _button) {
    guard("static void cStartPoint::onGoBackHover(cView* _button)", [&] {
        if (cursorBlocked()) return;
        auto* button = dynamic_cast<cButtonPrototype*>(_button);
        // The state of the one piece under the cursor is handed to the whole bridge, so that its
        // tiles light up together and not one by one.
        if (cStartPoint* start = ownerOf(_button); start && button) start->hoverBridge(button->getState());
    });
}

void cStartPoint::onGoBackUnHover(cView* _button) {
    guard("static void cStartPoint::onGoBackUnHover(cView* _button)", [&] {
        if (cursorBlocked()) return;
        auto* button = dynamic_cast<cButtonPrototype*>(_button);
        // The steps are those of hovering: the button's state is read at this moment, so it must
        // already be the one after the cursor left.
        if (cStartPoint* start = ownerOf(_button); start && button) start->hoverBridge(button->getState());
    });
}

namespace {

// The question closes and the level takes its input back.
void closeGoBackQuestion(cView* _yesno) {
    if (_yesno) {
        // Disabled first: an enabled question keeps its parent, the level, disabled.
        _yesno->disable();
        _yesno->discardTransparently();
    }
    cTacticMap* map = cTacticMap::instance();
    if (!map) return;
    // Reached with a null question as well, so the level gets its input back in either case. The
    // panel is enabled separately from the level.
    map->enable();
    if (cControlPanel* panel = map->getControlPanel()) panel->enable();
    map->setDialogOpen(false);
    map->bindAll();
}

} // namespace

void cStartPoint::onGoBackConfirmed(cView* _yesno) {
    guard("static void cStartPoint::onGoBackConfirmed(cView* _yesno)", [&] {
        // The question is closed before the level is left, while the map that has to be enabled
        // and bound again is still the one it was asked over.
        closeGoBackQuestion(_yesno);
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        const cStartPoint* start = map->getStartPoint();
        if (!start) return;
        // The level is left here, so the previous level is read before the call and neither the
        // map nor the start point is used after it.
        map->loadNextLevel(start->getPrevLevel(), sResourceCargo());
    });
}

void cStartPoint::onGoBackDeclided(cView* _yesno) {
    // Declining only closes the question, and play goes on in the same level.
    guard("static void cStartPoint::onGoBackDeclided(cView* _yesno)", [&] { closeGoBackQuestion(_yesno); });
}
