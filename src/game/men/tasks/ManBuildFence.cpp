// A man's work on a fence.
#include "game/men/tasks/ManBuildFence.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/UpgradableUnit.h"
#include "game/roads/Fence.h"

using namespace Engine;

cManBuildFence::cManBuildFence(cMan* _man, cUpgradableUnit* _unit) : cManUpgradeTask(_man, _unit) {
    // A unit that is no fence casts to null, yet a plan object is still made from it, so onStart
    // and onProcess call m_plan without a test.
    guard("cManBuildFence::cManBuildFence(cMan* _man, cUpgradableUnit* _unit)",
        [&] { m_plan = std::make_unique<cFencePlan>(dynamic_cast<cFence*>(_unit)); });
}

cManBuildFence::~cManBuildFence() = default;

void cManBuildFence::onStart() {
    guard("void cManBuildFence::onStart()", [&] {
        // The base start goes first because m_aborted and m_duration are read from it below.
        cManUpgradeTask::onStart();
        if (m_aborted) return;
        m_plan->setGroundLevel(m_duration);
        if (cUpgradableUnit* unit = m_unit.get())
            if (cProgressFloatExt* bar = unit->getProgress()) bar->hide();
    });
}

Bool cManBuildFence::onProcess() {
    return guard("Bool cManBuildFence::onProcess()", [&] {
        // The fences rise before the base step, so the frame that finishes the work still adds its
        // growth.
        if (!m_aborted && m_unit.get())
            m_plan->growingUp(cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f);
        return cManUpgradeTask::onProcess();
    });
}
