// The walks that leave the graph, on a small level with the men's invariants checked after every
// frame. Along a waiting ellipse: equal directions end in the first frame, turned; a walk to an
// angle ends within one frame's turn of it facing out, then the goal's final work or the wait that
// offers him to the busy men's goals; the third of three men walks to the first man's direction
// plus two steps; a point without waiting men ends the walk with the man where he was. Inside a
// mill: from "from" to "to" on the leg's time, and hidden and counted by the mill when entering.
#include "game/men/tasks/ManWalkByEllipseTask.h"

#include "game/buildings/Mill.h"
#include "game/level/Utils.h"
#include "game/men/Goal.h"
#include "game/men/tasks/MoveInsideMill.h"
#include "support/BusyWalker.h"
#include "support/TestGoal.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

constexpr Float kSpeed = 100;

// S (the start point) - W (a warehouse) by road, open land on to M (a stone mill): two points of
// the player's network, both with buildings, so that three men fit W's waiting room.
class OtherMovesTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        writePrototype(prototype({{"speed_by_road", "100"}}));
        point("S", Vector2(100, 300));
        point("W", Vector2(400, 300));
        point("M", Vector2(700, 300));
        arc("S", "W");
        arc("W", "M", ARC_OPEN_LAND);
        store("wh", OT_WAREHOUSE, "W", {}, Vector2(60, 30));
        mill("mill", OT_STONE_MILL, "M");
        startPoint("S");
        enterWalking();
        building("wh")->setSpacing(12);
    }
    cArrangementUnit* room() { return building("wh"); }
    // Facing out of the waiting room from where he stands.
    Bool facesOut(cMan* _man) {
        const Float out = room()->getDirection(_man->getPosition()) + cUtils::PI + _man->getYawOffset();
        return std::fabs(cUtils::getAngleDifference(_man->getYaw(), out)) < 1e-4f;
    }
    // The ellipse walk's frames until it ends: its last direction.
    Float walkToEnd(cMan* _man, cManWalkByEllipseTask* _walk) {
        Float last = _walk->getDirection();
        for (Int k = 0; k < 6000 && _man->getTask() == _walk; ++k) {
            last = _walk->getDirection();
            if (!frame()) break;
        }
        return last;
    }
};

TEST_F(OtherMovesTest, EqualDirectionsEndTheEllipseWalkInItsFirstFrameTurned) {
    cFriendMan* waiting = man("waiting", "W");
    updateRooms();
    ASSERT_TRUE(waitsAt(waiting, "W"));
    const Vector2 at = waiting->getPosition();
    auto* walk = new cManWalkByEllipseTask(waiting, room()->getDirection(at), true);
    waiting->setTask(walk);
    EXPECT_EQ(walk->getTimeLeft(), 0.0f);
    ASSERT_TRUE(frame());
    EXPECT_NE(waiting->getTask(), walk);
    EXPECT_TRUE(waiting->isIdle());
    EXPECT_EQ(waiting->getPosition(), at);
    EXPECT_TRUE(facesOut(waiting));
}

TEST_F(OtherMovesTest, AWalkToAnAngleEndsWithinOneFramesTurnFacingOutThenTheFinalWorkOrTheWait) {
    for (const Bool withGoal : {true, false}) {
        SCOPED_TRACE(withGoal ? "with a goal" : "without");
        cFriendMan* walker = man(withGoal ? "working" : "waiting", "W");
        updateRooms();
        ASSERT_TRUE(waitsAt(walker, "W"));
        const TestSupport::cBusyWalker busy(index("W"));
        TestSupport::cTestGoal* goal = nullptr;
        if (withGoal) {
            goal = new TestSupport::cTestGoal();
            walker->setGlobalGoal(goal);
        }
        const Float target = room()->getDirection(walker->getPosition()) + 1.5f;
        auto* walk = new cManWalkByEllipseTask(walker, target, true);
        walker->setTask(walk);
        ASSERT_GT(walk->getTimeLeft(), 0.0f);
        const Float turn = std::fabs(walk->getAngularSpeed()) * step();
        const Float last = walkToEnd(walker, walk);
        EXPECT_NE(walker->getTask(), walk);
        EXPECT_LE(std::fabs(cUtils::getAngleDifference(last, target)), turn + 1e-4f);
        EXPECT_EQ(walker->getPosition(), room()->getEllipsePoint(last));
        EXPECT_TRUE(facesOut(walker));
        if (withGoal) {
            EXPECT_EQ(goal->getFinalWorkCount(), 1);
            EXPECT_EQ(walker->getGlobalGoal(), goal);
            EXPECT_TRUE(busy.offeredTo().empty());
            walker->setGlobalGoal(nullptr);
        } else {
            EXPECT_TRUE(walker->isIdle());
            EXPECT_EQ(busy.offeredTo(), std::vector<cMan*>{walker});
        }
        walker->destroyMe();
        busy.man()->destroyMe();
        ASSERT_TRUE(frame());
    }
}

TEST_F(OtherMovesTest, TheThirdOfThreeMenWalksToTheFirstMansDirectionPlusTwoSteps) {
    cFriendMan* first = man("first", "W");
    man("second", "W");
    cFriendMan* third = man("third", "W");
    // The room holds them all.
    updateRooms();
    ASSERT_GE(m_map->getPointCapacity(index("W")), 3);
    auto* walk = dynamic_cast<cManWalkByEllipseTask*>(third->getTask());
    ASSERT_NE(walk, nullptr);
    const Float target = room()->getDirection(first->getPosition()) + 24;
    EXPECT_NEAR(walk->getTargetDirection(), target, 1e-4f);
    const Float turn = std::fabs(walk->getAngularSpeed()) * step();
    const Float last = walkToEnd(third, walk);
    EXPECT_LE(std::fabs(cUtils::getAngleDifference(last, target)), turn + 1e-4f);
    ASSERT_TRUE(framesUntil(600, [&] { return third->isIdle() && man("second")->isIdle(); }));
    EXPECT_TRUE(waitsAt(third, "W"));
    EXPECT_TRUE(first->isIdle());
}

TEST_F(OtherMovesTest, APointWithoutWaitingMenEndsTheEllipseWalkWithTheManUnmoved) {
    // A man of the level screen outside the point table (not on the level's list): no waiting men.
    auto* loner = dynamic_cast<cFriendMan*>(cLevelObject::create(OT_FRIEND_MAN, m_map));
    ASSERT_NE(loner, nullptr);
    loner->setPosition(Vector2(300, 200));
    loner->setSpeedFactor(2);
    auto* walk = new cManWalkByEllipseTask(loner, 2.0f, true);
    loner->setTask(walk);
    loner->cTaskDealer::process();
    EXPECT_EQ(loner->getTask(), nullptr);
    EXPECT_EQ(loner->getPosition(), Vector2(300, 200));
    // Its end ran: he went to wait.
    EXPECT_EQ(loner->getSpeedFactor(), 1.0f);
    loner->destroyMe();
    ASSERT_TRUE(frame());
}

TEST_F(OtherMovesTest, AManInsideAMillWalksFromToOnTheLegsTimeAndEnteringIsHiddenAndCounted) {
    auto* mill = dynamic_cast<cMill*>(building("mill"));
    ASSERT_NE(mill, nullptr);
    for (const Bool leaving : {false, true}) {
        SCOPED_TRACE(leaving ? "leaving" : "entering");
        cFriendMan* worker = man(leaving ? "leaving" : "entering", "M");
        updateRooms();
        // A crew man is busy; the mill's own code takes him out of its waiting room.
        worker->setGlobalGoal(new TestSupport::cTestGoal());
        m_map->getArrangementUnit(index("M"))->remove(worker);
        const Vector2 from = mill->getPosition();
        const Vector2 to(from.x + 30, from.y - 40);
        const Int inside = mill->getMenInside();
        auto* walk = new cMoveInsideMill(mill, worker, from, to, leaving);
        worker->setTask(walk);
        EXPECT_EQ(worker->getPosition(), from);
        const Float total = walk->getTotalTime();
        EXPECT_NEAR(total, 50 / kSpeed, 1e-5f);
        ASSERT_TRUE(frame());
        EXPECT_NEAR(distance(worker->getPosition(), from), kSpeed * step(), 1e-3f);
        Vector2 last = worker->getPosition();
        while (worker->getTask() == walk) {
            last = worker->getPosition();
            ASSERT_TRUE(frame());
        }
        EXPECT_LE(distance(last, to), kSpeed * step() + 1e-3f);
        EXPECT_EQ(worker->isVisible(), leaving);
        EXPECT_EQ(mill->getMenInside(), inside + (leaving ? 0 : 1));
        worker->destroyMe();
        ASSERT_TRUE(frame());
    }
}

} // namespace
