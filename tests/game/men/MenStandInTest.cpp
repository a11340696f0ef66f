// The men as the level world drives them until their subsystem is built: what each kind of task
// makes of a friend and an enemy, the free and busy sets his goal moves him between, knock-downs,
// his first place beside his point and among its waiting men, the walk's arc and its pass-by.
#include "game/men/Man.h"

#include "engine/ui/Control.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Warehouse.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/EnemyMan.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/tasks/EnemyWalkTask.h"
#include "game/men/tasks/ManWalkByEllipseTask.h"
#include "support/LevelFixture.h"
#include "support/StepTimer.h"
#include "support/TestGoal.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Engine;

namespace {

class cTypedTask : public cTaskDealer::cTask {
public:
    explicit cTypedTask(Int _type) { m_type = _type; }
    Bool onProcess() override { return false; }
};

class MenStandInTest : public TestSupport::cLevelFixture {
protected:
    static constexpr Float kStep = 1.0f / 60.0f;

    void SetUp() override {
        cLevelFixture::SetUp();
        m_timer.reset();
        m_timer = std::make_unique<TestSupport::cStepTimer>(kStep);
        startLevel();
        cTacticMap::POINT_TABLE& points = m_map->getPoints();
        points.assign(3, sPointInfo());
        for (Int i = 0; i < 3; ++i) {
            points[static_cast<std::size_t>(i)].index = i;
            points[static_cast<std::size_t>(i)].Pos = Vector2(200.0f * static_cast<Float>(i + 1), 300);
        }
    }
    template <class T>
    T* make(Int _type) {
        auto* object = dynamic_cast<T*>(cLevelObject::create(_type, m_map));
        EXPECT_NE(object, nullptr);
        return object;
    }
};

TEST_F(MenStandInTest, TheTaskTellsWhetherAManWalksBuildsARoadOrCanBePushedOff) {
    // Task type (-1: none) -> walking, building a road, idle, and for an enemy whether he can be
    // pushed off.
    struct sCase {
        Int man;
        Int task;
        Bool walking;
        Bool building;
        Bool idle;
        Bool pushable;
    };
    const sCase cases[] = {
        {OT_FRIEND_MAN, -1, false, false, true, false}, {OT_FRIEND_MAN, 1, true, false, false, false},
        {OT_FRIEND_MAN, 2, false, false, false, false}, {OT_FRIEND_MAN, 4, false, true, false, false},
        {OT_ENEMY_MAN, -1, false, false, true, true},   {OT_ENEMY_MAN, 2, true, false, false, true},
        {OT_ENEMY_MAN, 1, false, false, false, true},   {OT_ENEMY_MAN, 3, false, false, false, false},
        {OT_ENEMY_MAN, 4, false, false, false, true},
    };
    for (const sCase& c : cases) {
        auto* man = make<cMan>(c.man);
        ASSERT_NE(man, nullptr);
        if (c.task == 1)
            man->setTask(new cManWalkTask(man, 0, false));
        else if (c.task == 2 && c.man == OT_ENEMY_MAN)
            man->setTask(new cEnemyWalkTask(man, 0, false));
        else if (c.task >= 0)
            man->setTask(new cTypedTask(c.task));
        const std::string at = std::to_string(c.man) + "/" + std::to_string(c.task);
        EXPECT_EQ(man->isFriend(), c.man == OT_FRIEND_MAN) << at;
        EXPECT_EQ(man->isWalking(), c.walking) << at;
        EXPECT_EQ(man->getWalkTask() != nullptr, c.walking) << at;
        EXPECT_EQ(man->isBuildingRoad(), c.building) << at;
        EXPECT_EQ(man->isIdle(), c.idle) << at;
        if (auto* enemy = dynamic_cast<cEnemyMan*>(man)) {
            EXPECT_EQ(enemy->canPushOff(), c.pushable) << at;
            enemy->setCaught(true);
            EXPECT_FALSE(enemy->canPushOff()) << at;
        }
    }
    // A goal alone makes a man busy too.
    auto* man = make<cMan>(OT_FRIEND_MAN);
    TestSupport::cTestGoal goal;
    man->setGlobalGoal(&goal);
    EXPECT_FALSE(man->isIdle());
    man->setGlobalGoal(nullptr);
}

TEST_F(MenStandInTest, AFriendsGoalMovesHimBetweenTheFreeAndBusySetsAndIsNotDeletedWhenReplaced) {
    auto* first = make<cFriendMan>(OT_FRIEND_MAN);
    auto* second = make<cFriendMan>(OT_FRIEND_MAN);
    auto* enemy = make<cEnemyMan>(OT_ENEMY_MAN);
    ASSERT_TRUE(first && second && enemy);
    // The shipped prototypes' speeds off the roads: the friend's halves his speed, the enemy's keeps it.
    EXPECT_FLOAT_EQ(first->getCrossCountrySpeed(), 0.5f);
    EXPECT_FLOAT_EQ(enemy->getCrossCountrySpeed(), 1.0f);

    const Int live = cGoal::getLiveCount();
    auto* goal = new TestSupport::cTestGoal();
    second->setCapacity(5);
    second->setGlobalGoal(goal);
    first->setGlobalGoal(nullptr);
    enemy->setGlobalGoal(goal);
    EXPECT_EQ(m_map->getFreeMen().size(), 1u);
    EXPECT_EQ(m_map->getFreeMen().begin()->second.get(), first);
    EXPECT_EQ(m_map->getBusyMen().size(), 1u);
    EXPECT_EQ(m_map->getBusyMen().begin()->second.get(), second);
    EXPECT_EQ(second->getCapacity(), 5);
    // The goal passes to the first man: the second gives it up without deleting it.
    first->setGlobalGoal(goal);
    second->setGlobalGoal(nullptr);
    enemy->setGlobalGoal(nullptr);
    EXPECT_EQ(cGoal::getLiveCount(), live + 1);
    EXPECT_EQ(second->getCapacity(), second->getDefaultCapacity());
    EXPECT_EQ(m_map->getBusyMen().begin()->second.get(), first);
    EXPECT_EQ(m_map->getFreeMen().begin()->second.get(), second);
    // The goal dropped waits in the level's graveyard until the frame ends.
    first->deleteGlobalGoal();
    m_map->emptyGoalGraveyard();
    EXPECT_EQ(cGoal::getLiveCount(), live);
    EXPECT_EQ(m_map->getBusyMen().size(), 0u);
    EXPECT_EQ(m_map->getFreeMen().size(), 2u);
    // A man who died leaves the set.
    first->destroyMe();
    cScavenger::free();
    EXPECT_EQ(m_map->getFreeMen().size(), 1u);
}

TEST_F(MenStandInTest, AFriendFallsOnlyWhenIdleOrWalkingAndNotDownAlready) {
    auto* friendMan = make<cFriendMan>(OT_FRIEND_MAN);
    auto* walker = make<cFriendMan>(OT_FRIEND_MAN);
    auto* enemy = make<cEnemyMan>(OT_ENEMY_MAN);
    ASSERT_TRUE(friendMan && walker && enemy);
    const std::size_t sounds = playing();
    // At work he stays on his feet.
    friendMan->setTask(new cTypedTask(cFriendMan::BUILD_ROAD_TASK));
    friendMan->startPushOff(3.0f);
    EXPECT_FALSE(friendMan->isColliding());
    EXPECT_EQ(playing(), sounds);
    // Idle or walking he falls, with his sound, for the time given.
    friendMan->setTask(nullptr);
    friendMan->startPushOff(1.0f);
    walker->setTask(new cManWalkTask(walker, 0, false));
    walker->startPushOff(2.0f);
    EXPECT_TRUE(friendMan->isColliding());
    EXPECT_TRUE(walker->isColliding());
    EXPECT_FLOAT_EQ(friendMan->getCollisionTime(), 1.0f);
    EXPECT_FLOAT_EQ(walker->getCollisionTime(), 2.0f);
    EXPECT_EQ(playing(), sounds + 2);
    // Down already: the first time stands and nothing plays.
    friendMan->startPushOff(4.0f);
    EXPECT_FLOAT_EQ(friendMan->getCollisionTime(), 1.0f);
    EXPECT_EQ(playing(), sounds + 2);
    // An enemy never falls.
    enemy->startPushOff(5.0f);
    EXPECT_FALSE(enemy->isColliding());
    EXPECT_EQ(playing(), sounds + 2);
    // A man knocked down does not exchange goals.
    walker->exchangeGoals(friendMan, true);
    EXPECT_EQ(walker->getLastPartner(), nullptr);
    EXPECT_FLOAT_EQ(walker->getExchangeCountdown(), 0.0f);
    walker->setTask(nullptr);
}

TEST_F(MenStandInTest, NewMenStandBesideTheirBuildingAndTakeTheirPlacesOnItsEllipse) {
    auto* warehouse = make<cWarehouse>(OT_WAREHOUSE);
    ASSERT_NE(warehouse, nullptr);
    warehouse->loadXmlState(TestSupport::parseXml(R"(<B Position="400,300"><Points><Point index="1"/></Points></B>)").get());
    m_map->setViewOffset(Vector2(30, 10));
    auto* first = make<cFriendMan>(OT_FRIEND_MAN);
    auto* second = make<cFriendMan>(OT_FRIEND_MAN);
    ASSERT_TRUE(first && second);
    TestSupport::cTestGoal held;
    for (cFriendMan* man : {first, second}) {
        man->getCargo()[sResourceCargo::WOOD] = 3;
        man->setGlobalGoal(&held);
        man->setCurrentPoint(1);
        man->hide();
        man->setInitState();
        EXPECT_EQ(man->getCargo(), sResourceCargo());
        EXPECT_EQ(man->getGlobalGoal(), nullptr);
        EXPECT_TRUE(man->getVisible());
    }
    // The first stands where he was put: on the ellipse, on the side he faces away from.
    const Vector2 expected = warehouse->getEllipsePoint(first->getYaw() - first->getYawOffset() - 3.14159265f);
    EXPECT_NEAR(first->getPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(first->getPosition().y, expected.y, 1e-3f);
    // The second was sent along the ellipse: he walks it frame by frame to within one frame's
    // turn of his angle, turns to face out and waits there.
    auto* walk = dynamic_cast<cManWalkByEllipseTask*>(second->getTask());
    ASSERT_NE(walk, nullptr);
    const Float target = walk->getTargetDirection();
    const Float turn = std::fabs(walk->getAngularSpeed()) * kStep;
    Float last = walk->getDirection();
    for (Int frame = 0; frame < 6000 && second->getTask() == walk; ++frame) {
        last = walk->getDirection();
        second->cTaskDealer::process();
        if (second->getTask() == walk) last = walk->getDirection();
    }
    EXPECT_LE(std::fabs(cUtils::getAngleDifference(last, target)), turn + 1e-4f);
    const Vector2 place = warehouse->getEllipsePoint(last);
    EXPECT_NEAR(second->getPosition().x, place.x, 1e-3f);
    EXPECT_NEAR(second->getPosition().y, place.y, 1e-3f);
    const Float outwards = warehouse->getDirection(second->getPosition()) + cUtils::PI + second->getYawOffset();
    EXPECT_NEAR(cUtils::getAngleDifference(second->getYaw(), outwards), 0, 1e-4f);
    EXPECT_TRUE(second->isIdle());
    EXPECT_EQ(warehouse->cArrangementUnit::getMen(), (std::vector<cMan*>{first, second}));

    // Outside the point table a man is neither moved nor arranged.
    auto* lost = make<cFriendMan>(OT_FRIEND_MAN);
    lost->setPosition(Vector2(7, 8));
    lost->setInitState();
    EXPECT_EQ(lost->getPosition(), Vector2(7, 8));
    EXPECT_EQ(m_map->getArrangementUnit(-1), nullptr);
    EXPECT_EQ(m_map->getArrangementUnit(3), nullptr);
}

TEST_F(MenStandInTest, AWalkTakesItsArcFromThePathAndPassesByAroundACentreOfItsOwn) {
    auto* man = make<cFriendMan>(OT_FRIEND_MAN);
    man->setPosition(Vector2(400, 300));
    auto* walk = new cManWalkTask(man, 1, true);
    walk->setPath({0, 1, 2});
    man->setTask(walk);
    EXPECT_EQ(walk->getSrcPoint(), 1);
    EXPECT_EQ(walk->getDstPoint(), 2);
    EXPECT_FALSE(walk->isPassingBy() || walk->isPushedOff() || walk->isPraying() || walk->isCircling());
    walk->startPassBy(Vector2(450, 300));
    walk->startPushOff(0.5f);
    EXPECT_TRUE(walk->isPassingBy());
    EXPECT_TRUE(walk->isPushedOff());
    EXPECT_FLOAT_EQ(walk->getPushOffTimeLeft(), 0.5f);
    // The centre is a hidden control of the map that scrolls with it; he walks its circle.
    cControl* centre = walk->getPassByCentre();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->getPosition(), Vector2(450, 300));
    EXPECT_FALSE(centre->getVisible());
    const std::vector<cView*> scrolled = m_map->getCreated();
    EXPECT_NE(std::find(scrolled.begin(), scrolled.end(), centre), scrolled.end());
    EXPECT_FLOAT_EQ(walk->getPassByRadius(), 50);
    man->cTaskDealer::process();
    EXPECT_EQ(man->getTask(), walk);

    // At the path's last entry there is nothing to walk: the walk ends at its first frame, and
    // its centre leaves the scrolled controls with it.
    auto* done = new cManWalkTask(man, 2, true);
    done->setPath({0, 1, 2});
    man->setTask(done);
    const std::vector<cView*> after = m_map->getCreated();
    EXPECT_EQ(std::find(after.begin(), after.end(), centre), after.end());
    man->cTaskDealer::process();
    EXPECT_EQ(man->getTask(), nullptr);
}

} // namespace
