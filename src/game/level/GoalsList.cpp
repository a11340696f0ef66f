// The goal list and the transaction counter.
#include "game/level/GoalsList.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/men/Goal.h"

#include <algorithm>
#include <vector>

using namespace Engine;

Long cGoalsList::s_transactionCounter = 0;

Long cGoalsList::newTransaction() { return ++s_transactionCounter; }

void cGoalsList::letGo(cGoal* _goal) {
    if (cTacticMap* map = cTacticMap::instance())
        map->buryGoal(_goal);
    else if (!isListed(_goal))
        delete _goal;
}

cGoalsList::~cGoalsList() {
    GOALS goals;
    goals.swap(m_goals);
    for (cGoal* goal : goals) letGo(goal);
}

void cGoalsList::addGoal(cGoal* _goal) {
    guard("void cGoalsList::addGoal(cGoal* _goal)", [&] {
        if (!_goal) throw "cGoalsList::addGoal(): no goal";
        m_goals.push_front(_goal);
    });
}

void cGoalsList::removeGoal(cGoal* _goal) { m_goals.remove(_goal); }

Bool cGoalsList::isListed(const cGoal* _goal) const {
    return std::find(m_goals.begin(), m_goals.end(), _goal) != m_goals.end();
}

Bool cGoalsList::contains(Long _trans_id) const {
    return std::any_of(
        m_goals.begin(), m_goals.end(), [&](cGoal* goal) { return goal->getTransaction() == _trans_id; });
}

void cGoalsList::manageTransation(cGoal* _goal) {
    guard("void cGoalsList::manageTransation(cGoal* _goal)", [&] {
        if (!_goal) return;
        const Long id = _goal->getTransaction();
        if (contains(id))
            m_registered.insert(id);
        else
            m_registered.erase(id);
    });
}

// A cancel may reach the list again (a goal that cancels its whole transaction, a man who drops
// his goal, a poster of new goals): the walk goes over a snapshot, skips what has left the list
// meanwhile, and unlinks each goal before its cancel, so that nothing reaches it twice. The
// graveyard keeps a goal that a man or the list took again meanwhile.
template <class Pred>
void cGoalsList::deleteWhere(Pred _pred) {
    const std::vector<cGoal*> snapshot(m_goals.rbegin(), m_goals.rend());
    for (cGoal* goal : snapshot) {
        if (!isListed(goal) || !_pred(goal)) continue;
        removeGoal(goal);
        try {
            goal->cancel();
        } catch (...) {
            letGo(goal);
            throw;
        }
        letGo(goal);
    }
}

void cGoalsList::deleteTransaction(Long _id) {
    guard("void cGoalsList::deleteTransaction(Long _id)", [&] {
        deleteWhere([&](cGoal* goal) { return goal->getTransaction() == _id; });
        m_registered.erase(_id);
    });
}

void cGoalsList::deleteTransactions() {
    guard("void cGoalsList::deleteTransactions()",
        [&] { deleteWhere([&](cGoal* goal) { return !m_registered.count(goal->getTransaction()); }); });
}
