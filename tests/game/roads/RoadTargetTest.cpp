// The road as a catapult's target: the segment and circle test, the point a shot hits and the damage
// area on the way points' own positions, and a hit removing a player or an enemy road from the map
// with its arcs freed and the damaged road under it left in place.
#include "game/roads/Road.h"

#include "engine/ui/Storage.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/Building.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/roads/DamagedRoad.h"
#include "game/roads/RoadEnemy.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

TEST(IntersectSegmentCircleTest, ACircleHitsTheSegmentWhereItCrossesItOrNowhere) {
    struct sCase {
        const char* name;
        Vector2 a, b, centre;
        Float radius;
        Bool hit;
        Vector2 out;
    };
    const Vector2 untouched(-7, -7);
    const sCase cases[] = {
        {"both crossings on it: the foot of the perpendicular", {0, 0}, {10, 0}, {5, 3}, 5, true, {5, 0}},
        {"one crossing on it", {0, 0}, {10, 0}, {12, 0}, 3, true, {9, 0}},
        {"the other crossing on it", {10, 0}, {0, 0}, {12, 0}, 3, true, {9, 0}},
        {"the circle passes the line", {0, 0}, {10, 0}, {5, 10}, 3, false, untouched},
        {"both crossings beyond the segment", {0, 0}, {10, 0}, {20, 0}, 3, false, untouched},
        {"the segment inside the circle", {0, 0}, {10, 0}, {5, 0}, 50, false, untouched},
        {"a segment of length 0", {4, 0}, {4, 0}, {4, 0}, 3, false, untouched},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 out = untouched;
        EXPECT_EQ(intersectSegmentCircle(c.centre, c.radius, c.a, c.b, out), c.hit);
        EXPECT_NEAR(out.x, c.out.x, 1e-3f);
        EXPECT_NEAR(out.y, c.out.y, 1e-3f);
    }
}

// a (100, 200) - b (300, 200) a player road from the start point on a, c (100, 400) - d (300, 400) an
// enemy road off the network; b under a warehouse whose arrangement position lies 40 lower, which the
// shots do not use.
class RoadTargetTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("a", Vector2(100, 200));
        point("b", Vector2(300, 200));
        point("c", Vector2(100, 400));
        point("d", Vector2(300, 400));
        arc("a", "b", ARC_PLAYER_ROAD);
        arc("c", "d", ARC_ENEMY_ROAD);
        startPoint("a");
        store("store", OT_WAREHOUSE, "b");
        enter();
        building("store")->setMapPosition(Vector2(300, 240));
        ASSERT_TRUE(frame());
    }
    cRoad* road(const std::string& _a, const std::string& _b, Bool _enemy) {
        return m_map->findRoadByPoints(index(_a), index(_b), _enemy);
    }
    Int arcType(const std::string& _a, const std::string& _b) {
        return m_map->getPoints()[static_cast<std::size_t>(index(_a))].getArcType(index(_b));
    }
    cDamagedRoad* damagedRoad(const std::string& _a, const std::string& _b) {
        for (const auto& [serial, damaged] : cStorage<cDamagedRoad, 0>::storage()) {
            const Int p0 = damaged->getPoint1(), p1 = damaged->getPoint2();
            if ((p0 == index(_a) && p1 == index(_b)) || (p0 == index(_b) && p1 == index(_a))) return damaged;
        }
        return nullptr;
    }
};

TEST_F(RoadTargetTest, AShotHitsTheMidpointOfThePointsWhenItsCircleHoldsItElseWhereItCrossesTheRoad) {
    cRoad* player = road("a", "b", false);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->isEnemyTarget());
    EXPECT_EQ(player->getTargetPosition(false), Vector2(200, 200));
    struct sCase {
        const char* name;
        Vector2 centre;
        Float radius;
        Bool reached;
        Vector2 hit;
    };
    const sCase cases[] = {
        {"holding both ends", {200, 250}, 150, true, {200, 200}},
        {"holding the midpoint only", {200, 150}, 60, true, {200, 200}},
        {"crossing near the far end", {330, 200}, 60, true, {270, 200}},
        {"crossing twice off the midpoint", {150, 230}, 50, true, {150, 200}},
        {"passing by", {200, 300}, 60, false, {200, 200}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(player->inDamageArea(c.centre, c.radius), c.reached);
        const Vector2 hit = player->getHitPoint(c.centre, c.radius, false);
        EXPECT_NEAR(hit.x, c.hit.x, 0.01f);
        EXPECT_NEAR(hit.y, c.hit.y, 0.01f);
    }
    // In view coordinates: the map's view offset and scroll taken off.
    m_map->setViewOffset(Vector2(10, 20));
    m_map->dragMap(-40);
    const Float scroll = m_map->getScrollOffset();
    ASSERT_GT(scroll, 0.0f);
    EXPECT_EQ(player->getTargetPosition(true), Vector2(190 - scroll, 180));
    const Vector2 hit = player->getHitPoint(Vector2(200, 250), 150, true);
    EXPECT_NEAR(hit.x, 190 - scroll, 0.01f);
    EXPECT_NEAR(hit.y, 180, 0.01f);
}

TEST_F(RoadTargetTest, AHitRemovesThePlayerOrTheEnemyRoadFreeingItsArcsAndLeavesTheDamagedRoad) {
    struct sCase {
        const char* name;
        const char* a;
        const char* b;
        Bool enemy;
    };
    const sCase cases[] = {{"the player's road", "a", "b", false}, {"the enemy's road", "c", "d", true}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const cViewHandle<cRoad> hit(road(c.a, c.b, c.enemy));
        ASSERT_TRUE(hit.isValid());
        EXPECT_EQ(hit->isEnemyTarget(), c.enemy);
        const cViewHandle<cDamagedRoad> damaged(damagedRoad(c.a, c.b));
        ASSERT_TRUE(damaged.isValid());
        // A road on its arc leaves no repair to offer.
        EXPECT_FALSE(damaged->isPlayerConnected());
        hit->damage();
        EXPECT_EQ(road(c.a, c.b, c.enemy), nullptr);
        EXPECT_EQ(arcType(c.a, c.b), ARC_OPEN_LAND);
        EXPECT_EQ(arcType(c.b, c.a), ARC_OPEN_LAND);
        ASSERT_TRUE(frame());
        EXPECT_FALSE(hit.isValid());
        ASSERT_TRUE(damaged.isValid());
        EXPECT_EQ(damagedRoad(c.a, c.b), damaged.get());
        // The repair is offered where an end is on the player's network.
        EXPECT_EQ(damaged->isPlayerConnected(), !c.enemy);
    }
    // The other kind's road is not touched by a hit on one.
    EXPECT_EQ(road("a", "b", true), nullptr);
}

TEST_F(RoadTargetTest, ADestroyedRoadFreesBothArcsAndLeavesTheLevelAfterTheFrame) {
    const cViewHandle<cRoad> player(road("a", "b", false));
    ASSERT_TRUE(player.isValid());
    player->destroyMe();
    EXPECT_EQ(arcType("a", "b"), ARC_OPEN_LAND);
    EXPECT_EQ(arcType("b", "a"), ARC_OPEN_LAND);
    ASSERT_TRUE(frame());
    EXPECT_FALSE(player.isValid());
}

} // namespace
