// cMan: a man on the level, the base of the friendly and the enemy men: a level object standing on
// the field with a task holder, moved by tasks through his heading and position. His fields and
// operations are all here; what the level world does not yet drive answers as a stand-in: his walk
// to a point finds no path, his speed is his speed by road, his looks do not change, and his path
// check, wait, goal exchanges and push-offs are recorded.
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
}
class cBuilding;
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
    // A recorded goal exchange: the other man and the flag it was asked with.
    struct sExchange {
        cMan* other = nullptr;
        Bool keepPoints = false;
    };

    // His click handler bound through the game's click binding.
    explicit cMan(Engine::cView* _parent = nullptr);
    // Drops his task and deletes the goal he still holds.
    ~cMan() noexcept override;

    // The control's yaw, as set on his mesh; his heading is the mover's (getHeading).
    using cFieldObject<cLevelObject>::getYaw;
    using cFieldObject<cLevelObject>::setYaw;
    using cFieldObject<cLevelObject>::getPosition;
    using cFieldObject<cLevelObject>::setPosition;

    // ---- level object ----
    // The level object's frame; nothing more while the level is paused.
    void process() override;
    // The field object's keys, then "cross_country_speed" and "default_capacity" when present.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The field object's move; the shadow keeps its own depth.
    void setPosition(const Engine::Vector2& _position) override;
    void setStatePicture(Engine::eButtonState _state) override;
    // Empty-handed and free, put beside his current point, arranged there and shown.
    void setInitState() override;
    // His current point alone, an Int: nothing of his goods, goal or task is kept.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    void updateView(Bool _hide) override;

    // ---- the mover ----
    const Engine::Vector2& getPosition() override { return cFieldObject<cLevelObject>::getPosition(); }
    Float getDeltaYaw() const override { return m_deltaYaw; }
    Float getTurnDistance() const override { return m_turnDistance; }
    // His speed on the arc: his speed by road.
    Float getMovingSpeed(Int _src, Int _dst) override;

    // ---- the man ----
    virtual Bool isFriend() = 0;
    // No goal.
    virtual Bool isFree() { return !m_globalGoal; }
    // Neither a goal nor a task.
    virtual Bool isIdle() { return !m_globalGoal && !getTask(); }
    // Ends what the man does: his task is dropped. Recorded with the flag.
    virtual void waitTask(Bool _rearrange);
    // His waiting look, his effects hidden.
    virtual void setWaitState();
    // Walks to the unit's, the building's or the given way point: no path is found, false.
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
    // His walking look: unchanged.
    virtual void setWalkVisualState() {}
    // Knocked down for that time (a friend only); each man records the times he was asked with.
    virtual void startPushOff(Float _time) = 0;
    // Leaves the level: his task dropped, out of the map's scrolling, hidden and handed to the
    // deferred deletion.
    virtual void destroyMe();
    // The first resource he carries, in the order money, food, wood, stone, iron: "money",
    // "food", "wood", "stone", "iron"; "no_cargo" when he carries nothing.
    virtual String getCargoId();
    // A state name from the enemy's prayer: nothing.
    virtual void notifyVisualState(const String& _state) { (void)_state; }
    // His waiting look: unchanged.
    virtual void setWaitVisualStates() {}

    // ---- further operations ----
    sResourceCargo& getCargo() { return m_cargo; }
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
    // Swaps goals with the other man once the men can meet properly. Recorded.
    void exchangeGoals(cMan* _other, Bool _keep_points);
    const std::vector<sExchange>& getExchanges() const { return m_exchanges; }
    const std::vector<Float>& getPushOffs() const { return m_pushOffs; }
    Int getWaitCount() const { return m_waitCount; }
    Bool getLastWaitFlag() const { return m_lastWaitFlag; }
    // His walk checks its path again once walks exist. Recorded.
    void checkCurrentPath() { ++m_checkPathCount; }
    Int getCheckPathCount() const { return m_checkPathCount; }
    // The click handler of every man: a click on a walking man who is not carried off kicks him
    // along his walk; here nothing happens.
    static void onClick(Engine::cView* _view);
    // The man he last exchanged goals with, none when none or he died.
    cMan* getLastPartner() const { return m_lastPartner.get(); }
    // Carried off with an idol: clicks and prayers leave him alone.
    Bool isCaptured() const { return m_captured; }
    void setCaptured(Bool _captured) { m_captured = _captured; }

protected:
    // The mover's heading: control yaw less yaw offset, and back.
    Float getHeading() const override;
    void setHeading(Float _heading) override;

    std::vector<Float> m_pushOffs;

private:
    friend class cGoal;
    // The goal is no longer his: to the graveyard unless another live man holds it now.
    void releaseGoal(cGoal* _goal);
    // A goal deleted while he holds it leaves him without any other step.
    void forgetGoal(const cGoal* _goal) {
        if (m_globalGoal == _goal) m_globalGoal = nullptr;
    }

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
    // His children that show the stolen cargo, his tool, the road-building dust and his shadow;
    // none while he has none.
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

    Int m_waitCount = 0;
    Bool m_lastWaitFlag = false;
    Int m_checkPathCount = 0;
    std::vector<sExchange> m_exchanges;
};
