// cManUpgradeTask: one man's timed work on an upgradable unit (a building's level, a market order, a
// bridge road): the unit's progress runs from 0 to its upgrade time while the work sound
// "building_upgrade" plays; at the end the unit counts him as finished (its upgrade) and he is free
// at the unit. The unit is held by a checked reference: a unit gone while he works ends the task as
// aborted, without the unit's upgrade.
#pragma once

#include "game/level/UnitHandle.h"
#include "game/men/TaskDealer.h"

class cMan;
class cUpgradableUnit;

class cManUpgradeTask : public cTaskDealer::cTask {
public:
    static constexpr const char* SOUND = "building_upgrade";

    cManUpgradeTask(cMan* _man, cUpgradableUnit* _unit);

    // The duration from the unit's current step, the unit's progress shown from 0, the sound
    // started.
    void onStart() override;
    // The elapsed time grows by the frame time and the progress follows; finished when the duration
    // is reached, or at once (aborted) when the unit is gone.
    Bool onProcess() override;
    // The sound stops; unless aborted the progress is hidden and the unit's upgrade runs; he is
    // freed, waits and lines up at his point.
    void onEnd() override;

    // The unit while it counts, else none.
    cUpgradableUnit* getUnit() const { return m_unit.get(); }
    Float getDuration() const { return m_duration; }
    Float getElapsed() const { return m_elapsed; }
    Bool isAborted() const { return m_aborted; }

protected:
    cMan* m_man;
    cUnitHandle m_unit;
    Float m_duration = 0;
    Float m_elapsed = 0;
    Bool m_aborted = false;
};
