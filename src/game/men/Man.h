// cMan: a man on the level, the base of the friendly and the enemy men: a level object standing on
// the field with a task holder, moved by tasks through his heading and position, drawn as an
// animated mesh with a shadow, a tool shown while he carries or works, a dust effect while he
// builds roads and the list of the cargo an enemy carries away. His prototype, speeds, walks, his
// decision after a walk, the goods he takes and gives, his saved point, his looks and his frame.
// When two friends meet they may exchange their goals, loads and routes, and each exchange speeds
// both up.
//
//   construction and the level object ... cMan, process, loadXML, setPosition, setInitState, state
//   the mover ............................ getMovingSpeed and the heading
//   the man ............................... the operations in their order, the walks, the decision
//   goods ................................. loadResourcesFrom, unloadResourcesTo, the locked and the
//                                           upgrade goods
//   looks ................................. the states by name, the tool, the dust
//
// The goal he holds is his: he records himself as its holder when he takes it, and a goal that
// leaves him goes to the level's goal graveyard (it may have gone to another man). His destructor
// deletes the goal he still holds.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/interface/FieldObject.h"
#include "game/level/LevelObject.h"
#include "game/level/graph/ResourceCargo.h"
#include "game/men/Movable.h"
#include "game/men/TaskDealer.h"

#include <vector>

namespace Engine {
class cPicture;
class cState;
} // namespace Engine
class cBuilding;
class cCargoStorage;
class cGoal;
class cManWalkTask;
class cPriceList;
class cSimpleEffect;
class cTacticMap;
class cUpgradableUnit;

// A man's side of iMovable: his heading is his control's yaw less his yaw offset. It is answered
// through names of the man's own, because his control's yaw keeps its own getter and setter.
class cManMovable : public iMovable {
public:
    Float getYaw() const final { return getHeading(); }
    void setYaw(const Float& _yaw) final { setHeading(_yaw); }

protected:
    ~cManMovable() = default;
    virtual Float getHeading() const = 0;
    virtual void setHeading(Float _heading) = 0;
};

class cMan : public cFieldObject<cLevelObject>, public cTaskDealer, public cManMovable {
public:
    // The literals the names of his looks are made of.
    static constexpr const char* WAIT = "wait_";
    static constexpr const char* WALK = "walk_";
    static constexpr const char* WITH = "with_";
    static constexpr const char* NO_CARGO = "no_cargo";
    static constexpr const char* OFFROAD = "_offroad";
    static constexpr const char* TOOL = "_tool";
    static constexpr const char* COLLISION = "collision";
    static constexpr const char* BUILD_ROAD = "build_road";
    // The dust of road building.
    static constexpr const char* BUILD_EFFECT = "Effects/BuildRoadEffect.xml";

    // His children: the stolen-cargo list, the tool with the road-building dust on it (hidden) and
    // the shadow; his click handler bound through the game's click binding. The prototype's name
    // is the one the warnings of his loading give.
    explicit cMan(Engine::cView* _parent = nullptr, const char* _prototype = "the man's prototype");
    // Drops his task and deletes the goal he still holds.
    ~cMan() noexcept override;

    // The control's yaw, as set on his mesh; his heading is the mover's (getHeading).
    using cFieldObject<cLevelObject>::getYaw;
    using cFieldObject<cLevelObject>::setYaw;
    using cFieldObject<cLevelObject>::getPosition;
    using cFieldObject<cLevelObject>::setPosition;

    // ---- level object ----
    // The level object's frame; while the level is paused nothing more. Otherwise the exchange
    // countdown runs down; knocked down, the collision time runs down with the animation at the
    // plain frame time, and once it has run out his look returns to walking (with a task) or
    // waiting, the animation standing still in that frame; else the animation advances by the
    // frame time × his animation factor × "walk_animation_speed". A shown tool then copies his
    // yaw, animation time and position.
    void process() override;
    // The field object's keys; the yaw as loaded becomes his yaw offset; his keys, each optional;
    // "Shadow" (its depth kept from then on), "Tool" and "StolenCargo" into his children, which
    // are then hidden. A "speed_by_road" or "speed_with_cargo" that is no number above 0 is
    // refused with a line to the log "error" naming the prototype and the key, and the built-in
    // value stays; "default_capacity" is 1 when absent.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The field object's move; the shadow keeps its own depth, below every man.
    void setPosition(const Engine::Vector2& _position) override;
    // The button's look of the state, whatever the network says of him.
    void setStatePicture(Engine::eButtonState _state) override;
    // Empty-handed and free, put beside his current point, arranged there and shown.
    void setInitState() override;
    // His current point alone, an Int: nothing of his goods, goal or task is kept.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    // The look of his button state; the stolen-cargo list shows what he carries (hidden while he
    // carries nothing); hiding hides the shadow, the list and the tool, otherwise the shadow is
    // shown.
    void updateView(Bool _hide) override;

    // ---- the mover ----
    const Engine::Vector2& getPosition() override { return cFieldObject<cLevelObject>::getPosition(); }
    Float getDeltaYaw() const override { return m_deltaYaw; }
    Float getTurnDistance() const override { return m_turnDistance; }
    // His speed on the arc from src to dst: the speed by road; off the roads (no road, fence or
    // built bridge road joins the points; src = dst counts as a road) × "cross_country_speed";
    // carrying anything × "speed_with_cargo"; × the speed factor. The same factors without the
    // speed by road become his animation factor; whether he is on a road is kept.
    Float getMovingSpeed(Int _src, Int _dst) override;

    // ---- the man ----
    virtual Bool isFriend() = 0;
    // No goal.
    virtual Bool isFree() { return !m_globalGoal; }
    // Neither a goal nor a task.
    virtual Bool isIdle() { return !m_globalGoal && !getTask(); }
    // Ends what the man does: his goal dropped, his default capacity back, his waiting look, his
    // task dropped, his effects hidden and his view refreshed; the flag is a friend's (whether he offers
    // himself to the busy men's goals).
    virtual void waitTask(Bool _rearrange);
    // His waiting look, his effects hidden.
    virtual void setWaitState();
    // Walks to the unit's, the building's or the given way point by roads: false, with nothing
    // changed, when no path is found (or he has no point); otherwise he leaves the waiting men of
    // his point (unless the path leads to the point itself) and gets the walk of the path.
    virtual Bool walkTo(cUpgradableUnit* _unit, Bool _is_src);
    virtual Bool walkTo(cBuilding* _building, Bool _is_src);
    virtual Bool walkTo(Int _dest_point, Bool _is_src);
    // His current task is his walk.
    virtual Bool isWalking() = 0;
    // His current task is building a road.
    virtual Bool isBuildingRoad() = 0;
    // The way point he stands at or last passed, -1 before he has one.
    Int& getCurrentPoint() { return m_currentPoint; }
    virtual void setCurrentPoint(const Int& _point) { m_currentPoint = _point; }
    // The dispatcher's sort key; 100000 means unreachable.
    Float& getDistance() { return m_distance; }
    virtual void setDistance(const Float& _distance) { m_distance = _distance; }
    // Stores the goal and records him as its holder; the goal he held before goes to the level's
    // goal graveyard unless another man holds it now. His last exchange partner is forgotten;
    // none also gives him back his default capacity.
    virtual void setGlobalGoal(cGoal* _goal);
    // Items he takes per load; his default ("default_capacity", 1 by default) comes back with no goal.
    Int& getCapacity() { return m_capacity; }
    virtual void setCapacity(const Int& _capacity) { m_capacity = _capacity; }
    // Added to his heading to give his control's yaw.
    Float& getYawOffset() { return m_yawOffset; }
    virtual void setYawOffset(const Float& _offset) { m_yawOffset = _offset; }
    Float& getDeltaYaw() { return m_deltaYaw; }
    virtual void setDeltaYaw(const Float& _delta) { m_deltaYaw = _delta; }
    Float& getKickDelta() { return m_kickDelta; }
    virtual void setKickDelta(const Float& _delta) { m_kickDelta = _delta; }
    // The factor of his speed off the roads ("cross_country_speed", 1 by default).
    virtual Float getCrossCountrySpeed() const { return m_crossCountrySpeed; }
    virtual void setCrossCountrySpeed(const Float& _speed) { m_crossCountrySpeed = _speed; }
    // Knocked down now: a push-off does not start again meanwhile.
    Bool& isColliding() { return m_colliding; }
    virtual void setColliding(const Bool& _colliding) { m_colliding = _colliding; }
    // Multiplies every speed of his.
    Float& getSpeedFactor() { return m_speedFactor; }
    virtual void setSpeedFactor(const Float& _factor) { m_speedFactor = _factor; }
    // After a walk: his goal's execute, else his wait.
    virtual void makeDecision();
    // The road-building dust hidden.
    virtual void hideEffects();
    // His walking look: empty-handed "walk_no_cargo" with the tool hidden, else the look with the
    // tool of "walk_with_" and what he carries.
    virtual void setWalkVisualState();
    // Knocked down for that time: a friend only, an enemy stays on his feet.
    virtual void startPushOff(Float _time) = 0;
    // Leaves the level: his task dropped, out of the waiting men of his point and of the map's
    // scrolling, hidden, disabled in both senses and handed to the deferred deletion.
    virtual void destroyMe();
    // The first resource he carries, in the order money, food, wood, stone, iron: "money",
    // "food", "wood", "stone", "iron"; "no_cargo" when he carries nothing.
    virtual String getCargoId();
    // A state name from the enemy's prayer: nothing.
    virtual void notifyVisualState(const String& _state) { (void)_state; }
    // His waiting look "wait_no_cargo", started at a random point of its animation (a draw of the
    // game's generator × its length / 32767), so that men who begin to wait together do not move
    // in unison; the tool hidden.
    virtual void setWaitVisualStates();

    // ---- further operations ----
    sResourceCargo& getCargo() { return m_cargo; }
    // Replaces what he carries.
    void setCargo(Int _money, Int _food, Int _wood, Int _stone, Int _iron);
    // None when the man is free.
    cGoal* getGlobalGoal() const { return m_globalGoal; }
    // The goal leaves the level's goal list and the man; the graveyard deletes it after the frame
    // (without a level screen at once).
    void deleteGlobalGoal();
    Int getDefaultCapacity() const { return m_defaultCapacity; }
    // The current task while he walks, else none.
    cManWalkTask* getWalkTask();
    // Put beside his current point: on its building's ellipse on the side he faces away from, else
    // right of its way point by the way point's half-axis.
    void setNearWayPointPosition();
    // He joins the men waiting at his current point: the building standing there, else its way
    // point. Nothing without a level or outside the point table.
    void arrange();
    // His control's yaw becomes the angle plus his yaw offset, when it is not that already.
    void setDirection(Float _angle);
    // Two walking friends swap goals, loads and capacities; each walk takes the other's route,
    // index and edge. Met head-on on an edge (same_start false) their points are swapped too and
    // each turns on the spot towards the other's end; circling one start (true) each goes on
    // around it towards the other's heading. Refused, with nothing changed, with the partner of
    // his last exchange, while either countdown runs, while either builds a road or is knocked
    // down. A man without a walk is an error, raised before anything changes. Then each man's
    // countdown starts, each is the other's last partner and each accelerates.
    void exchangeGoals(cMan* _other, Bool _same_start);
    // With a goal his speed factor is multiplied by his acceleration factor, up to his maximum
    // acceleration; without one his speed and animation factors are 1.
    void accelerate();
    // While he walks, his walk checks its route again (the level changed).
    void checkCurrentPath();
    // The click handler of every man: a click on a walking man who is not carried off kicks him
    // along his walk, from the cursor's side.
    static void onClick(Engine::cView* _view);
    // The man he last exchanged goals with, none when none or he died.
    cMan* getLastPartner() const { return m_lastPartner.get(); }
    void setLastPartner(cMan* _man) { m_lastPartner = _man; }

    // ---- goods ----
    // Each moves goods of one type (0 to 4; another type moves nothing, answers 0 and leaves his
    // cargo as it was) and refreshes his view when something moved.
    // Takes up to his capacity from the store's goods: his cargo of the type becomes what he got
    // (what he carried of it before is dropped, booked so with the level). Answers what he got.
    Int loadResourcesFrom(Int _type, cCargoStorage* _provider);
    // Gives the store what it takes of his cargo of the type; he keeps the rest.
    void unloadResourcesTo(Int _type, cCargoStorage* _store);
    // Takes up to his capacity from the goods the building locked for deliveries, as a load; the
    // building refreshes its view when it gave any. Answers what he got.
    Int getLockedResourcesFrom(Int _type, cBuilding* _provider);
    // Gives the unit all his cargo of the type; what its store could not take in is dropped
    // (booked so with the level). A unit collecting goods (state 1) that has them all now turns to
    // its upgrading state.
    void unloadUpgradeResourcesTo(Int _type, cUpgradableUnit* _unit);

    // ---- looks ----
    // Switches to the look with the tool: when name + "_tool" exists, the tool takes that state
    // and is shown, and both start their animation at 0.
    void setManWithToolVisualState(const String& _state);
    // Knocked down: "collision" from its start; the tool hidden.
    void setCollisionVisualState();
    // Building a road in that direction: "build_road", the tool's "build_road_tool", the dust
    // 0.75 × the tool's x scale ahead of the tool along the direction (at the tool for no direction).
    void setBuildRoadVisualState(const Engine::Vector2& _direction);

    // ---- what tests and the meetings read ----
    Engine::cPicture* getShadow() const { return m_shadow.get(); }
    Engine::cPicture* getTool() const { return m_tool.get(); }
    cSimpleEffect* getBuildEffect() const;
    cPriceList* getStolenCargo() const;
    Float getShadowDepth() const { return m_shadowDepth; }
    Bool isOnRoad() const { return m_onRoad; }
    Float getAnimationFactor() const { return m_animationFactor; }
    void setAnimationFactor(Float _factor) { m_animationFactor = _factor; }
    Float getSpeedByRoad() const { return m_speedByRoad; }
    Float getSpeedWithCargo() const { return m_speedWithCargo; }
    Float getWalkAnimationSpeed() const { return m_walkAnimationSpeed; }
    Float getCollisionTime() const { return m_collisionTime; }
    void setCollisionTime(Float _time) { m_collisionTime = _time; }
    Float getExchangeBufferTime() const { return m_exchangeBufferTime; }
    Float getExchangeCountdown() const { return m_exchangeCountdown; }
    void setExchangeCountdown(Float _countdown) { m_exchangeCountdown = _countdown; }
    Float getAccelerationFactor() const { return m_accelerationFactor; }
    Float getMaxAcceleration() const { return m_maxAcceleration; }
    // Carried off with an idol: clicks and prayers leave him alone.
    Bool isCaptured() const { return m_captured; }
    void setCaptured(Bool _captured) { m_captured = _captured; }

protected:
    // The mover's heading: control yaw less yaw offset, and back.
    Float getHeading() const override;
    void setHeading(Float _heading) override;
    // The level he was made on while it is still the running level screen, else none.
    cTacticMap* liveMap() const;
    // The level is held: its objects stand still.
    Bool levelPaused() const;
    // The state of that name becomes his look, when his prototype has it; true when it has.
    Bool switchVisualState(const String& _state);
    // The tool takes the state of that name (rebuilt only when it differs) and is shown, when the
    // prototype has it; true when it has.
    Bool switchToolState(const String& _state);

private:
    friend class cGoal;
    // The goal is no longer his: to the graveyard unless another live man holds it now.
    void releaseGoal(cGoal* _goal);
    // A goal deleted while he holds it leaves him without any other step.
    void forgetGoal(const cGoal* _goal) {
        if (m_globalGoal == _goal) m_globalGoal = nullptr;
    }
    // A speed key of the prototype: kept when it is a number above 0, else refused with a line to
    // the log "error".
    void readSpeed(Engine::iXML& _xml, const char16_t* _key, Float& _speed);
    // His cargo of the type replaced by what he got; what he carried of it before is booked as
    // dropped.
    void replaceCargo(Int _type, Int _amount);

    Int m_currentPoint = -1;
    sResourceCargo m_cargo;
    cGoal* m_globalGoal = nullptr;
    Int m_capacity = 1;
    Int m_defaultCapacity = 1;
    Float m_distance = 0;
    Float m_yawOffset = 0;
    Float m_deltaYaw = 0.1f;
    Float m_turnDistance = 10.0f;
    Float m_speedByRoad = 10.0f;
    Float m_crossCountrySpeed = 1.0f;
    Float m_speedWithCargo = 1.0f;
    Float m_walkAnimationSpeed = 1.0f;
    Float m_animationFactor = 1.0f;
    Float m_kickDelta = 40.0f;
    cTacticMap* m_tacticMap = nullptr;
    // His children that show the stolen cargo, his tool, the road-building dust (a child of the
    // tool) and his shadow.
    Engine::cViewHandle<cPriceList> m_stolenCargo;
    Bool m_captured = false;
    Engine::cViewHandle<Engine::cPicture> m_tool;
    Bool m_colliding = false;
    Float m_collisionTime = 0;
    Engine::cViewHandle<cSimpleEffect> m_buildEffect;
    Engine::cViewHandle<Engine::cPicture> m_shadow;
    Float m_shadowDepth = 0;
    Bool m_onRoad = false;
    Float m_exchangeBufferTime = 0.5f;
    Float m_exchangeCountdown = 0;
    Engine::cViewHandle<cMan> m_lastPartner;
    Float m_speedFactor = 1.0f;
    Float m_accelerationFactor = 2.0f;
    Float m_maxAcceleration = 10.0f;

    // The prototype's name for the warnings of loading.
    const char* m_prototype;
};
