// cBridge: the level's exit (object type 14). A caravan stands in front of a bridge that leads off the
// screen. The player fills it in two loading steps, each ordered and paid like a building's upgrade
// (the unit's levels are the caravan's cargo levels, read from the level, not the prototype): level 0
// is the empty caravan, 1 the first step done and the caravan closed, 2 loaded. Once loaded the level
// is finished, the medal mark is final, the caravan drives across and out of sight, and a click on the
// bridge, a piece or the caravan leaves for the next level with the second cargo level's goods. While
// the level runs the bridge keeps its clock and the medal flag: gold, then silver, then blue, each
// change brought over the bridge by an enemy man, the flag carrier.
//
// Index: construction, loading and the state, the pieces, the view and the tooltip (Bridge.cpp); the
// clock and the flags (BridgeClock.cpp); loading the caravan and leaving (BridgeCaravan.cpp).
#pragma once

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/interface/FieldObject.h"
#include "game/interface/TileButton.h"
#include "game/interface/Tips.h"
#include "game/interface/UpgradeButton.h"
#include "game/level/graph/ObjectType.h"

#include <vector>

namespace Engine {
class cPicture;
class cState;
class cTextLine;
} // namespace Engine
class cEnemyMan;
class cProgressFloatExt;

class cBridge : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_BRIDGE;
    // The goal type of the men who load the caravan.
    static constexpr Int GOAL_TYPE = 14;
    // The unit's levels: the empty caravan, the first step done, loaded.
    static constexpr Int LEVEL_EMPTY = 0;
    static constexpr Int LEVEL_CLOSED = 1;
    static constexpr Int LEVEL_LOADED = 2;
    // A bridge has at least the two loading steps and the loaded level's record; a saved state
    // with more records than this is damaged.
    static constexpr Int MIN_RECORDS = 3;
    static constexpr Int MAX_RECORDS = 64;
    // The bridge is laid to beyond the screen, but never with more copied tiles than this.
    static constexpr Int MAX_TILES = 10000;
    // The length of the extended price list: one value per product id.
    static constexpr Int PRODUCT_COUNT = 34;
    // The product that counts as a plan still to buy on the one level that leads on to level 12.
    static constexpr Int SPECIAL_PRODUCT = 32;
    static constexpr Int SPECIAL_CURRENT_LEVEL = 11;
    static constexpr Int SPECIAL_NEXT_LEVEL = 12;

    using CARAVAN = cFieldObject<cTips<cUpgradeButton>>;
    using FLAG = cTips<Engine::cButton>;
    using TILE = cFieldObject<cTileButton>;
    using BRIDGE_BASE = cTips<cTileButton>;

    // ---- construction, loading and the state (Bridge.cpp) ---------------------------------------

    // Next level -1, speed 1, everything else 0 or false; the caravan, the flag, the flag carrier
    // (an enemy man made by the level-object factory), the gates, the tile prototype, the far
    // piece, the bridge base, the time bar, the clock, the debug clock and the goods picture on the
    // caravan; onClick bound to the bridge.
    explicit cBridge(Engine::cView* _parent = nullptr);
    // Closes the tutorial's tip when it points at the bridge; the flag carrier's task ends and he
    // is discarded.
    ~cBridge() noexcept override;

    Int getType() override { return TYPE; }
    Int getUpgradeGoalType() override { return GOAL_TYPE; }
    // No plan is ever needed.
    Int getUpgradePlanId(Int _level) override {
        (void)_level;
        return -1;
    }
    Bool upgradePlanWasBought() override { return true; }

    virtual Int& getBridgeNumber() { return m_bridgeNumber; }
    virtual void setBridgeNumber(const Int& _number) { m_bridgeNumber = _number; }
    virtual Bool& isLoaded() { return m_loaded; }
    virtual void setLoaded(const Bool& _loaded) { m_loaded = _loaded; }

    // The upgradable building's keys (its upgrade button hidden and disabled); "speed",
    // "caravan_angle" (degrees), "screen_margin", "cargo_tip_offset"; every piece read from its
    // element when present and then set up; "cargo_levels_amount".
    void loadXML(Engine::iXML* _xml_doc) override;
    // The upgradable building's entry; "BridgeNumber", "Angle" (degrees), "GoldTime",
    // "SilverTime"; the cargo levels from "Upgrades"; "NextLevel"; unit level 0. A bridge with
    // fewer than MIN_RECORDS records fails the level with a message naming "LevelMap.lvl", the
    // level and the bridge.
    void loadXmlState(Engine::iXML* _xml) override;
    // The upgradable building's initial state; the pieces placed and laid; the flags set up from the
    // three times; the flag carrier on the bridge's way point; the goods picture; at level 1 the
    // caravan stands closed and onLoadCaravan is the click.
    void setInitState() override;
    // The upgradable building's state, the bridge number, the cargo records (a count, then 36 bytes
    // each), the next level, the angle, the loaded short and the gold, silver and elapsed times.
    // Loading throws, the state being damaged, for a record count below MIN_RECORDS, above
    // MAX_RECORDS or above the bytes left, or a level above 2.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    // The mouse handler unbound, the unit's men forgotten, the flag carrier's task ended and he is
    // discarded.
    void onLevelClear() override;

    // ---- the pieces ---------------------------------------------------------------------------------

    // The direction from the angle; the caravan at the bridge, turned along it, and the goods with it.
    void setBridgePosition();
    // Lays the bridge from the ellipse point in the bridge's direction to beyond the screen and its
    // margin: the gates, copied tiles, the far piece (the far end), the base under them all, every
    // piece at the base's angle. A projected tile length not above 0 or not finite copies no tile;
    // at most MAX_TILES are copied; a base of length 0 takes the bridge's own direction.
    void stretchBridge();
    // A hidden, disabled copy of the tile prototype, a child of the bridge, with the go click and
    // the hover handlers.
    cTileButton* createTile();
    // Every piece shown (unless it is already) or hidden.
    void showBridge(Bool _show);
    // The gates, the caravan's go click, every piece and the base usable.
    void enableBridge();
    // Every piece shows that state, the disabled look while plans are still to be bought.
    void hoverBridge(Engine::eButtonState _state);
    void setUpBridgeBase(const Engine::Vector2& _position, Float _length, Float _height, Float _angle);
    static void onBridgeHover(Engine::cView* _button);
    static void onBridgeUnHover(Engine::cView* _button);

    // ---- the view and the tooltip -------------------------------------------------------------------

    void setVisualState(const Engine::cState& _state) override;
    void changeVisualState(const Engine::cState& _state) override;
    // "bridge_left_open" at level 2, else "bridge_left_closed", on the gates.
    void updateGatesVisualState();
    // The level's look followed by "_closing" on the caravan; its length is the closing time.
    void setClosingVisualState();
    // At level 0: "cargo_" and the delivered share of the first step's goods in cargo levels.
    void updateGoodsVisualState();
    // The building's view (not the upgradable one's); hidden, or the caravan by the level, the
    // flag, the clock and bar, the bridge, the tooltip.
    void updateView(Bool _hide) override;
    void updateInfoTipCargo(sInfoTipData& _data) override;
    void updateInfoTipPrice(sInfoTipData& _data) override;
    // The building's; "btn_hovered" over a proposed road plan, else, connected, mouseMove bound.
    void hovered() override;
    void unhovered() override;
    // While a road is dragged to the bridge's way point: the plan's price shown at the cursor.
    static void mouseMove(Engine::eControl _axis, Long _delta, Engine::cView* _this);

    // ---- the clock and the flags (BridgeClock.cpp) --------------------------------------------------

    // The mark: 0 none, 1 silver, 2 gold, 3 blue; 0 when asked for a finished level and the caravan
    // is not loaded.
    Int getMark(Bool _only_if_finished);
    // Minutes within the hour and seconds, "MM:SS": 75 and 3675 both give "01:15".
    static WString getTime(Int _seconds);
    // The mark, the flag, the bar and the clock from the three times.
    void setupFlags();
    // The bar and the clock count down; a time limit passed lowers the mark and sends the carrier.
    void updateFlags();
    // The frame's clock while not loaded: the elapsed time by the real frame time, the debug clock,
    // the flags, the flag's animation.
    void runClock(Float _dt);
    void onSilverFlagBrought();
    void onBlueFlagBrought();
    void changeFlagVisualState(const String& _id);
    // The award conditions of a finished level.
    void testAwardConditions();
    // The flag carrier's task ended and he is discarded; none after.
    void releaseFlagCarrier();

    // ---- loading the caravan and leaving (BridgeCaravan.cpp) ----------------------------------------

    // The bridge's frame: the building's, the goods picture's, the tutorial, the clock, the closing
    // and the crossing. Nothing advances while the level is paused.
    void process() override;
    Bool createUpgradeGoals() override;
    void addUpgradeResources(Int _type, Int _amount) override;
    // The step is carried out at once: state 2 and upgrade.
    void setUpgradingState() override;
    cGoal* getNewDeliveryGoal() override;
    void upgrade() override;
    void finishUpgrade() override;
    // A plan offered in a shop is still in the plan map, or, on the level that leads on to level 12,
    // product 32 is not owned.
    Bool hasMandatoryUpgrades();
    void onLoaded();
    void startCaravan();
    void onCaravanLeft();
    void testTutorialConditions();
    void goNextLevel();
    static void onClick(Engine::cView* _view);
    static void onLoadCaravan(Engine::cView* _view);
    static void onGoClick(Engine::cView* _button);

    // ---- the fields ---------------------------------------------------------------------------------

    Int getNextLevel() const { return m_nextLevel; }
    void setNextLevel(Int _level) { m_nextLevel = _level; }
    // Radians.
    Float getBridgeAngle() const { return m_angle; }
    void setBridgeAngle(Float _angle) { m_angle = _angle; }
    const Engine::Vector2& getDirection() const { return m_direction; }
    Float getCaravanAngle() const { return m_caravanAngle; }
    Float getScreenMargin() const { return m_screenMargin; }
    Float getSpeed() const { return m_speed; }
    const Engine::Vector2& getCargoTipOffset() const { return m_cargoTipOffset; }
    Int getCargoLevelsAmount() const { return m_cargoLevelsAmount; }
    const Engine::Vector2& getFarEnd() const { return m_farEnd; }
    Float getGoldTime() const { return m_goldTime; }
    void setGoldTime(Float _time) { m_goldTime = _time; }
    Float getSilverTime() const { return m_silverTime; }
    void setSilverTime(Float _time) { m_silverTime = _time; }
    Float getElapsedTime() const { return m_elapsedTime; }
    void setElapsedTime(Float _time) { m_elapsedTime = _time; }
    Bool getFlagsSettled() const { return m_flagsSettled; }
    Bool isClosing() const { return m_closing; }
    Float getClosingTimeLeft() const { return m_closingTimeLeft; }
    Bool isCrossing() const { return m_crossing; }
    Float getCrossingTime() const { return m_crossingTime; }
    Float getCrossingTimeLeft() const { return m_crossingTimeLeft; }
    const Engine::Vector2& getCaravanVelocity() const { return m_caravanVelocity; }
    Int getAwardEffectsLeft() const { return m_awardEffectsLeft; }
    Int getAwardEffectsShown() const { return m_awardEffectsShown; }
    Int getUnconnectedClicks() const { return m_unconnectedClicks; }

    // The pieces: none once they have died.
    CARAVAN* getCaravan() const { return m_caravan.get(); }
    FLAG* getFlag() const { return m_flag.get(); }
    cEnemyMan* getFlagCarrier() const;
    TILE* getGates() const { return m_gates.get(); }
    TILE* getTilePrototype() const { return m_tilePrototype.get(); }
    TILE* getFarPiece() const { return m_farPiece.get(); }
    BRIDGE_BASE* getBridgeBase() const { return m_bridgeBase.get(); }
    cProgressFloatExt* getTimeProgress() const;
    Engine::cTextLine* getClock() const;
    Engine::cTextLine* getDbgClock() const;
    Engine::cPicture* getGoods() const;
    // Every bridge piece from the building outwards: the gates, the copied tiles, the far piece.
    const std::vector<Engine::cViewHandle<cTileButton>>& getTiles() const { return m_tiles; }

private:
    // ---- construction, loading, the state, the pieces, the view (Bridge.cpp) ------------------------
    void transferOwn(Engine::iArch& _arch);
    // The copied tiles go; the gates and the far piece stay.
    void clearTiles();
    static void bindPiece(cTileButton* _piece);

    Int m_nextLevel = -1;
    Engine::cViewHandle<CARAVAN> m_caravan;
    Float m_speed = 1.0f;
    Engine::Vector2 m_caravanVelocity{0, 0};
    Engine::cViewHandle<cProgressFloatExt> m_timeProgress;
    Engine::cViewHandle<Engine::cTextLine> m_clock;
    Engine::cViewHandle<Engine::cTextLine> m_dbgClock;
    Engine::cViewHandle<FLAG> m_flag;
    Engine::cViewHandle<TILE> m_gates;
    Engine::cViewHandle<TILE> m_tilePrototype;
    Engine::cViewHandle<TILE> m_farPiece;
    Engine::cViewHandle<BRIDGE_BASE> m_bridgeBase;
    std::vector<Engine::cViewHandle<cTileButton>> m_tiles;
    Float m_angle = 0;
    Engine::Vector2 m_direction{0, 0};
    Float m_caravanAngle = 0;
    Float m_screenMargin = 0;
    Engine::Vector2 m_farEnd{0, 0};
    Int m_bridgeNumber = 0;
    Engine::cViewHandle<Engine::cPicture> m_goods;
    Int m_cargoLevelsAmount = 0;
    Engine::Vector2 m_cargoTipOffset{0, 0};
    Bool m_loaded = false;

    // ---- the clock and the flags (BridgeClock.cpp) --------------------------------------------------
    Float m_goldTime = 0;
    Float m_silverTime = 0;
    Float m_elapsedTime = 0;
    Int m_mark = 0;
    Engine::cViewHandle<cEnemyMan> m_flagCarrier;
    Bool m_flagsSettled = false;
    // The whole seconds the clock and the debug clock show (-1: none yet): a text is set only when
    // its second changes.
    Int m_clockSecond = -1;
    Int m_dbgClockSecond = -1;
    // The carrier shown and sent with a flag of that mode, from the shifted far end to the flag's
    // point or back; without a carrier a flag brought to the bridge arrives at once.
    void sendFlagCarrier(Int _mode, Bool _keep_quiet, Bool _towards_flag);

    // ---- loading the caravan and leaving (BridgeCaravan.cpp) ----------------------------------------
    Int m_awardEffectsLeft = 0;
    Int m_awardEffectsShown = 0;
    Float m_crossingTime = 0;
    Float m_crossingTimeLeft = 0;
    Bool m_crossing = false;
    Bool m_closing = false;
    Float m_closingTimeLeft = 0;
    Int m_unconnectedClicks = 0;
};
