// The level's exit bridge: construction, loading and the state, the view and the tooltip. Its pieces
// and how they are laid are in BridgePieces.cpp.
#include "game/buildings/Bridge.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/input/Input.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/UI.h"
#include "game/buildings/BridgeLaying.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/BuyButton.h"
#include "game/interface/effects/NewControlEffect.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/LevelCheck.h"
#include "game/level/TacticMap.h"
#include "game/level/WayPoint.h"
#include "game/men/EnemyMan.h"
#include "game/services/ClickBinding.h"
#include "game/services/GameSounds.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"

#include <cmath>
#include <string>

using namespace Engine;

namespace {

// Degrees to radians, as the files give angles.
constexpr Float kDegreesToRadians = 0.017453292f;
// The price of the second step shows this far from the caravan while it can be sent.
const Vector2 kSendPriceBase(0, 20);
constexpr const char* HOVER_SOUND = "btn_hovered";

} // namespace

// ---- construction ----------------------------------------------------------------------------------

cBridge::cBridge(cView* _parent) : cUpgradableBuilding(_parent) {
    guard("cBridge::cBridge(cView* _parent)", [&] {
        // The parts are kept in view handles, which give null once a part has died; that is why
        // later code fetches each part with get() and tests it before use.
        m_caravan = new CARAVAN(this);
        m_flag = new FLAG(this);
        // Men stand under the level screen: the factory makes him without a parent and registers
        // him with the map. A bridge made without a level screen has no carrier.
        if (cTacticMap::instance()) m_flagCarrier = dynamic_cast<cEnemyMan*>(cLevelObject::create(OT_ENEMY_MAN, this));
        // The local pointer gives bindPiece the gates as a plain tile button; the copied tiles get
        // their handlers in createTile instead.
        auto* gates = new TILE(this);
        m_gates = gates;
        bindPiece(gates);
        m_tilePrototype = new TILE(this);
        auto* far = new TILE(this);
        m_farPiece = far;
        far->setOnHover(&cBridge::onBridgeHover);
        far->setOnUnhover(&cBridge::onBridgeUnHover);
        m_bridgeBase = new BRIDGE_BASE(this);
        auto* bar = new cProgressFloatExt(this);
        // Both values stay 0 until setupFlags fills the bar from the gold, silver and elapsed
        // times.
        bar->m_maxValue = 0;
        bar->m_currentValue = 0;
        m_timeProgress = bar;
        m_clock = new cTextLine(this);
        m_dbgClock = new cTextLine(this);
        // This is the click for a bridge with an empty caravan; setInitState binds onLoadCaravan
        // when the caravan already stands closed.
        bindClickHandler(&cBridge::onClick, this);
        // The goods picture is a child of the caravan, not of the bridge, so the caravan has to be
        // made before it.
        m_goods = new cPicture(m_caravan.get());
    });
}

cBridge::~cBridge() noexcept {
    // The destructor is noexcept, so an exception leaving it would end the program. Each step has
    // its own try block, so a failure while closing the tip does not keep the flag carrier from
    // being released.
    try {
        if (cTutorialManager* tutorial = cTutorialManager::instance(); tutorial && tutorial->isPointedNowAt(this))
            tutorial->stopCurrentTip();
    } catch (...) {
        // The tip goes with the tutorial.
    }
    try {
        // The carrier was made without the bridge as his parent, so he does not go with its child
        // views and has to be released explicitly.
        releaseFlagCarrier();
    } catch (...) {
        // A carrier who cannot be taken off during the teardown goes with the level screen.
    }
}

// The header only forward-declares the classes behind these five getters, so they are defined
// here, where the full types are included.
cEnemyMan* cBridge::getFlagCarrier() const { return m_flagCarrier.get(); }
cProgressFloatExt* cBridge::getTimeProgress() const { return m_timeProgress.get(); }
cTextLine* cBridge::getClock() const { return m_clock.get(); }
cTextLine* cBridge::getDbgClock() const { return m_dbgClock.get(); }
cPicture* cBridge::getGoods() const { return m_goods.get(); }

// ---- loading ---------------------------------------------------------------------------------------

void cBridge::loadXML(iXML* _xml_doc) {
    guard("void cBridge::loadXML(iXML* _xml_doc)", [&] {
        cUpgradableBuilding::loadXML(_xml_doc);
        // The bridge never shows an upgrade button: its steps are the caravan's.
        if (cTips<cBuyButton>* button = getUpgradeButton()) {
            button->hide();
            button->disable();
        }
        iXML& xml = *_xml_doc;
        BridgeLaying::readCaravanKeys(xml, m_speed, m_caravanAngle, m_screenMargin);
        fromString(m_cargoTipOffset, xml[u"cargo_tip_offset"]);

        // A part whose element is absent keeps what the constructor gave it, so the setup below
        // cannot rely on anything having been read.
        const auto read = [&](const char* _name, cView* _part) { BridgeLaying::readPart(_xml_doc, _name, _part); };
        read("Caravan", m_caravan.get());
        read("Flag", m_flag.get());
        read("BridgeLeft", m_gates.get());
        read("BridgeRight", m_farPiece.get());
        read("BridgeTile", m_tilePrototype.get());
        read("BridgeBase", m_bridgeBase.get());
        read("TimeProgress", m_timeProgress.get());
        read("Clock", m_clock.get());
        read("DbgClock", m_dbgClock.get());
        read("Goods", m_goods.get());

        // Each part set up whether or not the prototype gave it.
        if (CARAVAN* caravan = m_caravan.get()) {
            // Starting unusable matters to updateView: it plays the availability effect when an
            // unusable caravan becomes allowed, so the first permitted update can show it.
            caravan->setUsable(false);
            caravan->hide();
        }
        // The flag and the gates show nothing until their looks are chosen.
        if (FLAG* flag = m_flag.get()) {
            // The cast assigns only the control's look; the rest of the button, such as its
            // handlers, is left alone.
            static_cast<cControl&>(*flag) = cState();
            flag->hide();
        }
        if (TILE* gates = m_gates.get()) {
            static_cast<cControl&>(*gates) = cState();
            gates->hide();
            gates->disable();
        }
        // Unlike the flag and the gates, these two keep the look they were read with: the copied
        // tiles are made from the prototype, and no later look is chosen for the far piece here.
        for (TILE* piece : {m_farPiece.get(), m_tilePrototype.get()})
            if (piece) {
                piece->hide();
                piece->disable();
            }
        if (BRIDGE_BASE* base = m_bridgeBase.get()) base->setUsable(false);
        if (cProgressFloatExt* bar = m_timeProgress.get()) bar->hide();
        if (cTextLine* clock = m_clock.get()) clock->hide();
        if (cPicture* goods = m_goods.get()) goods->hide();
        // This is the number of steps into which updateGoodsVisualState divides the first step's
        // goods; 0 keeps the goods picture hidden.
        fromString(m_cargoLevelsAmount, xml[u"cargo_levels_amount"]);
    });
}

void cBridge::loadXmlState(iXML* _xml) {
    guard("void cBridge::loadXmlState(iXML* _xml)", [&] {
        cUpgradableBuilding::loadXmlState(_xml);
        iXML& xml = *_xml;
        fromString(m_bridgeNumber, xml[u"BridgeNumber"]);
        Float degrees = 0;
        fromString(degrees, xml[u"Angle"]);
        // The file gives degrees while the field holds radians: 90 becomes about 1.5708. The
        // binary state stores the radians, so transferOwn does not convert.
        m_angle = degrees * kDegreesToRadians;
        fromString(m_goldTime, xml[u"GoldTime"]);
        fromString(m_silverTime, xml[u"SilverTime"]);
        // The cargo levels are the level's, appended to what the unit holds (the prototype has none).
        iXML* list = nullptr;
        // Records are read by index from 0 until one is missing or null, so a gap ends the list.
        // Each is put in the list before it is loaded; if its loading throws, the list already
        // holds it.
        if (_xml->getChild("Upgrades", list) && list)
            for (UInt k = 0;; ++k) {
                iXML* record = nullptr;
                if (!list->get(k, record) || !record) break;
                cUpgrade* level = newUpgrade();
                getLevels().push_back(level);
                level->loadXML(record);
            }
        fromString(m_nextLevel, xml[u"NextLevel"]);
        setUpgradeLevel(LEVEL_EMPTY);
        // The second step is allowed below the last record, and level 2 reads its record: without
        // three the level could never end.
        const Int records = static_cast<Int>(getLevels().size());
        // Levels 0, 1 and 2 index the records directly, so the highest level needs a third record
        // at index 2.
        if (records < MIN_RECORDS) {
            const cTacticMap* map = cTacticMap::instance();
            // Without a map there is no level number to report, and -1 is passed in its place.
            cLevelCheck::failBuilding(map ? map->getLevel() : -1, getType(), getUnderPointIndex(),
                "the bridge has " + std::to_string(records) + " cargo records in \"Upgrades\", fewer than the " +
                    std::to_string(MIN_RECORDS) + " it needs");
        }
    });
}

void cBridge::setInitState() {
    guard("void cBridge::setInitState()", [&] {
        cUpgradableBuilding::setInitState();
        // The order matters: setBridgePosition derives the direction from the angle, and
        // stretchBridge lays the pieces along that direction.
        setBridgePosition();
        stretchBridge();
        setupFlags();
        if (cEnemyMan* carrier = m_flagCarrier.get()) {
            // The carrier gets his way point before his own initial state is set, so that the
            // setup starts from the bridge's point.
            carrier->setCurrentPoint(getUnderPointIndex());
            carrier->setInitState();
        }
        updateGoodsVisualState();
        // A restored state can already be at level 1. Its closing animation must not play again,
        // so the time is put 0.01 before the end: a length of 2 gives 1.99.
        if (getUpgradeLevel() == LEVEL_CLOSED) {
            // The caravan stands closed: its closing look on its last frame.
            if (CARAVAN* caravan = m_caravan.get()) caravan->setAnimTime(caravan->getAnimLength() - 0.01f);
            bindClickHandler(&cBridge::onLoadCaravan, this);
        }
    });
}

// ---- the saved state -------------------------------------------------------------------------------

void cBridge::saveBinState(iArch& _arch) {
    guard("void cBridge::saveBinState(iArch& _arch)", [&] {
        cUpgradableBuilding::saveBinState(_arch);
        transferOwn(_arch);
    });
}

void cBridge::loadBinState(iArch& _arch) {
    guard("void cBridge::loadBinState(iArch& _arch)", [&] {
        cUpgradableBuilding::loadBinState(_arch);
        // The base state has to come first: transferOwn checks the upgrade level, which it does
        // not read itself, and names the bridge's point in its error messages.
        transferOwn(_arch);
    });
}

// One routine serves both directions, since the archive operator writes when saving and reads when
// loading. The order and width of the fields are therefore the save format, and a change here
// makes existing saves unreadable.
void cBridge::transferOwn(iArch& _arch) {
    // The size of one cargo record in the state.
    constexpr unsigned long long RECORD_BYTES = 36;
    const String bridge = "the bridge on point " + std::to_string(getUnderPointIndex());
    _arch << m_bridgeNumber;
    std::vector<cUpgrade*>& levels = getLevels();
    Int count = static_cast<Int>(levels.size());
    _arch << count;
    if (_arch.isLoading()) {
        // The count comes from the file and is checked before anything is deleted or allocated.
        // The lower bound also rules out negative values, which the unsigned cast below would turn
        // into huge ones.
        if (count < MIN_RECORDS || count > MAX_RECORDS)
            throw "Damaged level state: " + bridge + " has " + std::to_string(count) + " cargo records, not " +
                std::to_string(MIN_RECORDS) + " to " + std::to_string(MAX_RECORDS) + ".";
        // The records must fit into what is left of the archive: 3 records need 108 bytes and the
        // maximum of 64 needs 2304. RECORD_BYTES has to follow any change in what a record saves.
        if (static_cast<unsigned long long>(count) * RECORD_BYTES > _arch.bytesLeft())
            throw "Damaged level state: the " + std::to_string(count) + " cargo records of " + bridge + " exceed the " +
                std::to_string(_arch.bytesLeft()) + " bytes left.";
        // The list owns its records through raw pointers, so the old ones are deleted before the
        // list is cleared; clearing alone would leak them.
        for (cUpgrade* level : levels) delete level;
        levels.clear();
        for (Int k = 0; k < count; ++k) {
            cUpgrade* level = newUpgrade();
            // The record joins the list before it is loaded, so a throw while reading does not
            // lose it.
            levels.push_back(level);
            level->loadBinState(_arch);
        }
    } else {
        for (cUpgrade* level : levels) level->saveBinState(_arch);
    }
    // The next level, the angle, the loaded short and the three times.
    constexpr unsigned long long TAIL_BYTES = 4 + 4 + 2 + 3 * 4;
    // The tail is 22 bytes: 4 for the next level, 4 for the angle, 2 for the loaded mark and 12
    // for the three times. A field added below has to be added to this sum.
    if (_arch.isLoading() && _arch.bytesLeft() < TAIL_BYTES)
        throw "Damaged level state: the state of " + bridge + " is cut short.";
    // The flag travels as a short, which fixes its stored form at two bytes. When loading, the
    // archive overwrites this local and it is turned back into a Bool afterwards.
    short loaded = m_loaded ? 1 : 0;
    _arch << m_nextLevel << m_angle << loaded << m_goldTime << m_silverTime << m_elapsedTime;
    // What follows converts and checks values just read, so saving ends here.
    if (!_arch.isLoading()) return;
    m_loaded = loaded != 0;
    // The record count was checked to be at least 3, so a level from 0 to 2 has its record in the
    // list.
    if (getUpgradeLevel() < LEVEL_EMPTY || getUpgradeLevel() > LEVEL_LOADED)
        throw "Damaged level state: " + bridge + " stands at level " + std::to_string(getUpgradeLevel()) +
            ", not 0 to 2.";
    // The bridge is laid along the angle and the clock runs from the times.
    if (!std::isfinite(m_angle)) throw "Damaged level state: the angle of " + bridge + " is not finite.";
    // A NaN time would make every comparison with it false, so the test for the time being over in
    // updateView could not succeed through the clock.
    if (!std::isfinite(m_goldTime) || !std::isfinite(m_silverTime) || !std::isfinite(m_elapsedTime))
        throw "Damaged level state: a time of " + bridge + " is not finite.";
}

void cBridge::onLevelClear() {
    guard("void cBridge::onLevelClear()", [&] {
        // The input holds the bridge as the handler's target, so the handler is removed before the
        // rest is taken down.
        if (cInput* input = cInput::instance()) input->unbindMouse(&cBridge::mouseMove, this);
        cUpgradableBuilding::onLevelClear();
        // The destructor makes the same call later; by then no carrier is left to release.
        releaseFlagCarrier();
    });
}

// ---- the view --------------------------------------------------------------------------------------

namespace {

// A piece takes a look as a level object does: the look's picture becomes its own, so that its
// button states do not put the old one back.
void takeLook(cOverlayButton& _piece, const cState& _state) {
    // The cast limits the assignment to the control part, so the piece's button data is kept.
    static_cast<cControl&>(_piece) = _state;
    // A look without a picture leaves the piece's normal texture as it was. The const_cast is
    // there because getPicture is called through a non-const reference.
    if (iResource* picture = const_cast<cState&>(_state).getPicture()) {
        _piece.setNormalTexture(picture);
        // The picture for the present button state is set again, so that the new texture shows at
        // once and not only at the next state change.
        _piece.setStatePicture(_piece.getState());
    }
}

} // namespace

void cBridge::setVisualState(const cState& _state) {
    guard("void cBridge::setVisualState(const cState& _state)", [&] {
        if (CARAVAN* caravan = m_caravan.get()) takeLook(*caravan, _state);
        updateGatesVisualState();
    });
}

void cBridge::changeVisualState(const cState& _state) {
    guard("void cBridge::changeVisualState(const cState& _state)", [&] {
        // Only a look that differs is taken, whereas setVisualState takes it unconditionally. The
        // gates are updated in both, because their look depends on the level and not on the state
        // passed in.
        if (CARAVAN* caravan = m_caravan.get(); caravan && static_cast<const cState&>(*caravan) != _state)
            takeLook(*caravan, _state);
        updateGatesVisualState();
    });
}

void cBridge::updateGatesVisualState() {
    guard("void cBridge::updateGatesVisualState()", [&] {
        const char* name = getUpgradeLevel() == LEVEL_LOADED ? "bridge_left_open" : "bridge_left_closed";
        // If the prototype has no look of that name, the gates keep the one they have.
        if (TILE* gates = m_gates.get())
            if (const cState* state = findVisualState(name)) takeLook(*gates, *state);
    });
}

void cBridge::setClosingVisualState() {
    guard("void cBridge::setClosingVisualState()", [&] {
        const cState* state = findVisualState(getVisualStateName() + "_closing");
        CARAVAN* caravan = m_caravan.get();
        // With no closing look or no caravan, both the look and the closing time stay unchanged.
        if (!state || !caravan) return;
        takeLook(*caravan, *state);
        // The length is read after the look is taken, so it is that of the closing animation and
        // not of the one before.
        m_closingTimeLeft = caravan->getAnimLength();
    });
}

void cBridge::updateGoodsVisualState() {
    guard("void cBridge::updateGoodsVisualState()", [&] {
        cPicture* goods = m_goods.get();
        // At the other levels the picture is left as it is, neither hidden nor changed.
        if (!goods || getUpgradeLevel() != LEVEL_EMPTY) return;
        const Int delivered = getDelivered().getCargo().getSum(false);
        cUpgrade* step = getCurrentStep();
        const Int needed = step ? step->getPrice().getSum(false) : 0;
        const Int steps = m_cargoLevelsAmount;
        // Nothing delivered means nothing to show; a zero price or step count would otherwise lead
        // to a division by zero below.
        if (delivered == 0 || needed == 0 || steps == 0) {
            goods->hide();
            return;
        }
        // With 20 goods needed and 4 steps, each step stands for 5 goods: 4 delivered give
        // cargo_0, and 12 give 2.4, rounded down to cargo_2.
        const Float k =
            std::floor(static_cast<Float>(delivered) / (static_cast<Float>(needed) / static_cast<Float>(steps)));
        // A full load gives k equal to the step count, for example 20 / 5 = 4, which has no
        // picture of its own; the picture already shown then stays.
        if (!(k < static_cast<Float>(steps))) return;
        const cState* state = findVisualState("cargo_" + std::to_string(static_cast<Int>(k)));
        if (!state) {
            goods->hide();
            return;
        }
        if (static_cast<const cState&>(*goods) != *state) static_cast<cControl&>(*goods) = *state;
        goods->setAnimTime(0);
        goods->show();
    });
}

void cBridge::updateView(Bool _hide) {
    guard("void cBridge::updateView(Bool _hide)", [&] {
        cBuilding::updateView(_hide);
        if (cTips<cBuyButton>* button = getUpgradeButton()) {
            if (button->getVisible()) button->hide();
            button->disable();
        }
        CARAVAN* caravan = m_caravan.get();
        FLAG* flag = m_flag.get();
        cTextLine* clock = m_clock.get();
        cProgressFloatExt* bar = m_timeProgress.get();
        // Hiding returns early, so the caravan's usability and the tooltip data keep their values
        // from the last shown update.
        if (_hide) {
            if (caravan) caravan->hide();
            if (flag) flag->hide();
            if (clock) clock->hide();
            if (cPicture* goods = m_goods.get()) goods->hide();
            if (bar) bar->hide();
            showBridge(false);
            return;
        }
        const Int level = getUpgradeLevel();
        // An order already under way blocks the next one. Plans still to be bought block only the
        // sending step: at level 0 the caravan can be loaded while they are outstanding.
        const Bool allowed =
            isUpgradeAllowed() && getUnitState() == 0 && (level != LEVEL_CLOSED || !hasMandatoryUpgrades());
        if (caravan && (level == LEVEL_EMPTY || level == LEVEL_CLOSED)) {
            caravan->enable();
            caravan->show();
            setUseStatePictures(false);
            cTacticMap* map = cTacticMap::instance();
            // The effect is held back while the map is not running or the new-level effect is
            // still playing.
            const Bool running = map && !map->getNotRunning() && !map->isNewLevelEffectRunning();
            // The old usability is compared with the new permission, so this has to run before
            // setUsable below; after it the change could no longer be seen and the effect would
            // not play.
            if (allowed && !caravan->getUsable() && running && caravan->isVisible()) {
                Rect rect;
                caravan->getRect(rect);
                new cNewControlEffect(this, rect, caravan->getDeep() + 1, UP_AVAIL_EFFECT);
            }
            caravan->setUsable(allowed);
        } else if (caravan && level == LEVEL_LOADED && !m_crossing) {
            // While the caravan is crossing, this branch is passed over, so that it stays in sight
            // during the drive; only afterwards is it hidden and the bridge opened for clicks.
            caravan->disable();
            caravan->hide();
            caravan->setUsable(false);
            enableBridge();
        }
        if (flag && !flag->getVisible()) flag->show();
        // Gold and silver times add up: with 60 and 30 the bar and clock disappear once 90 has
        // elapsed, or earlier when the caravan is loaded.
        const Bool timeOver = m_elapsedTime >= m_goldTime + m_silverTime || m_loaded;
        for (cView* view : {static_cast<cView*>(bar), static_cast<cView*>(clock)})
            if (view) {
                if (timeOver)
                    view->hide();
                else
                    view->show();
            }
        showBridge(true);
        updateTipData();
        // This comes last, so that the picture matches the button state left by the enabling and
        // disabling above.
        if (caravan) caravan->setStatePicture(caravan->getState());
    });
}

// ---- the tooltip -----------------------------------------------------------------------------------

void cBridge::updateInfoTipCargo(sInfoTipData& _data) {
    guard("void cBridge::updateInfoTipCargo(sInfoTipData& _data)", [&] {
        const Int level = getUpgradeLevel();
        // While a step is under way the tip shows only its progress text, without goods or men.
        if (getUnitState() == 1 || getUnitState() == 2) {
            _data.clear();
            _data.men = 0;
            _data.text = cGameStrings::text(level == LEVEL_EMPTY ? "loading" : "sending");
            return;
        }
        if (level == LEVEL_EMPTY || level == LEVEL_CLOSED) {
            // The tip takes its goods and men from the current step's record; without a step they
            // are shown as 0.
            cUpgrade* step = getCurrentStep();
            for (Int type = 0; type < sResourceCargo::COUNT; ++type)
                _data.amounts[static_cast<std::size_t>(type)] = step ? step->getPrice()[type] : 0;
            _data.men = step ? step->getMenAmount() : 0;
            if (level == LEVEL_EMPTY) {
                _data.text = cGameStrings::text("load_caravan");
                // The tip is moved only for a connected player; otherwise its base stays as it
                // came in.
                if (isPlayerConnected()) _data.base = m_cargoTipOffset;
            } else {
                _data.text = cGameStrings::text("send_caravan");
                // With plans outstanding the base is left alone, as the caravan cannot be sent
                // yet; updateInfoTipPrice then lists those plans.
                if (isPlayerConnected() && !hasMandatoryUpgrades()) _data.base = kSendPriceBase;
            }
        } else {
            // The amounts are zeroed explicitly, so that a loaded caravan does not show the price
            // of an earlier step.
            _data.amounts = {};
            _data.men = 0;
            _data.text = cGameStrings::text("caravan_ready");
        }
        _data.useLevelStock = true;
    });
}

void cBridge::updateInfoTipPrice(sInfoTipData& _data) {
    guard("void cBridge::updateInfoTipPrice(sInfoTipData& _data)", [&] {
        cBuilding::updateInfoTipPrice(_data);
        if (getUnitState() == 1 || getUnitState() == 2) {
            _data.clear();
            _data.text = u" ";
            return;
        }
        // The extended list belongs to one case only: a connected player, a closed caravan and
        // something still to be bought. In other cases the building's price data stands.
        if (!isPlayerConnected() || getUpgradeLevel() != LEVEL_CLOSED || !hasMandatoryUpgrades()) return;
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        // The plans still to be bought, one mark per product id.
        _data.extValues.assign(PRODUCT_COUNT, 0);
        for (const auto& [product, task] : map->getPlanMap()) {
            (void)task;
            // Ids outside 0 to 33 are skipped, because they would index past the list of 34 values
            // just assigned.
            if (product >= 0 && product < PRODUCT_COUNT) _data.extValues[static_cast<std::size_t>(product)] = 1;
        }
        _data.showExt = true;
        // On level 11 leading to 12, product 32 is marked as well while none is owned, even if the
        // plan map does not hold it.
        if (profileValues["CurrentLevel"] == SPECIAL_CURRENT_LEVEL && m_nextLevel == SPECIAL_NEXT_LEVEL &&
            map->getProduct(SPECIAL_PRODUCT) < 1)
            _data.extValues[SPECIAL_PRODUCT] = 1;
    });
}

// ---- hover and the mouse ---------------------------------------------------------------------------

void cBridge::hovered() {
    guard("void cBridge::hovered()", [&] {
        cBuilding::hovered();
        cWayPoint* point = getUnderWayPoint();
        if (point && point->getRoadPlan()) {
            // A road plan already on the point gets only the sound; the mouse handler is not bound
            // in this case.
            if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately(HOVER_SOUND);
        } else if (isPlayerConnected()) {
            // There is no plan at this moment, but the handler looks for one at each mouse
            // movement, so a plan that appears while the bridge stays hovered is still picked up.
            if (cInput* input = cInput::instance()) input->bindMouse(&cBridge::mouseMove, this);
        }
    });
}

void cBridge::unhovered() {
    guard("void cBridge::unhovered()", [&] {
        cBuilding::unhovered();
        // This runs whether or not hovered() bound the handler, since a plan may have come or gone
        // in between.
        if (cInput* input = cInput::instance()) input->unbindMouse(&cBridge::mouseMove, this);
    });
}

void cBridge::mouseMove(eControl _axis, Long _delta, cView* _this) {
    guard("static void cBridge::mouseMove(eControl _axis, Long _delta, cView* _this)", [&] {
        (void)_axis;
        (void)_delta;
        auto* bridge = dynamic_cast<cBridge*>(_this);
        cTacticMap* map = cTacticMap::instance();
        // The movement matters only while a road is being dragged; the axis and the delta are
        // ignored and the cursor position is read from the UI instead.
        if (!bridge || !map || !map->getDraggedRoad()) return;
        cWayPoint* point = bridge->getUnderWayPoint();
        if (!point || !point->getRoadPlan()) return;
        // The price is recalculated before it is shown and placed, so the label does not show a
        // value from an earlier shape of the road.
        point->updateRoadPlanPrice();
        point->showRoadPrice();
        point->updatePricePosition(UI::getCursorPosition());
    });
}
