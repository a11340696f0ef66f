// The arrangement of waiting men on the level screen's stand-in, over a unit with a settable
// centre and friendly men standing on the one point of the level's table: a man added twice, the
// first man left in place (he waits, not offered to the busy men's goals), the newest man's place,
// the direction around the centre as the screen shows it (view offset, scroll, the document's
// "global_pitch"), removing, turning a man, and a man who dies while listed.
#include "game/level/ArrangementUnit.h"

#include "game/level/Utils.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/tasks/ManWalkByEllipseTask.h"
#include "support/BusyWalker.h"
#include "support/LevelFixture.h"
#include "support/TestGoal.h"

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace Engine;

namespace {

class cTestArrangement : public cArrangementUnit {
public:
    Vector2 getCenter() override { return m_center; }
    Vector2 m_center = Vector2(100, 100);
};

class ArrangementUnitTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        onePoint();
    }
    // The level's table: one point, off the player's network and without a way point, so that a
    // man who waits there stays without being arranged by the level.
    void onePoint() {
        m_map->getPoints().assign(1, sPointInfo());
        m_map->getPoints()[0].index = 0;
    }
    // A friendly man standing on the point; a speed factor above 1 shows whether he went to wait.
    cFriendMan* man(const Vector2& _position) {
        auto* friendMan = new cFriendMan();
        friendMan->setPosition(_position);
        friendMan->setCurrentPoint(0);
        friendMan->setSpeedFactor(2);
        return friendMan;
    }
    // He went to wait: the wait put his speed factor back to 1.
    static Bool waited(cFriendMan* _man) { return _man->getSpeedFactor() == 1.0f; }
    // The angle of the walk the man was given.
    static Float target(cMan* _man) {
        auto* walk = dynamic_cast<cManWalkByEllipseTask*>(_man->getTask());
        EXPECT_NE(walk, nullptr);
        return walk ? walk->getTargetDirection() : -1000.0f;
    }

    cTestArrangement m_unit;
};

TEST_F(ArrangementUnitTest, AManAddedTwiceRunsHisGoalsFinalWorkAndIsListedOnce) {
    cFriendMan* first = man(Vector2(150, 100));
    cFriendMan* second = man(Vector2(100, 150));
    m_unit.add(first);
    m_unit.add(second);
    auto* goal = new TestSupport::cTestGoal();
    second->setGlobalGoal(goal);
    m_unit.add(second);
    EXPECT_EQ(goal->getFinalWorkCount(), 1);
    EXPECT_EQ(m_unit.getMen(), (std::vector<cMan*>{first, second}));
}

TEST_F(ArrangementUnitTest, TheFirstManIsNotMovedHisGoalFinishesOrHeWaits) {
    // He waits without offering himself to the busy men's goals.
    const TestSupport::cBusyWalker busy(0);
    cFriendMan* waiting = man(Vector2(150, 100));
    m_unit.add(waiting);
    EXPECT_TRUE(waited(waiting));
    EXPECT_TRUE(busy.offeredTo().empty());
    EXPECT_EQ(waiting->getTask(), nullptr);
    EXPECT_EQ(waiting->getPosition(), Vector2(150, 100));

    cTestArrangement other;
    cFriendMan* working = man(Vector2(150, 100));
    auto* goal = new TestSupport::cTestGoal();
    working->setGlobalGoal(goal);
    other.add(working);
    EXPECT_EQ(goal->getFinalWorkCount(), 1);
    EXPECT_FALSE(waited(working));
    EXPECT_EQ(working->getGlobalGoal(), goal);
    EXPECT_EQ(working->getTask(), nullptr);
}

TEST_F(ArrangementUnitTest, EachNewManWalksOneSpacingFurtherOnFromTheFirstMansDirection) {
    cFriendMan* first = man(Vector2(100, 150));
    const Float direction = m_unit.getDirection(first->getPosition());
    EXPECT_NEAR(direction, cUtils::PI / 2, 1e-5);
    m_unit.add(first);
    cFriendMan* second = man(Vector2(300, 300));
    m_unit.add(second);
    EXPECT_NEAR(target(second), direction + 12, 1e-5);
    cFriendMan* third = man(Vector2(0, 0));
    m_unit.add(third);
    EXPECT_NEAR(target(third), direction + 24, 1e-5);
    EXPECT_TRUE(dynamic_cast<cManWalkByEllipseTask*>(third->getTask())->getTurnAtEnd());
    EXPECT_EQ(first->getTask(), nullptr);

    m_unit.setSpacing(5);
    m_unit.add(man(Vector2(0, 0)));
    EXPECT_NEAR(target(m_unit.getMen().back()), direction + 15, 1e-5);
}

TEST_F(ArrangementUnitTest, TheDirectionIsTakenAroundTheCentreAsTheScreenShowsIt) {
    // On the centre: 0.
    EXPECT_EQ(m_unit.getDirection(Vector2(100, 100)), 0.0f);
    EXPECT_NEAR(m_unit.getDirection(Vector2(50, 100)), cUtils::PI, 1e-5);
    EXPECT_NEAR(m_unit.getDirection(Vector2(100, 50)), -cUtils::PI / 2, 1e-5);

    // A map position p is shown at p - view offset - (scroll, 0).
    m_map->setViewOffset(Vector2(10, 20));
    m_map->dragMap(-40);
    const Float scroll = m_map->getScrollOffset();
    ASSERT_NE(scroll, 0.0f);
    const Vector2 shown(100 - 10 - scroll, 100 - 20);
    EXPECT_EQ(m_unit.getDirection(shown), 0.0f);
    const Vector2 man(130, 70);
    EXPECT_NEAR(m_unit.getDirection(man), std::atan2(man.y - shown.y, man.x - shown.x), 1e-5);
}

// The level screen's document with a pitch of 30 degrees.
class PitchedArrangementTest : public ArrangementUnitTest {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        const std::filesystem::path document = root() / "GameUI/TacticMap.xml";
        std::string text = TestSupport::readFile(document);
        text.replace(text.find("global_pitch=\"0\""), 16, "global_pitch=\"30\"");
        std::ofstream(document, std::ios::binary | std::ios::trunc) << text;
        startLevel();
        onePoint();
    }
};

TEST_F(PitchedArrangementTest, TheDocumentsPitchFlattensTheMap) {
    EXPECT_NEAR(m_map->getGlobalPitch(), cUtils::PI / 6, 1e-6);
    for (const Vector2& d : {Vector2(30, 40), Vector2(-20, 10), Vector2(-5, -30)})
        EXPECT_NEAR(m_unit.getDirection(Vector2(100 + d.x, 100 + d.y)), std::atan2(1.5f * d.y, d.x), 1e-5);
}

TEST_F(ArrangementUnitTest, RemovingAManMovesNobody) {
    cFriendMan* first = man(Vector2(150, 100));
    cFriendMan* second = man(Vector2(0, 0));
    cFriendMan* third = man(Vector2(0, 0));
    for (cFriendMan* arrived : {first, second, third}) m_unit.add(arrived);
    const cTaskDealer::cTask* secondWalk = second->getTask();
    const cTaskDealer::cTask* thirdWalk = third->getTask();
    m_unit.remove(first);
    m_unit.remove(first);
    EXPECT_EQ(m_unit.getMen(), (std::vector<cMan*>{second, third}));
    EXPECT_EQ(second->getTask(), secondWalk);
    EXPECT_EQ(third->getTask(), thirdWalk);
    EXPECT_TRUE(waited(first));
    EXPECT_FALSE(waited(second));
}

TEST_F(ArrangementUnitTest, TurningAManFacesHimAwayFromTheCentreWithHisYawOffset) {
    cFriendMan* waiting = man(Vector2(100, 160));
    waiting->setYawOffset(0.25f);
    m_unit.turnMan(waiting);
    EXPECT_NEAR(waiting->getYaw(), cUtils::PI / 2 + cUtils::PI + 0.25f, 1e-5);
    m_unit.turnMan(waiting);
    EXPECT_NEAR(waiting->getYaw(), cUtils::PI / 2 + cUtils::PI + 0.25f, 1e-5);
}

TEST_F(ArrangementUnitTest, AManDeletedWhileListedIsSkippedAndDropped) {
    cFriendMan* first = man(Vector2(150, 100));
    cFriendMan* second = man(Vector2(0, 0));
    m_unit.add(first);
    m_unit.add(second);
    delete first;
    m_unit.arrange();
    EXPECT_EQ(m_unit.getMen(), (std::vector<cMan*>{second}));
    EXPECT_TRUE(waited(second));
    cFriendMan* third = man(Vector2(0, 0));
    m_unit.add(third);
    delete second;
    m_unit.remove(second);
    m_unit.remove(third);
    EXPECT_TRUE(m_unit.getMen().empty());
}

} // namespace
