// The fence and bridge-road plans: the fences and bridge roads joined through shared ends, of one
// side only, and their end points.
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/roads/BridgesPlan.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/FencePlan.h"
#include "game/roads/PlayerBridgeRoad.h"
#include "game/roads/PlayerFence.h"
#include "support/LevelFixture.h"

#include <vector>

using namespace Engine;

namespace {

// Lays out eight points in a row with no arcs between them, then puts fences and bridge roads on
// pairs of point indices, so a plan has only shared ends to join them by. Each plan is built from
// one starting object, and its members, end points and, for one fence plan, price are compared
// with the expected chain.
class FenceAndBridgePlansTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        cTacticMap::POINT_TABLE& points = m_map->getPoints();
        // Valid indices are 0 to 7, so the ends given to make must stay below 8.
        points.assign(8, sPointInfo());
        for (Int i = 0; i < 8; ++i) {
            points[static_cast<std::size_t>(i)].index = i;
            points[static_cast<std::size_t>(i)].Pos = Vector2(100.0f * static_cast<Float>(i + 1), 300);
        }
    }
    template <class T>
    T* make(Int _type, Int _p1, Int _p2) {
        auto* object = dynamic_cast<T*>(cLevelObject::create(_type, m_map));
        EXPECT_NE(object, nullptr);
        // A failed cast is recorded but does not stop here, since a fatal assertion needs a void
        // function; the caller's ASSERT_TRUE on the pointers ends the test.
        if (object) object->setPoints(_p1, _p2);
        return object;
    }
};

TEST_F(FenceAndBridgePlansTest, FenceAndBridgePlansCollectTheirSideJoinedThroughSharedEnds) {
    // Player fences 0-1, 2-1, 2-3 form a chain; 5-6 stands apart; the enemy's 3-4 touches the chain.
    auto* first = make<cPlayerFence>(OT_PLAYER_FENCE, 0, 1);
    // Its ends run against the chain's direction, so joining must not depend on which end is given
    // first.
    auto* second = make<cPlayerFence>(OT_PLAYER_FENCE, 2, 1);
    auto* apart = make<cPlayerFence>(OT_PLAYER_FENCE, 5, 6);
    auto* third = make<cPlayerFence>(OT_PLAYER_FENCE, 2, 3);
    auto* enemy = make<cEnemyFence>(OT_ENEMY_FENCE, 3, 4);
    ASSERT_TRUE(first && second && apart && third && enemy);
    sResourceCargo price;
    price[sResourceCargo::STONE] = 4;
    third->setNeededResources(price);
    const cFencePlan plan(third);
    // Order counts: from 2-3, point 2 leads to 2-1, whose point 1 leads to 0-1.
    EXPECT_EQ(plan.getFences(), (std::vector<cFence*>{third, second, first}));
    EXPECT_EQ(plan.getPoints(), (cFencePlan::POINTS{0, 1, 2, 3}));
    EXPECT_EQ(plan.getPrice(), price);
    const cFencePlan enemyPlan(enemy);
    // Point 3 is shared with the player's 2-3, yet the plan keeps to the enemy's fence.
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
    // They meet at 5; the enemy's 6-7 touches 6 but stays out.
    EXPECT_EQ(bridges.getRoads(), (std::vector<cBridgeRoad*>{bridge, next}));
    EXPECT_EQ(bridges.getPoints(), (cBridgesPlan::POINTS{4, 5, 6}));
    EXPECT_EQ(cBridgesPlan(enemyBridge).getPoints(), (cBridgesPlan::POINTS{6, 7}));
    EXPECT_TRUE(cFencePlan(nullptr).getPoints().empty());
}

} // namespace
