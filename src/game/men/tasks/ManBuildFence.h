// cManBuildFence: a man's work on a player fence: the timed work of an upgrade while the fences of
// the fence's plan (the wall it belongs to) rise over the upgrade time; the fence's own progress bar
// is not shown meanwhile. It ends as the upgrade work does, in the fence's upgrade.
#pragma once

#include "game/men/tasks/ManUpgradeTask.h"
#include "game/roads/FencePlan.h"

#include <memory>

class cManBuildFence : public cManUpgradeTask {
public:
    // The plan is made now from the fence that owns the unit (none for a unit that is no fence).
    cManBuildFence(cMan* _man, cUpgradableUnit* _unit);
    ~cManBuildFence() override;

    // The upgrade work's start, then the plan's fences start to rise over the duration, and the
    // fence's own progress bar is hidden again.
    void onStart() override;
    // The plan's fences rise by the frame time, then the upgrade work's step.
    Bool onProcess() override;

    const cFencePlan* getPlan() const { return m_plan.get(); }

private:
    std::unique_ptr<cFencePlan> m_plan;
};
