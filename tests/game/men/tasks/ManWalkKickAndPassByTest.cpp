// What moves a walking man off his plain walk and what the walk holds, on small levels with the
// men's invariants checked after every frame: the kick of a click (one table), two enemies passing
// each other by on a half circle around a centre that scrolls with the map, and the walk's hold on
// the building it heads for (told it is gone, or gone without a word) and on its pass-by centre
// when the walk is replaced; a man without speed.
#include "game/men/tasks/ManWalkTask.h"

#include "engine/ui/Control.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "game/level/Utils.h"
#include "game/men/EnemyMan.h"
#include "game/men/tasks/EnemyWalkTask.h"
#include "game/men/tasks/ManWalkByEllipseTask.h"
#include "support/LevelMen.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr Float kSpeed = 100;

Vector2 unit(const Vector2& _v) {
    const Float length = std::hypot(_v.x, _v.y);
    return length > 0 ? Vector2(_v.x / length, _v.y / length) : Vector2(0, 0);
}

// S (the start point) - A - B by road, and warehouses on W and V off A.
class ManWalkKickTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        writePrototype(prototype({{"speed_by_road", "100"}, {"kick_delta", "40"}}));
        point("S", Vector2(100, 200));
        point("A", Vector2(100, 400));
        point("B", Vector2(900, 400));
        point("W", Vector2(400, 150));
        point("V", Vector2(400, 550));
        arc("S", "A");
        arc("A", "B");
        arc("A", "W");
        arc("A", "V");
        store("wh", OT_WAREHOUSE, "W", {}, Vector2(40, 20));
        store("wh2", OT_WAREHOUSE, "V", {}, Vector2(40, 20));
        startPoint("S");
        enterWalking();
    }
};

TEST_F(ManWalkKickTest, AClickBehindKicksHimOnInFrontBackButNeverPastTheStartAndSometimesNotAtAll) {
    enum eCursor { BEHIND, AHEAD, ON_HIM };
    enum eEffect { NONE, FORWARD, BACK };
    // Frames walked before the click; -1: until the time left is below the kick's.
    struct sCase {
        const char* name;
        const char* from;
        const char* to;
        Int frames;
        eCursor cursor;
        eEffect effect;
    };
    const sCase cases[] = {
        {"from behind", "A", "B", 60, BEHIND, FORWARD},
        {"from the front near the start", "A", "B", 1, AHEAD, NONE},
        {"from the front further on", "A", "B", 120, AHEAD, BACK},
        {"while circling", "W", "A", 1, BEHIND, NONE},
        {"without velocity", "A", "A", 0, BEHIND, NONE},
        {"with the cursor on him", "A", "B", 60, ON_HIM, NONE},
        {"using up the edge's time", "A", "B", -1, BEHIND, FORWARD},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cFriendMan* walker = man(c.name, c.from);
        updateRooms();
        ASSERT_TRUE(walker->walkTo(index(c.to), false));
        cManWalkTask* walk = walker->getWalkTask();
        ASSERT_NE(walk, nullptr);
        const Float kickTime = walker->getKickDelta() / kSpeed;
        if (c.frames < 0) {
            ASSERT_TRUE(framesUntil(2000, [&] { return walk->getTimeLeft() < kickTime; }));
        } else {
            ASSERT_TRUE(frames(c.frames));
        }
        ASSERT_EQ(walker->getWalkTask(), walk);
        EXPECT_EQ(walk->isCircling(), std::string(c.name) == "while circling");
        const Vector2 at = walker->getPosition();
        const Float left = walk->getTimeLeft();
        const Vector2 along = unit(walk->getVelocity());
        const Vector2 side = along.x == 0 && along.y == 0 ? Vector2(1, 0) : along;
        const Float sign = c.cursor == BEHIND ? -1.0f : (c.cursor == AHEAD ? 1.0f : 0.0f);
        walk->jump(Vector2(at.x + sign * 30 * side.x, at.y + sign * 30 * side.y));

        const Float moved = c.effect == FORWARD ? 1.0f : (c.effect == BACK ? -1.0f : 0.0f);
        const Vector2 now = walker->getPosition();
        EXPECT_NEAR(now.x - at.x, moved * walker->getKickDelta() * along.x, 1e-3f);
        EXPECT_NEAR(now.y - at.y, moved * walker->getKickDelta() * along.y, 1e-3f);
        EXPECT_NEAR(walk->getTimeLeft() - left, -moved * kickTime, 1e-4f);
        if (c.frames < 0) {
            // The kick used the edge's time up: the edge ends in the next frame.
            EXPECT_LE(walk->getTimeLeft(), 0.0f);
            ASSERT_TRUE(frame());
            EXPECT_NE(walker->getWalkTask(), walk);
            EXPECT_EQ(walker->getCurrentPoint(), index(c.to));
        }
        walker->destroyMe();
        ASSERT_TRUE(frame());
    }
}

// Without speed (his speed factor 0) nothing divides by it: no circling, kick or pass-by, an edge
// ends at once on its end, an ellipse walk at once at its place.
TEST_F(ManWalkKickTest, AManWithoutSpeedNeitherCirclesNorIsKickedNorPassesByAndEachLegEndsAtOnce) {
    cFriendMan* still = man("still", "W");
    updateRooms();
    still->setSpeedFactor(0);
    ASSERT_TRUE(still->walkTo(index("A"), false));
    cManWalkTask* walk = still->getWalkTask();
    ASSERT_NE(walk, nullptr);
    EXPECT_FALSE(walk->isCircling());
    EXPECT_EQ(walk->getTotalTime(), 0.0f);
    Vector2 end;
    walk->getDstPosition(end);
    EXPECT_EQ(still->getPosition(), end);
    const Vector2 at = still->getPosition();
    walk->jump(Vector2(at.x - 30, at.y));
    walk->startPassBy(Vector2(at.x + 50, at.y));
    EXPECT_EQ(still->getPosition(), at);
    EXPECT_FALSE(walk->isPassingBy());
    EXPECT_EQ(walk->getPassByCentre(), nullptr);
    ASSERT_TRUE(frame());
    EXPECT_NE(still->getWalkTask(), walk);
    EXPECT_EQ(still->getCurrentPoint(), index("A"));

    cFriendMan* waiting = man("waiting", "W");
    updateRooms();
    waiting->setSpeedFactor(0);
    const Float target = building("wh")->getDirection(waiting->getPosition()) + 1;
    auto* round = new cManWalkByEllipseTask(waiting, target, true);
    waiting->setTask(round);
    EXPECT_EQ(round->getTimeLeft(), 0.0f);
    EXPECT_EQ(waiting->getPosition(), building("wh")->getEllipsePoint(target));
    ASSERT_TRUE(frame());
    EXPECT_NE(waiting->getTask(), round);
}

// The end building's hold: told it is gone, or gone without a word, the walk aims at the way point;
// a walk replaced mid-way leaves its listeners at once.
TEST_F(ManWalkKickTest, AGoneEndBuildingMakesTheWalkAimAtTheWayPointAndAReplacedWalkLeavesItsListeners) {
    for (const Bool told : {true, false}) {
        SCOPED_TRACE(told ? "told" : "without a word");
        const std::string to = told ? "W" : "V";
        cBuilding* target = building(told ? "wh" : "wh2");
        ASSERT_NE(target, nullptr);
        cFriendMan* walker = man(told ? "told" : "untold", "A");
        updateRooms();
        ASSERT_TRUE(walker->walkTo(index(to), false));
        cManWalkTask* walk = walker->getWalkTask();
        ASSERT_EQ(walk->getEndBuilding(), target);
        EXPECT_EQ(target->getListenerCount(), 1u);
        ASSERT_TRUE(frames(60));
        if (told) {
            target->notify(0);
        } else {
            // Hidden and detached now, deleted after the frame.
            discardAtOnce(target, ENGINE_WHERE);
        }
        ASSERT_TRUE(frame());
        ASSERT_EQ(walker->getWalkTask(), walk);
        EXPECT_EQ(walk->getEndBuilding(), nullptr);
        Vector2 aim;
        walk->getDstPosition(aim);
        EXPECT_EQ(aim, wayPoint(to)->getEllipsePoint(walk->getTargetYaw() - cUtils::PI));
        // He walks on towards it for the edge's time (set for the building's side) and ends the
        // edge at the point.
        const Float away = distance(walker->getPosition(), aim);
        Vector2 end;
        while (walker->getWalkTask() == walk) {
            walk->getDstPosition(end);
            ASSERT_TRUE(frame());
        }
        EXPECT_EQ(walker->getCurrentPoint(), index(to));
        EXPECT_EQ(end, aim);
        EXPECT_LT(distance(walker->getPosition(), aim), away - 100);
        walker->destroyMe();
        ASSERT_TRUE(frame());
    }
    // The walk that heard it has gone, and with it its place among the listeners; a walk replaced
    // on its way leaves them at once.
    cBuilding* wh = building("wh");
    ASSERT_NE(wh, nullptr);
    EXPECT_EQ(wh->getListenerCount(), 0u);
    cFriendMan* other = man("replaced", "A");
    updateRooms();
    ASSERT_TRUE(other->walkTo(index("W"), false));
    EXPECT_EQ(wh->getListenerCount(), 1u);
    ASSERT_TRUE(frames(10));
    other->setTask(new TestSupport::cOtherTask());
    EXPECT_EQ(wh->getListenerCount(), 0u);
    ASSERT_TRUE(frame());
}

// Two enemies head-on: E1 - E2 by road.
class ManWalkPassByTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        point("E1", Vector2(200, 300));
        point("E2", Vector2(1000, 300));
        arc("E1", "E2");
        enterWalking();
        // The ring: from sqrt(0.25) * 60 = 30 to 60.
        m_map->setPassbyDistance(60 * 60);
        cTacticMap::sTuning tuning = m_map->getTuning();
        tuning.passbyBufferZone = 0.25f;
        m_map->setTuning(tuning);
    }
    cEnemyMan* enemy(const std::string& _from, const std::string& _to) {
        auto* made = dynamic_cast<cEnemyMan*>(cLevelObject::create(OT_ENEMY_MAN, m_map));
        EXPECT_NE(made, nullptr);
        m_map->getEnemies().emplace_back(made);
        made->setCurrentPoint(index(_from));
        made->setPosition(wayPoint(_from)->getPosition());
        made->show();
        auto* walk = new cEnemyWalkTask(made, 0, false);
        walk->setPath({index(_from), index(_to)});
        made->setTask(walk);
        return made;
    }
    // One frame: each enemy's own frame steps his task.
    Bool stepAll(const std::vector<cEnemyMan*>& _men) {
        (void)_men;
        return frame();
    }
    Float mapX(const Vector2& _shown) const { return _shown.x + m_map->getScrollOffset(); }
};

TEST_F(ManWalkPassByTest, TwoEnemiesHeadOnWalkHalfCirclesOfOneRadiusInOneSenseSwapSidesAndGoOn) {
    cEnemyMan* left = enemy("E1", "E2");
    cEnemyMan* right = enemy("E2", "E1");
    cManWalkTask* walkL = left->getWalkTask();
    cManWalkTask* walkR = right->getWalkTask();
    ASSERT_TRUE(walkL && walkR);
    // Until the level's meeting test starts the pass-by; the edges' time loses the diameter's worth.
    Float beforeL = 0, beforeR = 0;
    Int guard = 0;
    while (!walkL->isPassingBy() && guard++ < 3000) {
        beforeL = walkL->getTimeLeft();
        beforeR = walkR->getTimeLeft();
        ASSERT_TRUE(frame());
    }
    ASSERT_TRUE(walkL->isPassingBy());
    ASSERT_TRUE(walkR->isPassingBy());
    const Float radius = walkL->getPassByRadius();
    EXPECT_FLOAT_EQ(walkR->getPassByRadius(), radius);
    EXPECT_EQ(walkL->getPassBySense(), 1.0f);
    EXPECT_EQ(walkR->getPassBySense(), 1.0f);
    EXPECT_NEAR(beforeL - walkL->getTimeLeft(), 2 * radius / walkL->getSpeed(), 1e-4f);
    EXPECT_NEAR(beforeR - walkR->getTimeLeft(), 2 * radius / walkR->getSpeed(), 1e-4f);
    cControl* centreL = walkL->getPassByCentre();
    cControl* centreR = walkR->getPassByCentre();
    ASSERT_TRUE(centreL && centreR);
    EXPECT_EQ(centreL->getPosition(), centreR->getPosition());
    const Vector2 centre = centreL->getPosition();
    const Float startL = std::atan2(left->getPosition().y - centre.y, left->getPosition().x - centre.x);

    // Half the circle: the map scrolls meanwhile, and the centre with it.
    UI::getCursorPosition() = Vector2(799, 300);
    const Float centreX = mapX(centre);
    Vector2 lastL, lastR, lastCentre;
    while (guard++ < 6000) {
        ASSERT_TRUE(stepAll({left, right}));
        if (!walkL->isPassingBy()) break;
        lastCentre = walkL->getPassByCentre()->getPosition();
        EXPECT_NEAR(mapX(lastCentre), centreX, 1e-3f);
        EXPECT_NEAR(distance(left->getPosition(), lastCentre), radius, 1e-3f);
        EXPECT_NEAR(distance(right->getPosition(), lastCentre), radius, 1e-3f);
        lastL = left->getPosition();
        lastR = right->getPosition();
    }
    UI::getCursorPosition() = Vector2(400, 300);
    EXPECT_GT(m_map->getScrollOffset(), 0.0f);
    EXPECT_FALSE(walkR->isPassingBy());
    EXPECT_EQ(walkL->getPassByCentre(), nullptr);
    // They swapped sides: each ends half a turn on, the two opposite each other.
    const Float endL = std::atan2(lastL.y - lastCentre.y, lastL.x - lastCentre.x);
    EXPECT_NEAR(std::fabs(cUtils::getAngleDifference(startL, endL)), cUtils::PI,
        walkL->getPassByAngularSpeed() * step() + 1e-3f);
    EXPECT_NEAR(distance(lastL, lastR), 2 * radius, 1e-2f);

    // Then on along their edges to their ends.
    for (Int k = 0; k < 3000 && (left->getTask() || right->getTask()); ++k) ASSERT_TRUE(stepAll({left, right}));
    EXPECT_EQ(left->getCurrentPoint(), index("E2"));
    EXPECT_EQ(right->getCurrentPoint(), index("E1"));
}

TEST_F(ManWalkPassByTest, AWalkReplacedMidPassByGivesItsCentreUp) {
    cEnemyMan* walker = enemy("E1", "E2");
    cManWalkTask* walk = walker->getWalkTask();
    ASSERT_TRUE(stepAll({walker}));
    walk->startPassBy(Vector2(walker->getPosition().x + 100, walker->getPosition().y));
    ASSERT_TRUE(walk->isPassingBy());
    const cViewHandle<cControl> centre(walk->getPassByCentre());
    ASSERT_TRUE(centre.isValid());
    const auto scrolled = [&] {
        const std::vector<cView*> created = m_map->getCreated();
        return std::find(created.begin(), created.end(), centre.get()) != created.end();
    };
    EXPECT_TRUE(scrolled());
    ASSERT_TRUE(stepAll({walker}));
    walker->setTask(new TestSupport::cOtherTask());
    EXPECT_FALSE(scrolled());
    ASSERT_TRUE(frame());
    EXPECT_FALSE(centre.isValid());
}

} // namespace
