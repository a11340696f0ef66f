// Way-point creation, the connection maps of both networks and the waiting-room factors.
#include "GraphFixture.h"

#include "engine/core/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// 0 -road- 1 -road- 2 -player bridge road- 3 -road- 4 -enemy road- 5 -enemy road- 6 -enemy bridge
// road- 7, and open land between 1 and 6. The start point stands on 0, the bunker on 7.
struct sEightPoints : sGraphFixture {
    // The points are made first because arc() reads their positions for the default length: 10
    // between neighbours, 50 for the open land from 1 to 6.
    sEightPoints() {
        makePoints(8);
        arc(0, 1, ARC_PLAYER_ROAD);
        arc(1, 2, ARC_PLAYER_ROAD);
        arc(2, 3, ARC_PLAYER_BRIDGE_ROAD);
        arc(3, 4, ARC_PLAYER_ROAD);
        arc(4, 5, ARC_ENEMY_ROAD);
        arc(5, 6, ARC_ENEMY_ROAD);
        arc(6, 7, ARC_ENEMY_BRIDGE_ROAD);
        arc(1, 6, ARC_OPEN_LAND);
    }
    // Has to follow makePoints(), which sizes the host's table and would wipe the building types.
    // Cases with another layout add their buildings themselves.
    void standardBuildings() {
        host.addBuilding(OT_START_POINT, {0});
        host.addBuilding(OT_BUNKER, {7});
    }
};

// setUp runs on a fresh graph before the maps are generated. Both lists must be in ascending
// order, because the fixture collects the flagged points in table order.
struct sFloodCase {
    const char* name;
    std::function<void(sEightPoints&)> setUp;
    std::vector<Int> player;
    std::vector<Int> enemy;
};

// A case prints as its name: its bytes (a function's addresses among them) would make the test's
// listed name change from one build to the next.
void PrintTo(const sFloodCase& _case, std::ostream* _out) { *_out << _case.name; }

// In the first case the player's flood runs from 0 over roads and bridge to 4 and stops at the
// enemy road; the enemy's runs from 7 back to 4 and stops at the player road. Point 4 is therefore
// in both lists, and the open land between 1 and 6 carries neither.
const sFloodCase kFloodCases[] = {
    {"roadsBridgesAndBorder", [](sEightPoints& f) { f.standardBuildings(); }, {0, 1, 2, 3, 4}, {4, 5, 6, 7}},
    {"startOnEnemyFence",
     [](sEightPoints& f) {
         // The fence touches the start point, so the player keeps only 0 although the road from 0
         // to 1 is still there. The enemy reaches 6 but does not cross to 0.
         f.arc(0, 6, ARC_ENEMY_FENCE);
         f.standardBuildings();
     },
     {0},
     {4, 5, 6, 7}},
    {"bunkerReachedOverRoads",
     [](sEightPoints& f) {
         // With the bunker on 3 the player's flood marks 3 and does not go on to 4, though a
         // player road leads there. The enemy has only player roads around 3 and stays on it.
         f.host.addBuilding(OT_START_POINT, {0});
         f.host.addBuilding(OT_BUNKER, {3});
     },
     {0, 1, 2, 3},
     {3}},
    {"enemyStoppedByPlayerFence",
     [](sEightPoints& f) {
         // Point 5 is still marked, but the player fence at it ends the enemy's flood there, so 4
         // is lost despite the enemy road.
         f.arc(5, 1, ARC_PLAYER_FENCE);
         f.standardBuildings();
     },
     {0, 1, 2, 3, 4},
     {5, 6, 7}},
    {"buildingJoinsNeighbours",
     [](sEightPoints& f) {
         f.standardBuildings();
         // The shared building turns the open land between 1 and 6 into a passage for both sides:
         // the player gains 6, the enemy gains 1. Neither goes further, since the next roads
         // belong to the other side. Point 3 has no arc to 1 or 6, so the enemy does not get it.
         f.host.addBuilding(OT_WAREHOUSE, {1, 6, 3});
     },
     {0, 1, 2, 3, 4, 6},
     {1, 4, 5, 6, 7}},
};

class ConnectionMap : public ::testing::TestWithParam<sFloodCase> {};

// Text without a line break is returned whole, because find() then gives npos.
String firstLine(const String& text) { return text.substr(0, text.find('\n')); }

} // namespace

TEST_P(ConnectionMap, flood) {
    sEightPoints f;
    GetParam().setUp(f);
    f.graph.generateConnectionMap();
    EXPECT_EQ(f.playerConnected(), GetParam().player);
    EXPECT_EQ(f.enemyConnected(), GetParam().enemy);
    EXPECT_EQ(f.host.wayPointRefreshes, 1);
    EXPECT_EQ(f.host.buildingRefreshes, 1);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ConnectionMap, ::testing::ValuesIn(kFloodCases),
                         [](const ::testing::TestParamInfo<sFloodCase>& p) { return std::string(p.param.name); });

TEST(ConnectionMapArcs, onlyNeighboursUnderOneBuildingBecomeInside) {
    sEightPoints f;
    f.standardBuildings();
    f.host.addBuilding(OT_WAREHOUSE, {1, 6, 3});
    f.graph.generateConnectionMap();
    EXPECT_EQ(f.graph.getPoint(1).getArcType(6), ARC_INSIDE_BUILDING);
    EXPECT_EQ(f.graph.getPoint(6).getArcType(1), ARC_INSIDE_BUILDING);
    // A common building changes existing arcs but adds none: 1 and 3 are both under it and stay
    // unlinked.
    EXPECT_EQ(f.graph.getPoint(1).getArc(3), nullptr);
    EXPECT_EQ(f.graph.getPoint(3).getArc(6), nullptr);
    EXPECT_EQ(f.graph.getPoint(1).getArcType(2), ARC_PLAYER_ROAD);
    EXPECT_EQ(f.graph.getPoint(3).getArcType(4), ARC_PLAYER_ROAD);
}

TEST(ConnectionMapArcs, errors) {
    struct sCase {
        std::vector<sGraphBuilding> buildings;
        const char* text;
    };
    const sCase cases[] = {
        {{{OT_BUNKER, {7}}, {OT_START_POINT, {}}}, "cTacticMap::generateConnectionMap(): there is no point under StartPoint"},
        {{{OT_START_POINT, {0}}, {OT_BUNKER, {}}}, "cTacticMap::generateConnectionMap(): there is no point under Bunker"},
    };
    for (const sCase& c : cases) {
        sEightPoints f;
        // Set directly, so the host's type per point stays -1 and only the building list carries
        // the case.
        f.host.buildings = c.buildings;
        try {
            f.graph.generateConnectionMap();
            // Without this line a call that throws nothing would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Engine::cString& e) {
            EXPECT_EQ(firstLine(e), c.text);
        }
    }

    // A building on a point outside the table is refused before anything changes.
    sEightPoints f;
    f.standardBuildings();
    f.graph.generateConnectionMap();
    // The table ends at 7, so 8 is the first bad index. The valid points 1 and 6 come before it,
    // which shows whether the arc between them is touched before the refusal.
    f.host.addBuilding(OT_WAREHOUSE, {1, 6, 8});
    try {
        f.graph.generateConnectionMap();
        ADD_FAILURE() << "no error";
    } catch (const Engine::cString& e) {
        EXPECT_NE(firstLine(e).find("point 8"), String::npos) << e;
    }
    // These are the results of the first, successful run: same flags, the arc still open land, and
    // no second refresh.
    EXPECT_EQ(f.playerConnected(), (std::vector<Int> {0, 1, 2, 3, 4}));
    EXPECT_EQ(f.graph.getPoint(1).getArcType(6), ARC_OPEN_LAND);
    EXPECT_EQ(f.host.wayPointRefreshes, 1);
}

// One call per point would need a stack 200000 deep. Start point and bunker stand at opposite ends
// and both floods may use the arcs inside a building, so each has to walk the whole chain.
TEST(ConnectionMapArcs, longRoadChainFloodsWithoutRecursion) {
    constexpr Int n = 200000;
    sGraphFixture f;
    f.makePoints(n);
    for (Int i = 0; i + 1 < n; ++i) f.arc(i, i + 1, ARC_INSIDE_BUILDING, 1.0f);
    f.host.addBuilding(OT_START_POINT, {0});
    f.host.addBuilding(OT_BUNKER, {n - 1});
    f.graph.generateConnectionMap();
    EXPECT_EQ(f.playerConnected().size(), static_cast<std::size_t>(n));
    EXPECT_EQ(f.enemyConnected().size(), static_cast<std::size_t>(n));
}

TEST(WayPoints, createdFromReservedAndOptions) {
    sGraphFixture f;
    f.makePoints(4);
    // Only a reserved value of 0 lets a way point be made, so point 1 gets none although its Opt
    // is 3. Of the others, Opt 2 gives idol alone, 1 catapult alone and 3 both.
    const Int reserved[] = {0, 5, 0, 0};
    const Int opt[] = {2, 3, 1, 3};
    for (Int i = 0; i < 4; ++i) {
        f.graph.getPoint(i).reserved = reserved[i];
        f.graph.getPoint(i).Opt = opt[i];
    }
    f.makeWayPoints();
    ASSERT_EQ(f.host.madeWayPoints.size(), 3u);
    const Int points[] = {0, 2, 3};
    const Bool idol[] = {true, false, true};
    const Bool catapult[] = {false, true, true};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.host.madeWayPoints[i].point, points[i]);
        EXPECT_EQ(f.host.madeWayPoints[i].idol, idol[i]);
        EXPECT_EQ(f.host.madeWayPoints[i].catapult, catapult[i]);
    }
    EXPECT_EQ(f.graph.getPoint(1).wayPoint, nullptr);
    EXPECT_NE(f.graph.getPoint(2).wayPoint, nullptr);
}

// The eight points with way points everywhere but on 4: the player's network holds the way
// points 0 (start point), 1, 2 (free) and 3 (port).
TEST(WaitingRoom, factorsAndCapacity) {
    struct sCase {
        Int men;
        Bool start;
        Float freeFactor;
        Float occupiedFactor;
        Int freeCapacity;
        Int buildingCapacity;
    };
    // Two free points and one occupied share the men. With 3 and 5 men both factors equal men / 3
    // / 2, that is 0.5 and 5/6; with 7 and 10 the free factor stays at 1 and the occupied one
    // grows. The capacities match the factors rounded up: 2.25 gives 3.
    const sCase cases[] = {
        {10, true, 1.0f, 3.0f, 1, 3},
        {3, true, 0.5f, 0.5f, 1, 1},
        {7, true, 1.0f, 2.25f, 1, 3},
        {5, true, 5.0f / 6.0f, 5.0f / 6.0f, 1, 1},
        {0, true, 0.0f, 0.0f, 0, 0},
        {3, false, 0.0f, 0.0f, 0, 0},   // no connected way point: no division by zero
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "men " << c.men << (c.start ? "" : " without start point"));
        sEightPoints f;
        // Reserving 4 before the way points are made leaves it without one, so it is connected but
        // not counted and the total is 4, not 5.
        f.graph.getPoint(4).reserved = 1;
        f.makeWayPoints();
        if (c.start) f.host.addBuilding(OT_START_POINT, {0});
        f.host.addBuilding(OT_PORT, {3});
        // The factors come from the men amount (which counts unborn men), not from the men list.
        f.host.menAmount = c.men;
        f.host.menPoints = {1};
        f.graph.generateConnectionMap();
        EXPECT_EQ(f.graph.getTotalPoints(), c.start ? 4 : 0);
        // The point under the port counts in the total but as neither free nor occupied, hence 2 +
        // 1 against 4.
        EXPECT_EQ(f.graph.getFreePoints(), c.start ? 2 : 0);
        EXPECT_EQ(f.graph.getOccupiedPoints(), c.start ? 1 : 0);
        EXPECT_FLOAT_EQ(f.graph.getFreePointFactor(), c.freeFactor);
        EXPECT_FLOAT_EQ(f.graph.getOccupiedPointFactor(), c.occupiedFactor);
        EXPECT_EQ(f.graph.getPointCapacity(1), c.freeCapacity);
        // Without the start point no building stands on 0, so it is measured like a free point.
        EXPECT_EQ(f.graph.getPointCapacity(0), c.start ? c.buildingCapacity : c.freeCapacity);
        EXPECT_EQ(f.graph.getPointCapacity(3), 0);   // under a port
        EXPECT_EQ(f.graph.getPointCapacity(-1), 0);
        EXPECT_EQ(f.graph.getPointCapacity(8), 0);
    }
}
