// Goals settled once, on a small level with the goods ledger checked after every frame: an ended
// delivery ignores a second cancel, its execute and its arrivals; a transaction deleted while its
// cancels post and remove goals, and a goal list deleted with goals in it, free each goal once.
#include "game/men/Goal.h"

#include "game/level/GoalsList.h"
#include "game/men/DeliveryGoal.h"
#include "support/ManLevel.h"
#include "support/TestGoal.h"

#include <functional>
#include <memory>
#include <vector>

using namespace Engine;
using TestSupport::cTestGoal;

namespace {

class GoalSettledTest : public TestSupport::cManLevel {
protected:
    void SetUp() override {
        cManLevel::SetUp();
        point("a", Vector2(200, 300));
        point("b", Vector2(500, 300));
        arc("a", "b");
        store("wh", OT_WAREHOUSE, "b", sResourceCargo(0, 0, 6, 0, 0));
        enterQuiet();
        building("wh")->setCapacity(20);
    }
    Bool runUntil(const std::function<Bool()>& _done, Int _frames = 3000) {
        for (Int k = 0; k < _frames; ++k) {
            if (_done()) return true;
            if (!frame()) return false;
        }
        return _done();
    }
};

TEST_F(GoalSettledTest, AnEndedDeliveryIgnoresASecondCancelItsExecuteAndItsArrivals) {
    cFriendMan* carrier = man("carrier", "a");
    for (const Bool pickedUp : {false, true}) {
        SCOPED_TRACE(pickedUp ? "cancelled after the goods were taken" : "cancelled while they were locked");
        cBuilding& store = *building("wh");
        const Int stored = store.getCargo()[sResourceCargo::WOOD];
        // A delivery of one wood from the warehouse to the point a.
        ASSERT_EQ(store.removeResourceItems(sResourceCargo::WOOD, 1), 1);
        store.lockResourceItems(sResourceCargo::WOOD, 1);
        auto* goal = new cDeliveryGoal(index("b"), index("a"), sResourceCargo::WOOD);
        goal->setIndex(1);
        m_map->getGoalsList()->addGoal(goal);
        ASSERT_TRUE(runUntil([&] {
            return carrier->getGlobalGoal() == goal && carrier->getCargo()[sResourceCargo::WOOD] == (pickedUp ? 1 : 0);
        }));
        goal->cancel();
        ASSERT_TRUE(goal->isEnded());
        EXPECT_EQ(store.getCargo()[sResourceCargo::WOOD], stored);
        EXPECT_EQ(store.getLockedCargo()[sResourceCargo::WOOD], 0);
        EXPECT_EQ(carrier->getGlobalGoal(), nullptr);

        // Whatever reaches it later changes no store and no man.
        const sResourceCargo storeAfter = store.getCargo(), lockedAfter = store.getLockedCargo();
        const cTaskDealer::cTask* taskAfter = carrier->getTask();
        goal->setCancelled(true);
        goal->cancel();
        goal->execute();
        goal->setCancelled(false);
        goal->onSrc();
        goal->onDst();
        goal->doFinalWork();
        EXPECT_EQ(store.getCargo(), storeAfter);
        EXPECT_EQ(store.getLockedCargo(), lockedAfter);
        EXPECT_EQ(carrier->getGlobalGoal(), nullptr);
        EXPECT_EQ(carrier->getCargo(), sResourceCargo());
        EXPECT_EQ(carrier->getTask(), taskAfter);
        EXPECT_TRUE(m_map->getFreeMen().count(carrier->getSerial()));
        ASSERT_TRUE(frames(2));
    }
}

TEST_F(GoalSettledTest, ATransactionDeletedWhileItsCancelsPostAndRemoveGoalsFreesEachGoalOnce) {
    const Int live = cGoal::getLiveCount();
    cGoalsList& list = *m_map->getGoalsList();
    const Long job = cGoalsList::newTransaction(), other = cGoalsList::newTransaction();
    std::vector<cTestGoal*> made;
    const auto post = [&](Long _transaction, std::function<void(cTestGoal&)> _cancel = nullptr) {
        auto* goal = new cTestGoal();
        goal->setTransaction(_transaction);
        goal->setCancelScript([_cancel](cTestGoal& _goal) {
            if (_cancel) _cancel(_goal);
            _goal.cancelForReal();
        });
        list.addGoal(goal);
        made.push_back(goal);
        return goal;
    };
    // The oldest posts one more goal of its own job and one of another, as a poster may; the next
    // deletes both jobs again from inside its cancel; the newest takes a goal of the other job out,
    // as a man who takes it would, and lets it go at once.
    post(job, [&](cTestGoal&) {
        post(job);
        post(other);
    });
    post(job, [&](cTestGoal&) {
        list.deleteTransaction(other);
        list.deleteTransaction(job);
    });
    cTestGoal* taken = post(other);
    post(job, [&](cTestGoal&) {
        if (list.isListed(taken)) {
            list.removeGoal(taken);
            taken->cancelForReal();
        }
    });
    post(other);
    list.deleteTransaction(job);
    EXPECT_FALSE(list.contains(job));
    EXPECT_FALSE(list.contains(other));
    for (cTestGoal* goal : made) EXPECT_LE(goal->getCancelCount(), 1);
    ASSERT_TRUE(frame());
    EXPECT_EQ(cGoal::getLiveCount(), live);
    EXPECT_TRUE(m_map->getGoalGraveyard().empty());

    // A goal list deleted with goals in it lets each go once, none cancelled.
    {
        auto kept = std::make_unique<cGoalsList>();
        std::vector<cTestGoal*> listed;
        for (Long id : {job, other, Long(-1)}) {
            listed.push_back(new cTestGoal());
            listed.back()->setTransaction(id);
            kept->addGoal(listed.back());
        }
        kept->addGoal(listed.front());
        kept.reset();
        for (cTestGoal* goal : listed) EXPECT_EQ(goal->getCancelCount(), 0);
        EXPECT_EQ(cGoal::getLiveCount(), live + 3);
    }
    ASSERT_TRUE(frame());
    EXPECT_EQ(cGoal::getLiveCount(), live);
}

} // namespace
