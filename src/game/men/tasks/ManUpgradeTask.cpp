// A man's timed work on an upgradable unit.
#include "game/men/tasks/ManUpgradeTask.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/UpgradableUnit.h"
#include "game/men/Man.h"
#include "game/services/GameSounds.h"

using namespace Engine;

// Times one man's work on a unit. onStart reads the duration once, onProcess adds up frame time
// until it is reached, and onEnd passes the result to the unit and releases the man. The unit is
// looked up through its handle in every step, and m_aborted carries a loss seen in one step to the
// next.
cManUpgradeTask::cManUpgradeTask(cMan* _man, cUpgradableUnit* _unit) : m_man(_man), m_unit(_unit) {}

void cManUpgradeTask::onStart() {
    guard("void cManUpgradeTask::onStart()", [&] {
        m_elapsed = 0;
        cUpgradableUnit* unit = m_unit.get();
        if (!unit) {
            m_aborted = true;
            return;
        }
        m_duration = unit->getUpgradeTime();
        unit->showProgress(0, m_duration);
        if (cProgressFloatExt* bar = unit->getProgress()) bar->show();
        if (cGameSounds* sounds = cGameSounds::instance()) setSoundChannel(sounds->play(SOUND));
    });
}

Bool cManUpgradeTask::onProcess() {
    return guard("Bool cManUpgradeTask::onProcess()", [&] {
        cUpgradableUnit* unit = m_unit.get();
        if (m_aborted || !unit) {
            m_aborted = true;
            return true;
        }
        m_elapsed += cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        unit->setProgress(m_elapsed);
        // Negated so that a duration of 0, or one that is not a number, ends the work on the first
        // frame. With 2.0, an elapsed 1.9 goes on and 2.0 ends.
        return !(m_elapsed < m_duration);
    });
}

void cManUpgradeTask::onEnd() {
    guard("void cManUpgradeTask::onEnd()", [&] {
        cTask::onEnd();
        if (cUpgradableUnit* unit = m_aborted ? nullptr : m_unit.get()) {
            unit->hideProgress();
            unit->upgrade();
        }
        if (!m_man) return;
        m_man->setGlobalGoal(nullptr);
        m_man->setWaitState();
        m_man->arrange();
    });
}
