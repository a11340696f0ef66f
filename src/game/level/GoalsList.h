// cGoalsList: the level's pending goals, newest first, and the transactions of which a goal has
// been handed out while others of it still wait. The list owns its pending goals: one taken out
// with removeGoal belongs to whoever took it. A goal the list lets go (its transaction deleted, the
// list itself deleted) goes to the level's goal graveyard, which frees it after the frame unless a
// man or the list took it again; without a level screen it is deleted at once. Also the
// process-wide transaction counter from which every job draws its id.
#pragma once

#include "engine/core/Types.h"

#include <list>
#include <set>

class cGoal;

class cGoalsList {
public:
    using GOALS = std::list<cGoal*>;

    cGoalsList() = default;
    cGoalsList(const cGoalsList&) = delete;
    cGoalsList& operator=(const cGoalsList&) = delete;
    // The goals still listed go to the graveyard, none cancelled.
    ~cGoalsList();

    // The goal goes to the front; the list owns it.
    void addGoal(cGoal* _goal);
    // Every entry of that goal leaves the list; the goal is not deleted: the caller holds it.
    void removeGoal(cGoal* _goal);
    // A listed goal belongs to that transaction.
    Bool contains(Long _trans_id) const;
    // The goal's transaction is registered while goals of it are listed, forgotten otherwise.
    void manageTransation(cGoal* _goal);
    // From the oldest goal to the newest: every goal of the transaction is unlinked, cancelled and
    // handed to the graveyard; then the transaction is forgotten. A cancel that posts or removes
    // goals meanwhile is met: each goal is seen to once.
    void deleteTransaction(Long _id);
    // The same for every goal whose transaction is not registered: jobs already begun stay.
    void deleteTransactions();

    const GOALS& getGoals() const { return m_goals; }
    const std::set<Long>& getRegisteredTransactions() const { return m_registered; }
    Bool isListed(const cGoal* _goal) const;

    // The next transaction id: the counter starts at 0 with the process and is never reset or
    // saved, so the first id is 1.
    static Long newTransaction();

private:
    template <class Pred>
    void deleteWhere(Pred _pred);
    // A goal let go: to the level's graveyard, or without a level screen deleted unless it was
    // listed again.
    void letGo(cGoal* _goal);

    GOALS m_goals;
    std::set<Long> m_registered;

    static Long s_transactionCounter;
};
