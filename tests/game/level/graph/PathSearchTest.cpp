// The path searches over one fixture of small components, each holding edge cases of the rules,
// checked against the literal reference loop as well; the path rebuild and the ship route.
#include "GraphFixture.h"
#include "ReferencePathSearch.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using PATH = cLevelGraph::PATH_HOLDER;

// The constants are indices into the point table, so their order matters: where two points are
// equally far, the lower index is taken first. The groups are not joined to one another, which
// lets one fixture serve the cases without one component disturbing another.
enum : Int {
    // open land against roads: 0 -open 30- 1, 0 -road 25- 2 -road 25- 1
    LAND_A, LAND_B, LAND_C,
    // a diamond: DIA -road 10- DIA_HIGH, DIA -road 4- DIA_DETOUR -road 6- DIA_LOW; both middles -road 10- DIA_END
    DIA, DIA_LOW, DIA_HIGH, DIA_END,
    // an enemy road only
    ER_A, ER_B,
    // FENCE_MID is touched by an enemy fence: F_A -road- FENCE_MID -road- F_B, FENCE_MID -enemy fence- F_C
    F_A, FENCE_MID, F_B, F_C,
    // dragged roads from DRAG over one arc of each kind
    DRAG, DR_PLAYER_FENCE_PLACE, DR_ENEMY_FENCE_PLACE, DR_BRIDGE_PLACE, DR_PLAYER_FENCE, DR_ENEMY_ROAD, DR_UNDER_CONSTRUCTION,
    DR_ENEMY_BRIDGE_PLACE, DR_BUNKER,
    // road plans: PLAN -road- PLAN_MID -road- PLAN_CONNECTED, PLAN -enemy road 1- PLAN_ENEMY_CONNECTED
    PLAN, PLAN_MID, PLAN_CONNECTED, PLAN_ENEMY_CONNECTED,
    // ship routes: SHIP -9- S1, SHIP -9- S2, S1 -9- S3, S3 -9- SHIP, S3 -9- S4
    SHIP, S1, S2, S3, S4,
    // idol: I_A -road- IDOL -road- I_B
    I_A, IDOL, I_B,
    // alone
    LONE_A, LONE_B,
    // This stands behind the other points so that the diamond tests the tie rule. DIA_HIGH gets
    // its distance 10 straight from DIA, before DIA_LOW gets 4 + 6 = 10 through here. DIA_LOW must
    // still be taken first, because of its index and not of the order of discovery.
    DIA_DETOUR,
    // Besides the size of the table this is the first index outside it, and the cases use it as a
    // bad destination.
    POINT_COUNT
};

// An arc made here can be used from both ends: the cases walk DR_BUNKER to DRAG as well as DRAG to
// DR_BUNKER. A new arc must stay within its own group, or it opens routes that other cases expect
// to be absent.
struct sFixture : sGraphFixture {
    sFixture() {
        makePoints(POINT_COUNT);
        // Off the road the cost is length divided by speed. At speed 1 the open land costs 30 and
        // beats 25 + 25 = 50 by road, at 0.5 it costs 60 and loses, and at 0 it is infinite.
        arc(LAND_A, LAND_B, ARC_OPEN_LAND, 30);
        arc(LAND_A, LAND_C, ARC_PLAYER_ROAD, 25);
        arc(LAND_C, LAND_B, ARC_PLAYER_ROAD, 25);

        arc(DIA, DIA_HIGH, ARC_PLAYER_ROAD, 10);
        arc(DIA, DIA_DETOUR, ARC_PLAYER_ROAD, 4);
        arc(DIA_DETOUR, DIA_LOW, ARC_PLAYER_ROAD, 6);
        arc(DIA_LOW, DIA_END, ARC_PLAYER_ROAD, 10);
        arc(DIA_HIGH, DIA_END, ARC_PLAYER_ROAD, 10);

        arc(ER_A, ER_B, ARC_ENEMY_ROAD, 10);

        arc(F_A, FENCE_MID, ARC_PLAYER_ROAD, 10);
        arc(FENCE_MID, F_B, ARC_PLAYER_ROAD, 10);
        // The fence leads away from the route F_A to F_B, so it blocks that route only by touching
        // its middle point.
        arc(FENCE_MID, F_C, ARC_ENEMY_FENCE, 10);

        arc(DRAG, DR_PLAYER_FENCE_PLACE, ARC_PLAYER_FENCE_PLACE, 5);
        arc(DRAG, DR_ENEMY_FENCE_PLACE, ARC_ENEMY_FENCE_PLACE, 5);
        arc(DRAG, DR_BRIDGE_PLACE, ARC_PLAYER_BRIDGE_PLACE, 5);
        arc(DRAG, DR_PLAYER_FENCE, ARC_PLAYER_FENCE, 5);
        arc(DRAG, DR_ENEMY_ROAD, ARC_ENEMY_ROAD, 5);
        arc(DRAG, DR_UNDER_CONSTRUCTION, ARC_ROAD_UNDER_CONSTRUCTION, 5);
        arc(DRAG, DR_ENEMY_BRIDGE_PLACE, ARC_ENEMY_BRIDGE_PLACE, 5);
        // The arc itself is an ordinary road; what closes this way is the building placed on its
        // far end in the next statement.
        arc(DRAG, DR_BUNKER, ARC_PLAYER_ROAD, 5);
        host.addBuilding(OT_BUNKER, {DR_BUNKER});

        arc(PLAN, PLAN_MID, ARC_PLAYER_ROAD, 10);
        arc(PLAN_MID, PLAN_CONNECTED, ARC_PLAYER_ROAD, 10);
        // At length 1 this connected point is far nearer than PLAN_CONNECTED at 20. The plan
        // search must still choose the latter, which shows that it does not use enemy roads.
        arc(PLAN, PLAN_ENEMY_CONNECTED, ARC_ENEMY_ROAD, 1);
        graph.getPoint(PLAN_CONNECTED).playerConnected = true;
        graph.getPoint(PLAN_ENEMY_CONNECTED).playerConnected = true;

        arc(SHIP, S1, ARC_SHIP_ROUTE, 10);
        arc(SHIP, S2, ARC_SHIP_ROUTE, 10);
        arc(S1, S3, ARC_SHIP_ROUTE, 10);
        // This closes a ring SHIP, S1, S3, so a ship route has to cope with a way back to where it
        // began. S2 is a dead end and S4 the end of the line.
        arc(S3, SHIP, ARC_SHIP_ROUTE, 10);
        arc(S3, S4, ARC_SHIP_ROUTE, 10);

        arc(I_A, IDOL, ARC_PLAYER_ROAD, 10);
        arc(IDOL, I_B, ARC_PLAYER_ROAD, 10);
        host.idols[IDOL] = true;
    }
};

// Selects the search that run() calls, in the graph and in the reference alike.
enum eSearch { BEST, DRAGGED, PLAN_SEARCH };

// One row is one search with its expected result. The speed and the three flags reach only the
// BEST search; the other two take none of them, and PLAN_SEARCH ignores dst too.
struct sCase {
    const char* name;
    eSearch search;
    Int src;
    Int dst;
    Float speed;
    Bool forPlayer;
    Bool avoidFences;
    Bool avoidIdols;
    PATH path;   // empty: none found
    // Compared with getPathLength() of the found path. That call is given no speed, so this is a
    // length and not a travel cost.
    Float cost;
};

// The length expected for an empty path. It equals the distance a point holds before a search
// reaches it.
constexpr Float kNone = 100000.0f;

// An empty path goes with kNone, and run() must then return false. Equal ends give the point twice
// and length 0, while a plan from a connected point gives it once. In the drag rows a point
// touching an enemy fence is refused as start, as end and on the way: F_C as the start, F_C as the
// end, and FENCE_MID between F_A and F_B.
const sCase kCases[] = {
    {"sameSourceAndDestination", BEST, LAND_B, LAND_B, 1, true, true, false, {LAND_B, LAND_B}, 0},
    {"openLandAtHalfSpeedLosesToRoad", BEST, LAND_A, LAND_B, 0.5f, true, true, false, {LAND_A, LAND_C, LAND_B}, 50},
    {"openLandAtFullSpeedWins", BEST, LAND_A, LAND_B, 1, true, true, false, {LAND_A, LAND_B}, 30},
    {"openLandAtSpeedZeroImpassable", BEST, LAND_A, LAND_B, 0, true, true, false, {LAND_A, LAND_C, LAND_B}, 50},
    {"diamondTakesLowerIndexMiddle", BEST, DIA, DIA_END, 1, true, true, false, {DIA, DIA_DETOUR, DIA_LOW, DIA_END}, 20},
    {"enemyRoadNotForFriends", BEST, ER_A, ER_B, 1, true, true, false, {}, kNone},
    {"enemyRoadForEnemies", BEST, ER_A, ER_B, 1, false, true, false, {ER_A, ER_B}, 10},
    {"enemyFenceTouchAvoided", BEST, F_A, F_B, 1, true, true, false, {}, kNone},
    {"enemyFenceTouchPassed", BEST, F_A, F_B, 1, true, false, false, {F_A, FENCE_MID, F_B}, 20},
    {"enemyFenceNeverCrossed", BEST, F_A, F_C, 1, true, false, false, {}, kNone},
    {"enemiesIgnoreEnemyFences", BEST, F_A, F_B, 1, false, true, false, {F_A, FENCE_MID, F_B}, 20},
    {"friendsFromEnemyBuilding", BEST, DR_BUNKER, DRAG, 1, true, false, false, {}, kNone},
    {"enemiesFromEnemyBuilding", BEST, DR_BUNKER, DRAG, 1, false, false, false, {DR_BUNKER, DRAG}, 5},
    {"friendsIntoEnemyBuilding", BEST, DRAG, DR_BUNKER, 1, true, false, false, {}, kNone},
    {"enemiesAvoidIdols", BEST, I_A, I_B, 1, false, true, true, {}, kNone},
    {"enemiesPassIdols", BEST, I_A, I_B, 1, false, true, false, {I_A, IDOL, I_B}, 20},
    {"friendsIgnoreIdols", BEST, I_A, I_B, 1, true, true, true, {I_A, IDOL, I_B}, 20},
    {"unconnected", BEST, LONE_A, LONE_B, 1, true, true, false, {}, kNone},
    {"sourceOutsideTable", BEST, -1, LAND_A, 1, true, true, false, {}, kNone},
    {"destinationOutsideTable", BEST, LAND_A, POINT_COUNT, 1, true, true, false, {}, kNone},

    {"dragSame", DRAGGED, DRAG, DRAG, 1, false, false, false, {DRAG, DRAG}, 0},
    {"dragPlayerFencePlace", DRAGGED, DRAG, DR_PLAYER_FENCE_PLACE, 1, false, false, false, {}, kNone},
    {"dragEnemyFencePlace", DRAGGED, DRAG, DR_ENEMY_FENCE_PLACE, 1, false, false, false, {}, kNone},
    {"dragBridgePlace", DRAGGED, DRAG, DR_BRIDGE_PLACE, 1, false, false, false, {}, kNone},
    {"dragPlayerFence", DRAGGED, DRAG, DR_PLAYER_FENCE, 1, false, false, false, {DRAG, DR_PLAYER_FENCE}, 5},
    {"dragEnemyRoad", DRAGGED, DRAG, DR_ENEMY_ROAD, 1, false, false, false, {DRAG, DR_ENEMY_ROAD}, 5},
    {"dragUnderConstruction", DRAGGED, DRAG, DR_UNDER_CONSTRUCTION, 1, false, false, false, {DRAG, DR_UNDER_CONSTRUCTION}, 5},
    {"dragEnemyBridgePlace", DRAGGED, DRAG, DR_ENEMY_BRIDGE_PLACE, 1, false, false, false, {DRAG, DR_ENEMY_BRIDGE_PLACE}, 5},
    {"dragIntoEnemyBuilding", DRAGGED, DRAG, DR_BUNKER, 1, false, false, false, {}, kNone},
    {"dragFromEnemyBuilding", DRAGGED, DR_BUNKER, DRAG, 1, false, false, false, {}, kNone},
    {"dragThroughEnemyFenceTouch", DRAGGED, F_A, F_B, 1, false, false, false, {}, kNone},
    {"dragFromEnemyFenceEnd", DRAGGED, F_C, FENCE_MID, 1, false, false, false, {}, kNone},
    {"dragToEnemyFenceEnd", DRAGGED, FENCE_MID, F_C, 1, false, false, false, {}, kNone},
    {"dragOutsideTable", DRAGGED, DRAG, -1, 1, false, false, false, {}, kNone},

    {"planToNearestConnected", PLAN_SEARCH, PLAN, -1, 1, false, false, false, {PLAN, PLAN_MID, PLAN_CONNECTED}, 20},
    {"planFromConnected", PLAN_SEARCH, PLAN_CONNECTED, -1, 1, false, false, false, {PLAN_CONNECTED}, 0},
    {"planWithoutConnected", PLAN_SEARCH, LAND_A, -1, 1, false, false, false, {}, kNone},
    {"planOutsideTable", PLAN_SEARCH, -1, -1, 1, false, false, false, {}, kNone},
};

class PathSearch : public ::testing::TestWithParam<sCase> {};

// Sends one case to the graph or to the reference with the same arguments, so that both results
// can be compared. The return value tells whether a path was found.
Bool run(cLevelGraph& graph, const sCase& c, PATH& path, Bool useReference) {
    switch (c.search) {
    case BEST:
        return useReference ? reference::getBestPath(graph, c.src, c.dst, path, c.speed, c.forPlayer, c.avoidFences, c.avoidIdols)
                            : graph.getBestPath(c.src, c.dst, path, c.speed, c.forPlayer, c.avoidFences, c.avoidIdols);
    case DRAGGED:
        return useReference ? reference::getBestPathForDraggedRoad(graph, c.src, c.dst, path)
                            : graph.getBestPathForDraggedRoad(c.src, c.dst, path);
    case PLAN_SEARCH:
        return useReference ? reference::getBestPathForRoadPlan(graph, c.src, path) : graph.getBestPathForRoadPlan(c.src, path);
    }
    // Reached only with a search value outside the enum.
    return false;
}

} // namespace

TEST_P(PathSearch, rules) {
    const sCase& c = GetParam();
    sFixture f;
    // The old content must be gone afterwards even if nothing is found, since the path is compared
    // with an empty one then.
    PATH path {99};
    const Bool found = run(f.graph, c, path, false);
    EXPECT_EQ(found, !c.path.empty());
    EXPECT_EQ(path, c.path);
    // A search without result has left the path empty, so this also checks that an empty path
    // measures kNone.
    EXPECT_EQ(f.graph.getPathLength(path), c.cost);

    // The literal loop agrees, scratch values included.
    if (f.graph.isPoint(c.src) && (c.search == PLAN_SEARCH || f.graph.isPoint(c.dst))) {
        // The reference uses its indices without a range check, hence the condition above. It gets
        // a fixture of its own because predecessor and distance live in the points: a second
        // search on the same graph would overwrite the values to be compared.
        sFixture r;
        PATH refPath;
        EXPECT_EQ(run(r.graph, c, refPath, true), found);
        EXPECT_EQ(refPath, path);
        // Points that were never reached count too, so both searches must stop at the same moment.
        // With equal ends the reference sets only the distance of dst to 0 and resets nothing, and
        // the graph has to leave the same traces.
        for (Int p = 0; p < POINT_COUNT; ++p) {
            EXPECT_EQ(r.graph.getPoint(p).predecessor, f.graph.getPoint(p).predecessor) << p;
            EXPECT_EQ(r.graph.getPoint(p).distance, f.graph.getPoint(p).distance) << p;
        }
    }
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PathSearch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<sCase>& p) { return std::string(p.param.name); });

TEST(PathSearchQueries, byRoadsLengthsAndSpeeds) {
    sFixture f;
    PATH path;
    // A man's cross-country speed; none counts as 1, a negative or non-finite one as 0.
    struct sSpeed {
        Float speed;
        Bool withMan;
        PATH expected;
    };
    // The odd speeds would spoil a plain division: 30 / -0.0 is minus infinity, 30 / -1 is -30 and
    // 30 / infinity is 0, and each would beat the road's 50. Treated as 0 they close the open
    // land, and the road wins.
    const sSpeed speeds[] = {
        {0.5f, true, {LAND_A, LAND_C, LAND_B}},
        {7.0f, false, {LAND_A, LAND_B}},
        {-0.0f, true, {LAND_A, LAND_C, LAND_B}},
        {-1.0f, true, {LAND_A, LAND_C, LAND_B}},
        {std::numeric_limits<Float>::infinity(), true, {LAND_A, LAND_C, LAND_B}},
        {std::numeric_limits<Float>::quiet_NaN(), true, {LAND_A, LAND_C, LAND_B}},
    };
    // Only a non-null pointer is needed. No cMan lives at this address, so the searched code must
    // not read through it; the speed under test is set on the host in each pass.
    const auto* someMan = reinterpret_cast<const cMan*>(&f);
    for (const sSpeed& s : speeds) {
        f.host.crossCountrySpeed = s.speed;
        EXPECT_TRUE(f.graph.getBestPathByRoads(s.withMan ? someMan : nullptr, LAND_A, LAND_B, path, true, true, false));
        EXPECT_EQ(path, s.expected) << s.speed;
        EXPECT_GE(f.graph.getPathLength(path), 0.0f);
    }

    EXPECT_EQ(f.graph.getPathLength(LAND_A, LAND_B), 30.0f);
    EXPECT_EQ(f.graph.getPathLength(LONE_A, LONE_B), kNone);
    // A point outside the table gives the same length as a missing arc, and so does a path made of
    // one such point below. A path of one valid point measures 0 instead.
    EXPECT_EQ(f.graph.getPathLength(-1, LAND_B), kNone);
    EXPECT_EQ(f.graph.getPathLength(PATH {}), kNone);
    EXPECT_EQ(f.graph.getPathLength(PATH {-1}), kNone);
}

TEST(PathSearchQueries, shipRoutes) {
    sFixture f;
    // The 7 must not survive: the path is replaced, not extended.
    PATH path {7};
    // The return value is the last point of the route. SHIP is joined to S1, S2 and S3, and the
    // expected route goes round by S1, not straight to S3.
    EXPECT_EQ(f.graph.getShipPath(SHIP, path), S4);
    EXPECT_EQ(path, (PATH {SHIP, S1, S3, S4}));
    EXPECT_EQ(f.graph.getShipPath(S2, path), S4);
    EXPECT_EQ(path, (PATH {S2, SHIP, S1, S3, S4}));
    // Without any ship arc the route is the start alone, which is also the result.
    EXPECT_EQ(f.graph.getShipPath(LONE_A, path), LONE_A);
    EXPECT_EQ(path, (PATH {LONE_A}));
    // An index outside the table comes back unchanged, with an empty path.
    EXPECT_EQ(f.graph.getShipPath(-1, path), -1);
    EXPECT_TRUE(path.empty());
}

TEST(PathSearchQueries, pathFromTargetPointOnForeignScratchValues) {
    sFixture f;
    PATH path {42};
    // After the breadth-first search every visited point has predecessor 1: no way back.
    cLevelGraph::NCP_Visitor visitor(f.graph);
    // Index 1 is LAND_B, which lies in another component and was not visited. Its predecessor is
    // still -1, so the walk back from DIA_END ends there and not at DIA.
    f.graph.breadthSearch(DIA, &visitor);
    EXPECT_FALSE(f.graph.getPathFromTargetPoint(DIA, &f.graph.getPoint(DIA_END), path));
    // On failure the path keeps what it held, whereas the searches empty it first.
    EXPECT_EQ(path, (PATH {42}));

    // A predecessor outside the table, and one of -1 further back.
    f.graph.resetPathInfo(DIA);
    f.graph.getPoint(DIA_END).predecessor = POINT_COUNT + 5;
    EXPECT_FALSE(f.graph.getPathFromTargetPoint(DIA, &f.graph.getPoint(DIA_END), path));
    // DIA_LOW lies in the table, but the reset left its own predecessor at -1, so the chain breaks
    // one step later.
    f.graph.getPoint(DIA_END).predecessor = DIA_LOW;
    EXPECT_FALSE(f.graph.getPathFromTargetPoint(DIA, &f.graph.getPoint(DIA_END), path));
    EXPECT_EQ(path, (PATH {42}));
    // Null, foreign and copied points are no targets.
    sPointInfo copy = f.graph.getPoint(DIA);
    EXPECT_FALSE(f.graph.getPathFromTargetPoint(DIA, nullptr, path));
    // The copy has the index and predecessor of the start, a target that is accepted further down.
    // Only its address tells it from the table's own point.
    EXPECT_FALSE(f.graph.getPathFromTargetPoint(DIA, &copy, path));

    // A sound chain is appended behind what the path held.
    f.graph.getPoint(DIA_LOW).predecessor = DIA_DETOUR;
    f.graph.getPoint(DIA_DETOUR).predecessor = DIA;
    EXPECT_TRUE(f.graph.getPathFromTargetPoint(DIA, &f.graph.getPoint(DIA_END), path));
    EXPECT_EQ(path, (PATH {42, DIA, DIA_DETOUR, DIA_LOW, DIA_END}));
    // The start alone, its own predecessor.
    path.clear();
    // The reset made DIA its own predecessor, so the walk is over at once and the point is listed
    // a single time.
    EXPECT_TRUE(f.graph.getPathFromTargetPoint(DIA, &f.graph.getPoint(DIA), path));
    EXPECT_EQ(path, (PATH {DIA}));
}

// Changes the graph between searches on one fixture. Anything a search keeps for the next one has
// to notice each of these changes.
TEST(PathSearchQueries, searchesSeeEveryChangeOfTheArcs) {
    sFixture f;
    PATH path;
    ASSERT_TRUE(f.graph.getBestPath(LAND_A, LAND_B, path, 0.5f, true, true, false));
    EXPECT_EQ(path, (PATH {LAND_A, LAND_C, LAND_B}));
    // A road across the open land.
    f.graph.getPoint(LAND_A).setArcType(LAND_B, ARC_PLAYER_ROAD);
    // setArcType() changes the arc of one point only, so the opposite direction is set separately.
    f.graph.getPoint(LAND_B).setArcType(LAND_A, ARC_PLAYER_ROAD);
    // A road costs its plain length whatever the speed: the direct way is now 30 against 50
    // around, where open land had cost 60.
    ASSERT_TRUE(f.graph.getBestPath(LAND_A, LAND_B, path, 0.5f, true, true, false));
    EXPECT_EQ(path, (PATH {LAND_A, LAND_B}));
    // An enemy fence now touches the middle point of the road around.
    f.graph.getPoint(LAND_A).setArcType(LAND_B, ARC_OPEN_LAND);
    f.graph.getPoint(LAND_B).setArcType(LAND_A, ARC_OPEN_LAND);
    f.arc(LAND_C, LONE_A, ARC_ENEMY_FENCE, 1);
    // LAND_C is now shut because fences are avoided, so the open land wins although it costs 60.
    ASSERT_TRUE(f.graph.getBestPath(LAND_A, LAND_B, path, 0.5f, true, true, false));
    EXPECT_EQ(path, (PATH {LAND_A, LAND_B}));
    // A point replaced by a copy of another, and a whole new table.
    f.graph.getPoints()[LAND_C] = f.graph.getPoint(LONE_B);
    // The assignment copied LONE_B's index as well. It has to be set back, since a point's index
    // must match its place in the table.
    f.graph.getPoint(LAND_C).index = LAND_C;
    // LONE_B had no arcs, so nothing leads out of LAND_C now, although LAND_A and LAND_B still
    // hold arcs towards it.
    EXPECT_FALSE(f.graph.getBestPath(LAND_C, LAND_A, path, 1, true, true, false));
    // Indices 0 and 2 were LAND_A and LAND_C before. The expected length 4 belongs to the new arc
    // alone, so nothing of the old table may show through.
    f.makePoints(3);
    f.arc(0, 2, ARC_PLAYER_ROAD, 4);
    ASSERT_TRUE(f.graph.getBestPath(0, 2, path, 1, true, true, false));
    EXPECT_EQ(path, (PATH {0, 2}));
    EXPECT_EQ(f.graph.getPathLength(path), 4.0f);
}
