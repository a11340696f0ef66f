// A man's walk over the way-point graph on small levels at fixed steps, the men's invariants
// checked after every frame: a route of four edges past a building and a gated way point to a
// building at its end (each edge's point, the time, one decision, his place there), the headings on
// a map tilted by 30 degrees and where he circles, a route of two equal points, and the gates a
// friend and an enemy open and leave behind.
#include "game/men/tasks/ManWalkTask.h"

#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/men/EnemyMan.h"
#include "game/men/tasks/EnemyWalkTask.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr Float kSpeed = 100;

// Frames a leg of that time takes at the step: whole frames, the last one passing its end.
Int legFrames(Float _time, Float _step) { return _time > 0 ? static_cast<Int>(std::ceil(_time / _step - 1e-4f)) : 0; }

Int countLines(const TestSupport::cRecordingLog& _log, const std::string& _start) {
    Int count = 0;
    for (const std::string& line : _log.lines)
        if (line.rfind(_start, 0) == 0) ++count;
    return count;
}

// Six points: A - B - C (a warehouse) - D - E (the start point) by road; D is where two player
// fences meet (to X and to A), so it has gates.
class ManWalkRouteTest : public TestSupport::cWalkLevel, public ::testing::WithParamInterface<Float> {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        writePrototype(prototype({{"speed_by_road", "100"}}));
        point("A", Vector2(100, 400));
        point("B", Vector2(300, 300));
        point("C", Vector2(500, 400));
        point("D", Vector2(700, 300));
        point("E", Vector2(900, 400));
        point("X", Vector2(700, 100));
        arc("A", "B");
        arc("B", "C");
        arc("C", "D");
        arc("D", "E");
        arc("D", "X", ARC_PLAYER_FENCE);
        arc("A", "D", ARC_PLAYER_FENCE);
        store("mid", OT_WAREHOUSE, "C", {}, Vector2(40, 20));
        startPoint("E");
        enterWalking();
        m_map->setTraceLog(&m_log);
    }
    void TearDown() override {
        m_map->setTraceLog(nullptr);
        cWalkLevel::TearDown();
    }

    TestSupport::cRecordingLog m_log;
};

TEST_P(ManWalkRouteTest, AFourEdgeRouteEndsInItsLegsTimeWithOneDecisionAtHisPlaceArrangedFreeAndWaiting) {
    const Float step = GetParam();
    setStep(step);
    cFriendMan* walker = man("walker", "A");
    updateRooms();
    ASSERT_TRUE(walker->isIdle());
    ASSERT_TRUE(walker->walkTo(index("E"), false));
    const std::vector<Int> route = {index("A"), index("B"), index("C"), index("D"), index("E")};
    ASSERT_EQ(walker->getWalkTask()->getPath(), route);

    // After each edge his point is the next of the route; the legs (circling, straight) take their
    // times in whole frames, and each edge's end one frame more.
    Int count = 0, edges = 0, budget = 0;
    const cManWalkTask* current = nullptr;
    Vector2 place;
    Float speed = 0;
    while (walker->getTask() && count < 20000) {
        cManWalkTask* walk = walker->getWalkTask();
        ASSERT_NE(walk, nullptr);
        if (walk != current) {
            ASSERT_LT(static_cast<std::size_t>(edges) + 1, route.size());
            EXPECT_EQ(walker->getCurrentPoint(), route[static_cast<std::size_t>(edges)]);
            EXPECT_EQ(walk->getSrcPoint(), route[static_cast<std::size_t>(edges)]);
            EXPECT_EQ(walk->getDstPoint(), route[static_cast<std::size_t>(edges) + 1]);
            budget += legFrames(walk->getCircleTimeLeft(), step) + legFrames(walk->getTotalTime(), step) + 1;
            current = walk;
            ++edges;
        }
        walk->getDstPosition(place);
        speed = walk->getSpeed();
        ASSERT_TRUE(frame());
        ++count;
    }
    EXPECT_EQ(edges, 4);
    EXPECT_EQ(walker->getCurrentPoint(), index("E"));
    EXPECT_LE(count, budget);
    EXPECT_EQ(countLines(m_log, "cMan::makeDecision()"), 1);
    EXPECT_EQ(speed, kSpeed);
    // Within one frame's travel of his place on the start point's ellipse; there he waits.
    EXPECT_LE(distance(walker->getPosition(), place), speed * step + 1e-3f);
    EXPECT_TRUE(waitsAt(walker, "E"));
    EXPECT_TRUE(m_map->getFreeMen().count(walker->getSerial()));
    EXPECT_TRUE(walker->isIdle());
    EXPECT_EQ(lookOf(*walker), "wait_no_cargo");
    EXPECT_TRUE(frames(10));
    EXPECT_TRUE(walker->isIdle());
}

INSTANTIATE_TEST_SUITE_P(Steps, ManWalkRouteTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

TEST_P(ManWalkRouteTest, ARouteOfTwoEqualPointsEndsInItsFirstFrameAndDecidesAtOnce) {
    setStep(GetParam());
    cFriendMan* walker = man("walker", "A");
    updateRooms();
    const Vector2 at = walker->getPosition();
    ASSERT_TRUE(walker->walkTo(index("A"), false));
    EXPECT_EQ(walker->getWalkTask()->getPath(), (std::vector<Int>{index("A"), index("A")}));
    EXPECT_TRUE(waitsAt(walker, "A"));
    ASSERT_TRUE(frame());
    EXPECT_EQ(walker->getTask(), nullptr);
    EXPECT_EQ(countLines(m_log, "cMan::makeDecision()"), 1);
    EXPECT_TRUE(m_log.has("cManWalkTask::calcStartConditions(): src position equals to dst position, already came, "
                          "so finish this task"));
    EXPECT_TRUE(waitsAt(walker, "A"));
    EXPECT_EQ(walker->getPosition(), at);
}

TEST_P(ManWalkRouteTest, TheGatesOfTheFenceEndOpenAsHeComesAndThoseHeLeavesAreLeftToClose) {
    setStep(GetParam());
    cWayPoint* gated = wayPoint("D");
    ASSERT_NE(gated, nullptr);
    ASSERT_TRUE(gated->getPlayerGates());
    ASSERT_EQ(gated->getFenceArcs(), 2);
    cFriendMan* walker = man("walker", "A");
    updateRooms();
    ASSERT_TRUE(walker->walkTo(index("E"), false));
    const Float gateTime = gated->getDistanceToGates() / kSpeed;

    // Towards D: closed while the time left is not below the gates' time, open from the frame
    // that finds it below.
    ASSERT_TRUE(framesUntil(
        20000, [&] { return walker->getWalkTask() && walker->getWalkTask()->getDstPoint() == index("D"); }));
    cManWalkTask* toGates = walker->getWalkTask();
    EXPECT_FLOAT_EQ(toGates->getTimeToEndGates(), gateTime);
    EXPECT_EQ(toGates->getTimeToStartGates(), 0.0f);
    Bool opened = false;
    while (walker->getWalkTask() == toGates) {
        const Float left = toGates->getTimeLeft();
        const Bool circling = toGates->isCircling();
        ASSERT_TRUE(frame());
        const Bool open = gated->getGateState() != cWayPoint::GATES_CLOSED;
        if (!opened) {
            // Each frame looks at the time left when it begins.
            if (open)
                EXPECT_LT(left, gateTime);
            else
                EXPECT_TRUE(circling || left >= gateTime) << left;
        }
        opened = opened || open;
    }
    EXPECT_TRUE(opened);

    // From D: his time to the start's gates runs out after he has walked past them, and then stays 0.
    cManWalkTask* fromGates = walker->getWalkTask();
    ASSERT_NE(fromGates, nullptr);
    ASSERT_EQ(fromGates->getSrcPoint(), index("D"));
    EXPECT_FLOAT_EQ(fromGates->getTimeToStartGates(), gateTime);
    Int count = 0;
    while (walker->getWalkTask() == fromGates && fromGates->getTimeToStartGates() != 0) {
        ASSERT_TRUE(frame());
        ++count;
    }
    EXPECT_NEAR(count, std::ceil(gateTime / step()), 1);
    EXPECT_EQ(walker->getWalkTask(), fromGates);
    ASSERT_TRUE(framesUntil(20000, [&] { return !walker->getTask(); }));
    ASSERT_TRUE(framesUntil(600, [&] { return gated->getGateState() == cWayPoint::GATES_CLOSED; }));
}

// On a map tilted by 30 degrees: N (neutral, off the network) - W (a warehouse) - P (the player's)
// - S (the start point).
class ManWalkHeadingTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        writePrototype(prototype({{"speed_by_road", "100"}, {"cross_country_speed", "1"}}));
        point("N", Vector2(200, 450));
        point("W", Vector2(450, 300));
        point("P", Vector2(700, 200));
        point("S", Vector2(950, 300));
        arc("N", "W", ARC_OPEN_LAND);
        arc("W", "P");
        arc("P", "S");
        store("wh", OT_WAREHOUSE, "W", {}, Vector2(40, 20));
        startPoint("S");
        enterWalking();
        m_map->setGlobalPitch(cUtils::PI / 6);
    }
    // The heading on the map seen in perspective from one point's centre to the other's.
    Float heading(const std::string& _from, const std::string& _to) {
        const Vector2 a = centre(_from), b = centre(_to);
        return std::atan2((std::sin(m_map->getGlobalPitch()) + 1) * (b.y - a.y), b.x - a.x);
    }
    Vector2 centre(const std::string& _point) {
        if (cBuilding* b = m_map->getPointObjects(index(_point), nullptr)) return b->getCenter();
        return m_map->getPoints()[static_cast<std::size_t>(index(_point))].Pos;
    }
    static Float headingOf(cMan* _man) { return _man->getYaw() - _man->getYawOffset(); }
};

TEST_F(ManWalkHeadingTest, HeadingsAreSeenInPerspectiveAndHeCirclesOnlyAtBuildingsAndNeutralWayPoints) {
    ASSERT_TRUE(wayPoint("N")->getSpread());
    ASSERT_FALSE(wayPoint("P")->getSpread());
    cFriendMan* walker = man("walker", "N");
    updateRooms();
    ASSERT_TRUE(walker->walkTo(index("S"), false));
    ASSERT_EQ(walker->getWalkTask()->getPath(), (std::vector<Int>{index("N"), index("W"), index("P"), index("S")}));
    const std::vector<std::pair<std::string, std::string>> edges = {{"N", "W"}, {"W", "P"}, {"P", "S"}};
    for (const auto& [from, to] : edges) {
        SCOPED_TRACE(from + " - " + to);
        cManWalkTask* walk = walker->getWalkTask();
        ASSERT_NE(walk, nullptr);
        ASSERT_EQ(walk->getSrcPoint(), index(from));
        EXPECT_NEAR(walk->getTargetYaw(), heading(from, to), 1e-5f);
        // He circles at the neutral way point and at the building, never at the player's way point.
        EXPECT_EQ(walk->isCircling(), from != "P");
        Float last = headingOf(walker);
        while (walker->getWalkTask() == walk) {
            last = headingOf(walker);
            ASSERT_TRUE(frame());
        }
        // He ends the edge facing his heading.
        EXPECT_NEAR(cUtils::getAngleDifference(last, heading(from, to)), 0, 1e-4f);
    }
    ASSERT_TRUE(framesUntil(600, [&] { return walker->isIdle(); }));
}

TEST_F(ManWalkHeadingTest, AManOnTheEllipseAtHisHeadingDoesNotCircle) {
    cFriendMan* walker = man("walker", "W");
    updateRooms();
    // On the building's ellipse where its direction is the heading to P.
    const Float toP = heading("W", "P");
    const Vector2 at = centre("W");
    const Float a = building("wh")->getEllipseA();
    walker->setPosition(Vector2(at.x + a * std::cos(toP), at.y + a * std::sin(toP) / 1.5f));
    ASSERT_NEAR(building("wh")->getDirection(walker->getPosition()), toP, 1e-5f);
    ASSERT_TRUE(walker->walkTo(index("P"), false));
    cManWalkTask* walk = walker->getWalkTask();
    ASSERT_NE(walk, nullptr);
    EXPECT_FALSE(walk->isCircling());
    const Vector2 before = walker->getPosition();
    ASSERT_TRUE(frame());
    EXPECT_NEAR(distance(walker->getPosition(), before), kSpeed * step(), 1e-3f);
}

// The gates: a friend opens the player's gates and not the enemy's, an enemy the enemy's only.
// L - G (two enemy fences meet) - H (two player fences meet) - R, by road.
class ManWalkGatesTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        writePrototype(prototype({{"speed_by_road", "100"}}));
        point("L", Vector2(100, 300));
        point("G", Vector2(400, 300));
        point("H", Vector2(700, 300));
        point("R", Vector2(1000, 300));
        point("g1", Vector2(400, 100));
        point("g2", Vector2(400, 500));
        point("h1", Vector2(700, 100));
        point("h2", Vector2(700, 500));
        arc("L", "G");
        arc("G", "H");
        arc("H", "R");
        arc("G", "g1", ARC_ENEMY_FENCE);
        arc("G", "g2", ARC_ENEMY_FENCE);
        arc("H", "h1", ARC_PLAYER_FENCE);
        arc("H", "h2", ARC_PLAYER_FENCE);
        enterWalking();
    }
};

TEST_F(ManWalkGatesTest, EnemyGatesOpenForEnemiesOnlyAndThePlayersForFriendsOnly) {
    ASSERT_TRUE(wayPoint("G")->getEnemyGates());
    ASSERT_TRUE(wayPoint("H")->getPlayerGates());
    struct sCase {
        Bool enemy;
        const char* gates;
        Bool opens;
    };
    const sCase cases[] = {{false, "H", true}, {false, "G", false}, {true, "G", true}, {true, "H", false}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(c.enemy ? "an enemy at " : "a friend at ") + c.gates);
        const std::vector<Int> path = c.gates == std::string("G")
            ? std::vector<Int>{index("L"), index("G")}
            : std::vector<Int>{index("L"), index("G"), index("H")};
        cMan* walker = nullptr;
        if (c.enemy) {
            walker = dynamic_cast<cMan*>(cLevelObject::create(OT_ENEMY_MAN, m_map));
            ASSERT_NE(walker, nullptr);
            m_map->getEnemies().emplace_back(walker);
            walker->setCurrentPoint(index("L"));
            walker->setPosition(wayPoint("L")->getPosition());
            walker->show();
        } else {
            // A friend's road search keeps off a point an enemy fence touches: he is given the
            // walk, and leaves the men waiting at his point as a walk there makes him.
            walker = man("walker", "L");
            m_map->getArrangementUnit(index("L"))->remove(walker);
        }
        cManWalkTask* walk = c.enemy ? new cEnemyWalkTask(walker, 0, false) : new cManWalkTask(walker, 0, false);
        walk->setPath(path);
        walker->setTask(walk);
        Bool opened = false;
        // An enemy sent home at the player's gates has no bunker: he leaves the level.
        Engine::cViewHandle<cMan> alive(walker);
        for (Int k = 0; k < 2000 && alive && alive->getWalkTask(); ++k) {
            ASSERT_TRUE(frame());
            opened = opened || wayPoint(c.gates)->getGateState() != cWayPoint::GATES_CLOSED;
        }
        EXPECT_EQ(opened, c.opens);
        // The player's gates close by themselves. (A way point an enemy fence touches is disabled,
        // so its gates' own animation does not run: they are left as the enemy opened them.)
        if (c.gates == std::string("H")) {
            ASSERT_TRUE(framesUntil(600, [&] { return wayPoint("H")->getGateState() == cWayPoint::GATES_CLOSED; }));
        }
        if (c.enemy) {
            if (alive) alive->destroyMe();
            m_map->getEnemies().clear();
        }
        ASSERT_TRUE(frame());
    }
}

} // namespace
