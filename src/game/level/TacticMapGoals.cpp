// The level screen's trace channel and its goal graveyard, where a goal that left its man waits
// until the frame's passes are over: a goal ends itself from inside its own operations (its cancel,
// its final work), and one handed from man to man in one step must live on.
#include "game/level/TacticMap.h"

#include "engine/core/Guard.h"
#include "game/level/GoalsList.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"

#include <algorithm>

using namespace Engine;

// ---- the trace channel -----------------------------------------------------------------------------

void cTacticMap::writeTrace(const String& _line) {
    if (m_traceLog) m_traceLog->printf("%s", _line.c_str());
}

// ---- the goal graveyard ----------------------------------------------------------------------------

void cTacticMap::buryGoal(cGoal* _goal) {
    if (!_goal || _goal->m_buried) return;
    m_goalGraveyard.push_back(_goal);
    _goal->m_buried = true;
}

void cTacticMap::unburyGoal(cGoal* _goal) {
    if (!_goal || !_goal->m_buried) return;
    m_goalGraveyard.erase(std::find(m_goalGraveyard.begin(), m_goalGraveyard.end(), _goal));
    _goal->m_buried = false;
}

void cTacticMap::emptyGoalGraveyard() {
    guard("void cTacticMap::emptyGoalGraveyard()", [&] {
        // One goal at a time from the live list: a goal's destructor may hand others over or take
        // them out again, and each is seen to once.
        while (!m_goalGraveyard.empty()) {
            cGoal* goal = m_goalGraveyard.back();
            m_goalGraveyard.pop_back();
            goal->m_buried = false;
            const cMan* holder = goal->getMan();
            if (holder && holder->getGlobalGoal() == goal) continue;
            if (m_goalsList && m_goalsList->isListed(goal)) continue;
            delete goal;
        }
    });
}

void cTacticMap::afterFrame() {
    if (cTacticMap* map = instance()) map->emptyGoalGraveyard();
}
