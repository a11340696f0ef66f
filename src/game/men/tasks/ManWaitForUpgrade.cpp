// The wait for the colleagues of an upgrade job.
#include "game/men/tasks/ManWaitForUpgrade.h"

#include "engine/core/Guard.h"
#include "engine/ui/Scavenger.h"
#include "game/level/LevelObject.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"

using namespace Engine;

// Holds a man at a unit until his job is complete, by polling. Only the point number and the map
// are kept, so onProcess and onEnd each find the unit afresh through unitAtPoint. onProcess
// decides the outcome in m_aborted, and onEnd acts on it with the man's goal.
cManWaitForUpgrade::cManWaitForUpgrade(cMan* _man, cUpgradableUnit* _unit)
    : m_man(_man), m_unitPoint(_unit ? _unit->getUnitUnderPoint() : -1), m_tacticMap(cTacticMap::instance()) {}

cUpgradableUnit* cManWaitForUpgrade::unitAtPoint() const {
    cTacticMap* map = cTacticMap::instance();
    // A point number means something only in the level it was taken from, so another current map
    // gives no unit.
    if (!map || map != m_tacticMap) return nullptr;
    cLevelObject* object = map->getLevelObject(m_unitPoint);
    if (!object || cScavenger::isDiscarded(object)) return nullptr;
    return dynamic_cast<cUpgradableUnit*>(object);
}

Bool cManWaitForUpgrade::onProcess() {
    return guard("Bool cManWaitForUpgrade::onProcess()", [&] {
        cUpgradableUnit* unit = unitAtPoint();
        if (!unit || unit->getUnitState() == 0) {
            m_aborted = true;
            return true;
        }
        // Without a man this never passes: the wait then lasts until the unit goes or its state is
        // 0.
        if (m_man && unit->isMenEnough(m_man->getGlobalGoal())) {
            m_aborted = false;
            return true;
        }
        return false;
    });
}

void cManWaitForUpgrade::onEnd() {
    guard("void cManWaitForUpgrade::onEnd()", [&] {
        cTask::onEnd();
        if (!m_man) return;
        cGoal* goal = m_man->getGlobalGoal();
        if (m_aborted) {
            if (goal) goal->cancel();
            return;
        }
        // The unit was there a moment ago, in this frame's step.
        if (cUpgradableUnit* unit = unitAtPoint())
            unit->hireMen(goal);
        else if (goal)
            goal->cancel();
    });
}
