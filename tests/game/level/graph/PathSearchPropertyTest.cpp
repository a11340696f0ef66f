// Property test of the path searches: on seeded random graphs the library agrees exactly with the
// literal reference loop (result, path, cost, and every point's predecessor and distance), and
// every path it returns follows arcs its rules allow and costs what it reports.
#include "RandomLevelGraph.h"
#include "ReferencePathSearch.h"

#include <gtest/gtest.h>

namespace {

using PATH = cLevelGraph::PATH_HOLDER;

// Block b covers the seeds b × 60 + 1 to b × 60 + 60, so the four blocks together run 1 to 240
// without overlap.
constexpr Int kBlocks = 4;
constexpr Int kGraphsPerBlock = 60;

// Follows the path under the rules; the cost it adds up must be the one the search left.
template <class Rules>
void expectPathKeepsRules(cLevelGraph& graph, const PATH& path, const Rules& rules) {
    // A path from a point to itself is that point twice. There is no arc to look up for it, so
    // only its zero length is checked.
    if (path.size() == 2 && path[0] == path[1]) {
        EXPECT_EQ(graph.getPathLength(path), 0.0f);
        return;
    }
    Float sum = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const sArcInfo* arc = graph.getPoint(path[i - 1]).getArc(path[i]);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next check.
        ASSERT_NE(arc, nullptr) << path[i - 1] << " to " << path[i];
        EXPECT_FALSE(rules.skip(graph.getPoint(path[i]), *arc)) << path[i - 1] << " to " << path[i];
        // Added from the start of the path onwards, because float sums depend on their order and
        // the comparison below is exact.
        sum = sum + rules.cost(*arc);
    }
    EXPECT_EQ(sum, graph.getPathLength(path));
}

// Equal paths can hide different searches, so the values left on the points are compared too,
// without tolerance. The first difference ends the helper, which keeps one failure from printing
// hundreds of points. Both graphs must have the same number of points.
void expectSameScratch(cLevelGraph& a, cLevelGraph& b) {
    for (Int p = 0; p < a.getPointCount(); ++p) {
        ASSERT_EQ(a.getPoint(p).predecessor, b.getPoint(p).predecessor) << "point " << p;
        ASSERT_EQ(a.getPoint(p).distance, b.getPoint(p).distance) << "point " << p;
    }
}

class PathSearchProperty : public ::testing::TestWithParam<Int> {};

} // namespace

TEST_P(PathSearchProperty, libraryMatchesReferenceLoop) {
    const Float speeds[] = {1.0f, 0.5f, 0.0f};
    for (Int g = 0; g < kGraphsPerBlock; ++g) {
        const Int seed = GetParam() * kGraphsPerBlock + g + 1;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // All random choices for a graph and its queries come from this seed, so the traced number
        // is enough to repeat a failure with the same standard library; the distributions may
        // differ in another.
        std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
        sRandomGraphOptions options;
        options.points = std::uniform_int_distribution<Int>(10, 300)(rng);
        options.shortWholeLengths = seed % 2 == 0;
        options.typeWeights = {10, 10, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
        // Whole-number division, so even the smallest graph gets one of each: 10 points give 1 and
        // 1, 300 points give 8 and 11.
        options.enemyBuildings = 1 + options.points / 40;
        options.idols = 1 + options.points / 30;
        // The same graph twice: one for the library, one for the reference.
        sGraphFixture lib;
        sGraphFixture ref;
        // Copied before either graph is built, so both builders draw the same numbers. Passing rng
        // to both would give two different graphs. Afterwards rng goes on to supply the queries.
        std::mt19937 libRng = rng;
        makeRandomLevelGraph(lib, libRng, options);
        makeRandomLevelGraph(ref, rng, options);

        std::uniform_int_distribution<Int> point(0, options.points - 1);
        std::uniform_int_distribution<Int> coin(0, 1);
        // The second round starts from the predecessors and distances the first one left, so a
        // search that fails to reset them shows up here.
        for (Int q = 0; q < 2; ++q) {
            const Int src = point(rng);
            // In the second round about half of the queries are forced to start and end on the
            // same point, which random picks among up to 300 points would seldom do.
            const Int dst = q == 1 && coin(rng) ? src : point(rng);
            const Float speed = speeds[std::uniform_int_distribution<Int>(0, 2)(rng)];
            // Separate declarations draw in a fixed order from left to right; drawn inside a
            // call's argument list, the order would be up to the compiler.
            const Bool forPlayer = coin(rng), avoidFences = coin(rng), avoidIdols = coin(rng);
            SCOPED_TRACE(testing::Message() << "best path " << src << " to " << dst << " speed " << speed << " flags " << forPlayer
                                            << avoidFences << avoidIdols);
            PATH a, b;
            const Bool found = lib.graph.getBestPath(src, dst, a, speed, forPlayer, avoidFences, avoidIdols);
            EXPECT_EQ(reference::getBestPath(ref.graph, src, dst, b, speed, forPlayer, avoidFences, avoidIdols), found);
            EXPECT_EQ(a, b);
            expectSameScratch(lib.graph, ref.graph);
            if (found) {
                EXPECT_EQ(a.front(), src);
                EXPECT_EQ(a.back(), dst);
                // Checked with the reference's rules on the library's graph, so the path is judged
                // independently of the library's own filtering.
                expectPathKeepsRules(lib.graph, a, reference::sBestPathRules {lib.graph, speed, forPlayer, avoidFences, avoidIdols});
            }
        }
        {
            const Int from = point(rng);
            const Int to = coin(rng) ? point(rng) : from;
            SCOPED_TRACE(testing::Message() << "dragged road " << from << " to " << to);
            PATH a, b;
            const Bool found = lib.graph.getBestPathForDraggedRoad(from, to, a);
            EXPECT_EQ(reference::getBestPathForDraggedRoad(ref.graph, from, to, b), found);
            EXPECT_EQ(a, b);
            expectSameScratch(lib.graph, ref.graph);
            if (found) expectPathKeepsRules(lib.graph, a, reference::sDraggedRoadRules {lib.graph});
        }
        {
            const Int src = point(rng);
            SCOPED_TRACE(testing::Message() << "road plan from " << src);
            PATH a, b;
            const Bool found = lib.graph.getBestPathForRoadPlan(src, a);
            EXPECT_EQ(reference::getBestPathForRoadPlan(ref.graph, src, b), found);
            EXPECT_EQ(a, b);
            expectSameScratch(lib.graph, ref.graph);
            if (found) {
                // This search is given no destination; it must end on a point of the player's
                // network.
                EXPECT_TRUE(lib.graph.getPoint(a.back()).playerConnected);
                expectPathKeepsRules(lib.graph, a, reference::sRoadPlanRules {lib.graph});
            }
        }
    }
}

// One search walked back from the destination gives every start the cost its own search finds, up
// to the rounding of sums added from the other end, and none where it finds no path.
TEST_P(PathSearchProperty, costsToOnePointMatchTheSearchFromEveryPoint) {
    const Float speeds[] = {1.0f, 0.5f, 0.0f};
    // 60 / 4 = 15 graphs per block, and at most 120 points each, because a full search is run from
    // every point.
    for (Int g = 0; g < kGraphsPerBlock / 4; ++g) {
        const Int seed = GetParam() * kGraphsPerBlock + g + 1;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
        sRandomGraphOptions options;
        options.points = std::uniform_int_distribution<Int>(10, 120)(rng);
        options.shortWholeLengths = seed % 2 == 0;
        options.typeWeights = {10, 10, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
        options.enemyBuildings = 1 + options.points / 40;
        options.idols = 1 + options.points / 30;
        sGraphFixture lib;
        makeRandomLevelGraph(lib, rng, options);
        std::uniform_int_distribution<Int> coin(0, 1);
        const Int dst = std::uniform_int_distribution<Int>(0, options.points - 1)(rng);
        const Float speed = speeds[std::uniform_int_distribution<Int>(0, 2)(rng)];
        const Bool forPlayer = coin(rng), avoidFences = coin(rng), avoidIdols = coin(rng);
        SCOPED_TRACE(testing::Message() << "to " << dst << " speed " << speed << " flags " << forPlayer << avoidFences
                                        << avoidIdols);
        std::vector<Float> costs;
        // The costs go into their own vector, so the searches below may overwrite the values on
        // the points without disturbing them.
        lib.graph.getCostsTo(dst, speed, forPlayer, avoidFences, avoidIdols, costs);
        // An ASSERT, because the loop indexes the vector by every point.
        ASSERT_EQ(costs.size(), static_cast<std::size_t>(options.points));
        for (Int src = 0; src < options.points; ++src) {
            PATH path;
            const Bool found = lib.graph.getBestPath(src, dst, path, speed, forPlayer, avoidFences, avoidIdols);
            // 100000 is the cost expected for a start with no path.
            const Float expected = found ? lib.graph.getPathLength(path) : 100000.0f;
            // At that bound the match must be exact. The tolerance used otherwise is 1e-4 of the
            // cost, which at 100000 would be 10 and let 99995 pass for unreachable. Below cost 1
            // it stays at 1e-4, so a zero cost still has some room.
            if (expected >= 100000.0f || costs[static_cast<std::size_t>(src)] >= 100000.0f)
                EXPECT_EQ(costs[static_cast<std::size_t>(src)], expected) << "from " << src;
            else
                EXPECT_NEAR(costs[static_cast<std::size_t>(src)], expected, 1e-4f * std::max(1.0f, expected)) << "from " << src;
        }
    }
}

// The upper end is excluded: the parameters are 0 to 3, and both tests above run for each.
INSTANTIATE_TEST_SUITE_P(Seeds, PathSearchProperty, ::testing::Range(0, kBlocks));
