// The plans as the level world uses them until their subsystem is built: a road plan's tiles where
// nothing joins the path's points yet, its price, whether the stock covers it, the tiles' looks;
// the fences and bridge roads joined through shared ends, of one side only, and their end points.
#include "game/roads/RoadPlan.h"

#include "engine/ui/Scavenger.h"
#include "game/buildings/Warehouse.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "game/roads/BridgesPlan.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/FencePlan.h"
#include "game/roads/PlayerBridgeRoad.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/TransRoad.h"
#include "support/LevelFixture.h"

#include <utility>

using namespace Engine;

namespace {

class PlansStandInTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        cTacticMap::POINT_TABLE& points = m_map->getPoints();
        points.assign(8, sPointInfo());
        for (Int i = 0; i < 8; ++i) {
            points[static_cast<std::size_t>(i)].index = i;
            points[static_cast<std::size_t>(i)].Pos = Vector2(100.0f * static_cast<Float>(i + 1), 300);
        }
    }
    void arc(Int _p1, Int _p2, Int _type) {
        m_map->getPoints()[static_cast<std::size_t>(_p1)].addArc(_p2, _type, 100);
        m_map->getPoints()[static_cast<std::size_t>(_p2)].addArc(_p1, _type, 100);
    }
    template <class T>
    T* make(Int _type, Int _p1, Int _p2) {
        auto* object = dynamic_cast<T*>(cLevelObject::create(_type, m_map));
        EXPECT_NE(object, nullptr);
        if (object) object->setPoints(_p1, _p2);
        return object;
    }
};

TEST_F(PlansStandInTest, ARoadPlanProposesTilesOnlyWherePointsAreNotJoinedYet) {
    // Along the path 0..7: open land, a player road, an enemy road, a player fence, an enemy bridge
    // road, open land again and two points under one warehouse.
    arc(0, 1, ARC_OPEN_LAND);
    arc(1, 2, ARC_PLAYER_ROAD);
    arc(2, 3, ARC_ENEMY_ROAD);
    arc(3, 4, ARC_PLAYER_FENCE);
    arc(4, 5, ARC_ENEMY_BRIDGE_ROAD);
    arc(5, 6, ARC_OPEN_LAND);
    arc(6, 7, ARC_OPEN_LAND);
    auto* store = dynamic_cast<cWarehouse*>(cLevelObject::create(OT_WAREHOUSE, m_map));
    ASSERT_NE(store, nullptr);
    store->loadXmlState(
        TestSupport::parseXml(R"(<B Position="700,300"><Points><Point index="6"/><Point index="7"/></Points></B>)").get());
    sResourceCargo tile;
    tile[sResourceCargo::MONEY] = 2;
    tile[sResourceCargo::WOOD] = 3;
    cRoadPlan plan({0, 1, 2, 3, 4, 5, 6, 7}, tile, 1.5f);
    ASSERT_EQ(plan.getTiles().size(), 2u);
    const std::pair<Int, Int> ends[] = {{0, 1}, {5, 6}};
    for (std::size_t i = 0; i < 2; ++i) {
        cTransRoad* road = plan.getTiles()[i].get();
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(std::make_pair(road->getPoint1(), road->getPoint2()), ends[i]);
        EXPECT_FLOAT_EQ(road->getBuildingSpeed(), 1.5f);
        EXPECT_EQ(*road->getNeededCargo(), tile);
        EXPECT_EQ(road->getParent(), m_map);
    }
    EXPECT_EQ(plan.getPrice(), tile * 2);
    EXPECT_FALSE(plan.isBuildingStarted());

    // The cached stock must cover all five amounts of the price.
    struct sCase {
        Int money;
        Int wood;
        Bool built;
    };
    for (const sCase& c : {sCase{4, 6, true}, sCase{3, 6, false}, sCase{4, 5, false}, sCase{9, 9, true}}) {
        sResourceCargo stock;
        stock[sResourceCargo::MONEY] = c.money;
        stock[sResourceCargo::WOOD] = c.wood;
        m_map->setGlobalCargo(stock);
        EXPECT_EQ(plan.canBeBuilt(), c.built) << c.money << "/" << c.wood;
    }

    plan.setAllowed(false);
    plan.show();
    for (const auto& handle : plan.getTiles()) {
        EXPECT_FALSE(handle->isAllowed());
        EXPECT_TRUE(handle->getVisible());
    }
    plan.hide();
    cScavenger::free();
    EXPECT_TRUE(plan.getTiles().empty());
    EXPECT_EQ(plan.getPrice(), sResourceCargo());
    // A path of one point proposes nothing.
    EXPECT_TRUE(cRoadPlan({3}, tile, 1).getTiles().empty());
}

TEST_F(PlansStandInTest, FenceAndBridgePlansCollectTheirSideJoinedThroughSharedEnds) {
    // Player fences 0-1, 2-1, 2-3 form a chain; 5-6 stands apart; the enemy's 3-4 touches the chain.
    auto* first = make<cPlayerFence>(OT_PLAYER_FENCE, 0, 1);
    auto* second = make<cPlayerFence>(OT_PLAYER_FENCE, 2, 1);
    auto* apart = make<cPlayerFence>(OT_PLAYER_FENCE, 5, 6);
    auto* third = make<cPlayerFence>(OT_PLAYER_FENCE, 2, 3);
    auto* enemy = make<cEnemyFence>(OT_ENEMY_FENCE, 3, 4);
    ASSERT_TRUE(first && second && apart && third && enemy);
    sResourceCargo price;
    price[sResourceCargo::STONE] = 4;
    third->setNeededResources(price);
    const cFencePlan plan(third);
    EXPECT_EQ(plan.getFences(), (std::vector<cFence*>{third, second, first}));
    EXPECT_EQ(plan.getPoints(), (cFencePlan::POINTS{0, 1, 2, 3}));
    EXPECT_EQ(plan.getPrice(), price);
    const cFencePlan enemyPlan(enemy);
    EXPECT_EQ(enemyPlan.getFences(), std::vector<cFence*>{enemy});
    EXPECT_EQ(enemyPlan.getPoints(), (cFencePlan::POINTS{3, 4}));
    // A fence is out of date until its refresh says otherwise.
    EXPECT_FALSE(first->isValid());
    first->setValid(true);
    EXPECT_TRUE(first->isValid());

    auto* bridge = make<cPlayerBridgeRoad>(OT_PLAYER_BRIDGE_ROAD, 4, 5);
    auto* next = make<cPlayerBridgeRoad>(OT_PLAYER_BRIDGE_ROAD, 6, 5);
    auto* enemyBridge = make<cEnemyBridgeRoad>(OT_ENEMY_BRIDGE_ROAD, 6, 7);
    ASSERT_TRUE(bridge && next && enemyBridge);
    const cBridgesPlan bridges(bridge);
    EXPECT_EQ(bridges.getRoads(), (std::vector<cBridgeRoad*>{bridge, next}));
    EXPECT_EQ(bridges.getPoints(), (cBridgesPlan::POINTS{4, 5, 6}));
    EXPECT_EQ(cBridgesPlan(enemyBridge).getPoints(), (cBridgesPlan::POINTS{6, 7}));
    EXPECT_TRUE(cFencePlan(nullptr).getPoints().empty());
}

} // namespace
