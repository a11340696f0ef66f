// The goal list: deleting one transaction's goals or those of jobs not yet begun, the registered
// transactions, cancels that reach the list again, the transaction counter, and who frees the
// pending goals: the list, its destructor, or the holder of a goal taken out; leaving the level's
// stand-in with pending goals leaves none alive.
#include "game/level/GoalsList.h"

#include "game/men/Goal.h"
#include "support/LevelFixture.h"
#include "support/TestGoal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TestSupport::cTestGoal* makeGoal(Long _transaction, std::vector<Long>* _cancelled = nullptr) {
    auto* goal = new TestSupport::cTestGoal();
    goal->setTransaction(_transaction);
    if (_cancelled)
        goal->setCancelScript([_cancelled](cGoal& cancelled) { _cancelled->push_back(cancelled.getIndex()); });
    return goal;
}

// Goals numbered by their index, in the order posted.
struct sPosted {
    cGoalsList list;
    std::vector<Long> cancelled;
    TestSupport::cTestGoal* post(Long _transaction, Int _index) {
        TestSupport::cTestGoal* goal = makeGoal(_transaction, &cancelled);
        goal->setIndex(_index);
        list.addGoal(goal);
        return goal;
    }
    std::vector<Int> listed() const {
        std::vector<Int> out;
        for (cGoal* goal : list.getGoals()) out.push_back(goal->getIndex());
        return out;
    }
};

TEST(GoalsListTest, DeleteTransactionCancelsAndDeletesOnlyThatIdsGoalsOldestFirstAndForgetsTheId) {
    const Int live = cGoal::getLiveCount();
    {
        sPosted posted;
        posted.post(1, 10);
        posted.post(2, 20);
        cGoal* third = posted.post(1, 11);
        posted.list.manageTransation(third);
        posted.list.manageTransation(posted.post(2, 21));
        EXPECT_EQ(posted.list.getRegisteredTransactions(), (std::set<Long>{1, 2}));
        EXPECT_EQ(cGoal::getLiveCount(), live + 4);

        posted.list.deleteTransaction(1);
        EXPECT_EQ(posted.cancelled, (std::vector<Long>{10, 11}));
        EXPECT_EQ(posted.listed(), (std::vector<Int>{21, 20}));
        EXPECT_EQ(posted.list.getRegisteredTransactions(), (std::set<Long>{2}));
        EXPECT_EQ(cGoal::getLiveCount(), live + 2);
        EXPECT_FALSE(posted.list.contains(1));
        EXPECT_TRUE(posted.list.contains(2));
        // An id without goals changes nothing.
        posted.list.deleteTransaction(7);
        EXPECT_EQ(posted.listed(), (std::vector<Int>{21, 20}));
    }
    EXPECT_EQ(cGoal::getLiveCount(), live);
}

TEST(GoalsListTest, DeleteTransactionsKeepsTheGoalsOfRegisteredTransactions) {
    const Int live = cGoal::getLiveCount();
    sPosted posted;
    posted.post(1, 10);
    cGoal* begun = posted.post(2, 20);
    posted.post(3, 30);
    posted.post(-1, 40);
    posted.post(2, 21);
    posted.list.manageTransation(begun);
    posted.list.deleteTransactions();
    EXPECT_EQ(posted.cancelled, (std::vector<Long>{10, 30, 40}));
    EXPECT_EQ(posted.listed(), (std::vector<Int>{21, 20}));
    EXPECT_EQ(posted.list.getRegisteredTransactions(), (std::set<Long>{2}));
    EXPECT_EQ(cGoal::getLiveCount(), live + 2);
}

TEST(GoalsListTest, ManageTransationRegistersWhileGoalsOfTheIdRemainAndForgetsItOtherwise) {
    cGoalsList list;
    cGoal* first = makeGoal(5);
    cGoal* second = makeGoal(5);
    list.addGoal(first);
    list.addGoal(second);
    // The first goal handed out: the second still waits.
    list.removeGoal(first);
    list.manageTransation(first);
    EXPECT_EQ(list.getRegisteredTransactions(), (std::set<Long>{5}));
    // The last one handed out: the transaction is forgotten.
    list.removeGoal(second);
    list.manageTransation(second);
    EXPECT_TRUE(list.getRegisteredTransactions().empty());
    // A goal listed twice leaves with all its entries; removing an absent goal does nothing.
    list.addGoal(first);
    list.addGoal(first);
    list.removeGoal(first);
    list.removeGoal(first);
    EXPECT_TRUE(list.getGoals().empty());
    delete first;
    delete second;
}

TEST(GoalsListTest, ACancelThatReachesTheListAgainDoesNotDisturbTheWalk) {
    const Int live = cGoal::getLiveCount();
    std::unique_ptr<cGoal> handedOver;
    {
        sPosted posted;
        TestSupport::cTestGoal* oldest = posted.post(1, 10);
        cGoal* taken = posted.post(1, 11);
        posted.post(2, 20);
        posted.post(1, 12);
        // The first cancel takes one goal of its transaction out (a man takes it), deletes its
        // own transaction again and then another transaction's goals.
        oldest->setCancelScript([&](cGoal& goal) {
            posted.cancelled.push_back(goal.getIndex());
            posted.list.removeGoal(taken);
            handedOver.reset(taken);
            posted.list.deleteTransaction(1);
            posted.list.deleteTransaction(2);
        });
        posted.list.deleteTransaction(1);
        // The outer walk skips what the nested ones took or deleted: each goal once.
        EXPECT_EQ(posted.cancelled, (std::vector<Long>{10, 12, 20}));
        EXPECT_TRUE(posted.list.getGoals().empty());
        EXPECT_EQ(cGoal::getLiveCount(), live + 1);
    }
    EXPECT_EQ(cGoal::getLiveCount(), live + 1);
    handedOver.reset();
    EXPECT_EQ(cGoal::getLiveCount(), live);
}

TEST(GoalsListTest, TwoJobsPostedOneAfterTheOtherGetConsecutiveIds) {
    const Long first = cGoalsList::newTransaction();
    const Long second = cGoalsList::newTransaction();
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
}

TEST(GoalsListTest, TheListFreesItsPendingGoalsWithoutCancellingAndAGoalTakenOutLivesOn) {
    const Int live = cGoal::getLiveCount();
    std::vector<Long> cancelled;
    cGoal* taken = makeGoal(3, &cancelled);
    {
        cGoalsList list;
        for (Long id : {1, 2, 3}) list.addGoal(makeGoal(id, &cancelled));
        list.addGoal(taken);
        list.removeGoal(taken);
        EXPECT_EQ(cGoal::getLiveCount(), live + 4);
    }
    EXPECT_TRUE(cancelled.empty());
    EXPECT_EQ(cGoal::getLiveCount(), live + 1);
    EXPECT_EQ(taken->getTransaction(), 3);
    delete taken;
    EXPECT_EQ(cGoal::getLiveCount(), live);
}

class LevelGoalsTest : public TestSupport::cLevelFixture {};

TEST_F(LevelGoalsTest, TheLevelsGoalListLivesFromInitializeToClearAndLeavingTheLevelFreesItsGoals) {
    const Int live = cGoal::getLiveCount();
    cTacticMap* map = startHiddenLevel();
    EXPECT_EQ(map->getGoalsList(), nullptr);
    enterBareLevel();
    ASSERT_NE(map->getGoalsList(), nullptr);
    for (Long id : {1, 1, 2}) map->getGoalsList()->addGoal(makeGoal(id));
    map->showStrategicMap();
    finishZoom();
    EXPECT_EQ(map->getGoalsList(), nullptr);
    EXPECT_EQ(cGoal::getLiveCount(), live);

    // A new level starts without goals; the screen's end frees those left.
    map->initialize(true);
    finishZoom();
    ASSERT_NE(map->getGoalsList(), nullptr);
    EXPECT_TRUE(map->getGoalsList()->getGoals().empty());
    map->getGoalsList()->addGoal(makeGoal(4));
    delete map;
    m_map = nullptr;
    EXPECT_EQ(cGoal::getLiveCount(), live);
}

} // namespace
