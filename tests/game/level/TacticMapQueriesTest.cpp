// The level screen's queries on a running level of nothing but its graph, with the objects each
// test makes: roads and fences between two points with the one-sided wildcard, the objects at a
// point (none outside the table), the providers nearest first, the closest warehouse, the cached
// and recounted stock, the closest fence end, road plans.
#include "game/level/TacticMap.h"

#include "game/buildings/Bridge.h"
#include "game/buildings/Building.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/FriendMan.h"
#include "game/men/LoadGoal.h"
#include "game/roads/BridgeRoad.h"
#include "game/roads/Fence.h"
#include "game/roads/Road.h"
#include "game/roads/RoadPlan.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace {

// Builds small levels from points, arcs, buildings, roads and fences, and checks what the map's
// queries answer about them. The helpers set up the graph and the objects, and makePoints has to
// run before anything is placed, since it replaces the whole table. ProvidersTest adds one shared
// level with stores at known path costs, whose table of rows serves both to build it and to say
// what is expected. Most answers rest on path cost from a point, on order of creation for ties,
// and on null or -1 when nothing fits.
class TacticMapQueriesTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startHiddenLevel();
        enterBareLevel();
    }
    // n points without arcs in place of the bare level's one.
    void makePoints(Int _n) {
        m_map->getPoints().assign(static_cast<std::size_t>(_n), sPointInfo());
        for (Int k = 0; k < _n; ++k) m_map->getPoints()[static_cast<std::size_t>(k)].index = k;
    }
    // An arc stored at both ends.
    void join(Int _a, Int _b, Int _type, Float _length) {
        m_map->getGraph().getPoint(_a).addArc(_b, _type, _length);
        m_map->getGraph().getPoint(_b).addArc(_a, _type, _length);
    }
    // The number and the class must fit together. If they do not, the cast gives null, which is
    // reported with the number, and the helper still returns it.
    template <class T = cLevelObject>
    T* make(Int _type) {
        auto* object = dynamic_cast<T*>(cLevelObject::create(_type, m_map));
        EXPECT_NE(object, nullptr) << _type;
        return object;
    }
    // A building of the type standing on the points, joined to the player's network or not.
    cBuilding* building(Int _type, std::vector<Int> _points, Bool _connected = true) {
        auto* made = make<cBuilding>(_type);
        made->getUnderPoints() = _points;
        for (Int point : _points) made->initUnderWayPoint(point);
        made->setConnections(_connected, false);
        return made;
    }
    // Keeps the order of the two ends, which matters: a query with -1 tells the first point of a
    // road from the second.
    template <class T>
    T* between(Int _type, Int _p1, Int _p2) {
        T* made = make<T>(_type);
        made->setPoints(_p1, _p2);
        return made;
    }
};

// Two given points match in either order, but -1 stands for any point in its own place alone. For
// the road from 0 to 1, (0, -1) and (-1, 1) match, while (1, -1) and (-1, 0) do not.
TEST_F(TacticMapQueriesTest, RoadsJoinPointsEitherWayAndMinusOneMatchesOneEndInItsOwnPlace) {
    makePoints(6);
    between<cRoad>(OT_ROAD, 0, 1);         // built from 0 to 1
    between<cRoad>(OT_ENEMY_ROAD, 2, 3);
    // A building that stands on both points joins them like a road, in either order. It does not
    // answer to -1, as the row (-1, 5) shows.
    building(OT_WAREHOUSE, {4, 5});
    struct sCase {
        Int p1, p2;
        Bool playerOnly;
        Bool joined;
    };
    const sCase cases[] = {
        {0, 1, true, true},    {1, 0, true, true},     {0, -1, true, true},  {1, -1, true, false},
        {-1, 1, true, true},   {-1, 0, true, false},   {0, 2, false, false}, {2, 3, true, false},
        {3, 2, false, true},   {-1, 3, false, true},   {4, 5, true, true},   {5, 4, true, true},
        {-1, 5, false, false}, {-1, -1, false, false}, {3, 4, false, false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(m_map->isRoadBetween(c.p1, c.p2, c.playerOnly), c.joined) << c.p1 << "," << c.p2 << " " << c.playerOnly;

    // The last argument picks the side here: false finds the player's road, true the enemy's. In
    // isRoadBetween above, true means the player's roads only, so the two flags must not be mixed
    // up. The road found keeps its own order of ends, whatever order was asked.
    EXPECT_EQ(m_map->findRoadByPoints(1, 0, false)->getPoint1(), 0);
    EXPECT_EQ(m_map->findRoadByPoints(1, 0, true), nullptr);
    EXPECT_EQ(m_map->findRoadByPoints(3, 2, true)->getPoint1(), 2);
    EXPECT_EQ(m_map->findRoadByPoints(2, 3, false), nullptr);
}

// Unlike a road, a player fence is found with -1 from either of its ends: both 1 and 2 lead to it.
// An enemy fence needs both points, in any order.
TEST_F(TacticMapQueriesTest, APlayerFenceIsFoundByEitherEndWithMinusOneAnEnemyFenceOnlyByBothEnds) {
    makePoints(5);
    auto* ours = between<cFence>(OT_PLAYER_FENCE, 1, 2);
    auto* theirs = between<cFence>(OT_ENEMY_FENCE, 3, 4);
    struct sCase {
        Int p1, p2;
        Bool enemy;
        cFence* found;
    };
    const sCase cases[] = {
        {1, -1, false, ours},  {2, -1, false, ours},  {2, 1, false, ours},      {1, 3, false, nullptr},
        {3, -1, false, nullptr}, {3, -1, true, nullptr}, {4, 3, true, theirs}, {1, 2, true, nullptr},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(m_map->findFenceByPoints(c.p1, c.p2, c.enemy), c.found) << c.p1 << "," << c.p2 << " " << c.enemy;
    // The flag of isFenceBetween has the opposite sense to that of findFenceByPoints: true limits
    // the search to player fences, and false lets the enemy fence between 3 and 4 count.
    EXPECT_TRUE(m_map->isFenceBetween(2, 1, true));
    EXPECT_FALSE(m_map->isFenceBetween(3, 4, true));
    EXPECT_TRUE(m_map->isFenceBetween(4, 3, false));
}

// Checks which object a point answers with when it has several: the building before the way point,
// then a proposed catapult before a proposed idol.
TEST_F(TacticMapQueriesTest, PointObjectsFindNothingOutsideTheTableAndACatapultBeatsAnIdol) {
    makePoints(3);
    cBuilding* store = building(OT_WAREHOUSE, {0});
    cWayPoint* first = m_map->createWayPoint(0, true, true);
    cWayPoint* third = m_map->createWayPoint(2, true, true);
    // The way points are hung into the graph by hand, as getPointObjects reports the one found at
    // the point. Point 1 gets neither a building nor a way point.
    m_map->getGraph().getPoint(0).wayPoint = first;
    m_map->getGraph().getPoint(2).wayPoint = third;

    // Starts with a wrong value, so that a call which leaves the output alone is noticed. The loop
    // below does the same to show that it is cleared to null outside the table.
    cWayPoint* out = third;
    EXPECT_EQ(m_map->getPointObjects(0, &out), store);
    EXPECT_EQ(out, first);
    EXPECT_EQ(m_map->getArrangementUnit(0), static_cast<cArrangementUnit*>(store));
    EXPECT_EQ(m_map->getArrangementUnit(2), static_cast<cArrangementUnit*>(third));
    EXPECT_EQ(m_map->getLevelObject(0), store);
    // With three points the valid numbers are 0 to 2, so 3 tests the upper edge and the negative
    // numbers the lower one.
    for (Int outside : {-1, 3, -7}) {
        out = third;
        EXPECT_EQ(m_map->getPointObjects(outside, &out), nullptr) << outside;
        EXPECT_EQ(out, nullptr) << outside;
        EXPECT_EQ(m_map->getLevelObject(outside), nullptr) << outside;
        EXPECT_EQ(m_map->getArrangementUnit(outside), nullptr) << outside;
    }

    // Proposed means still at level 0; the catapult wins over the idol.
    cLevelObject* idol = make(OT_IDOL);
    cLevelObject* catapult = make(OT_PLAYER_CATAPULT);
    third->setIdol(idol);
    third->setCatapult(catapult);
    EXPECT_EQ(m_map->getLevelObject(2), catapult);
    // Once raised to level 1 the catapult is no longer a proposal, and the idol, still at level 0,
    // is found in its place. When both are raised, the point has no such object left.
    dynamic_cast<cUpgradableUnit*>(catapult)->setUpgradeLevel(1);
    EXPECT_EQ(m_map->getLevelObject(2), idol);
    dynamic_cast<cUpgradableUnit*>(idol)->setUpgradeLevel(1);
    EXPECT_EQ(m_map->getLevelObject(2), nullptr);
    EXPECT_EQ(m_map->getLevelObject(1), nullptr);
}

// Both objects get the same size and place, so the answer depends on which kind is preferred and
// not on which lies nearer.
TEST_F(TacticMapQueriesTest, APositionOverABuildingAndAWayPointGivesTheBuildingsPoint) {
    makePoints(3);
    cWayPoint* point = m_map->createWayPoint(2, false, false);
    m_map->getGraph().getPoint(2).wayPoint = point;
    cBuilding* store = building(OT_WAREHOUSE, {1});
    store->setSize(Vector2(60, 60));
    point->setSize(Vector2(60, 60));
    store->setPosition(Vector2(300, 300));
    point->setPosition(Vector2(300, 300));
    const Vector2 inside(310, 310);
    // Makes sure that the way point really covers the spot. Otherwise the building would win with
    // no rival.
    ASSERT_TRUE(point->pointInRect(inside));
    EXPECT_EQ(m_map->getPointByPosition(inside), 1);
    // With the building moved away, the same spot now gives the way point's number. A spot over
    // neither gives -1.
    store->setPosition(Vector2(600, 300));
    EXPECT_EQ(m_map->getPointByPosition(inside), 2);
    EXPECT_EQ(m_map->getPointByPosition(Vector2(1500, 50)), -1);
    // There is no bridge yet, hence null. Of the two made next, the first one is returned.
    EXPECT_EQ(m_map->getBridgeBuilding(), nullptr);
    cBuilding* bridge = building(OT_BRIDGE, {0});
    building(OT_BRIDGE, {2});
    EXPECT_EQ(static_cast<cBuilding*>(m_map->getBridgeBuilding()), bridge);
}

// The providers' level: point 0 under the start point; roads 0-1 and 0-2 of 10, 1-3 of 5, 0-4 and
// 0-5 of 1; point 5 touched by an enemy fence to 6; point 7 alone.
class ProvidersTest : public TacticMapQueriesTest {
protected:
    // The base set-up must run first, since it makes the level whose points are replaced here.
    void SetUp() override {
        TacticMapQueriesTest::SetUp();
        makePoints(8);
        join(0, 1, ARC_PLAYER_ROAD, 10);
        join(0, 2, ARC_PLAYER_ROAD, 10);
        join(1, 3, ARC_PLAYER_ROAD, 5);
        join(0, 4, ARC_PLAYER_ROAD, 1);
        join(0, 5, ARC_PLAYER_ROAD, 1);
        join(5, 6, ARC_ENEMY_FENCE, 3);
        // In creation order: what each holds and whether it is listed from point 0, at what cost.
        for (const sRow& row : rows()) {
            cBuilding* made = building(row.type, {row.point}, row.connected);
            made->setCapacity(row.capacity);
            made->addResourceItems(sResourceCargo::WOOD, row.wood);
            m_made.push_back(made);
        }
    }
    // One building and what the sorted list should say of it. The cost is the path from point 0,
    // so the warehouse at 3 costs 10 + 5 = 15.
    struct sRow {
        const char* what;
        Int type, point;
        Bool connected;
        Int capacity, wood;
        Int rank;     // place in the sorted list, -1 not listed
        Float cost;
    };
    // The two mills at cost 10 settle the tie by creation, since the wood mill stands higher in
    // the table. The food and stone mills would cost just 1, so their absence shows that they are
    // left out for other reasons than distance.
    static std::vector<sRow> rows() {
        return {
            {"warehouse farther", OT_WAREHOUSE, 3, true, 50, 4, 3, 15},
            {"wood mill, tie made first", OT_WOOD_MILL, 2, true, 20, 2, 1, 10},
            {"iron mill, tie made later", OT_IRON_MILL, 1, true, 20, 1, 2, 10},
            {"food mill not joined", OT_FOOD_MILL, 4, false, 90, 90, -1, 0},
            {"stone mill behind an enemy fence", OT_STONE_MILL, 5, true, 90, 90, -1, 0},
            {"shop is no store", OT_SHOP, 6, true, 90, 90, -1, 0},
            {"start point", OT_START_POINT, 0, true, 8, 8, 0, 0},
        };
    }
    std::vector<cBuilding*> m_made;
};

// The query also writes the cost into each building it lists. The full start point comes first, so
// neither a lack of room nor the amount held affects the order.
TEST_F(ProvidersTest, JoinedReachableStoresComeNearestFirstTiesInCreationOrderWhateverTheyHold) {
    std::vector<cBuilding*> sorted;
    m_map->getSortedResourceProviders(sorted, 0);
    const std::vector<sRow> table = rows();
    // Four rows have a rank, from 0 to 3, and each fills its own slot here.
    std::vector<cBuilding*> expected(4, nullptr);
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (table[k].rank < 0) continue;
        expected[static_cast<std::size_t>(table[k].rank)] = m_made[k];
        EXPECT_FLOAT_EQ(m_made[k]->getDistance(), table[k].cost) << table[k].what;
    }
    EXPECT_EQ(sorted, expected);
    // The same again: the order repeats.
    std::vector<cBuilding*> again;
    m_map->getSortedResourceProviders(again, 0);
    EXPECT_EQ(again, expected);
    // From the lone point nothing is reached.
    std::vector<cBuilding*> none;
    m_map->getSortedResourceProviders(none, 7);
    EXPECT_TRUE(none.empty());
}

// Mills do not count as warehouses: with room asked for, the wood mill at cost 10 has space but
// the warehouse at 15 is returned.
TEST_F(ProvidersTest, TheClosestWarehouseIsTheStrictlyCheapestWithRoomWhenAskedAndNeverAnUnreachableOne) {
    cBuilding* start = m_made[6];
    cBuilding* far = m_made[0];
    EXPECT_EQ(m_map->getClosestWarehouse(nullptr, 0, false), start);
    EXPECT_EQ(m_map->getClosestWarehouse(nullptr, 3, false), far);
    // The start point is full: only the warehouse has room.
    EXPECT_EQ(m_map->getClosestWarehouse(nullptr, 0, true), far);
    // A second warehouse as far as the first is not strictly cheaper.
    building(OT_WAREHOUSE, {3})->setCapacity(50);
    EXPECT_EQ(m_map->getClosestWarehouse(nullptr, 0, true), far);
    EXPECT_EQ(m_map->getClosestWarehouse(nullptr, 7, false), nullptr);
}

// Passing true recounts and stores the result, passing false returns what was stored last. The
// const version cannot recount and returns the stored value even when given true.
TEST_F(ProvidersTest, TheStockIsCachedUntilRecountedWithTheLoadingMensGoodsButNotTheirCapacity) {
    const sResourceCargo counted = m_map->getGlobalCargo(true);
    // Every joined store counts, the one behind the enemy fence too; the unjoined one and the shop do not.
    EXPECT_EQ(counted[sResourceCargo::WOOD], 4 + 2 + 1 + 90 + 8);
    EXPECT_EQ(m_map->getTotalCapacity(), 50 + 20 + 20 + 90 + 8);

    // The stock now changes in two ways, 10 wood in a store and 3 with a loading man, and neither
    // shows until the next recount.
    m_made[0]->addResourceItems(sResourceCargo::WOOD, 10);
    auto* man = make<cFriendMan>(OT_FRIEND_MAN);
    man->setCapacity(40);
    man->getCargo()[sResourceCargo::WOOD] = 3;
    auto* load = new cLoadGoal(3, 0, sResourceCargo::WOOD);
    // A man still heading for the source would not be loading, and his 3 wood would not count.
    load->setHeadingForSource(false);
    man->setGlobalGoal(load);
    EXPECT_EQ(m_map->getGlobalCargo(false), counted);
    EXPECT_EQ(static_cast<const cTacticMap*>(m_map)->getGlobalCargo(true), counted);
    // The recount gives 118. The capacity stays at 188, since the man's own capacity of 40 is not
    // added.
    EXPECT_EQ(m_map->getGlobalCargo(true)[sResourceCargo::WOOD], 105 + 10 + 3);
    EXPECT_EQ(m_map->getTotalCapacity(), 188);
}

// The fence runs from 3 to 1. From point 0 its ends cost 15 and 10, so 1 is returned, and from 3
// that end itself costs nothing. A lone starting point or a null fence gives -1.
TEST_F(ProvidersTest, TheClosestFenceEndIsTheCheapestReachableOneOrNone) {
    auto* fence = between<cFence>(OT_PLAYER_FENCE, 3, 1);
    between<cFence>(OT_PLAYER_FENCE, 1, 2);
    EXPECT_EQ(m_map->findClosestFencePoint(nullptr, 0, fence, true), 1);
    EXPECT_EQ(m_map->findClosestFencePoint(nullptr, 3, fence, true), 3);
    EXPECT_EQ(m_map->findClosestFencePoint(nullptr, 7, fence, true), -1);
    EXPECT_EQ(m_map->findClosestFencePoint(nullptr, 0, nullptr, true), -1);
}

// Looks beyond the given bridge road to those sharing an end with it. The first two share point 1,
// which is why a search from 2 returns 2, an end of the second. From 0 the answer is 1 and not 0,
// so the separate road from 0 to 4 is left out.
TEST_F(ProvidersTest, TheClosestBridgeRoadEndIsTheCheapestEndOfItsJoinedBridgeRoads) {
    auto* bridge = between<cBridgeRoad>(OT_PLAYER_BRIDGE_ROAD, 3, 1);
    between<cBridgeRoad>(OT_PLAYER_BRIDGE_ROAD, 2, 1);
    between<cBridgeRoad>(OT_PLAYER_BRIDGE_ROAD, 0, 4);   // joined to neither
    EXPECT_EQ(m_map->findClosestBridgePoint(nullptr, 0, bridge), 1);
    EXPECT_EQ(m_map->findClosestBridgePoint(nullptr, 2, bridge), 2);
    EXPECT_EQ(m_map->findClosestBridgePoint(nullptr, 7, bridge), -1);
}

TEST_F(ProvidersTest, ARoadPlanNeedsAPathOfTwoPointsAndBelongsToTheCaller) {
    // Marks the points as belonging to the player's network, all but the lone one. With -1 as the
    // end, getRoadPlan looks for a way to that network, so the marks decide the first two answers.
    for (Int k = 0; k < 8; ++k) m_map->getGraph().getPoint(k).playerConnected = k != 7;
    EXPECT_EQ(m_map->getRoadPlan(3, -1), nullptr);   // already joined: a one-point path
    EXPECT_EQ(m_map->getRoadPlan(7, -1), nullptr);   // nothing leads away from it
    // With both ends given, the path runs 0, 1, 3 and is long enough for a plan. The unique_ptr
    // deletes the plan, since the map does not keep it.
    std::unique_ptr<cRoadPlan> plan(m_map->getRoadPlan(0, 3));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->getSegmentPrice(), m_map->getRoadCost());
    plan->hide();
}

} // namespace
