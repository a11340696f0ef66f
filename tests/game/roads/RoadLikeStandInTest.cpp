// The fences and bridge roads as the level sets them up: each kind's one picture stretched between its
// ends in view coordinates or hidden, their points, level and needed goods, what a catapult's damage
// area reaches of them; the road plan's hiding.
#include "game/roads/Road.h"

#include "engine/ui/Scavenger.h"
#include "game/buildings/Warehouse.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/graph/ObjectType.h"
#include "game/roads/BridgeRoad.h"
#include "game/roads/DamagedRoad.h"
#include "game/roads/Fence.h"
#include "game/roads/RoadPlan.h"
#include "game/roads/TransRoad.h"
#include "support/LevelFixture.h"

#include <cmath>

using namespace Engine;

namespace {

// Points 0 (100, 100), 1 (400, 500), 2 (400, 100) and 3, on top of point 0.
class RoadLikeStandInTest : public TestSupport::cLevelFixture {
protected:
    // The point table is filled by hand after startLevel(), replacing whatever points the level
    // had. Each entry's index equals its position in the table, so the numbers passed to
    // setPoints() and setConnectionPoint() below pick these entries. With four entries, 0 to 3 are
    // valid; the tests use -1 and 9 as ends that do not exist.
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        cTacticMap::POINT_TABLE& points = m_map->getPoints();
        points.assign(4, sPointInfo());
        const Vector2 at[] = {{100, 100}, {400, 500}, {400, 100}, {100, 100}};
        for (std::size_t i = 0; i < 4; ++i) {
            points[i].index = static_cast<Int>(i);
            points[i].Pos = at[i];
        }
    }
    // Creates the object through the level's own factory and casts it to the wanted class. A fatal
    // assertion needs a function returning void, so a wrong type only records a failure here and
    // null is returned; a caller that must not go on has to check for itself.
    template <class T>
    T* make(Int _type) {
        auto* object = dynamic_cast<T*>(cLevelObject::create(_type, m_map));
        EXPECT_NE(object, nullptr);
        return object;
    }
};

TEST_F(RoadLikeStandInTest, FencesAndBridgeRoadsStretchOnePictureEndToEnd) {
    struct sKind {
        Int type;
    };
    const sKind kinds[] = {{OT_PLAYER_FENCE}, {OT_ENEMY_FENCE}, {OT_PLAYER_BRIDGE_ROAD}, {OT_ENEMY_BRIDGE_ROAD}};
    // A non-zero offset tells view coordinates from level coordinates: without it, a picture
    // placed at the raw midpoint (250, 300) would pass as well.
    m_map->setViewOffset(Vector2(50, 20));
    for (const sKind& kind : kinds) {
        cLevelObject* object = cLevelObject::create(kind.type, m_map);
        ASSERT_NE(object, nullptr);
        // Read before the ends are set and the view updated, because stretching overwrites the
        // size and the old height is needed for the comparison.
        const Float height = object->getSize().y;
        // Each kind matches just one of these two casts. The ends run from point 1 to point 0, so
        // the direction is left and up and a picture turned the opposite way would show in the
        // angle.
        if (auto* fence = dynamic_cast<cFence*>(object)) fence->setPoints(1, 0);
        if (auto* bridge = dynamic_cast<cBridgeRoad*>(object)) bridge->setPoints(1, 0);
        object->setInitState();
        // Having both ends is not enough to be seen: the object stays hidden through
        // setInitState() until updateView(false) places and shows it.
        EXPECT_FALSE(object->getVisible()) << kind.type;
        object->updateView(false);
        EXPECT_TRUE(object->getVisible()) << kind.type;
        // From (400, 500) to (100, 100), both 50 left and 20 up: centred between them, as long as
        // they lie apart, as high as before, turned along them.
        EXPECT_EQ(object->getPosition(), Vector2(200, 280)) << kind.type;
        EXPECT_EQ(object->getSize(), Vector2(500, height)) << kind.type;
        // The difference of the ends is (-300, -400) and its length 500, which gives the unit
        // direction (-0.6, -0.8). The view offset moves both ends alike and drops out.
        EXPECT_FLOAT_EQ(object->getAngle(), cUtils::getDegreeAngle(Vector2(-0.6f, -0.8f))) << kind.type;
        ASSERT_NE(object->getOverlay(), nullptr);
        // The overlay has a size of its own, which must follow the control's or the picture would
        // keep its old length.
        EXPECT_EQ(object->getOverlay()->getSize(), Vector2(500, height)) << kind.type;
        object->updateView(true);
        EXPECT_FALSE(object->getVisible()) << kind.type;
    }
}

TEST_F(RoadLikeStandInTest, AFenceWithoutTwoDistinctPointsApartIsHidden) {
    // In order: no first end, no second end, one point used twice, two different points at the
    // same place, and an index past the table. The pair 0 and 3 shows that comparing indices is
    // not enough, since a length of zero gives no direction to turn along.
    const std::pair<Int, Int> ends[] = {{-1, 0}, {0, -1}, {2, 2}, {0, 3}, {0, 9}};
    for (const auto& [a, b] : ends) {
        auto* fence = make<cFence>(OT_PLAYER_FENCE);
        ASSERT_NE(fence, nullptr);
        fence->setPoints(a, b);
        const Vector2 position = fence->getPosition();
        // Shown first, so that being hidden afterwards is the work of updateView() and not merely
        // the state the fence was created in.
        fence->show();
        fence->updateView(false);
        EXPECT_FALSE(fence->getVisible()) << a << "," << b;
        EXPECT_EQ(fence->getPosition(), position) << a << "," << b;
    }
}

TEST_F(RoadLikeStandInTest, FencesAndBridgeRoadsKeepTheirEndsLevelAndNeededGoods) {
    for (Int type : {OT_PLAYER_FENCE, OT_ENEMY_FENCE, OT_PLAYER_BRIDGE_ROAD, OT_ENEMY_BRIDGE_ROAD}) {
        cLevelObject* object = cLevelObject::create(type, m_map);
        auto* unit = dynamic_cast<cUpgradableUnit*>(object);
        ASSERT_NE(unit, nullptr);
        if (auto* fence = dynamic_cast<cFence*>(object)) {
            EXPECT_EQ(fence->getPoint1(), -1);
            fence->setPoints(2, 0);
            EXPECT_EQ(fence->getPoint2(), 0);
        }
        if (auto* bridge = dynamic_cast<cBridgeRoad*>(object)) {
            EXPECT_EQ(bridge->getPoint1(), -1);
            bridge->setPoints(2, 0);
            EXPECT_EQ(bridge->getPoint2(), 0);
        }
        // The unit's own point is the first one given to setPoints(), here 2, and not the second.
        EXPECT_EQ(unit->getUnitUnderPoint(), 2) << type;
        unit->setUpgradeLevel(0);
        // The amounts go by position: money comes first, wood third and stone fourth.
        unit->setNeededResources(sResourceCargo(0, 0, 4, 2, 0));
        EXPECT_EQ(unit->getUpgradeLevel(), 0);
        EXPECT_EQ(unit->getNeededResources(sResourceCargo::WOOD), 4) << type;
        EXPECT_EQ(unit->getNeededResources(sResourceCargo::STONE), 2) << type;
        EXPECT_EQ(unit->getNeededResources(sResourceCargo::MONEY), 0) << type;
    }
}

TEST_F(RoadLikeStandInTest, HidingARoadPlanDiscardsItsLiveSegmentsOnce) {
    auto* first = make<cTransRoad>(OT_TRANS_ROAD);
    auto* second = make<cTransRoad>(OT_TRANS_ROAD);
    auto* third = make<cTransRoad>(OT_TRANS_ROAD);
    ASSERT_NE(third, nullptr);
    first->show();
    second->show();
    cRoadPlan plan;
    plan.addSegment(first);
    // A null segment is ignored rather than stored, which is why the plan counts three after four
    // calls.
    plan.addSegment(nullptr);
    plan.addSegment(second);
    plan.addSegment(third);
    EXPECT_EQ(plan.getSegments().size(), 3u);
    // One segment already gone, one already handed over.
    delete first;
    // The plan now holds one handle whose object is deleted, one live segment and one already
    // discarded. hide() has to cope with all three without touching the deleted one.
    discard(third, ENGINE_WHERE);
    plan.hide();
    EXPECT_TRUE(plan.getSegments().empty());
    EXPECT_FALSE(second->getVisible());
    // Discarding defers the deletion, so the segment can still be asked for its visibility here;
    // it is destroyed by cScavenger::free() below.
    EXPECT_TRUE(cScavenger::isDiscarded(second));
    EXPECT_TRUE(cScavenger::isDiscarded(third));
    // The list is already empty, so hiding again must do nothing.
    plan.hide();
    cScavenger::free();
    // After free() the pointer dangles and may only be tested for validity, not dereferenced.
    EXPECT_FALSE(cView::isValid(second));
}

} // namespace

// Fences and bridge roads across points 0 (100, 100) and 2 (400, 100); the damaged road is never hit.
TEST_F(RoadLikeStandInTest, ADamageAreaReachesWhatPassesWithinItsCircleAtTheSegmentsNearestPoint) {
    // The fence runs from 0 to 2 and the bridge road from 2 to 0, so the same expectations for
    // both show that the order of the ends does not matter.
    auto* fence = make<cFence>(OT_PLAYER_FENCE);
    fence->setPoints(0, 2);
    auto* bridge = make<cBridgeRoad>(OT_ENEMY_BRIDGE_ROAD);
    bridge->setPoints(2, 0);
    auto* damaged = make<cDamagedRoad>(OT_DAMAGED_ROAD);
    damaged->setConnectionPoint(0, 2);
    struct sCase {
        Vector2 center;
        Float radius;
        Bool reached;
        Vector2 hit;
    };
    // The radius is inclusive: 50 reaches a point 50 away, 49.9 does not. From (0, 100) the
    // endless line would be at distance 0, yet radius 99 fails because the segment starts 100
    // away. From (500, 200) the end (400, 100) is about 141.4 away, within 150. The hit point is
    // the nearest point even in the rows where the area falls short.
    const sCase cases[] = {
        {{250, 150}, 50, true, {250, 100}}, // exactly at the radius from the middle
        {{250, 150}, 49.9f, false, {250, 100}}, {{0, 100}, 100, true, {100, 100}}, // beyond an end: the end is nearest
        {{0, 100}, 99, false, {100, 100}}, {{500, 200}, 150, true, {400, 100}}, // off the far end, diagonally
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.center.x << "," << c.center.y << " r " << c.radius);
        // The casts give both pointers the one common type that the braced list needs.
        for (aTarget* target : {static_cast<aTarget*>(fence), static_cast<aTarget*>(bridge)}) {
            EXPECT_EQ(target->inDamageArea(c.center, c.radius), c.reached);
            EXPECT_EQ(target->getHitPoint(c.center, c.radius, false), c.hit);
        }
        EXPECT_FALSE(damaged->inDamageArea(c.center, c.radius));
    }
    // A fence with one end outside the level reaches nothing.
    fence->setPoints(2, 9);
    // The centre lies exactly on the valid end, point 2, and the radius is huge, so only the
    // missing end can make this false.
    EXPECT_FALSE(fence->inDamageArea(Vector2(400, 100), 1000));
}
