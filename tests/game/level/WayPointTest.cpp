// The way point over a small graph of its own, on the level screen with the shipped prototype: the
// state name by connections, gates, bridge ends and building flags; when the view shows, hides or
// disables it; the gates turned to the bisector and the level-design error; the self-closing gates;
// the fence tower; the arc queries; its answers as a waiting place; its 4-byte state; where it is
// drawn.
#include "game/level/WayPoint.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/ui/Picture.h"
#include "game/interface/UpgradePrice.h"
#include "game/interface/effects/SimpleEffect.h"
#include "game/level/Utils.h"
#include "game/level/graph/GraphFixture.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/RoadPlan.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/roads/TransRoad.h"
#include "support/Errors.h"
#include "support/LevelFixture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A point 0 at (400, 300) with neighbours around it: 1 left, 2 above, 3 right, 4 below, 5 up right.
class WayPointTest : public TestSupport::cLevelFixture {
protected:
    // The base set-up and the level come first, then the bare graph. Each test therefore begins
    // with six unconnected points and adds its own arcs, connections and buildings.
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        resetGraph();
    }
    // The six points without arcs, flags or buildings; the way points made before are discarded.
    void resetGraph() {
        // The old way points go before makePoints rebuilds the table, because each holds a pointer
        // to this graph and an index into it. The list is cleared at once so that the next reset
        // does not discard them a second time.
        for (cWayPoint* made : m_made) discardAtOnce(made, ENGINE_WHERE);
        m_made.clear();
        m_graph.makePoints(6);
        const Vector2 at[] = {{400, 300}, {300, 300}, {400, 200}, {500, 300}, {400, 400}, {500, 200}};
        // Screen y grows downwards: point 2 at y 200 lies above point 0 at y 300, so the angle
        // from 0 to 2 is negative, -pi/2.
        for (Int k = 0; k < 6; ++k) m_graph.graph.getPoint(k).Pos = at[k];
    }
    // Makes a way point by its object type, ties it to the graph and a point index, and puts it in
    // its initial state. It is noted in m_made, so the next resetGraph discards it. The default
    // index 0 is the hub from which the tests draw their arcs.
    cWayPoint* makeWayPoint(Int _point = 0) {
        auto* point = dynamic_cast<cWayPoint*>(cLevelObject::create(OT_WAY_POINT, m_map));
        point->setLevelGraph(&m_graph.graph);
        point->setIndex(_point);
        point->setInitState();
        m_made.push_back(point);
        return point;
    }
    // Writes the flags into the graph point, not into a way point. A test that changes them calls
    // updateConnections afterwards, before it looks at the result.
    void connect(Int _point, Bool _player, Bool _enemy) {
        m_graph.graph.getPoint(_point).playerConnected = _player;
        m_graph.graph.getPoint(_point).enemyConnected = _enemy;
    }

    // The way points keep a pointer to the graph in here. A reset remakes its points in place, so
    // that address stays good for the whole test.
    sGraphFixture m_graph;
    // The way points that the next resetGraph will discard. A test that discards one itself has to
    // take it out of this list first.
    std::vector<cWayPoint*> m_made;
};

// ---- the state name ----------------------------------------------------------------------------------

struct sNameRow {
    const char* what;
    Bool player, enemy;
    std::vector<std::pair<Int, Int>> arcs; // neighbour of point 0, arc type
    // Copied into the way point's own flags, unlike the connections, which go through the graph
    // point.
    Bool buildingRoad, fenceBuilding;
    const char* name;
    // Expected of both isNeutral and getSpread; true in just the rows whose name is wp_neutral.
    Bool neutral;
};

TEST_F(WayPointTest, TheStateNameFollowsConnectionsThenGatesBridgeEndsBuildingFlagsAndTwoBareFenceArcs) {
    // Read together, the rows give the precedence. Two bare fence arcs (wp_hidden) win even over
    // the road-building flag; then come the building flags, the gates, the bridge ends and last
    // the connections. For example, two player fence arcs and a road turn the wp_border of a
    // doubly connected point into wp_player, while the same two arcs without the road give
    // wp_hidden.
    const std::vector<sNameRow> rows = {
        {"neither network", false, false, {{1, ARC_OPEN_LAND}}, false, false, "wp_neutral", true},
        {"enemy only", false, true, {{1, ARC_ENEMY_ROAD}}, false, false, "wp_enemy", false},
        {"player only", true, false, {{1, ARC_PLAYER_ROAD}}, false, false, "wp_player", false},
        {"both", true, true, {{1, ARC_PLAYER_ROAD}}, false, false, "wp_border", false},
        {"player gates over both", true, true, {{1, ARC_PLAYER_FENCE}, {3, ARC_PLAYER_FENCE}, {2, ARC_PLAYER_ROAD}},
            false, false, "wp_player", false},
        {"two player fence places are gates", false, false,
            {{1, ARC_PLAYER_FENCE_PLACE}, {3, ARC_PLAYER_FENCE_PLACE}, {2, ARC_OPEN_LAND}}, false, false, "wp_player",
            false},
        {"one fence place is no gate", false, false, {{1, ARC_PLAYER_FENCE_PLACE}, {2, ARC_OPEN_LAND}}, false, false,
            "wp_neutral", true},
        {"a player bridge end", false, false, {{1, ARC_PLAYER_BRIDGE_PLACE}}, false, false, "wp_player", false},
        {"an enemy bridge end", true, false, {{1, ARC_ENEMY_BRIDGE_ROAD}}, false, false, "wp_enemy", false},
        {"enemy gates win over a player bridge end", false, false,
            {{1, ARC_PLAYER_BRIDGE_ROAD}, {2, ARC_ENEMY_FENCE}, {3, ARC_ENEMY_FENCE}, {4, ARC_OPEN_LAND}}, false, false,
            "wp_enemy", false},
        {"a road being built over enemy gates", false, true,
            {{1, ARC_ENEMY_FENCE}, {3, ARC_ENEMY_FENCE}, {2, ARC_ENEMY_ROAD}}, true, false, "wp_player", false},
        {"a fence being built", false, false, {{1, ARC_OPEN_LAND}}, false, true, "wp_player", false},
        {"fence places while the fence rises are no gates", false, false,
            {{1, ARC_PLAYER_FENCE_PLACE}, {3, ARC_PLAYER_FENCE_PLACE}}, false, true, "wp_player", false},
        {"two player fence arcs without roads", true, false, {{1, ARC_PLAYER_FENCE}, {3, ARC_PLAYER_FENCE}}, false,
            false, "wp_hidden", false},
        {"two enemy fence arcs without roads", false, false, {{1, ARC_ENEMY_FENCE}, {3, ARC_ENEMY_FENCE}}, true, false,
            "wp_hidden", false},
    };
    for (const sNameRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Without the reset, the arcs of the previous row would still be on point 0 and decide the
        // name of this one.
        resetGraph();
        for (const auto& [neighbour, type] : row.arcs) m_graph.arc(0, neighbour, type);
        connect(0, row.player, row.enemy);
        cWayPoint* point = makeWayPoint();
        point->updateConnections();
        // The flags are written through the returned references, so the refresh that
        // setBuildingRoad brings does not run here. The name is then worked out by the one
        // updateVisualState call below, with connections, arcs and flags all in place.
        point->getBuildingRoad() = row.buildingRoad;
        point->getFenceBuilding() = row.fenceBuilding;
        point->updateVisualState();
        EXPECT_EQ(point->getVisualStateName(), row.name);
        EXPECT_EQ(point->isNeutral(), row.neutral);
        EXPECT_EQ(point->getSpread(), row.neutral);
        // The look is the state of that name.
        EXPECT_EQ(static_cast<const cState&>(*point), *point->findVisualState(row.name));
    }
}

// ---- the view ------------------------------------------------------------------------------------------

TEST_F(WayPointTest, TheViewHidesItUnderABuildingIdolOrCatapultWithAShipRouteOrAtABareFenceEnd) {
    struct sRow {
        const char* what;
        std::vector<std::pair<Int, Int>> arcs;
        Int standing; // 0 nothing, 1 a building, 2 an idol, 3 a catapult
        // What updateView(false) has to leave; updateView(true) must hide the way point in any
        // case.
        Bool shown;
        // Compared for shown rows alone; the hidden rows just carry false.
        Bool enabled;
    };
    // A single fence arc hides the way point while there is no road beside it: open land does not
    // count, a player or enemy road does. Enemy fences leave it visible but disabled, so being
    // shown and being usable are checked apart.
    const std::vector<sRow> rows = {
        {"open land", {{1, ARC_OPEN_LAND}}, 0, true, true},
        {"a building", {{1, ARC_OPEN_LAND}}, 1, false, false},
        {"an idol", {{1, ARC_OPEN_LAND}}, 2, false, false},
        {"a catapult", {{1, ARC_OPEN_LAND}}, 3, false, false},
        {"a ship route", {{1, ARC_SHIP_ROUTE}, {2, ARC_PLAYER_ROAD}}, 0, false, false},
        {"one fence arc and open land only", {{1, ARC_PLAYER_FENCE}, {2, ARC_OPEN_LAND}}, 0, false, false},
        {"one fence arc and a road", {{1, ARC_PLAYER_FENCE}, {2, ARC_PLAYER_ROAD}}, 0, true, true},
        {"an enemy fence arc and an enemy road", {{1, ARC_ENEMY_FENCE}, {2, ARC_ENEMY_ROAD}}, 0, true, false},
        {"two enemy fence arcs", {{1, ARC_ENEMY_FENCE}, {3, ARC_ENEMY_FENCE}}, 0, true, false},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        resetGraph();
        for (const auto& [neighbour, type] : row.arcs) m_graph.arc(0, neighbour, type);
        cWayPoint* point = makeWayPoint();
        // A plain prototype object serves as building, idol or catapult, since the view depends on
        // one being there and not on its kind. Rows with nothing standing make none.
        cLevelObject* other = row.standing ? makeObject(prototype()) : nullptr;
        // The building is recorded in the graph point, whereas idol and catapult are set on the
        // way point itself, so the view has to look in both places.
        if (row.standing == 1) m_graph.graph.getPoint(0).building = other;
        if (row.standing == 2) point->setIdol(other);
        if (row.standing == 3) point->setCatapult(other);
        // A new way point starts hidden, so a shown row proves that updateView made it visible.
        EXPECT_FALSE(point->getVisible());
        point->updateView(false);
        EXPECT_EQ(point->getVisible(), row.shown);
        if (row.shown) {
            EXPECT_EQ(point->isEnabled(), row.enabled);
            EXPECT_TRUE(point->getBack()->getVisible());
            // The argument true hides even a way point that was shown a moment ago with nothing
            // else changed.
            point->updateView(true);
            EXPECT_FALSE(point->getVisible());
        }
    }
}

// The six points have the indices 0 to 5, so -1 and 7 try both sides of the range. Both must count
// as having no point, without a read outside the table.
TEST_F(WayPointTest, WithoutItsPointItIsHiddenAndConnectedToNothing) {
    connect(0, true, true);
    cWayPoint* point = makeWayPoint();
    point->updateConnections();
    point->updateView(false);
    EXPECT_TRUE(point->getVisible());
    EXPECT_TRUE(point->isPlayerConnected());
    // No updateConnections follows the change of index: the two connection queries must answer
    // false straight away, although the graph point still has both flags set.
    point->setIndex(-1);
    EXPECT_FALSE(point->isPlayerConnected());
    EXPECT_FALSE(point->isEnemyConnected());
    point->updateView(false);
    EXPECT_FALSE(point->getVisible());
    point->setIndex(7); // outside the table
    point->updateView(false);
    EXPECT_FALSE(point->getVisible());
}

// The way point reaches the road through the map. While it is visible itself it leaves the hidden
// road alone; once a building stands on its point, the same updateView call hides the way point
// and shows the road.
TEST_F(WayPointTest, HiddenUnderABuildingItShowsTheRoadDraggedOverItAgain) {
    cWayPoint* point = makeWayPoint();
    auto* road = dynamic_cast<cDraggedRoad*>(cLevelObject::create(OT_DRAGGED_ROAD, m_map));
    ASSERT_NE(road, nullptr);
    road->hide();
    m_map->setDraggedRoad(road);
    point->updateView(false);
    // The control case: without a building the update must not bring the road up, or the check
    // after the building is set would prove nothing.
    EXPECT_FALSE(road->getVisible());
    m_graph.graph.getPoint(0).building = makeObject(prototype());
    point->updateView(false);
    EXPECT_TRUE(road->getVisible());
    EXPECT_FALSE(point->getVisible());
    // The map gets its empty setting back, so it does not go on referring to the road made here.
    m_map->setDraggedRoad(nullptr);
}

TEST_F(WayPointTest, SettingTheBuildingFlagsRefreshesItExceptForARisingFence) {
    cWayPoint* point = makeWayPoint();
    m_graph.arc(0, 1, ARC_OPEN_LAND);
    // No updateView is called in this test: that the way point becomes visible and takes the
    // wp_player look is the work of the setter.
    point->setBuildingRoad(true);
    EXPECT_TRUE(point->getVisible());
    EXPECT_EQ(static_cast<const cState&>(*point), *point->findVisualState("wp_player"));
    point->setBuildingRoad(false);
    EXPECT_EQ(static_cast<const cState&>(*point), *point->findVisualState("wp_neutral"));
    // With this flag the name would be wp_player, yet the look stays neutral because the setter
    // does not refresh when a fence starts to rise. Whoever sets it has to call updateView, as the
    // tower test does.
    point->setFenceBuilding(true);
    EXPECT_EQ(static_cast<const cState&>(*point), *point->findVisualState("wp_neutral"));
    point->setFenceBuilding(false);
    EXPECT_TRUE(point->getVisible());
}

// ---- the gates -------------------------------------------------------------------------------------------

TEST_F(WayPointTest, TwoFenceArcsTurnTheGatesToTheBisectorOfTheFlattenedAnglesAndAThirdThrows) {
    // Left (pi) and up (-pi/2, flattened by the gates' pitch of 30 degrees: still -pi/2).
    m_graph.arc(0, 1, ARC_PLAYER_FENCE);
    m_graph.arc(0, 2, ARC_PLAYER_FENCE);
    // The road keeps the two fence arcs from being a bare fence, which would have the name
    // wp_hidden. It is not counted below, as getFencesInfo looks at arcs of the type asked for.
    m_graph.arc(0, 3, ARC_PLAYER_ROAD);
    cWayPoint* point = makeWayPoint();
    // The value -1 is one that the call would not give here, so it shows whether an output was
    // written.
    Float half = -1, angle = -1;
    EXPECT_EQ(point->getFencesInfo(ARC_PLAYER_FENCE, half, angle), 2);
    // The same direction can come out a full turn apart, for example 5 pi / 4 or -3 pi / 4;
    // normalizing makes the comparison independent of that.
    cUtils::normalizeAngle(angle);
    // Left is pi, which is the same as -pi, and up is -pi/2. The middle is -3 pi / 4, pointing up
    // left, and each arc lies pi/4 away from it, which is the half angle.
    EXPECT_NEAR(angle, -3 * cUtils::PI / 4, 1e-5f);
    EXPECT_NEAR(half, cUtils::PI / 4, 1e-5f);
    point->updateView(false);
    EXPECT_TRUE(point->getPlayerGates());
    EXPECT_EQ(point->getFenceArcs(), 2);
    cPicture* gates = point->getGates();
    EXPECT_TRUE(gates->getVisible());
    EXPECT_FALSE(point->getEnemyGatesPicture()->getVisible());
    // Across the bisector: from lower left to upper right, standing with its foot on the way point.
    const Float turn = gates->getAngle() / 180.0f * cUtils::PI;
    EXPECT_NEAR(turn, cUtils::PI / 4, 1e-4f);
    EXPECT_EQ(gates->getSize(), Vector2(48, 40));
    // The position is the centre of a picture 40 high, so the foot is 20 from it along the turned
    // upright axis. At 45 degrees that is about 14.1 to the right and 14.1 down, and there the way
    // point must be.
    EXPECT_NEAR(gates->getPosition().x + 20 * std::sin(turn), point->getPosition().x, 1e-3f);
    EXPECT_NEAR(gates->getPosition().y + 20 * std::cos(turn), point->getPosition().y, 1e-3f);
    EXPECT_FLOAT_EQ(point->getGateTime(), 0.4f);

    // One arc alone: its own angle on the flattened map, up right at 1.5 times the slope.
    half = -1;
    EXPECT_EQ(point->getFencesInfo(ARC_PLAYER_ROAD, half, angle), 1);
    EXPECT_NEAR(angle, 0.0f, 1e-6f);
    m_graph.arc(0, 5, ARC_ENEMY_FENCE);
    EXPECT_EQ(point->getFencesInfo(ARC_ENEMY_FENCE, half, angle), 1);
    // Point 5 is at (100, -100) from point 0. With y stretched by 1.5 the offset counts as (100,
    // -150), about -56 degrees instead of -45.
    EXPECT_NEAR(angle, std::atan2(-150.0f, 100.0f), 1e-5f);
    // With a single arc there is nothing to halve: both calls have left the half angle as it was
    // set above.
    EXPECT_EQ(half, -1.0f);

    // This is the third player fence arc, after points 1 and 2. Three have no single bisector, so
    // the call throws the level-design error instead of choosing a pair.
    m_graph.arc(0, 4, ARC_PLAYER_FENCE);
    EXPECT_EQ(TestSupport::errorOf([&] { point->getFencesInfo(ARC_PLAYER_FENCE, half, angle); }),
        cWayPoint::LEVEL_DESIGN_ERROR);
}

TEST_F(WayPointTest, GatesOfOneSideOnlyAndNoneWithOneFenceArc) {
    m_graph.arc(0, 1, ARC_ENEMY_FENCE);
    m_graph.arc(0, 3, ARC_ENEMY_FENCE);
    m_graph.arc(0, 2, ARC_ENEMY_ROAD);
    cWayPoint* point = makeWayPoint();
    point->updateView(false);
    EXPECT_TRUE(point->getEnemyGates());
    EXPECT_FALSE(point->getPlayerGates());
    EXPECT_TRUE(point->getEnemyGatesPicture()->getVisible());
    EXPECT_FALSE(point->getGates()->getVisible());
    // A straight line: the bisector is upright, the gates stand level along the line, upright.
    EXPECT_NEAR(point->getEnemyGatesPicture()->getAngle(), 0.0f, 1e-4f);
    EXPECT_NEAR(point->getEnemyGatesPicture()->getPosition().x, point->getPosition().x, 1e-3f);
    // With no turn the foot is straight below the centre, so the centre is half the height of 40,
    // that is 20, above the way point.
    EXPECT_NEAR(point->getEnemyGatesPicture()->getPosition().y, point->getPosition().y - 20, 1e-3f);

    m_graph.graph.getPoint(0).setArcType(3, ARC_OPEN_LAND);
    point->updateView(false);
    // The gates flag stays true with one fence arc left, but the picture is hidden. Code that
    // needs to know whether gates stand here has to look at the number of fence arcs as well.
    EXPECT_TRUE(point->getEnemyGates());
    EXPECT_EQ(point->getFenceArcs(), 1);
    EXPECT_FALSE(point->getEnemyGatesPicture()->getVisible());
}

TEST_F(WayPointTest, OpenedGatesCloseByThemselvesAndReopenFromWhereTheClosingHasCome) {
    m_graph.arc(0, 1, ARC_PLAYER_FENCE);
    m_graph.arc(0, 3, ARC_PLAYER_FENCE);
    m_graph.arc(0, 2, ARC_PLAYER_ROAD);
    cWayPoint* point = makeWayPoint();
    point->updateView(false);
    cPicture* gates = point->getGates();
    // The time for one half of the movement. A full cycle therefore runs over 0.8 of animation
    // time: opening from 0 to 0.4, closing from 0.4 to 0.8. The numbers below rest on this.
    ASSERT_FLOAT_EQ(point->getGateTime(), 0.4f);

    point->closeGates(); // only open gates start closing
    EXPECT_EQ(point->getGateState(), cWayPoint::GATES_CLOSED);
    point->openGates();
    EXPECT_EQ(point->getGateState(), cWayPoint::GATES_OPENING);
    point->animateGates(0.25f);
    EXPECT_NEAR(gates->getAnimTime(), 0.25f, 1e-5f);
    // The timer counts down what is left of the present half: 0.4 - 0.25 = 0.15.
    EXPECT_NEAR(point->getGateTimer(), 0.15f, 1e-5f);
    // Open: the closing half starts at once and takes the rest of the frame.
    point->animateGates(0.25f);
    EXPECT_EQ(point->getGateState(), cWayPoint::GATES_CLOSING);
    // The closing begins at 0.4 and takes the full step of 0.25, giving 0.65, with 0.4 - 0.25 =
    // 0.15 left. The 0.15 that the opening still needed is not taken off the step.
    EXPECT_NEAR(gates->getAnimTime(), 0.65f, 1e-5f);
    EXPECT_NEAR(point->getGateTimer(), 0.15f, 1e-5f);

    // Reopened a quarter second into the closing: as far open as a quarter second into the opening.
    point->openGates();
    EXPECT_EQ(point->getGateState(), cWayPoint::GATES_OPENING);
    // The closing is mirrored into the opening: at 0.65 the gates are as far open as at 0.8 - 0.65
    // = 0.15, which leaves 0.4 - 0.15 = 0.25 to go. Starting again from 0 would make them jump
    // shut first.
    EXPECT_NEAR(gates->getAnimTime(), 0.15f, 1e-5f);
    EXPECT_NEAR(point->getGateTimer(), 0.25f, 1e-5f);
    point->animateGates(0.25f);
    EXPECT_EQ(point->getGateState(), cWayPoint::GATES_CLOSING);
    // The step before ended the opening and took 0.25 of the closing as well, so 0.15 was left and
    // 0.2 is enough to shut the gates.
    point->animateGates(0.2f);
    EXPECT_EQ(point->getGateState(), cWayPoint::GATES_CLOSED);
    EXPECT_EQ(gates->getAnimTime(), 0.0f);
    // Closed gates have to stay at the first frame of the animation, however much time goes by.
    point->animateGates(0.25f);
    EXPECT_EQ(gates->getAnimTime(), 0.0f);
}

TEST_F(WayPointTest, TheFramesRunTheGatesAndAskForTheWayPointTip) {
    m_graph.arc(0, 1, ARC_PLAYER_FENCE);
    m_graph.arc(0, 3, ARC_PLAYER_FENCE);
    m_graph.arc(0, 2, ARC_PLAYER_ROAD);
    // The tutorial is started before the frames, so that it is there to record their requests.
    cTutorialManager* tutorial = startTutorial();
    cWayPoint* point = makeWayPoint();
    point->updateView(false);
    point->openGates();
    // Three frames of a quarter second: the first leaves the opening 0.15 short, the second goes
    // over into the closing, the third ends it. The way point is not animated by hand here, so the
    // level's frame has to do it.
    frame(250);
    frame(250);
    EXPECT_EQ(point->getGateState(), cWayPoint::GATES_CLOSING);
    frame(250);
    EXPECT_EQ(point->getGateState(), cWayPoint::GATES_CLOSED);
    Int asked = 0;
    for (const auto& request : tutorial->getShowRequests())
        if (request.tip == 43 && request.control.get() == point) ++asked;
    // One request from each of the three frames. Requests for other tips or controls are left out
    // of the count.
    EXPECT_EQ(asked, 3);
}

TEST_F(WayPointTest, TheTowerRisesInHalfItsBuildTimeAndStandsAtOnceWithoutOne) {
    m_graph.arc(0, 1, ARC_PLAYER_FENCE);
    m_graph.arc(0, 3, ARC_PLAYER_FENCE);
    m_graph.arc(0, 2, ARC_PLAYER_ROAD);
    cWayPoint* point = makeWayPoint();
    point->updateView(false);
    ASSERT_EQ(point->getFenceHeight(), 40.0f);
    EXPECT_FALSE(point->getBuildFenceEffect()->getVisible());
    point->setGroundLevel(2.0f);
    point->setFenceBuilding(true);
    // Needed because setFenceBuilding(true) does not refresh the view; this call shows the
    // building effect and leaves the gates at height 0 for the rise to start from.
    point->updateView(false);
    EXPECT_TRUE(point->getBuildFenceEffect()->getVisible());
    EXPECT_EQ(point->getGates()->getSize().y, 0.0f);
    point->growingUp(0.5f);
    EXPECT_FLOAT_EQ(point->getRiseLevel(), 5.0f);
    EXPECT_FLOAT_EQ(point->getGates()->getSize().y, 5.0f);
    // It grows up from the ground: its foot stays on the way point.
    EXPECT_NEAR(point->getGates()->getPosition().y, point->getPosition().y - 2.5f, 1e-3f);
    // Build times that give no usable rate of rise. NAN is tried besides 0 and -1 because an
    // ordered comparison with it is false, so a check like time <= 0 alone would let it through.
    // In each case the tower must have its full height of 40 at once, and growingUp must not
    // change it.
    for (Float time : {0.0f, -1.0f, NAN}) {
        SCOPED_TRACE(time);
        point->setGroundLevel(time);
        EXPECT_EQ(point->getRiseLevel(), 40.0f);
        EXPECT_EQ(point->getGates()->getSize().y, 40.0f);
        point->growingUp(0.5f);
        EXPECT_EQ(point->getGates()->getSize().y, 40.0f);
        frame(50);
        // A height that was not finite would spread into the corners of the drawn sprites, so the
        // vertices of a real frame are checked too.
        for (const sSpriteVertex& v : drawnVertices()) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
    point->setFenceBuilding(false);
    EXPECT_FALSE(point->getBuildFenceEffect()->getVisible());
    // With one fence arc the tower is the fence's own: nothing rises here.
    m_graph.graph.getPoint(0).setArcType(3, ARC_OPEN_LAND);
    point->updateView(false);
    point->setGroundLevel(2.0f);
    point->growingUp(0.5f);
    // The gates were 40 high before the second fence arc went. Now neither the build time nor
    // growingUp may raise them from 0.
    EXPECT_EQ(point->getGates()->getSize().y, 0.0f);
}

// ---- queries and answers --------------------------------------------------------------------------------

TEST_F(WayPointTest, TheArcQueriesAndTheBridgeEndsReadItsPoint) {
    m_graph.arc(0, 1, ARC_OPEN_LAND);
    cWayPoint* point = makeWayPoint();
    EXPECT_FALSE(point->hasRoadArc(false));
    // The argument true lets open land count as a road; with false the same single arc gives no.
    EXPECT_TRUE(point->hasRoadArc(true));
    EXPECT_FALSE(point->hasFenceArc(true, true));
    EXPECT_FALSE(point->hasArcOfType9());
    EXPECT_TRUE(point->isFree());
    m_graph.arc(0, 2, ARC_ENEMY_ROAD);
    m_graph.arc(0, 3, ARC_ENEMY_FENCE);
    m_graph.arc(0, 4, ARC_SHIP_ROUTE);
    m_graph.arc(0, 5, ARC_ENEMY_BRIDGE_PLACE);
    EXPECT_TRUE(point->hasRoadArc(false));
    // The first argument asks for player fences, the second for enemy ones. The one fence arc is
    // the enemy's, so the two calls differ.
    EXPECT_FALSE(point->hasFenceArc(true, false));
    EXPECT_TRUE(point->hasFenceArc(false, true));
    EXPECT_TRUE(point->hasArcOfType9());
    // Takes the bridge ends over from the arcs. An arc where an enemy bridge may stand is enough
    // for an enemy end and must not make a player end.
    point->updateBridgesInfo();
    EXPECT_TRUE(point->isEnemyBridgeEnd());
    EXPECT_FALSE(point->isPlayerBridgeEnd());
    // Whether the point is free depends on a building being set, so the way point itself will do
    // as one. It is taken out again below.
    m_graph.graph.getPoint(0).building = point;
    EXPECT_FALSE(point->isFree());
    m_graph.graph.getPoint(0).building = nullptr;
}

TEST_F(WayPointTest, MenWaitOnItsCircleWhileItIsNeutralAndOnItOtherwise) {
    cWayPoint* point = makeWayPoint();
    EXPECT_EQ(point->getCenter(), Vector2(400, 300));
    EXPECT_EQ(point->getPosition(), Vector2(400, 296)); // "center_offset" 0,-4
    // The angle counts from the vertical here, so pi/2 leads to the right, unlike the arc angles,
    // where 0 is right. The radius is 30 around getPosition: 400 + 30 = 430, at the same height of
    // 296.
    const Vector2 at = point->getEllipsePoint(cUtils::PI / 2);
    EXPECT_NEAR(at.x, 430.0f, 1e-4f);
    EXPECT_NEAR(at.y, 296.0f, 1e-4f);
    connect(0, true, false);
    point->updateConnections();
    // Once connected, the way point is no longer neutral, and the same angle gives its own
    // position instead of a place on the circle.
    EXPECT_EQ(point->getEllipsePoint(cUtils::PI / 2), point->getPosition());
    EXPECT_EQ(point->getTargetPosition(false), point->getPosition());
    EXPECT_EQ(point->getHitPoint(Vector2(0, 0), 1000, false), point->getPosition());
    // Even its own position with a radius of 1000 does not count as hit: a way point takes no area
    // damage and is no target for the enemy.
    EXPECT_FALSE(point->inDamageArea(point->getPosition(), 1000));
    EXPECT_FALSE(point->isEnemyTarget());
}

TEST_F(WayPointTest, ItsStateIsItsPointIndexInFourBytes) {
    cWayPoint* point = makeWayPoint(3);
    std::vector<unsigned char> bytes;
    cBufferWriter writer(&bytes);
    point->saveBinState(writer);
    // The index is written low byte first, with no length or tag around it. Saved states depend on
    // this layout.
    EXPECT_EQ(bytes, (std::vector<unsigned char>{3, 0, 0, 0}));
    // It starts at point 0, so the 3 read back below can come from nothing but the loaded bytes.
    cWayPoint* other = makeWayPoint(0);
    cBufferReader reader(&bytes);
    other->loadBinState(reader);
    EXPECT_EQ(other->getIndex(), 3);
}

TEST_F(WayPointTest, ThePrototypeGivesTheBackTheGatesAndTheHiddenRoadPrice) {
    cWayPoint* point = makeWayPoint();
    // Other tests here build on these values: the offset of -4 gives the position 296, the radius
    // 30 gives 430, and the height 40 puts the foot of the gates 20 below their centre.
    EXPECT_EQ(point->getCenterOffset(), Vector2(0, -4));
    EXPECT_EQ(point->getArrangementRadius(), 30.0f);
    EXPECT_EQ(point->getDistanceToGates(), 12.0f);
    EXPECT_EQ(point->getGateExtent(), Vector2(48, 40));
    EXPECT_EQ(point->getAttackIconOffset(), Vector2(0, -34));
    ASSERT_NE(point->getRoadPrice(), nullptr);
    EXPECT_FALSE(point->getRoadPrice()->getVisible());
    EXPECT_TRUE(point->getRoadPrice()->isEnabled());
    EXPECT_EQ(point->getRoadPrice()->getItemCount(), 5);
    EXPECT_EQ(point->getBack()->getDeep(), 5.0f);
    // Called with no plan set: it must get by without one and leave the price hidden.
    point->deleteRoadPlan();
    EXPECT_FALSE(point->isPriceShown());
    EXPECT_EQ(point->getRoadPlan(), nullptr);
}

TEST_F(WayPointTest, DeletingTheRoadPlanHidesItsTilesAndThePrice) {
    cWayPoint* point = makeWayPoint();
    auto* plan = new cRoadPlan();
    auto* tile = dynamic_cast<cTransRoad*>(cLevelObject::create(OT_TRANS_ROAD, m_map));
    ASSERT_NE(tile, nullptr);
    tile->show();
    // From here the tile is reached through the plan, so deleting the plan on the way point also
    // has to deal with the tile.
    plan->addSegment(tile);
    point->setRoadPlan(plan);
    point->getRoadPrice()->show();
    point->deleteRoadPlan();
    EXPECT_EQ(point->getRoadPlan(), nullptr);
    // The tile is still read after its plan has gone, so deleting the plan must hide the tile
    // without destroying it on the spot.
    EXPECT_FALSE(tile->getVisible());
    EXPECT_FALSE(point->getRoadPrice()->getVisible());
    EXPECT_FALSE(point->isPriceShown());
    // A way point that goes takes its plan along.
    point->setRoadPlan(new cRoadPlan());
    // The way point is the last one made. It leaves the list before it is discarded here, because
    // a later resetGraph would discard it again.
    m_made.pop_back();
    discardAtOnce(point, ENGINE_WHERE);
    // No check follows: the discard with a plan still set has to run through to the end without an
    // error.
    cScavenger::free();
}

TEST_F(WayPointTest, TheBackTakesItsOwnLookOfTheStateName) {
    cWayPoint* point = makeWayPoint();
    // The back gets looks for wp_neutral and wp_player but none for wp_enemy, which the last part
    // of the test needs.
    point->loadXML(TestSupport::parseXml(
        "<WayPoint size='24,24'><Back Picture='Textures/card.png' size='40,20' deep='5'><States>"
        "<State id='wp_neutral' Picture='Textures/solid.png'/><State id='wp_player' Picture='Textures/grey.jpg'/>"
        "</States></Back></WayPoint>")
                       .get());
    point->updateVisualState();
    // Bare states loaded from the same files supply the expected pictures, so the test does not
    // depend on how a picture is stored.
    cState neutral, player;
    neutral.setPicture("Textures/solid.png");
    player.setPicture("Textures/grey.jpg");
    EXPECT_EQ(point->getBack()->getPicture(), neutral.getPicture());
    connect(0, true, false);
    point->updateConnections();
    point->updateVisualState();
    EXPECT_EQ(point->getBack()->getPicture(), player.getPicture());
    // A state the back has no look for leaves its look.
    connect(0, false, true);
    point->updateConnections();
    point->updateVisualState();
    EXPECT_EQ(point->getBack()->getPicture(), player.getPicture());
}

// ---- drawing -----------------------------------------------------------------------------------------------

TEST_F(WayPointTest, ItIsDrawnAtItsPointPlusTheCentreOffsetLiftedByItsHeightWithItsBackUnderIt) {
    m_graph.arc(0, 1, ARC_OPEN_LAND);
    cWayPoint* point = makeWayPoint();
    point->updateView(false);
    // A marker with a known place, drawn in the same frame. Its drawn centre minus (100, 500) is
    // the shift between level and screen, and taking that off the other sprites leaves their level
    // positions.
    auto* reference =
        make<cPicture>("<R Visible='1' position='100,500' size='3,3' deep='200' Picture='Textures/card.png'/>", m_map);
    frame(125);
    // Far-off start values: if the way point or its back is not found among the sprites, the
    // position checks fail.
    Vector2 wayPoint(-1000, -1000), back(-1000, -1000), shift(-1000, -1000);
    Float wayPointDepth = 0, backDepth = 0;
    const std::vector<sSpriteVertex> vertices = drawnVertices();
    // Each sprite has four vertices. The first and fourth are opposite corners, so their mean is
    // the centre, and the second minus the first gives the width. Writing k + 3 < size instead of
    // subtracting from the unsigned size keeps an empty list from wrapping round.
    for (std::size_t k = 0; k + 3 < vertices.size(); k += 4) {
        const Vector2 c((vertices[k].x + vertices[k + 3].x) / 2, (vertices[k].y + vertices[k + 3].y) / 2);
        const Float w = vertices[k + 1].x - vertices[k].x;
        // Sprites are told apart by width: 24 for the way point, 40 for its back, 3 for the
        // marker. A changed size in the prototype needs the same change here.
        if (w == 24) {
            wayPoint = c;
            // The place in the vertex list is the drawing order, so a smaller number means drawn
            // earlier and lying underneath.
            wayPointDepth = static_cast<Float>(k);
        }
        if (w == 40) {
            back = c;
            backDepth = static_cast<Float>(k);
        }
        if (w == 3) shift = Vector2(c.x - 100, c.y - 500);
    }
    EXPECT_NEAR(wayPoint.x - shift.x, 400.0f, 1e-3f);
    // The point's 300, less 4 for the centre offset and 6 for the height, gives 290. The back gets
    // the offset but not the lift and stays at 296.
    EXPECT_NEAR(wayPoint.y - shift.y, 300.0f - 4.0f - 6.0f, 1e-3f);
    EXPECT_NEAR(back.x - shift.x, 400.0f, 1e-3f);
    EXPECT_NEAR(back.y - shift.y, 296.0f, 1e-3f);
    EXPECT_LT(backDepth, wayPointDepth); // drawn first
    // The marker is not in m_made, so no reset would discard it.
    discardAtOnce(reference, ENGINE_WHERE);
}

} // namespace

namespace {

TEST_F(WayPointTest, ItsPicturesScrollWithItAsItsChildren) {
    m_graph.arc(0, 1, ARC_PLAYER_FENCE);
    m_graph.arc(0, 3, ARC_PLAYER_FENCE);
    m_graph.arc(0, 2, ARC_PLAYER_ROAD);
    cWayPoint* point = makeWayPoint();
    point->updateView(false);
    const Vector2 before = point->getPosition();
    const Vector2 back = point->getBack()->getPosition(), gates = point->getGates()->getPosition();
    // The cursor resting at the right edge scrolls the content left.
    moveTo(799, 300);
    for (int k = 0; k < 4; ++k) frame(100);
    const Float d = point->getPosition().x - before.x;
    // The view must really have scrolled: with d at 0 the checks below would hold even for
    // pictures that never move.
    ASSERT_LT(d, 0.0f);
    // The pictures must move by exactly d. Left behind they would differ by 0, and moved both by
    // the way point and on their own by twice d.
    EXPECT_FLOAT_EQ(point->getBack()->getPosition().x, back.x + d);
    EXPECT_FLOAT_EQ(point->getGates()->getPosition().x, gates.x + d);
    EXPECT_FLOAT_EQ(point->getGates()->getPosition().y, gates.y);
}

} // namespace
