// What an enemy's building leaves on a small level: an enemy fence place raised once closes its arc
// to an enemy fence both ways and a second raising changes nothing; an enemy bridge place opens to an
// enemy bridge road; a rise given no time takes the fence's building time.
#include "game/roads/BridgesPlan.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

namespace {

class EnemyRaiseTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("A", Vector2(100, 300));
        point("B", Vector2(400, 300));
        point("C", Vector2(700, 300));
        point("D", Vector2(1000, 300));
        arc("A", "B", ARC_ENEMY_FENCE_PLACE);
        arc("B", "C");
        arc("C", "D", ARC_ENEMY_BRIDGE_PLACE);
        enter();
    }
    Int arcType(const std::string& _from, const std::string& _to) {
        return m_map->getPoints()[static_cast<std::size_t>(index(_from))].getArcType(index(_to));
    }
};

TEST_F(EnemyRaiseTest, AnEnemyFenceRisesToArcsFourOnceAndAnEnemyBridgeRoadOpensToThirteen) {
    auto* fence = dynamic_cast<cEnemyFence*>(m_map->findFenceByPoints(index("B"), index("A"), true));
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->getUpgradeLevel(), 0);
    fence->upgrade();
    EXPECT_EQ(fence->getUpgradeLevel(), 1);
    EXPECT_EQ(arcType("A", "B"), ARC_ENEMY_FENCE);
    EXPECT_EQ(arcType("B", "A"), ARC_ENEMY_FENCE);
    // A second enemy arriving at the raised fence changes nothing.
    fence->upgrade();
    EXPECT_EQ(fence->getUpgradeLevel(), 1);
    EXPECT_EQ(arcType("A", "B"), ARC_ENEMY_FENCE);
    EXPECT_EQ(arcType("B", "C"), ARC_PLAYER_ROAD);

    auto* bridge = dynamic_cast<cEnemyBridgeRoad*>(findBridgeRoadByPoints(index("D"), index("C"), true));
    ASSERT_NE(bridge, nullptr);
    bridge->upgrade();
    EXPECT_EQ(bridge->getUpgradeLevel(), 1);
    EXPECT_EQ(arcType("C", "D"), ARC_ENEMY_BRIDGE_ROAD);
    EXPECT_EQ(arcType("D", "C"), ARC_ENEMY_BRIDGE_ROAD);
    EXPECT_TRUE(runChecks().empty());
}

TEST_F(EnemyRaiseTest, ARiseGivenNoTimeTakesTheFencesBuildingTime) {
    auto* fence = dynamic_cast<cEnemyFence*>(m_map->findFenceByPoints(index("A"), index("B"), true));
    ASSERT_NE(fence, nullptr);
    EXPECT_FLOAT_EQ(fence->getBuildingTime(), 1.0f); // no "default_building_time" in the prototype
    fence->getBuildingTime() = 2.5f;
    struct sCase {
        Float given, rise;
    } const cases[] = {{0.0f, 2.5f}, {-3.0f, 2.5f}, {7.0f, 7.0f}};
    Int calls = 0;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.given);
        fence->setGroundLevel(c.given);
        EXPECT_EQ(fence->getGroundLevelCalls(), ++calls);
        EXPECT_TRUE(fence->isRising());
        EXPECT_FLOAT_EQ(fence->getRiseTime(), c.rise);
        EXPECT_FLOAT_EQ(fence->getRisen(), 0.0f);
    }
    fence->growingUp(0.5f);
    fence->growingUp(0.25f);
    EXPECT_FLOAT_EQ(fence->getRisen(), 0.75f);
    EXPECT_EQ(fence->getGrowingUpCalls(), 2);
}

} // namespace
