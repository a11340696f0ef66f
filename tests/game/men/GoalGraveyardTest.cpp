// Who owns a goal, on a small level: a man's goal records him as its holder; a goal that leaves its
// man waits in the level's graveyard until the frame ends, and lives on when a man takes it again
// or the goal list lists it again by then, also when it left from inside its own cancel; after the
// level is cleared and the frame's deferred deletion no goal is alive.
#include "game/men/Goal.h"

#include "engine/ui/Scavenger.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/men/FriendMan.h"
#include "support/TestGoal.h"
#include "support/TinyLevel.h"

#include <functional>

using namespace Engine;

namespace {

// A goal that says when it is deleted, and reads itself after its cancel's script (a deletion
// inside the cancel shows as a use after free).
class cWatchedGoal : public TestSupport::cTestGoal {
public:
    explicit cWatchedGoal(Bool& _deleted) : m_deleted(_deleted) { m_deleted = false; }
    ~cWatchedGoal() override { m_deleted = true; }
    void cancel() override {
        cTestGoal::cancel();
        m_afterCancel = getType() + getIndex();
    }

private:
    Bool& m_deleted;
    Int m_afterCancel = 0;
};

class GoalGraveyardTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("a", Vector2(200, 300));
        point("b", Vector2(500, 300));
        arc("a", "b");
        enter();
        m_first = man("first", "a");
        m_second = man("second", "b");
    }
    cFriendMan* m_first = nullptr;
    cFriendMan* m_second = nullptr;
};

TEST_F(GoalGraveyardTest, AGoalThatLeftItsManLivesToTheFrameEndAndOnWhenTakenOrListedAgain) {
    struct sCase {
        const char* name;
        // What happens to the goal the first man holds, within one frame.
        std::function<void(TestSupport::cTestGoal&)> handOver;
        Bool aliveAfterFrame;
        // Who holds it then (none: nobody).
        cFriendMan* holder;
    };
    const sCase cases[] = {
        {"let go, taken by nobody", [this](TestSupport::cTestGoal&) { m_first->setGlobalGoal(nullptr); }, false,
            nullptr},
        {"dropped", [this](TestSupport::cTestGoal&) { m_first->deleteGlobalGoal(); }, false, nullptr},
        {"let go and taken by another man",
            [this](TestSupport::cTestGoal& _goal) {
                m_first->setGlobalGoal(nullptr);
                m_second->setGlobalGoal(&_goal);
            },
            true, m_second},
        {"let go and taken again by the same man",
            [this](TestSupport::cTestGoal& _goal) {
                m_first->setGlobalGoal(nullptr);
                m_first->setGlobalGoal(&_goal);
            },
            true, m_first},
        {"let go and listed again",
            [this](TestSupport::cTestGoal& _goal) {
                m_first->setGlobalGoal(nullptr);
                m_map->getGoalsList()->addGoal(&_goal);
            },
            true, nullptr},
        {"let go from inside its own cancel",
            [this](TestSupport::cTestGoal& _goal) {
                _goal.setCancelScript([this](cGoal&) { m_first->setGlobalGoal(nullptr); });
                _goal.execute();
            },
            false, nullptr},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Int live = cGoal::getLiveCount();
        Bool deleted = false;
        auto* goal = new cWatchedGoal(deleted);
        goal->setCancelled(true);
        m_first->setGlobalGoal(goal);
        EXPECT_EQ(goal->getMan(), m_first);
        c.handOver(*goal);
        // Alive until the frame ends, whatever happened to it.
        EXPECT_FALSE(deleted);
        EXPECT_EQ(cGoal::getLiveCount(), live + 1);
        frame();
        EXPECT_EQ(!deleted, c.aliveAfterFrame);
        EXPECT_TRUE(m_map->getGoalGraveyard().empty());
        if (deleted) {
            EXPECT_EQ(cGoal::getLiveCount(), live);
            continue;
        }
        EXPECT_EQ(goal->getMan(), c.holder);
        if (c.holder) {
            // Let go for good: gone after the next frame.
            c.holder->setGlobalGoal(nullptr);
            frame();
            EXPECT_TRUE(deleted);
        } else {
            // The list kept it: it is the list's, and its remover's after.
            EXPECT_TRUE(m_map->getGoalsList()->isListed(goal));
            m_map->getGoalsList()->removeGoal(goal);
            delete goal;
        }
        EXPECT_EQ(cGoal::getLiveCount(), live);
    }
}

TEST_F(GoalGraveyardTest, GoalsSwappedInOneStepLiveOnWithTheirNewHolders) {
    const Int live = cGoal::getLiveCount();
    Bool firstDeleted = false, secondDeleted = false;
    auto* firstGoal = new cWatchedGoal(firstDeleted);
    auto* secondGoal = new cWatchedGoal(secondDeleted);
    m_first->setGlobalGoal(firstGoal);
    m_second->setGlobalGoal(secondGoal);
    m_first->setGlobalGoal(secondGoal);
    m_second->setGlobalGoal(firstGoal);
    frames(2);
    EXPECT_FALSE(firstDeleted || secondDeleted);
    EXPECT_EQ(firstGoal->getMan(), m_second);
    EXPECT_EQ(secondGoal->getMan(), m_first);
    // A man who dies deletes the goal he holds.
    m_second->destroyMe();
    frame();
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
    EXPECT_EQ(cGoal::getLiveCount(), live + 1);
    m_first->deleteGlobalGoal();
    frame();
    EXPECT_TRUE(secondDeleted);
}

TEST_F(GoalGraveyardTest, AfterTheLevelIsClearedAndTheFrameNoGoalIsAlive) {
    const Int live = cGoal::getLiveCount();
    m_first->setGlobalGoal(new TestSupport::cTestGoal());
    auto* pending = new TestSupport::cTestGoal();
    m_map->getGoalsList()->addGoal(pending);
    auto* dropped = new TestSupport::cTestGoal();
    m_second->setGlobalGoal(dropped);
    m_second->setGlobalGoal(nullptr);
    // A goal both let go and listed again.
    auto* relisted = new TestSupport::cTestGoal();
    m_second->setGlobalGoal(relisted);
    m_second->setGlobalGoal(nullptr);
    m_map->getGoalsList()->addGoal(relisted);
    EXPECT_EQ(cGoal::getLiveCount(), live + 4);
    m_map->clear();
    cScavenger::free();
    EXPECT_TRUE(m_map->getGoalGraveyard().empty());
    EXPECT_EQ(cGoal::getLiveCount(), live);
}

} // namespace
