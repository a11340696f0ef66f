// The breadth-first search, its two visitors and the searches for a free and a connected point.
#include "GraphFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// Records what the search asks; accepts the arcs and stops at the points it is told to.
class cRecordingVisitor : public cLevelGraph::iBreadthSearchVisitor {
public:
    std::function<Bool(const sArcInfo&)> arcs = [](const sArcInfo&) { return true; };
    std::function<Bool(const sPointInfo&)> stop = [](const sPointInfo&) { return false; };
    std::vector<Int> visits;
    Int pointQuestions = 0;
    Int arcQuestions = 0;

    Bool acceptPoint(const sPointInfo&) override {
        ++pointQuestions;
        return true;
    }
    Bool acceptArc(const sArcInfo& arc) override {
        ++arcQuestions;
        return arcs(arc);
    }
    Bool visit(const sPointInfo& point) override {
        visits.push_back(point.index);
        return stop(point);
    }
};

// A side × side grid of open land, point r × side + c.
void makeGrid(sGraphFixture& f, Int side) {
    f.makePoints(side * side);
    for (Int r = 0; r < side; ++r) {
        for (Int c = 0; c < side; ++c) {
            const Int p = r * side + c;
            if (c + 1 < side) f.arc(p, p + 1, ARC_OPEN_LAND, 1.0f);
            if (r + 1 < side) f.arc(p, p + side, ARC_OPEN_LAND, 1.0f);
        }
    }
}

} // namespace

TEST(BreadthSearch, acceptedStartIsReturnedFirst) {
    sGraphFixture f;
    makeGrid(f, 3);
    cRecordingVisitor v;
    v.stop = [](const sPointInfo& p) { return p.index == 4; };
    EXPECT_EQ(f.graph.breadthSearch(4, &v), 4);
    EXPECT_EQ(v.visits, (std::vector<Int> {4}));
    EXPECT_EQ(v.pointQuestions + v.arcQuestions, 0);

    // Every arc refused: only the start is offered.
    cRecordingVisitor refuse;
    refuse.arcs = [](const sArcInfo&) { return false; };
    refuse.stop = [](const sPointInfo& p) { return p.index == 5; };
    EXPECT_EQ(f.graph.breadthSearch(4, &refuse), -1);
    EXPECT_EQ(refuse.visits, (std::vector<Int> {4}));

    EXPECT_EQ(f.graph.breadthSearch(-1, &v), -1);
    EXPECT_EQ(f.graph.breadthSearch(9, &v), -1);
}

TEST(BreadthSearch, gridVisitsEveryPointOnceInBreadthFirstOrder) {
    constexpr Int side = 30;
    sGraphFixture f;
    makeGrid(f, side);
    const Int start = 7 * side + 11;
    cRecordingVisitor v;
    EXPECT_EQ(f.graph.breadthSearch(start, &v), -1);

    // A plain breadth-first search over the same neighbour order.
    std::vector<Int> expected;
    std::vector<Bool> seen(side * side, false);
    std::deque<Int> queue {start};
    seen[start] = true;
    while (!queue.empty()) {
        const Int p = queue.front();
        queue.pop_front();
        expected.push_back(p);
        for (const auto& [n, arc] : f.graph.getPoint(p).getArcs()) {
            if (!seen[n]) {
                seen[n] = true;
                queue.push_back(n);
            }
        }
    }
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(side * side));
    EXPECT_EQ(v.visits, expected);
    for (const sPointInfo& p : f.graph.getPoints()) EXPECT_EQ(p.predecessor, 1);
}

namespace {

// 0 -road- 1 -road- 2 -road- 3 -open land- 4; the start point stands on 0. Way points everywhere,
// so 0 to 3 are connected way points, 1 to 3 free ones.
struct sRoadRow : sGraphFixture {
    explicit sRoadRow(std::vector<Int> men) {
        makePoints(5);
        arc(0, 1, ARC_PLAYER_ROAD);
        arc(1, 2, ARC_PLAYER_ROAD);
        arc(2, 3, ARC_PLAYER_ROAD);
        arc(3, 4, ARC_OPEN_LAND);
        makeWayPoints();
        host.addBuilding(OT_START_POINT, {0});
        host.menPoints = std::move(men);
        host.menAmount = 0;
        for (const Int p : host.menPoints) host.menAmount += p >= 0 && p < 5;
        graph.generateConnectionMap();   // at most 7 men: one man per point
    }
};

} // namespace

TEST(BreadthSearch, nearestFreePoint) {
    struct sCase {
        const char* name;
        std::vector<Int> men;
        Int start;
        Int expected;
    };
    const sCase cases[] = {
        {"roomNearby", {1, 1, 0}, 1, 2},
        {"roomOverRoadsOnly", {1, 1, 0, 2, 3}, 3, -1},           // 4 is free but over open land
        {"fallbackNotLessCrowded", {1, 1, 0, 2, 3}, 1, -1},      // 1 + 1 is not below 2
        {"fallbackLessCrowded", {1, 1, 1, 0, 2, 3}, 1, 0},       // 1 + 1 is below 3
        {"menOutsideTheTableSkipped", {1, 1, 0, -1, 99}, 1, 2},
        {"startOutsideTheTable", {}, -1, -1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        sRoadRow f(c.men);
        EXPECT_EQ(f.graph.findNearestFreePoint(c.start), c.expected);
    }
}

TEST(BreadthSearch, nearestConnectedPointPassesOverBlockingBuildings) {
    // 0 -open land- 1 -road- 2 -road- 3, the start point on 3: 1, 2 and 3 are connected.
    struct sCase {
        Int type;   // the building on 1 and 2
        Int expected;
    };
    const sCase cases[] = {{OT_PORT, 3}, {OT_PLAYER_CATAPULT, 3}, {OT_IDOL, 3}, {OT_PLAYER_FENCE, 3}, {OT_WAREHOUSE, 1}, {-1, 1}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.type);
        sGraphFixture f;
        f.makePoints(4);
        f.arc(0, 1, ARC_OPEN_LAND);
        f.arc(1, 2, ARC_PLAYER_ROAD);
        f.arc(2, 3, ARC_PLAYER_ROAD);
        f.host.addBuilding(OT_START_POINT, {3});
        if (c.type != -1) {
            f.host.addBuilding(c.type, {1});
            f.host.addBuilding(c.type, {2});
        }
        f.graph.generateConnectionMap();
        EXPECT_EQ(f.graph.findNearestConnectedPoint(0), c.expected);
        EXPECT_EQ(f.graph.findNearestConnectedPoint(-1), -1);
    }
    // Arcs the visitor refuses (a fence place) lead nowhere.
    sGraphFixture f;
    f.makePoints(2);
    f.arc(0, 1, ARC_PLAYER_FENCE_PLACE);
    f.host.addBuilding(OT_START_POINT, {1});
    f.graph.generateConnectionMap();
    EXPECT_EQ(f.graph.findNearestConnectedPoint(0), -1);
}
