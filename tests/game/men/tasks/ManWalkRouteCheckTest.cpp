// A walking man's route checked again after an arc was made a built fence and the level was told
// (cTacticMap::onFenceBuilt), one table on a small level with the men's invariants checked after
// every frame, among them that no man starts an edge across a built fence: a next point that stays
// the same, one that changes (the marker in front), no route left with a goal (cancelled, the walk
// ends at the end of the edge, where the transaction goes and its busy men are freed) and without.
#include "game/men/tasks/ManWalkTask.h"

#include "game/level/GoalsList.h"
#include "game/men/Goal.h"
#include "support/TestGoal.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

enum eOutcome { SAME_NEXT, NEW_NEXT, NO_ROUTE };

struct sCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> fences;
    Bool goal;
    eOutcome outcome;
};

void PrintTo(const sCase& _case, std::ostream* _out) { *_out << _case.name; }

// A (the start point) - B - C - D by road, the shortest way; B - F - D and A - G - C the others.
class ManWalkRouteCheckTest : public TestSupport::cWalkLevel, public ::testing::WithParamInterface<sCase> {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        writePrototype(prototype({{"speed_by_road", "100"}}));
        point("A", Vector2(100, 300));
        point("B", Vector2(300, 300));
        point("C", Vector2(500, 300));
        point("D", Vector2(700, 300));
        point("F", Vector2(500, 500));
        point("G", Vector2(300, 100));
        for (const auto& [a, b] :
            {std::pair{"A", "B"}, {"B", "C"}, {"C", "D"}, {"B", "F"}, {"F", "D"}, {"A", "G"}, {"G", "C"}})
            arc(a, b);
        startPoint("A");
        enterWalking();
    }
};

TEST_P(ManWalkRouteCheckTest, AFenceAcrossTheRouteReplacesItOrEndsTheWalkAtTheEdgesEnd) {
    const sCase& c = GetParam();
    cFriendMan* walker = man("walker", "A");
    updateRooms();
    // For the goal: a pending goal of its transaction, and another man busy with one.
    const Long transaction = cGoalsList::newTransaction();
    TestSupport::cTestGoal* goal = nullptr;
    TestSupport::cTestGoal* others = nullptr;
    if (c.goal) {
        goal = new TestSupport::cTestGoal();
        goal->setTransaction(transaction);
        walker->setGlobalGoal(goal);
        auto* pending = new TestSupport::cTestGoal();
        pending->setTransaction(transaction);
        m_map->getGoalsList()->addGoal(pending);
        others = new TestSupport::cTestGoal();
        others->setTransaction(transaction);
        man("other", "G")->setGlobalGoal(others);
        ASSERT_TRUE(m_map->getGoalsList()->contains(transaction));
    }
    ASSERT_TRUE(walker->walkTo(index("D"), false));
    cManWalkTask* walk = walker->getWalkTask();
    ASSERT_EQ(walk->getPath(), (std::vector<Int>{index("A"), index("B"), index("C"), index("D")}));
    // A while along the straight part of A - B.
    ASSERT_TRUE(framesUntil(2000, [&] { return !walk->isCircling(); }));
    ASSERT_TRUE(frames(20));
    ASSERT_EQ(walker->getWalkTask(), walk);
    const Float left = walk->getTimeLeft();
    const Vector2 velocity = walk->getVelocity();

    for (const auto& [a, b] : c.fences) setArc(a, b, ARC_PLAYER_FENCE);
    ASSERT_EQ(walker->getWalkTask(), walk);
    EXPECT_EQ(walk->getIndex(), 0);
    EXPECT_EQ(walk->getSrcPoint(), index("A"));
    EXPECT_EQ(walk->getDstPoint(), index("B"));
    switch (c.outcome) {
        case SAME_NEXT:
            // Replaced silently: the leg goes on as it was.
            EXPECT_EQ(walk->getPath(), (std::vector<Int>{index("A"), index("B"), index("F"), index("D")}));
            EXPECT_EQ(walk->getTimeLeft(), left);
            EXPECT_EQ(walk->getVelocity(), velocity);
            break;
        case NEW_NEXT:
            EXPECT_EQ(walk->getPath(),
                (std::vector<Int>{cManWalkTask::MARKER, index("A"), index("G"), index("C"), index("D")}));
            break;
        case NO_ROUTE:
            // The route ends with this edge.
            EXPECT_EQ(walk->getPath(), (std::vector<Int>{index("A"), index("B")}));
            if (goal) {
                EXPECT_TRUE(goal->isCancelled());
            }
            break;
    }
    EXPECT_EQ(walker->getCurrentPoint(), index("A"));

    // He walks the edge to its end, at B's ellipse.
    Vector2 end;
    while (walker->getWalkTask() == walk) {
        walk->getDstPosition(end);
        ASSERT_TRUE(frame());
    }
    EXPECT_LE(distance(walker->getPosition(), end), 100 * step() + 1e-3f);
    const Vector2 reached = walker->getPosition();
    switch (c.outcome) {
        case SAME_NEXT: {
            cManWalkTask* next = walker->getWalkTask();
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(walker->getCurrentPoint(), index("B"));
            EXPECT_EQ(next->getSrcPoint(), index("B"));
            EXPECT_EQ(next->getDstPoint(), index("F"));
            break;
        }
        case NEW_NEXT: {
            // His point is the former start; the next edge leaves from where he stands, straight on.
            cManWalkTask* next = walker->getWalkTask();
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(walker->getCurrentPoint(), index("A"));
            EXPECT_EQ(next->getSrcPoint(), index("A"));
            EXPECT_EQ(next->getDstPoint(), index("G"));
            EXPECT_FALSE(next->isCircling());
            Vector2 towards;
            next->getDstPosition(towards);
            ASSERT_TRUE(frame());
            EXPECT_EQ(walker->getWalkTask(), next);
            EXPECT_NEAR(distance(walker->getPosition(), reached), 100 * step(), 1e-3f);
            EXPECT_LT(distance(walker->getPosition(), towards), distance(reached, towards));
            break;
        }
        case NO_ROUTE:
            // There: without a goal his decision, with one its transaction deleted and its busy men
            // freed; either way he waits.
            EXPECT_EQ(walker->getCurrentPoint(), index("B"));
            EXPECT_EQ(walker->getGlobalGoal(), nullptr);
            EXPECT_TRUE(walker->isIdle());
            EXPECT_TRUE(waitsAt(walker, "B"));
            if (c.goal) {
                EXPECT_FALSE(m_map->getGoalsList()->contains(transaction));
                EXPECT_EQ(others->getCancelCount(), 1);
            }
            break;
    }
    // Then on to the route's end, or standing where he waits.
    ASSERT_TRUE(framesUntil(20000, [&] { return walker->isIdle(); }));
    EXPECT_EQ(walker->getCurrentPoint(), index(c.outcome == NO_ROUTE ? "B" : "D"));
    ASSERT_TRUE(frames(60));
    EXPECT_TRUE(walker->isIdle());
}

INSTANTIATE_TEST_SUITE_P(Fences, ManWalkRouteCheckTest,
    ::testing::Values(sCase{"the next point unchanged", {{"C", "D"}}, false, SAME_NEXT},
        sCase{"the next point changed", {{"A", "B"}}, false, NEW_NEXT},
        sCase{"no route, with a goal", {{"C", "D"}, {"F", "D"}}, true, NO_ROUTE},
        sCase{"no route, without a goal", {{"C", "D"}, {"F", "D"}}, false, NO_ROUTE}),
    [](const ::testing::TestParamInfo<sCase>& _info) {
        std::string name;
        for (const char* p = _info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

} // namespace
