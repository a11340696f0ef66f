// cUtils: the angle helpers; then the level-wide queries on a running level of nothing but its
// graph, with the objects each test makes: the stores with room, the pulses, the bridges, the
// targets of each side in registry order, the road plans dropped, built and proposed idols on a
// path, the arc queries that never make an arc.
#include "game/level/Utils.h"

#include "engine/math/Matrix.h"
#include "engine/ui/Control.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/Man.h"
#include "game/roads/Fence.h"
#include "game/roads/RoadPlan.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace Engine;

namespace {
// Taken from the standard library, so that the expected angles don't rest on the constants of the
// class under test.
constexpr Float pi = std::numbers::pi_v<Float>;
}

TEST(UtilsAngles, angleDifference) {
    // Both ends of the range belong to it: an odd multiple of pi lands on the end that has its own
    // sign, 3 pi on pi and -3 pi on -pi.
    EXPECT_NEAR(cUtils::getAngleDifference(0, 3 * pi), pi, 1e-6f);
    EXPECT_NEAR(cUtils::getAngleDifference(0, -3 * pi), -pi, 1e-6f);
    EXPECT_FLOAT_EQ(cUtils::getAngleDifference(1, 2), 1.0f);
    // The second angle minus the first is 6, more than pi, so one full turn comes off: 6 - 6.2832
    // = -0.2832, the short way round, backwards.
    EXPECT_FLOAT_EQ(cUtils::getAngleDifference(-3, 3), 6.0f - cUtils::TWO_PI);
    // Ordinary values keep the results of plain steps of 2 pi.
    for (Float d : {7.5f, -13.0f, 40.0f, -50.0f}) {
        // The reference is stepped by hand: 7.5 loses one turn and gives about 1.217, -13 gains
        // two and gives about -0.434. A value exactly on either end is not stepped again.
        Float expected = d;
        while (expected > cUtils::PI) expected -= cUtils::TWO_PI;
        while (expected < -cUtils::PI) expected += cUtils::TWO_PI;
        // Compared exactly, not nearly. Each step rounds, so a closed formula that differs in the
        // last bits fails here.
        EXPECT_EQ(cUtils::getAngleDifference(0, d), expected) << d;
    }
    // Large values end, in range; non-finite ones come back unchanged.
    for (Float d : {1e30f, -1e30f, 3e8f, 123456789.0f}) {
        // Plain steps cannot serve at this size. Near 3e8, single-precision values lie 32 apart,
        // so taking off 2 pi changes nothing and the loop above would not end. The input no longer
        // holds a precise angle, so the range is all that is checked.
        const Float r = cUtils::getAngleDifference(0, d);
        EXPECT_GE(r, -cUtils::PI) << d;
        EXPECT_LE(r, cUtils::PI) << d;
    }
    const Float inf = std::numeric_limits<Float>::infinity();
    EXPECT_EQ(cUtils::getAngleDifference(0, inf), inf);
    EXPECT_EQ(cUtils::getAngleDifference(0, -inf), -inf);
    EXPECT_TRUE(std::isnan(cUtils::getAngleDifference(0, std::numeric_limits<Float>::quiet_NaN())));

    Float a = 3 * pi;
    // The argument is folded in place, to the same range as a difference from 0.
    cUtils::normalizeAngle(a);
    EXPECT_NEAR(a, pi, 1e-6f);
}

TEST(UtilsAngles, vectorEllipseAndDegreeAngles) {
    // The vector is (x, y), and the values agree with atan2(y, x): straight left gives +pi rather
    // than -pi, and the zero vector gives 0 instead of failing.
    EXPECT_NEAR(cUtils::getVectorAngle({0, -1}), -pi / 2, 1e-6f);
    EXPECT_EQ(cUtils::getVectorAngle({-1, 0}), cUtils::PI);
    EXPECT_EQ(cUtils::getVectorAngle({0, 0}), 0.0f);
    EXPECT_EQ(cUtils::getVectorAngle({5, 0}), 0.0f);
    EXPECT_NEAR(cUtils::getVectorAngle({-3, 3}), 3 * pi / 4, 1e-6f);

    // Without tilt the angle is the plain one, pi/4 for (1, 1). At a quarter turn of tilt the y
    // part vanishes and x alone is left, which points along 0. The vector overload has to match
    // the scalar one exactly.
    EXPECT_NEAR(cUtils::getEllipseAngle(1, 1, 0), pi / 4, 1e-6f);
    EXPECT_NEAR(cUtils::getEllipseAngle(Vector2(2, 1), -pi / 2), 0.0f, 1e-6f);   // flattened away
    EXPECT_EQ(cUtils::getEllipseAngle(Vector2(3, -2), 0.4f), cUtils::getEllipseAngle(3, -2, 0.4f));

    struct sCase {
        Float cosine;
        Float sign;
        Float degrees;
    };
    // The rows fit 180 minus the arc cosine in degrees when the sign is zero or positive, and 180
    // plus it when negative: cosine 0 gives 90 or 270. A cosine of -1 therefore gives 0 or 360 by
    // the sign, so a caller must not count on a result below 360.
    const sCase cases[] = {{1, 0, 180}, {1, 1, 180}, {-1, -1, 360}, {-1, 1, 0}, {0, 1, 90}, {0, -1, 270}};
    for (const sCase& c : cases) {
        EXPECT_NEAR(cUtils::getDegreeAngle(c.cosine, c.sign), c.degrees, 1e-4f) << c.cosine << " " << c.sign;
        // The vector's x is used as the cosine as it stands, without normalising: (1, 1) gives
        // 180, where a unit vector of that direction would give 135.
        EXPECT_NEAR(cUtils::getDegreeAngle(Vector2(c.cosine, c.sign)), c.degrees, 1e-4f) << c.cosine << " " << c.sign;
    }
}

// The tilted map shortens what runs across the screen's depth: a segment straight across keeps its
// length, one turned a quarter shows only what the tilt lifts into the screen's plane.
TEST(UtilsAngles, projectedLengthIsTheTurnedSegmentSeenOnTheScreen) {
    struct sCase {
        Float length, yaw, pitch, scale, expected;
    };
    const Float tilt = 0.6f;
    // The rows fit |length| * scale * sqrt(cos² yaw + sin² yaw * sin² pitch). At yaw pi/4 both yaw
    // squares are 0.5, and sin 0.6 is about 0.565, so 40 comes to about 32.5. A negative length
    // measures the same as its positive.
    const sCase cases[] = {
        {40, 0, tilt, 1, 40},
        {40, pi, tilt, 1, 40},
        {40, 0, tilt, 2.5f, 100},
        {40, pi / 2, 0, 1, 0},
        {40, pi / 2, pi / 2, 1, 40},
        {40, pi / 2, tilt, 1, 40 * std::sin(tilt)},
        {40, pi / 4, tilt, 1, 40 * std::sqrt(0.5f + 0.5f * std::sin(tilt) * std::sin(tilt))},
        {-40, 0, tilt, 1, 40},
        {0, 1.0f, tilt, 1, 0},
    };
    for (const sCase& c : cases)
        EXPECT_NEAR(cUtils::getProjectedLength(c.length, c.yaw, c.pitch, c.scale), c.expected, 1e-3f)
            << c.length << " " << c.yaw << " " << c.pitch << " " << c.scale;
    // An infinite length is passed on, not clamped, so a caller has to check before it counts
    // anything by the result. The check is for "not finite" because infinity times the zero sine
    // of yaw 0 may give NaN as well as infinity.
    EXPECT_FALSE(std::isfinite(cUtils::getProjectedLength(std::numeric_limits<Float>::infinity(), 0, tilt, 1)));
}

// ---- the level-wide queries ------------------------------------------------------------------------

namespace {

class UtilsLevelTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        // The test framework calls just the most derived SetUp, so the base one has to be run by
        // hand, before the level is started.
        cLevelFixture::SetUp();
        startHiddenLevel();
        enterBareLevel();
    }
    // n points without arcs in place of the bare level's one.
    void makePoints(Int _n) {
        // Every old record is replaced, along with its arcs, so a test can call this once per row
        // and start clean. The new records are equal copies, hence the index set on each
        // afterwards. References to old records are no longer valid.
        m_map->getPoints().assign(static_cast<std::size_t>(_n), sPointInfo());
        for (Int k = 0; k < _n; ++k) m_map->getPoints()[static_cast<std::size_t>(k)].index = k;
    }
    // An arc stored at one end only.
    void arc(Int _from, Int _to, Int _type, Float _length = 10) {
        m_map->getGraph().getPoint(_from).addArc(_to, _type, _length);
    }
    // An arc stored at both ends.
    void join(Int _a, Int _b, Int _type, Float _length) {
        arc(_a, _b, _type, _length);
        arc(_b, _a, _type, _length);
    }
    std::size_t arcCount() {
        std::size_t count = 0;
        // Stored arcs are counted, so a pair made by join() counts as two. Comparing the count
        // before and after a query shows whether a lookup inserted one.
        for (const sPointInfo& point : m_map->getPoints()) count += point.getArcs().size();
        return count;
    }
    template <class T = cLevelObject>
    T* make(Int _type) {
        // The cast gives null when the type code makes an object that is not a T. Most callers use
        // the result unchecked, so T and the code have to agree.
        return dynamic_cast<T*>(cLevelObject::create(_type, m_map));
    }
    // A building with a store of that capacity holding that much wood, joined to the player's
    // network or not.
    cBuilding* store(Int _type, Bool _connected, Int _capacity, Int _wood) {
        auto* building = make<cBuilding>(_type);
        building->setConnections(_connected, false);
        building->setCapacity(_capacity);
        building->addResourceItems(2, _wood);
        return building;
    }
};

struct sStoreRow {
    const char* what;
    Int type;
    Bool connected;
    Int capacity, wood;
    Bool except; // the building is the one left out
    Bool free;
};

// The length a tile is laid by is the length its drawn unit shows: the segment's two ends through
// a control's own transform.
TEST_F(UtilsLevelTest, ProjectedLengthMatchesWhatAControlDraws) {
    // The unit's record as a control with a mesh builds it.
    struct cUnitProbe : cControl {
        using cControl::cControl;
        using cControl::makeUnit;
    };
    // The probe makes cControl's makeUnit callable from here, so the transform compared is the
    // control's own and not a copy of its formula.
    auto* control = new cUnitProbe(m_map);
    for (const Float yaw : {0.0f, 0.4f, 1.3f, 2.0f, -2.7f})
        for (const Float pitch : {0.0f, 0.5f, -0.9f}) {
            control->setYaw(yaw);
            control->setPitch(pitch);
            iGraphics::sUnit unit;
            control->makeUnit(unit);
            const Matrix& transform = unit.transform;
            Vector3 from, to;
            transform.transform(from, Vector3(0, 0, 0));
            transform.transform(to, Vector3(30, 0, 0));
            // Subtracting the two ends removes the position, and leaving out z removes the depth.
            // With yaw 1.3 and no pitch, the 30 units show as 30 * cos 1.3, about 8.
            const Float drawn = std::hypot(to.x - from.x, to.y - from.y);
            EXPECT_NEAR(cUtils::getProjectedLength(30, yaw, pitch, 1), drawn, 1e-3f) << yaw << " " << pitch;
        }
}

TEST_F(UtilsLevelTest, AStoreWithRoomIsAJoinedStartPointOrWarehouseOtherThanTheOneLeftOut) {
    // With no store on the level the answer is no, even when no building is left out.
    EXPECT_FALSE(cUtils::levelHasFreeStorages(nullptr));
    const sStoreRow rows[] = {
        {"a joined warehouse with room", OT_WAREHOUSE, true, 10, 5, false, true},
        {"a joined start point with room", OT_START_POINT, true, 10, 0, false, true},
        {"the warehouse left out", OT_WAREHOUSE, true, 10, 5, true, false},
        {"a warehouse not joined", OT_WAREHOUSE, false, 10, 5, false, false},
        {"a full warehouse", OT_WAREHOUSE, true, 10, 10, false, false},
        {"a joined mill with room", OT_WOOD_MILL, true, 10, 0, false, false},
    };
    for (const sStoreRow& row : rows) {
        SCOPED_TRACE(row.what);
        cBuilding* building = store(row.type, row.connected, row.capacity, row.wood);
        // A full warehouse beside it changes nothing.
        cBuilding* full = store(OT_WAREHOUSE, true, 5, 5);
        // When the building itself is not the one left out, the full warehouse is. It could not
        // count anyway, so the answer rests on the row's building alone.
        EXPECT_EQ(cUtils::levelHasFreeStorages(row.except ? building : full), row.free);
        // Gone from the set before the next row.
        discardAtOnce(building, ENGINE_WHERE);
        discardAtOnce(full, ENGINE_WHERE);
        // A leftover would spoil the rows after it: the first row's warehouse has 5 of its 10
        // places free and would turn each expected false into true.
        cScavenger::free();
    }
}

TEST_F(UtilsLevelTest, PulsesReachEveryStoreOrEveryShopAndBridgesShowOnExitsAndStartPoints) {
    auto* warehouse = make<cBuilding>(OT_WAREHOUSE);
    auto* start = make<cStartPoint>(OT_START_POINT);
    auto* shop = make<cBuilding>(OT_SHOP);
    auto* mill = make<cBuilding>(OT_WOOD_MILL);
    auto* bridge = make<cBridge>(OT_BRIDGE);
    // Joined or not.
    warehouse->setConnections(false, false);

    // The shops go first because both pulses show in the same flag and nothing resets it between
    // the calls. After the warehouses' pulse, the two checks for false could no longer hold.
    cUtils::oscillateShops();
    EXPECT_TRUE(shop->isOscillating());
    EXPECT_FALSE(warehouse->isOscillating());
    EXPECT_FALSE(start->isOscillating());
    // Unlike the search for free room, this pulse ignores the network: the warehouse was set as
    // not joined and still has to oscillate.
    cUtils::oscillateWarehouses();
    EXPECT_TRUE(warehouse->isOscillating());
    EXPECT_TRUE(start->isOscillating());
    EXPECT_FALSE(mill->isOscillating());
    EXPECT_FALSE(bridge->isOscillating());

    // The start point's bridge is laid as it takes its initial state; the exit bridge's is laid here.
    start->setInitState();
    bridge->stretchBridge();
    // The check below passes on an empty list, so without these two asserts a bridge that was not
    // laid would go unnoticed.
    ASSERT_FALSE(start->getTiles().empty());
    ASSERT_FALSE(bridge->getTiles().empty());
    // Every piece of the bridge shows that.
    const auto shown = [](const std::vector<Engine::cViewHandle<cTileButton>>& _tiles, Bool _visible) {
        for (const auto& tile : _tiles)
            if (!tile.get() || tile->getVisible() != _visible) return false;
        return true;
    };
    // Shown and then hidden, so whatever state the tiles start in, at least one of the two calls
    // has to change it.
    cUtils::showLevelBridges(true);
    EXPECT_TRUE(shown(bridge->getTiles(), true));
    EXPECT_TRUE(shown(start->getTiles(), true));
    cUtils::showLevelBridges(false);
    EXPECT_TRUE(shown(bridge->getTiles(), false));
    EXPECT_TRUE(shown(start->getTiles(), false));
}

TEST_F(UtilsLevelTest, TargetsComeRoadsFencesBridgeRoadsThenBuildingsEachInCreationOrder) {
    // Made in an order that mixes the kinds, so that a walk in creation order alone would differ.
    std::vector<cLevelObject*> buildings;
    // One bunker is made here and another at the very end of the buildings, so the expected order
    // shows whether the walk follows creation or groups by type.
    for (Int type : {OT_BUNKER, OT_WAREHOUSE}) buildings.push_back(make(type));
    cLevelObject* enemyFence = make(OT_ENEMY_FENCE);
    cLevelObject* road1 = make(OT_ROAD);
    cLevelObject* playerBridgeRoad = make(OT_PLAYER_BRIDGE_ROAD);
    cLevelObject* enemyRoad = make(OT_ENEMY_ROAD);
    for (Int type : {OT_IDOL, OT_PLAYER_CATAPULT, OT_ENEMY_CATAPULT, OT_START_POINT, OT_IRON_MILL, OT_STONE_MILL,
             OT_WOOD_MILL, OT_FOOD_MILL, OT_BRIDGE, OT_PORT, OT_SHOP, OT_BUNKER})
        buildings.push_back(make(type));
    cLevelObject* playerFence = make(OT_PLAYER_FENCE);
    cLevelObject* road2 = make(OT_ROAD);
    cLevelObject* enemyBridgeRoad = make(OT_ENEMY_BRIDGE_ROAD);
    cLevelObject* enemyFence2 = make(OT_ENEMY_FENCE);
    // Neither side aims at these.
    make(OT_DAMAGED_ROAD);
    make(OT_WAY_POINT);
    make(OT_TRANS_ROAD);

    auto target = [](cLevelObject* _object) { return dynamic_cast<aTarget*>(_object); };
    // The result follows the order of creation, not that of the types passed in: bunker and enemy
    // catapult give bunker, catapult, bunker.
    auto buildingsOf = [&](std::initializer_list<Int> _types) {
        std::vector<aTarget*> out;
        for (cLevelObject* building : buildings)
            if (std::find(_types.begin(), _types.end(), building->getType()) != _types.end())
                out.push_back(target(building));
        return out;
    };

    // The null entry shows that the call replaces what the vector held. The second call below does
    // the same with the enemy's seven targets still in it.
    std::vector<aTarget*> targets = {nullptr};
    cUtils::getLevelTargets(targets, true);
    std::vector<aTarget*> expected = {target(enemyRoad), target(enemyFence), target(enemyFence2), target(enemyBridgeRoad)};
    for (aTarget* building : buildingsOf({OT_BUNKER, OT_ENEMY_CATAPULT})) expected.push_back(building);
    EXPECT_EQ(targets, expected);
    // Four roads and fences plus three buildings. The fixed number guards the expected list, which
    // is itself the product of a filter.
    ASSERT_EQ(targets.size(), 7u);

    cUtils::getLevelTargets(targets, false);
    // Four roads and fences, then six buildings, ten in all. The idol, the start point, the
    // bridge, the port and the shop are on the level but in neither side's list.
    expected = {target(road1), target(road2), target(playerFence), target(playerBridgeRoad)};
    for (aTarget* building : buildingsOf({OT_WAREHOUSE, OT_PLAYER_CATAPULT, OT_IRON_MILL, OT_STONE_MILL, OT_WOOD_MILL,
             OT_FOOD_MILL}))
        expected.push_back(building);
    EXPECT_EQ(targets, expected);
    ASSERT_EQ(targets.size(), 10u);
}

TEST_F(UtilsLevelTest, OnlyTheFencesOfTheSideAskedAreMarkedOutOfDate) {
    auto* ours = make<cFence>(OT_PLAYER_FENCE);
    auto* theirs = make<cFence>(OT_ENEMY_FENCE);
    ours->setValid(true);
    theirs->setValid(true);
    cUtils::makeOurFencesInvalid();
    EXPECT_FALSE(ours->isValid());
    EXPECT_TRUE(theirs->isValid());
    // Made valid again so that the second call is judged afresh; the enemy fence is still valid
    // from the start.
    ours->setValid(true);
    cUtils::makeEnemyFencesInvalid();
    EXPECT_TRUE(ours->isValid());
    EXPECT_FALSE(theirs->isValid());
}

TEST_F(UtilsLevelTest, EveryWayPointDropsTheRoadItProposes) {
    auto* first = make<cWayPoint>(OT_WAY_POINT);
    auto* second = make<cWayPoint>(OT_WAY_POINT);
    auto* third = make<cWayPoint>(OT_WAY_POINT);
    first->setRoadPlan(new cRoadPlan());
    third->setRoadPlan(new cRoadPlan());
    // The second way point has no plan, so the walk also has to pass one with nothing to drop.
    cUtils::clearRoadPlans();
    for (cWayPoint* point : {first, second, third}) EXPECT_EQ(point->getRoadPlan(), nullptr);
}

TEST_F(UtilsLevelTest, OnlyABuiltIdolOnAPathsWayPointCounts) {
    makePoints(4);
    std::vector<cWayPoint*> points;
    for (Int k = 0; k < 4; ++k) {
        points.push_back(make<cWayPoint>(OT_WAY_POINT));
        points.back()->setIndex(k);
        // The link runs both ways. A path is a list of point indices, so the query needs the
        // table's record to get from an index to the way point and its idol.
        m_map->getGraph().getPoint(k).wayPoint = points.back();
    }
    auto* idol = make(OT_IDOL);
    points[2]->setIdol(idol);
    auto* unit = dynamic_cast<cUpgradableUnit*>(idol);
    ASSERT_NE(unit, nullptr);

    struct sRow {
        const char* what;
        Int level;
        std::vector<Int> path;
        Bool idol;
    };
    // The idol stays on point 2 throughout, and the rows vary its level and the path. Level 0 is a
    // mere proposal, and from 1 up it counts as built. With four points in the table, -1 and 7
    // have to be passed over without being looked up.
    const sRow rows[] = {
        {"a proposed idol on the path", 0, {0, 1, 2, 3}, false},
        {"a built idol on the path", 1, {0, 1, 2, 3}, true},
        {"a built idol at the path's end", 2, {3, 2}, true},
        {"a built idol beside the path", 1, {0, 1, 3}, false},
        {"an empty path", 1, {}, false},
        {"points outside the table", 1, {-1, 7}, false},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        unit->setUpgradeLevel(row.level);
        EXPECT_EQ(cUtils::pathHasIdol(row.path), row.idol);
    }
}

TEST_F(UtilsLevelTest, ArcQueriesReadTheArcsBetweenTwoPointsAndNeverMakeOne) {
    struct sRow {
        const char* what;
        Int forward, backward; // the types of the arcs 0 to 1 and 1 to 0, -1 for none
        Bool enemyRoad, inProgress;
    };
    const sRow rows[] = {
        {"an enemy road both ways", ARC_ENEMY_ROAD, ARC_ENEMY_ROAD, true, false},
        {"an enemy road stored at the second point only", -1, ARC_ENEMY_ROAD, true, false},
        {"the forward arc decides when there is one", ARC_PLAYER_ROAD, ARC_ENEMY_ROAD, false, false},
        {"a player road", ARC_PLAYER_ROAD, ARC_PLAYER_ROAD, false, false},
        {"a road under construction both ways", ARC_ROAD_UNDER_CONSTRUCTION, ARC_ROAD_UNDER_CONSTRUCTION, false, true},
        {"under construction one way only", ARC_OPEN_LAND, ARC_ROAD_UNDER_CONSTRUCTION, false, true},
        {"under construction, stored at the first point only", ARC_ROAD_UNDER_CONSTRUCTION, -1, false, true},
        {"open land", ARC_OPEN_LAND, ARC_OPEN_LAND, false, false},
        {"not neighbours", -1, -1, false, false},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Rebuilt for each row, since arcs of the row before would otherwise add to this one's.
        makePoints(3);
        if (row.forward >= 0) arc(0, 1, row.forward);
        if (row.backward >= 0) arc(1, 0, row.backward);
        const std::size_t arcs = arcCount();
        // The two queries treat the directions differently. Here the arc from the first point
        // decides, and the opposite one counts only when there is none: a player road forward
        // hides an enemy road back. A road in progress is found in either direction, so it is
        // asked both ways round.
        EXPECT_EQ(cUtils::isArcOfType2Between(0, 1), row.enemyRoad);
        EXPECT_EQ(cUtils::isRoadInProgress(0, 1), row.inProgress);
        EXPECT_EQ(cUtils::isRoadInProgress(1, 0), row.inProgress);
        // Points that are no neighbours, or outside the table, find nothing.
        EXPECT_FALSE(cUtils::isArcOfType2Between(0, 2));
        EXPECT_FALSE(cUtils::isRoadInProgress(2, 0));
        EXPECT_FALSE(cUtils::isRoadInProgress(-1, 0));
        EXPECT_FALSE(cUtils::isArcOfType2Between(1, 5));
        EXPECT_EQ(arcCount(), arcs);
        // Point 2 is asked about but has no arcs, so a lookup that creates what it misses would
        // show up here.
        EXPECT_EQ(m_map->getGraph().getPoint(2).getArcs().size(), 0u);
    }
}

TEST_F(UtilsLevelTest, AnEnemyWalksToTheCheaperEndAndToTheFirstOnEqualCosts) {
    // 0 -10- 1 -10- 2 =10= 4 (an enemy road), 1 -5- 5 over an enemy fence, 3 alone.
    makePoints(6);
    join(0, 1, ARC_OPEN_LAND, 10);
    join(1, 2, ARC_PLAYER_ROAD, 10);
    join(2, 4, ARC_ENEMY_ROAD, 10);
    join(1, 5, ARC_ENEMY_FENCE, 5);
    auto* man = make<cMan>(OT_ENEMY_MAN);
    ASSERT_NE(man, nullptr);
    // From point 1 the cost is 10 to point 0, 10 to point 2 and 20 to point 4 by way of 2. Point 5
    // is behind the fence and point 3 has no arcs, so neither can be reached.
    man->setCurrentPoint(1);

    struct sRow {
        const char* what;
        Int p0, p1, closest;
    };
    // An end that can't be reached loses to one that can, whatever its place in the call: 3 and 4
    // give 4. If fences could be crossed, point 5 would be the cheapest at 5, yet 5 and 3 give -1.
    const sRow rows[] = {
        {"equal costs give the first", 0, 2, 0},
        {"equal costs give the first, either way round", 2, 0, 2},
        {"the second is cheaper", 4, 2, 2},
        {"the first is cheaper, over an enemy road too", 0, 4, 0},
        {"only the second is found", 3, 4, 4},
        {"only the first is found", 0, 3, 0},
        {"no fence is crossed", 5, 3, -1},
        {"neither is in the table", -1, 9, -1},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(cUtils::getClosestPointForEnemy(man, row.p0, row.p1), row.closest);
    }
    EXPECT_EQ(cUtils::getClosestPointForEnemy(nullptr, 0, 2), -1);
    // A man who stands on no point has nowhere to start from, and the answer is the same -1 as for
    // no man at all.
    man->setCurrentPoint(-1);
    EXPECT_EQ(cUtils::getClosestPointForEnemy(man, 0, 2), -1);
}

} // namespace
