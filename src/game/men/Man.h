// cMan: a man on the level, as far as the level world uses him until the men exist: a level object
// standing on the field with a task holder, the goods he carries, the goal he holds (his own: it
// dies with him), the yaw offset added to every facing he is given (his yaw is his control's),
// his destruction, a recording wait and a recording check of his path.
#pragma once

#include "game/interface/FieldObject.h"
#include "game/level/LevelObject.h"
#include "game/level/graph/ResourceCargo.h"
#include "game/men/Movable.h"
#include "game/men/TaskDealer.h"

class cGoal;

class cMan : public cFieldObject<cLevelObject>, public cTaskDealer, public iMovable {
public:
    explicit cMan(Engine::cView* _parent = nullptr);
    // Deletes the goal he holds.
    ~cMan() noexcept override;

    sResourceCargo& getCargo() { return m_cargo; }
    // None when the man is free.
    cGoal* getGlobalGoal() const { return m_globalGoal; }
    // Stores the goal; one held before and not the same is deleted.
    virtual void setGlobalGoal(cGoal* _goal);
    // The goal leaves the level's goal list and is deleted.
    void deleteGlobalGoal();

    Float getYawOffset() const { return m_yawOffset; }
    void setYawOffset(Float _offset) { m_yawOffset = _offset; }

    // Ends what the man does: his task is dropped. Recorded with the flag.
    virtual void waitTask(Bool _rearrange);
    Int getWaitCount() const { return m_waitCount; }
    // Leaves the level: his task dropped, out of the map's scrolling, hidden and handed to the
    // deferred deletion.
    virtual void destroyMe();
    // His walk checks its path again once walks exist. Recorded.
    void checkCurrentPath() { ++m_checkPathCount; }
    Int getCheckPathCount() const { return m_checkPathCount; }
    Bool getLastWaitFlag() const { return m_lastWaitFlag; }

private:
    sResourceCargo m_cargo;
    cGoal* m_globalGoal = nullptr;
    Float m_yawOffset = 0;
    Int m_waitCount = 0;
    Bool m_lastWaitFlag = false;
    Int m_checkPathCount = 0;
};
