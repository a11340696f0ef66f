// cStartPoint: where a level begins (object type 8, "GameLogic/StartPoint.xml"). A bridge comes from
// beyond the screen edge to it; once the level's zoom-in has ended a caravan drives in over it, and
// when it arrives the level's first men are born on the start point's way point and the control
// panel is shown. It is a store without a capacity test holding the level's starting goods, it sets
// the price of a man and the largest number of men the level allows, and its bridge leads back to
// the previous level: a click on it asks whether to go back there.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ButtonPrototype.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/Building.h"
#include "game/interface/TileButton.h"
#include "game/interface/Tips.h"
#include "game/interface/TutuorialBackButton.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/ResourceCargo.h"

#include <vector>

class cStartPoint : public cBuilding {
public:
    static constexpr Int TYPE = OT_START_POINT;
    // The statistic that holds the level's largest number of men.
    static constexpr Int MAX_MEN_STATISTIC = 8;
    // The tutorial tip pointing off the screen's right edge while the caravan may still come.
    static constexpr Int CARAVAN_TIP = 55;
    // The bridge is laid to beyond the screen, but never with more copied tiles than this.
    static constexpr Int MAX_TILES = 10000;
    static constexpr const char* CARAVAN_SOUND = "caravan_coming";
    static constexpr const char* NEW_PRODUCT_EFFECT = "Effects/NewProductEffect.xml";
    static constexpr const char* ARRIVING_STATE = "init_state";
    static constexpr const char* NORMAL_STATE = "normal_state";

    using CARAVAN = cFieldObject<cTips<Engine::cPicture>>;
    using TILE = cFieldObject<cTileButton>;
    using BRIDGE_BASE = cTips<cTileButton>;

    // Every field 0 or false, the man's price zero; the caravan, the tile prototype, the back button
    // (its click bound to onGoBackClick, its hover and unhover to onGoBackHover and onGoBackUnHover)
    // and the bridge base, all children of the start point.
    explicit cStartPoint(Engine::cView* _parent = nullptr);
    ~cStartPoint() noexcept override;

    Int getType() override { return TYPE; }

    // The level object's frame; tip 55 offered in pointer mode 2 at the tile prototype at (screen
    // width - 10, screen height / 2); then, by the frame time, the start point's own animation while
    // no caravan drives, else the caravan's animation and its drive: it moves by its velocity while
    // time is left, else it has come (onCaravanCame). Nothing advances while the level is paused.
    void process() override;
    // The building's keys; "speed", "caravan_angle" (degrees), "screen_margin"; "Caravan",
    // "BridgeRight", "BridgeTile" and "BridgeBase" into their pieces when present. Then the caravan
    // is hidden with its tooltip, the back button and the tile prototype hidden and the bridge base
    // not usable.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The building's entry, then "Capacity" into the store, "PrevLevel", "MenAmount", "MaxAmount",
    // "Angle" (degrees) and, when present, "ManCost"; the init count back to 0.
    void loadXmlState(Engine::iXML* _xml) override;
    // Counts the run, lays the bridge (stretchBridge), the building's initial state, the largest
    // number of men into the level's ninth statistic; hidden.
    void setInitState() override;
    // The building's state, then the previous level, the men it starts with and allows, the init
    // count, the bridge's angle, the price of a man and whether its men are born: 44 bytes.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    // Not in state pictures; shown; the bridge shown unless hidden; the tooltip refreshed; the
    // building's refresh.
    void updateView(Bool _hide) override;
    // "init_state" while the caravan drives, else "normal_state".
    String getVisualStateName() override;
    // Unless a dialog is open over the level, tip 55 closes when it is the one shown; then the
    // field object's move.
    using cBuilding::setPosition;
    void setPosition(const Engine::Vector2& _position) override;

    // The five stored amounts; men 0.
    void updateInfoTipCargo(sInfoTipData& _data) override;
    // The stored goods without money, "/", the capacity ("35/100").
    void updateInfoTipPrice(sInfoTipData& _data) override;

    // The new-product effect at the start point whatever the amount; a positive amount of a type of
    // 0 to 4 stored without the capacity test and the view refreshed; the store's bar updated.
    // Answers what it stored: 0 for a negative amount or another type.
    Int addResourceItems(Int _type, Int _amount) override;
    // The store's own test.
    Bool hasFreeSpace() override;

    // ---- the bridge ----
    // Lays the go-back bridge from the start point's ellipse point in the bridge's direction to
    // beyond the screen and its margin: the back button next to the start point, copied tiles
    // outwards, each by its projected length; the caravan at the far end with its drive to the
    // start point; the base under the whole bridge; the pieces' look. A projected tile length that
    // is not above 0 or not finite copies no tile; at most MAX_TILES are copied.
    void stretchBridge();
    // A hidden copy of the tile prototype, a child of the start point, enabled, with the back
    // button's click and hover handlers.
    cTileButton* createTile();
    // Every piece shown (unless it is already) or hidden.
    void showBridge(Bool _show);
    // Every piece usable while there is a level to go back to, and showing that state (the disabled
    // look while not usable).
    void hoverBridge(Engine::eButtonState _state);
    // The base at that position, length and height, turned by the angle in degrees, as is every
    // piece.
    void setUpBridgeBase(const Engine::Vector2& _position, Float _length, Float _height, Float _angle);

    // ---- the caravan ----
    // Enabled and shown, driving; "caravan_coming" played at once.
    void startCaravan();
    // Disabled and hidden with its tooltip.
    void hideCaravan();
    // Not driving; the caravan disabled and hidden with its tooltip; the look of the state; the
    // men born; the level's control panel shown.
    void onCaravanCame();
    // "MenAmount" men set up on the start point's way point, each refreshed; then the men are born
    // and the level's global resources are counted again.
    void bornStartUpMen();

    // ---- going back ----
    // The handlers of every bridge piece. Nothing while the cursor lies on the control panel or
    // at y 0 or above the screen; otherwise a click asks the level to go back (cTacticMap::goBack)
    // and hovering shows the button's state on every piece of its start point.
    static void onGoBackClick(Engine::cView* _button);
    static void onGoBackHover(Engine::cView* _button);
    static void onGoBackUnHover(Engine::cView* _button);
    // The answers of the go-back question: the question faded out and discarded, the level and its
    // panel enabled, no dialog open, the handlers bound again; Yes then leaves for the previous
    // level, carrying nothing, without marking the level completed.
    static void onGoBackConfirmed(Engine::cView* _yesno);
    static void onGoBackDeclided(Engine::cView* _yesno);

    // ---- fields ----
    Int getPrevLevel() const { return m_prevLevel; }
    // The back button learns whether the bridge leads back.
    void setPrevLevel(Int _level) {
        m_prevLevel = _level;
        if (cTutuorialBackButton* back = m_backButton.get()) back->setLeadsBack(_level != -1);
    }
    Int getMenAmount() const { return m_menAmount; }
    void setMenAmount(Int _amount) { m_menAmount = _amount; }
    // Below 1: no limit.
    Int getMaxAmount() const { return m_maxAmount; }
    void setMaxAmount(Int _amount) { m_maxAmount = _amount; }
    const sResourceCargo& getManCost() const { return m_manCost; }
    void setManCost(const sResourceCargo& _cost) { m_manCost = _cost; }
    // Radians.
    Float getBridgeAngle() const { return m_angle; }
    void setBridgeAngle(Float _angle) { m_angle = _angle; }
    // Cosine and sine of the bridge's angle, as the bridge was laid last.
    const Engine::Vector2& getDirection() const { return m_direction; }
    Float getCaravanAngle() const { return m_caravanAngle; }
    Float getScreenMargin() const { return m_screenMargin; }
    Int getInitCount() const { return m_initCount; }
    // 1 once the start-up men are born, else 0.
    Int getMenBorn() const { return m_menBorn; }
    void setMenBorn(Int _born) { m_menBorn = _born; }
    Bool isArriving() const { return m_arriving; }
    Float getArrivalTimeLeft() const { return m_arrivalTimeLeft; }
    // Units per second; not above 0 or not finite: the caravan comes in its first frame.
    Float getSpeed() const { return m_speed; }
    void setSpeed(Float _speed) { m_speed = _speed; }
    const Engine::Vector2& getCaravanVelocity() const { return m_caravanVelocity; }

    // The pieces: none once they have died.
    CARAVAN* getCaravan() const;
    TILE* getTilePrototype() const;
    cTutuorialBackButton* getBackButton() const;
    BRIDGE_BASE* getBridgeBase() const;
    // Every bridge piece from the start point outwards: the back button, then the copied tiles.
    const std::vector<Engine::cViewHandle<cTileButton>>& getTiles() const { return m_tiles; }

private:
    // Both directions: the fields in their saved order.
    void transferOwn(Engine::iArch& _arch);
    // The click and hover handlers of a bridge piece.
    static void bindPiece(cTileButton* _piece);
    // The start point of a bridge piece, none for another view.
    static cStartPoint* ownerOf(Engine::cView* _button);
    // The cursor on the control panel or at y 0 or less: the bridge takes no input.
    static Bool cursorBlocked();
    // The copied tiles go; the back button stays.
    void clearTiles();

    Int m_prevLevel = 0;
    Int m_menAmount = 0;
    Int m_maxAmount = 0;
    sResourceCargo m_manCost;
    Engine::cViewHandle<CARAVAN> m_caravan;
    Engine::cViewHandle<TILE> m_tilePrototype;
    Engine::cViewHandle<cTutuorialBackButton> m_backButton;
    Engine::cViewHandle<BRIDGE_BASE> m_bridgeBase;
    std::vector<Engine::cViewHandle<cTileButton>> m_tiles;
    Float m_angle = 0;
    Engine::Vector2 m_direction{0, 0};
    Float m_caravanAngle = 0;
    Float m_screenMargin = 0;
    Int m_initCount = 0;
    Bool m_arriving = false;
    Float m_arrivalTimeLeft = 0;
    Float m_speed = 0;
    Engine::Vector2 m_caravanVelocity{0, 0};
    Int m_menBorn = 0;
};
