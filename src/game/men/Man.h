// cMan: a man on the level, as far as the level world uses him until the men exist: a level object
// standing on the field with a task holder, the goods he carries and how many he takes per load,
// the goal he holds (his own: it dies with him), the way point he stands at, his sort distance, his
// speed off the roads, the yaw offset added to every facing he is given (his yaw is his control's),
// his waiting on his point, his destruction, and recordings of his path check, his wait, his goal
// exchanges and his push-offs.
#pragma once

#include "game/interface/FieldObject.h"
#include "game/level/LevelObject.h"
#include "game/level/graph/ResourceCargo.h"
#include "game/men/Movable.h"
#include "game/men/TaskDealer.h"

#include <vector>

class cGoal;
class cManWalkTask;

class cMan : public cFieldObject<cLevelObject>, public cTaskDealer, public iMovable {
public:
    // A recorded goal exchange: the other man and the flag it was asked with.
    struct sExchange {
        cMan* other = nullptr;
        Bool keepPoints = false;
    };

    explicit cMan(Engine::cView* _parent = nullptr);
    // Deletes the goal he holds.
    ~cMan() noexcept override;

    // The field object's keys, then "cross_country_speed" and "default_capacity" when present.
    void loadXML(Engine::iXML* _xml_doc) override;
    // Empty-handed and free, put beside his current point, arranged there and shown.
    void setInitState() override;
    // His current point alone, an Int: nothing of his goods, goal or task is kept.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;

    virtual Bool isFriend() = 0;
    // Neither a goal nor a task.
    Bool isIdle() const { return !m_globalGoal && !getTask(); }
    // His current task is his walk.
    virtual Bool isWalking() = 0;
    // His current task is building a road.
    virtual Bool isBuildingRoad() = 0;
    // The current task while he walks, else none.
    cManWalkTask* getWalkTask();

    // The way point he stands at or last passed, -1 before he has one.
    Int& getCurrentPoint() { return m_currentPoint; }
    virtual void setCurrentPoint(const Int& _point) { m_currentPoint = _point; }
    // The dispatcher's sort key; 100000 means unreachable.
    Float& getDistance() { return m_distance; }
    virtual void setDistance(const Float& _distance) { m_distance = _distance; }
    // The factor of his speed off the roads ("cross_country_speed", 1 by default).
    virtual Float getCrossCountrySpeed() const { return m_crossCountrySpeed; }
    virtual void setCrossCountrySpeed(const Float& _speed) { m_crossCountrySpeed = _speed; }
    // Items he takes per load; his default ("default_capacity", 1 by default) comes back with no goal.
    Int& getCapacity() { return m_capacity; }
    virtual void setCapacity(const Int& _capacity) { m_capacity = _capacity; }
    Int getDefaultCapacity() const { return m_defaultCapacity; }

    sResourceCargo& getCargo() { return m_cargo; }
    // None when the man is free.
    cGoal* getGlobalGoal() const { return m_globalGoal; }
    // Stores the goal (the one held before is not deleted: it may have moved to another man);
    // none also gives him back his default capacity.
    virtual void setGlobalGoal(cGoal* _goal);
    // The goal leaves the level's goal list and is deleted.
    void deleteGlobalGoal();

    Float getYawOffset() const { return m_yawOffset; }
    void setYawOffset(Float _offset) { m_yawOffset = _offset; }

    // Put beside his current point: on its building's ellipse on the side he faces away from, else
    // right of its way point by the way point's half-axis.
    void setNearWayPointPosition();
    // He joins the men waiting at his current point: the building standing there, else its way
    // point. Nothing without a level or outside the point table.
    void arrange();

    // Swaps goals with the other man once the men can meet properly. Recorded.
    void exchangeGoals(cMan* _other, Bool _keep_points);
    const std::vector<sExchange>& getExchanges() const { return m_exchanges; }
    // Knocked down for that time (a friend only); each man records the times he was asked with.
    virtual void startPushOff(Float _time) = 0;
    const std::vector<Float>& getPushOffs() const { return m_pushOffs; }
    // Knocked down now: a push-off does not start again meanwhile.
    Bool& isColliding() { return m_colliding; }
    virtual void setColliding(const Bool& _colliding) { m_colliding = _colliding; }

    // Ends what the man does: his task is dropped. Recorded with the flag.
    virtual void waitTask(Bool _rearrange);
    Int getWaitCount() const { return m_waitCount; }
    Bool getLastWaitFlag() const { return m_lastWaitFlag; }
    // Leaves the level: his task dropped, out of the map's scrolling, hidden and handed to the
    // deferred deletion.
    virtual void destroyMe();
    // His walk checks its path again once walks exist. Recorded.
    void checkCurrentPath() { ++m_checkPathCount; }
    Int getCheckPathCount() const { return m_checkPathCount; }

protected:
    std::vector<Float> m_pushOffs;

private:
    Int m_currentPoint = -1;
    Float m_distance = 0;
    Float m_crossCountrySpeed = 1.0f;
    Int m_capacity = 1;
    Int m_defaultCapacity = 1;
    sResourceCargo m_cargo;
    cGoal* m_globalGoal = nullptr;
    Float m_yawOffset = 0;
    Bool m_colliding = false;
    Int m_waitCount = 0;
    Bool m_lastWaitFlag = false;
    Int m_checkPathCount = 0;
    std::vector<sExchange> m_exchanges;
};
