// A man's walks, decision and goal on a small level: a walk with no path changes nothing; a walk to
// his own point keeps him among the men waiting there and decides in the next frame; the building
// and unit forms walk to their points; the decision runs his goal by its flags or sends him to
// wait; his goal moves him between the level's free and busy sets, and a goal handed on or ended
// inside its own final work lives to the frame's end. A click kicks a walking man.
#include "game/men/Man.h"

#include "engine/core/Format.h"
#include "engine/ui/Storage.h"
#include "engine/ui/UI.h"
#include "game/level/ArrangementUnit.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/tasks/ManWalkTask.h"
#include "game/roads/PlayerFence.h"
#include "game/services/TutorialManager.h"
#include "support/BusyWalker.h"
#include "support/ManLevel.h"
#include "support/TestGoal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Engine;

namespace {

// A goal that says when it is deleted.
class cWatchedGoal : public TestSupport::cTestGoal {
public:
    explicit cWatchedGoal(Bool& _deleted) : m_deleted(_deleted) { m_deleted = false; }
    ~cWatchedGoal() override { m_deleted = true; }

private:
    Bool& m_deleted;
};

class ManWalkAndGoalTest : public TestSupport::cManLevel {
protected:
    void SetUp() override {
        cManLevel::SetUp();
        point("a", Vector2(200, 300));
        point("b", Vector2(500, 300));
        point("c", Vector2(800, 300));
        // No arc reaches it.
        point("island", Vector2(900, 500));
        arc("a", "b");
        arc("b", "c", ARC_PLAYER_FENCE_PLACE, sResourceCargo(0, 0, 2, 0, 0));
        store("wh", OT_WAREHOUSE, "b");
        enterQuiet();
    }
    static Bool waitsAt(cArrangementUnit* _unit, cMan* _man) {
        const std::vector<cMan*> men = _unit->getMen();
        return std::find(men.begin(), men.end(), _man) != men.end();
    }
};

TEST_F(ManWalkAndGoalTest, WalksFindTheirPathOrChangeNothingAndTheDecisionFollowsInTheNextFrame) {
    cFriendMan* walker = man("walker", "a");
    cArrangementUnit* home = m_map->getArrangementUnit(index("a"));
    ASSERT_TRUE(waitsAt(home, walker));
    TestSupport::cRecordingLog log;
    m_map->setTraceLog(&log);

    // No path: false, and task, point, place and arrangement are as they were.
    const Vector2 at = walker->getPosition();
    EXPECT_FALSE(walker->walkTo(index("island"), true));
    EXPECT_TRUE(log.has("cMan::walkTo(): path was not found, man's point = 0, dst point = 3"));
    EXPECT_EQ(walker->getTask(), nullptr);
    EXPECT_EQ(walker->getCurrentPoint(), index("a"));
    EXPECT_EQ(walker->getPosition(), at);
    EXPECT_TRUE(waitsAt(home, walker));

    // To his own point: he stays among the men waiting there and still gets a walk.
    EXPECT_TRUE(walker->walkTo(index("a"), false));
    cManWalkTask* walk = walker->getWalkTask();
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->getPath(), (cTacticMap::PATH_HOLDER{index("a"), index("a")}));
    EXPECT_FALSE(walk->getIsSrc());
    EXPECT_TRUE(waitsAt(home, walker));
    // His decision sends him to wait, offering himself to the busy men's goals; he waits where he
    // was.
    const TestSupport::cBusyWalker busy(index("a"));
    ASSERT_TRUE(frame());
    EXPECT_EQ(walker->getTask(), nullptr);
    EXPECT_EQ(busy.offeredTo(), std::vector<cMan*>{walker});
    EXPECT_TRUE(waitsAt(home, walker));
    EXPECT_TRUE(log.has("cMan::makeDecision(): man = " + format("{}", static_cast<cMan*>(walker))));

    // The building's form walks to its point and leaves the men waiting at his own.
    EXPECT_TRUE(walker->walkTo(building("wh"), true));
    walk = walker->getWalkTask();
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->getPath(), (cTacticMap::PATH_HOLDER{index("a"), index("b")}));
    EXPECT_TRUE(walk->getIsSrc());
    EXPECT_FALSE(waitsAt(home, walker));

    // The unit's form walks to its point.
    auto fences = cStorage<cPlayerFence, 0>::snapshot();
    ASSERT_EQ(fences.size(), 1u);
    cUpgradableUnit* unit = fences[0];
    EXPECT_TRUE(walker->walkTo(unit, false));
    walk = walker->getWalkTask();
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->getPath().back(), unit->getUnitUnderPoint());
    EXPECT_FALSE(walker->walkTo(static_cast<cUpgradableUnit*>(nullptr), false));
    EXPECT_FALSE(walker->walkTo(static_cast<cBuilding*>(nullptr), false));
    m_map->setTraceLog(nullptr);
}

TEST_F(ManWalkAndGoalTest, TheDecisionRunsTheGoalByItsFlagsOrSendsHimToWait) {
    cFriendMan* decider = man("decider", "a");
    struct sCase {
        const char* name;
        Bool cancelled;
        Bool headingForSource;
        Bool mustBeArranged;
        Int cancels, sources, destinations, finalWorks;
    };
    const sCase cases[] = {
        {"cancelled, wherever he is", true, true, false, 1, 0, 0, 0},
        {"heading for the source", false, true, false, 0, 1, 0, 0},
        {"at the destination", false, false, false, 0, 0, 1, 1},
        // Already among the men waiting at his point, the arrangement runs the final work at once.
        {"at the destination, arranged first", false, false, true, 0, 0, 1, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* goal = new TestSupport::cTestGoal();
        goal->setCancelled(c.cancelled);
        goal->setHeadingForSource(c.headingForSource);
        goal->setMustBeArranged(c.mustBeArranged);
        decider->setGlobalGoal(goal);
        decider->makeDecision();
        EXPECT_EQ(goal->getCancelCount(), c.cancels);
        EXPECT_EQ(goal->getSrcCount(), c.sources);
        EXPECT_EQ(goal->getDstCount(), c.destinations);
        EXPECT_EQ(goal->getFinalWorkCount(), c.finalWorks);
        // He did not wait: the goal is still his.
        EXPECT_EQ(decider->getGlobalGoal(), goal);
        decider->setGlobalGoal(nullptr);
    }
    // Without a goal he waits, offering himself to the busy men's goals.
    const TestSupport::cBusyWalker busy(index("a"));
    decider->makeDecision();
    EXPECT_EQ(busy.offeredTo(), std::vector<cMan*>{decider});
    EXPECT_EQ(decider->getTask(), nullptr);
    EXPECT_TRUE(frame());
}

TEST_F(ManWalkAndGoalTest, HisGoalMovesHimBetweenTheSetsAndForgetsHisLastPartner) {
    cFriendMan* first = man("first", "a");
    cFriendMan* other = man("other", "b");
    auto inSet = [](cTacticMap::MEN_SET& _set, cFriendMan* _man) { return _set.count(_man->getSerial()) == 1; };
    EXPECT_TRUE(inSet(m_map->getFreeMen(), first));

    auto* goal = new TestSupport::cTestGoal();
    first->setLastPartner(other);
    first->setCapacity(7);
    first->setGlobalGoal(goal);
    EXPECT_EQ(first->getLastPartner(), nullptr);
    EXPECT_EQ(first->getCapacity(), 7);
    EXPECT_TRUE(inSet(m_map->getBusyMen(), first));
    EXPECT_FALSE(inSet(m_map->getFreeMen(), first));

    // With none his default capacity comes back.
    first->setLastPartner(other);
    first->setGlobalGoal(nullptr);
    EXPECT_EQ(first->getLastPartner(), nullptr);
    EXPECT_EQ(first->getCapacity(), 2);
    EXPECT_TRUE(inSet(m_map->getFreeMen(), first));
    EXPECT_FALSE(inSet(m_map->getBusyMen(), first));
    EXPECT_TRUE(frame());
}

TEST_F(ManWalkAndGoalTest, AGoalHandedToAnotherManByTheLevelLivesOn) {
    cFriendMan* near = man("near", "a");
    cFriendMan* far = man("far", "c");
    const Int live = cGoal::getLiveCount();
    Bool deleted = false;
    auto* goal = new cWatchedGoal(deleted);
    goal->setSrcPoint(index("a"));
    goal->setDstPoint(index("b"));
    goal->setAssignScript([](cGoal&, cMan*) { return true; });
    far->setGlobalGoal(goal);
    auto* walk = new cManWalkTask(far, 0, true);
    walk->setPath({index("c"), index("b"), index("a")});
    far->setTask(walk);
    ASSERT_TRUE(far->isWalking());

    m_map->rearrangeGoals(near);
    EXPECT_EQ(near->getGlobalGoal(), goal);
    EXPECT_EQ(far->getGlobalGoal(), nullptr);
    ASSERT_TRUE(frames(2));
    EXPECT_FALSE(deleted);
    EXPECT_EQ(goal->getMan(), near);
    EXPECT_EQ(cGoal::getLiveCount(), live + 1);
    near->deleteGlobalGoal();
    ASSERT_TRUE(frame());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(cGoal::getLiveCount(), live);
}

TEST_F(ManWalkAndGoalTest, AGoalWhoseFinalWorkSendsItsManToWaitLivesToTheFrameEnd) {
    cFriendMan* worker = man("worker", "a");
    const Int live = cGoal::getLiveCount();
    Bool deleted = false;
    Bool aliveAfterWait = false;
    Int finalWorks = 0;
    auto* goal = new cWatchedGoal(deleted);
    goal->setHeadingForSource(false);
    goal->setDstPoint(index("a"));
    goal->setIndex(4);
    goal->setFinalWorkScript([&](TestSupport::cTestGoal& _goal) {
        worker->waitTask(true);
        // The goal's own operation still runs: it must read itself.
        aliveAfterWait = !deleted && _goal.getIndex() == 4;
        finalWorks = _goal.getFinalWorkCount();
    });
    worker->setGlobalGoal(goal);
    ASSERT_TRUE(worker->walkTo(index("a"), false));
    ASSERT_TRUE(frame());
    EXPECT_TRUE(aliveAfterWait);
    EXPECT_EQ(finalWorks, 1);
    EXPECT_EQ(worker->getGlobalGoal(), nullptr);
    EXPECT_TRUE(worker->isIdle());
    EXPECT_TRUE(m_map->getGoalGraveyard().empty());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(cGoal::getLiveCount(), live);
}

TEST_F(ManWalkAndGoalTest, AClickKicksAWalkingManUnlessHeIsCarriedOffOrTheTutorialPointsElsewhere) {
    cTutorialManager* tutorial = startTutorial();
    cFriendMan* walker = man("walker", "a");
    auto click = [](cMan* _man) { _man->getOnClick()(_man); };
    UI::getCursorPosition() = Vector2(123, 45);

    // An idle man does nothing.
    click(walker);
    EXPECT_EQ(walker->getTask(), nullptr);

    // Once he walks straight, a click behind him (the cursor is left of him, he walks right) kicks
    // him forward along the edge with less time left.
    auto* walk = new cManWalkTask(walker, 0, false);
    walk->setPath({index("a"), index("b")});
    walker->setTask(walk);
    for (Int k = 0; k < 600 && walk->isCircling(); ++k) ASSERT_TRUE(frame());
    ASSERT_FALSE(walk->isCircling());
    const auto kicked = [&](const char* _what) {
        SCOPED_TRACE(_what);
        const Vector2 at = walker->getPosition();
        const Float left = walk->getTimeLeft();
        click(walker);
        const Vector2 now = walker->getPosition();
        const Bool moved = now.x > at.x;
        if (moved) {
            EXPECT_NEAR(std::hypot(now.x - at.x, now.y - at.y), walker->getKickDelta(), 1e-3f);
            EXPECT_NEAR(left - walk->getTimeLeft(), walker->getKickDelta() / walk->getSpeed(), 1e-4f);
        } else {
            EXPECT_EQ(walker->getPosition(), at);
            EXPECT_EQ(walk->getTimeLeft(), left);
        }
        return moved;
    };
    EXPECT_TRUE(kicked("walking"));

    walker->setCaptured(true);
    EXPECT_FALSE(kicked("carried off"));
    walker->setCaptured(false);

    tutorial->setPointedNowAt(building("wh"));
    EXPECT_FALSE(kicked("the tutorial points elsewhere"));
    tutorial->setPointedNowAt(walker);
    EXPECT_TRUE(kicked("the tutorial points at him"));
}

} // namespace
