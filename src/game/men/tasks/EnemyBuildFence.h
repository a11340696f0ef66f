// cEnemyBuildFence: an enemy man raises an unbuilt enemy fence, or opens an unbuilt enemy bridge
// road, over a building time: his task parameter in seconds, or the fence's "default_building_time"
// when that is 0 or less. A fence rises over that time while the work sound "building_upgrade"
// plays; a bridge road does not rise. At the end both way points lose their fence-building mark, the
// unit's upgrade builds it and he heads home.
//
// The unit is held by a checked reference: a unit gone while he works ends the task without its
// upgrade, and he heads home.
#pragma once

#include "game/level/UnitHandle.h"
#include "game/men/TaskDealer.h"

class cEnemyMan;
class cFence;
class cUpgradableUnit;

class cEnemyBuildFence : public cTaskDealer::cTask {
public:
    static constexpr const char* SOUND = "building_upgrade";
    // The building time of a unit that has none of its own (a bridge road).
    static constexpr Float DEFAULT_TIME = 1.0f;

    cEnemyBuildFence(cEnemyMan* _enemy, cUpgradableUnit* _unit);

    // The duration, the unit's progress shown from 0, the sound, a fence's rise started, his
    // fence-building look.
    void onStart() override;
    // The elapsed time grows by the frame time, the progress follows, a fence rises by it; finished
    // when the duration is reached, or at once (aborted) when the unit is gone.
    Bool onProcess() override;
    // The sound stops; both way points lose their fence-building mark; unless aborted the unit's
    // upgrade runs and its progress is hidden; he heads home.
    void onEnd() override;

    // The unit while it counts, else none.
    cUpgradableUnit* getUnit() const { return m_unit.get(); }
    // The fence that owns the unit while it counts, else none (also for a bridge road).
    cFence* getFence() const;
    Float getDuration() const { return m_duration; }
    Float getElapsed() const { return m_elapsed; }
    Bool isAborted() const { return m_aborted; }

private:
    // The two way points of the unit, -1 when unknown.
    void unitPoints(Int& _p1, Int& _p2) const;

    cEnemyMan* m_enemy;
    cUnitHandle m_unit;
    // The unit's way points, kept from the start so that their marks go even after the unit.
    Int m_p1 = -1;
    Int m_p2 = -1;
    Float m_duration = 0;
    Float m_elapsed = 0;
    Bool m_aborted = false;
};
