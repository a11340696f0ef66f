// The man.
#include "game/men/Man.h"

#include "engine/core/Guard.h"
#include "engine/ui/Scavenger.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/men/Goal.h"

cMan::cMan(Engine::cView* _parent) : cFieldObject<cLevelObject>(_parent) {}

cMan::~cMan() noexcept {
    setTask(nullptr);
    delete m_globalGoal;
}

void cMan::setGlobalGoal(cGoal* _goal) {
    if (m_globalGoal != _goal) delete m_globalGoal;
    m_globalGoal = _goal;
}

void cMan::deleteGlobalGoal() {
    if (!m_globalGoal) return;
    cTacticMap* map = cTacticMap::instance();
    if (map && map->getGoalsList()) map->getGoalsList()->removeGoal(m_globalGoal);
    delete m_globalGoal;
    m_globalGoal = nullptr;
}

void cMan::waitTask(Bool _rearrange) {
    ++m_waitCount;
    m_lastWaitFlag = _rearrange;
    setTask(nullptr);
}

void cMan::destroyMe() {
    Engine::guard("void cMan::destroyMe()", [&] {
        setTask(nullptr);
        if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
        hide();
        if (!Engine::cScavenger::isDiscarded(this)) Engine::discard(this, ENGINE_WHERE);
    });
}
