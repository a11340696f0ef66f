// cWayPoint: a point of the level's graph shown on the map (object type 0): its look by the state
// of its point (neutral, player, enemy, border, hidden), its back picture, the gates where a fence
// line passes through it and their self-closing animation, the tower that rises there while a
// fence is built, the road plan proposed to it and its price, the player's hover and click on it,
// the idol and catapult proposed on it, and its answers as an attack target and as the place where
// men wait.
//
// Index: construction and prototype; the level's set-up and refresh; visual state; gates and the
// fence tower; arc queries; road plan; input (the plan proposed and priced, hover and click, idols
// and catapults, damage); flags; mixins' answers; state.
#pragma once

#include "game/interface/FieldObject.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/LevelObject.h"
#include "game/level/Target.h"
#include "game/level/graph/ObjectType.h"
#include "engine/ui/State.h"
#include "engine/ui/ViewHandle.h"

#include <map>

namespace Engine {
class cPicture;
enum eControl : UInt;
} // namespace Engine
class cLevelGraph;
class cLevelObject;
class cRoadPlan;
class cSimpleEffect;
class cUpgradePrice;
struct sPointInfo;
struct sResourceCargo;

class cWayPoint : public cFieldObject<cLevelObject>, public aTarget, public cArrangementUnit {
public:
    static constexpr Int TYPE = OT_WAY_POINT;
    // Gate animation states; state 1 (open) is never entered, since opening runs straight into closing.
    enum eGateState : Int { GATES_CLOSED = 0, GATES_OPEN = 1, GATES_CLOSING = 2, GATES_OPENING = 3 };
    static constexpr const char* BUILD_FENCE_EFFECT = "Effects/BuildFenceEffect.xml";
    static constexpr const char* LEVEL_DESIGN_ERROR =
        "cWayPoint::getFencesInfo(): error in level design: there are more then two fence arcs in way point.";

    // ---- construction and prototype ----
    // The back picture, both gate pictures and the build-fence effect made as its children (hidden),
    // the road price as the level screen's; no graph of its own.
    explicit cWayPoint(Engine::cView* _parent = nullptr, Int _index = -1);
    // The point index becomes -1, the plan is deleted, the mouse-move handler unbound.
    ~cWayPoint() noexcept override;

    Int getType() override { return TYPE; }

    // The field object's keys, the target's, then "attack_icon_offset" (when present), "Back"
    // (hidden), "center_offset", "arrangement_radius", "distance_to_gates", "RoadPrice" (enabled and
    // hidden), "Gates" and "EnemyGates" (the gate extent and the fence height from "Gates").
    void loadXML(Engine::iXML* _xml_doc) override;

    // ---- the level's set-up and refresh ----
    // The graph that holds its point: the one given, else the level screen's.
    void setLevelGraph(cLevelGraph* _graph) { m_graph = _graph; }
    cLevelGraph* getLevelGraph() const;
    Int getIndex() const { return m_index; }
    void setIndex(Int _index) { m_index = _index; }
    // Its point of the graph; none without a graph or with an index outside the table.
    sPointInfo* getPoint() const;
    // Placed at its point's position plus the centre offset, its initial look applied, hidden.
    void setInitState() override;
    // Hidden when asked or without a point; else its look refreshed and shown unless a building,
    // idol or catapult stands on it, a ship route leaves it or it ends one fence arc without roads
    // (then a road dragged over it shows again, the road plan goes and it is hidden); disabled
    // while an enemy-fence arc touches it.
    void updateView(Bool _hide) override;
    // The gates' animation, after the base frame and the tutorial's way-point tip.
    void process() override;

    // ---- visual state ----
    // "wp_" and "neutral", "enemy", "player" or "border" by the connection flags; gates and bridge
    // ends, then the building flags, then two fence arcs without roads replace it.
    String getVisualStateName();
    // Only the neutral name with nothing replacing it: the waiting men stand on the circle.
    Bool isNeutral();
    // The gates, the bridge ends, then the look of the state name.
    void updateVisualState();
    // The back picture takes the state of the name the last update found from its own states and
    // starts it.
    void setBackgroundVisualState();
    // The object's depth, and the back picture's its own back depth.
    void setDeep(const Float& _deep) override;
    Int getBackDeep() const { return m_backDeep; }
    void setBackDeep(Int _deep) { m_backDeep = _deep; }
    // The state pictures only while state pictures are on and it is not enemy-connected.
    void setStatePicture(Engine::eButtonState _state) override;

    // ---- gates and the fence tower ----
    // The number of arcs of that type at the point; with one, the angle of its arc on the map
    // flattened by the gate picture's pitch; with two, the bisector and half their difference. A
    // third throws the level-design error.
    Int getFencesInfo(Int _arc_type, Float& _half_angle, Float& _angle);
    // Which side's gates stand here and turned how; gate pictures hidden unless two fence arcs.
    void updateGatesVisualState();
    // Opening (from closed, or from the current position while closing); they close by themselves.
    void openGates();
    // Only an open gate (state 1) starts closing.
    void closeGates();
    // One step of the gates' animation by that time (each frame runs it with the frame time).
    void animateGates(Float _dt);
    Int getGateState() const { return m_gateState; }
    Float getGateTimer() const { return m_gateTimer; }
    Float getGateTime() const { return m_gateTime; }
    // The tower starts flat and rises to the fence height in that build time; a time not above 0
    // sets it at full height at once.
    void setGroundLevel(Float _time);
    // The tower rises by the frame time at the rise speed, when two fence arcs meet here.
    void growingUp(Float _dt);
    Float getRiseLevel() const { return m_riseLevel; }
    Float getRiseSpeed() const { return m_riseSpeed; }
    Float getFenceHeight() const { return m_fenceHeight; }
    // Bridge ends of either side from the point's arcs (11 or 10; 13 or 12).
    void updateBridgesInfo();
    Bool getPlayerGates() const { return m_playerGates; }
    Bool getEnemyGates() const { return m_enemyGates; }
    Int getFenceArcs() const { return m_fenceArcs; }
    Bool isPlayerBridgeEnd() const { return m_playerBridgeEnd; }
    Bool isEnemyBridgeEnd() const { return m_enemyBridgeEnd; }
    const Engine::Vector2& getGateExtent() const { return m_gateExtent; }
    Float getDistanceToGates() const { return m_distanceToGates; }
    Engine::cPicture* getGates() const;
    Engine::cPicture* getEnemyGatesPicture() const;
    Engine::cPicture* getBack() const;
    // The dust shown at the gates while a fence rises through the point.
    cSimpleEffect* getBuildFenceEffect() const;

    // ---- arc queries ----
    Bool hasFenceArc(Bool _player, Bool _enemy);
    // A road of type 1 or 2; with the flag also open land.
    Bool hasRoadArc(Bool _with_open_land);
    Bool hasArcOfType9();
    // No building stands on the point.
    Bool isFree();

    // ---- road plan ----
    cRoadPlan* getRoadPlan() const { return m_roadPlan; }
    // The way point takes the plan over; a plan it held before is deleted.
    void setRoadPlan(cRoadPlan* _plan);
    // The plan hidden and deleted, the price hidden, the mouse-move handler unbound.
    void deleteRoadPlan();
    // The stock changed: a plan held is shown affordable once its building has started or while the
    // level's stock covers its price.
    void updateRoadPlan();
    void hideRoadPrice();
    Bool isPriceShown() const { return m_priceShown; }
    cUpgradePrice* getRoadPrice() const;

    // ---- input: the road plan proposed and priced, hover and click, idols and catapults, damage ----
    // A plan already held: true. From its own point: false. Otherwise the level's plan from this
    // point to the given one (-1: the nearest player-connected point); none: false. The plan is
    // marked affordable when the level's stock covers its price, shown with its price: true.
    Bool proposeRoadPlan(Int _from);
    // The price filled from the plan and the level's stock, marked shown, moved to the cursor and
    // shown. Nothing without a plan.
    void showRoadPrice();
    // The price widget filled from the plan's price and the level's cached stock (nothing without a
    // plan), or from the price and stock given: each amount with whether the stock covers it.
    void updateRoadPlanPrice();
    void updateRoadPlanPrice(const sResourceCargo& _price, const sResourceCargo& _cargo);
    // The price widget moved to that screen position.
    void updatePricePosition(const Engine::Vector2& _position);
    // Bound while a plan is proposed: a shown price follows the cursor.
    static void mouseMove(Engine::eControl _axis, Long _delta, Engine::cView* _view);
    // On a release or click: an affordable plan becomes work (goals posted), then goes with its
    // price; an unaffordable one counts a failed click (unless a road or fence is being built at the
    // point), asks the tutorial for its tip from the second failure at a building's point, and lets
    // the panel signal what is lacking.
    void processRoadPlan();
    Int getFailedPlanClicks() const { return m_failedPlanClicks; }
    // The road target: over it while a road is dragged from elsewhere, or while it is not joined to
    // the player's network, it proposes its plan; leaving it withdraws the plan. A click builds it.
    void hovered() override;
    void unhovered() override;
    void clicked() override;
    // An idol (a player catapult) may be proposed here: the point's option, no gates and no bridge
    // end of either side, nothing on it but a proposed catapult (idol) of the player's, joined to
    // the player's network, no idol (catapult) yet.
    Bool isIdolAllowed();
    Bool isCatapultAllowed();
    // When allowed: a new idol (player catapult) standing on the point, marked affordable by the
    // level's stock, at the way point's position as the map shows it, set up and shown.
    void proposeIdol();
    void proposeCatapult();
    // The proposal paid for: the other proposal on the point removed, the upgrade goals posted,
    // the price and the way point hidden.
    void startIdolBuilding();
    void startCatapultBuilding();
    // Hit: the target's part, then the upgradable building on the point and the player fences at
    // it are damaged, every player road touching it is deleted, and the level refreshes.
    void damage() override;

    // ---- flags ----
    // A man builds a road to the point; each change refreshes the view.
    virtual Bool& getBuildingRoad() { return m_buildingRoad; }
    virtual void setBuildingRoad(Bool _building);
    // A fence tower rises at the point; clearing it refreshes the view.
    virtual Bool& getFenceBuilding() { return m_fenceBuilding; }
    virtual void setFenceBuilding(Bool _building);
    // The point's options: an idol, a player catapult may be proposed there.
    Bool isIdolPlace() const { return m_idolAllowed; }
    Bool isCatapultPlace() const { return m_catapultAllowed; }
    void setIdolAllowed(Bool _allowed) { m_idolAllowed = _allowed; }
    void setCatapultAllowed(Bool _allowed) { m_catapultAllowed = _allowed; }
    // The idol and the player catapult proposed or built on the point; none until they exist.
    cLevelObject* getIdol() const;
    cLevelObject* getCatapult() const;
    void setIdol(cLevelObject* _idol);
    void setCatapult(cLevelObject* _catapult);

    // An idol, a catapult stands proposed on the point: it is alive and still at upgrade level 0.
    Bool hasProposedIdol();
    Bool hasProposedCatapult();
    // Removes the idol: unless forced, one being upgraded stays, and so does one above level 0 when
    // it is not to be destroyed as built. Removed, it is forgotten and destroyed as built (destroy)
    // or as a proposal, the road price hidden and the way point refreshed; true then. Nothing, and
    // false, without an idol or when it stays. deleteCatapult does the same for the catapult, any
    // level standing for destroy.
    Bool deleteIdol(Bool _destroy, Bool _force);
    Bool deleteCatapult(Bool _any_level, Bool _force);

    // ---- mixins' answers ----
    // Its point's flags as last copied; false without a point.
    Bool isPlayerConnected() override;
    Bool isEnemyConnected() override;
    void updateConnections() override;
    // As a target: its position (the map's scroll taken off x when asked) for every circle, never
    // the enemy's, never inside a damage area.
    Engine::Vector2 getHitPoint(const Engine::Vector2& _center, Float _radius, Bool _view) override;
    Engine::Vector2 getTargetPosition(Bool _view) override;
    Bool isEnemyTarget() override { return false; }
    Bool inDamageArea(const Engine::Vector2& _center, Float _radius) override;
    // Men wait around its point on a circle of "arrangement_radius" while it is neutral, else on it.
    Engine::Vector2 getEllipsePoint(Float _angle) override;
    Engine::Vector2 getCenter() override;
    Float getEllipseA() override { return m_arrangementRadius; }
    Bool getSpread() override;
    const Engine::Vector2& getCenterOffset() const { return m_centerOffset; }
    Float getArrangementRadius() const { return m_arrangementRadius; }

    // ---- state ----
    // The point index alone, four bytes.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;

private:
    // A new building of the type standing on the point as a proposal; none without a level.
    cLevelObject* proposeBuilding(Int _type);
    // The mouse-move handler bound once.
    void bindMouseMove();
    void setGatesAnimPosition(Float _time);
    void placeGates(Engine::cPicture* _gates, Float _height);
    void raiseGates(Float _level);
    Bool isOneArcFenceEnd();

    Int m_index;
    Engine::cViewHandle<Engine::cPicture> m_back;
    // The back picture's looks by state name, from its own "States".
    std::map<String, Engine::cState> m_backStates;
    Int m_backDeep = 0;
    Engine::Vector2 m_centerOffset;
    Float m_arrangementRadius = 10;
    Engine::cViewHandle<cUpgradePrice> m_roadPrice;
    Bool m_priceShown = false;
    cRoadPlan* m_roadPlan = nullptr;
    Engine::cViewHandle<cLevelObject> m_idol;
    Engine::cViewHandle<cLevelObject> m_catapult;
    Bool m_idolAllowed = false;
    Bool m_catapultAllowed = false;
    cLevelGraph* m_graph = nullptr;
    Bool m_playerBridgeEnd = false;
    Bool m_enemyBridgeEnd = false;
    Bool m_playerGates = false;
    Bool m_enemyGates = false;
    Int m_fenceArcs = 0;
    Engine::cViewHandle<Engine::cPicture> m_gates;
    Engine::cViewHandle<Engine::cPicture> m_enemyGatesPicture;
    Engine::Vector2 m_gateExtent{40, 20};
    Float m_gateRise = 0;
    Float m_gateTurn = 0; // the gate pictures' turn, radians as the renderer turns them
    Int m_gateState = GATES_CLOSED;
    Float m_gateTimer = 0;
    Float m_gateTime = 0;
    Float m_distanceToGates = 10;
    Bool m_buildingRoad = false;
    Bool m_fenceBuilding = false;
    Float m_fenceHeight = 0;
    Float m_riseLevel = 0;
    Float m_riseSpeed = 0;
    Int m_failedPlanClicks = 0;
    Engine::cViewHandle<cSimpleEffect> m_buildFenceEffect;
    Bool m_neutral = true;
    String m_stateName;
    // The mouse-move handler is bound while the road price follows the cursor.
    Bool m_mouseMoveBound = false;
};
