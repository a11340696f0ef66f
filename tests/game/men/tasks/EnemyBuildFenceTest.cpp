// An enemy man raising an enemy fence or opening an enemy bridge road on a small level, the men's
// invariants checked after every frame: the time his task parameter gives, or the fence's own when
// that is 0 or less (1 s for a bridge road); the fence rising over it, the sound during the work,
// both way points' marks gone, the unit raised to level 1 with its arcs built both ways; a second
// enemy at the built fence changes nothing; a fence gone meanwhile ends the work without raising it.
#include "game/men/tasks/EnemyBuildFence.h"

#include "EnemyTaskLevel.h"
#include "engine/sound/Channel.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/ViewHandle.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/EnemyMan.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"

#include <string>

using namespace Engine;

namespace {

constexpr Float kFenceTime = 2.5f;

class cEnemyFenceLevel : public TestSupport::cEnemyTaskLevel {
protected:
    // start - p by road; p - q an enemy fence place, r - s an enemy bridge place.
    void SetUp() override {
        cWalkLevel::SetUp();
        point("start", Vector2(60, 300));
        point("p", Vector2(200, 300));
        point("q", Vector2(200, 500));
        point("r", Vector2(500, 300));
        point("s", Vector2(700, 300));
        arc("start", "p");
        arc("p", "r");
        arc("p", "q", ARC_ENEMY_FENCE_PLACE);
        arc("r", "s", ARC_ENEMY_BRIDGE_PLACE);
        point("home", Vector2(60, 600));
        arc("start", "home");
        startPoint("start");
        enterWalking();
        bunkerOn("home", Vector2(60, 600));
        m_fence = dynamic_cast<cEnemyFence*>(cLevelObject::create(OT_ENEMY_FENCE, m_map));
        ASSERT_NE(m_fence, nullptr);
        m_fence->setPoints(index("p"), index("q"));
        m_fence->getBuildingTime() = kFenceTime;
        m_bridge = dynamic_cast<cEnemyBridgeRoad*>(cLevelObject::create(OT_ENEMY_BRIDGE_ROAD, m_map));
        ASSERT_NE(m_bridge, nullptr);
        m_bridge->setPoints(index("r"), index("s"));
        for (const char* name : {"p", "q", "r", "s"}) wayPoint(name)->setFenceBuilding(true);
    }
    // An enemy on the point working on the unit with that task parameter.
    cEnemyMan* enemy(const std::string& _point, cUpgradableUnit* _unit, Int _parameter) {
        cEnemyMan* made = enemyOn(_point);
        made->setTaskParameter(_parameter);
        made->setTask(new cEnemyBuildFence(made, _unit));
        return made;
    }
    static cEnemyBuildFence* work(cEnemyMan* _man) { return dynamic_cast<cEnemyBuildFence*>(_man->getTask()); }
    // Frames until his work ends; how many it took, -1 when a check failed or it did not end. He
    // may be gone by then: a way home that cannot start ends him at his bunker.
    Int workOn(cEnemyMan* _man) {
        const cViewHandle<cEnemyMan> man(_man);
        Int count = 0;
        for (; man && work(man.get()) && count < 5000; ++count) {
            EXPECT_EQ(cChannel::getLiveCount(), 1u) << "frame " << frameCount();
            if (!stepEnemy(man.get())) return -1;
        }
        return man && work(man.get()) ? -1 : count;
    }
    Int arcType(const std::string& _from, const std::string& _to) {
        return m_map->getPoints()[static_cast<std::size_t>(index(_from))].getArcType(index(_to));
    }

    cEnemyFence* m_fence = nullptr;
    cEnemyBridgeRoad* m_bridge = nullptr;
};

struct sTime {
    const char* name;
    Int parameter;
    Float seconds;
};

class EnemyBuildFenceTimeTest : public cEnemyFenceLevel, public testing::WithParamInterface<sTime> {};

TEST_P(EnemyBuildFenceTimeTest, TheFenceRisesOverHisTimeAndIsBuiltWithItsMarksGone) {
    const sTime& c = GetParam();
    cEnemyMan* man = enemy("p", m_fence, c.parameter);
    cEnemyBuildFence* task = work(man);
    ASSERT_NE(task, nullptr);
    EXPECT_FLOAT_EQ(task->getDuration(), c.seconds);
    EXPECT_EQ(task->getFence(), m_fence);
    EXPECT_TRUE(m_fence->isRising());
    EXPECT_FLOAT_EQ(m_fence->getRiseTime(), c.seconds);
    EXPECT_NE(task->getSoundChannel(), nullptr);
    const Int worked = workOn(man);
    ASSERT_GT(worked, 0);
    EXPECT_NEAR(static_cast<Float>(worked) * step(), c.seconds, step() * 1.01f);
    EXPECT_EQ(m_fence->getGrowingUpCalls(), worked);
    EXPECT_NEAR(m_fence->getRisen(), static_cast<Float>(worked) * step(), 1e-3f);
    EXPECT_EQ(cChannel::getLiveCount(), 0u);
    EXPECT_FALSE(wayPoint("p")->getFenceBuilding());
    EXPECT_FALSE(wayPoint("q")->getFenceBuilding());
    // The bridge road's marks are not his.
    EXPECT_TRUE(wayPoint("r")->getFenceBuilding());
    EXPECT_EQ(m_fence->getUpgradeLevel(), 1);
    EXPECT_EQ(arcType("p", "q"), ARC_ENEMY_FENCE);
    EXPECT_EQ(arcType("q", "p"), ARC_ENEMY_FENCE);
    // He heads home.
    EXPECT_TRUE(man->isWalking());
    ASSERT_TRUE(frames(30));
}

const sTime kTimes[] = {
    {"ParameterZeroTakesTheFencesTime", 0, kFenceTime},
    {"NegativeParameterTakesTheFencesTime", -3, kFenceTime},
    {"SevenTakesSevenSeconds", 7, 7.0f},
};
INSTANTIATE_TEST_SUITE_P(Times, EnemyBuildFenceTimeTest, testing::ValuesIn(kTimes),
    [](const testing::TestParamInfo<sTime>& _info) { return std::string(_info.param.name); });

class EnemyBuildFenceTest : public cEnemyFenceLevel {};

TEST_F(EnemyBuildFenceTest, ASecondEnemyAtTheBuiltFenceChangesNothing) {
    cEnemyMan* first = enemy("p", m_fence, 1);
    ASSERT_GT(workOn(first), 0);
    ASSERT_EQ(m_fence->getUpgradeLevel(), 1);
    cEnemyMan* second = enemy("p", m_fence, 1);
    ASSERT_GT(workOn(second), 0);
    EXPECT_EQ(m_fence->getUpgradeLevel(), 1);
    EXPECT_EQ(arcType("p", "q"), ARC_ENEMY_FENCE);
    EXPECT_EQ(arcType("q", "p"), ARC_ENEMY_FENCE);
    ASSERT_TRUE(frames(30));
}

TEST_F(EnemyBuildFenceTest, AnEnemyBridgeRoadOpensAfterHisTimeWithoutRising) {
    struct sCase {
        Int parameter;
        Float seconds;
    };
    for (const sCase& c : {sCase{0, cEnemyBuildFence::DEFAULT_TIME}, sCase{3, 3.0f}}) {
        SCOPED_TRACE(c.parameter);
        m_bridge->setUpgradeLevel(0);
        m_map->getPoints()[static_cast<std::size_t>(index("r"))].setArcType(index("s"), ARC_ENEMY_BRIDGE_PLACE);
        m_map->getPoints()[static_cast<std::size_t>(index("s"))].setArcType(index("r"), ARC_ENEMY_BRIDGE_PLACE);
        cEnemyMan* man = enemy("r", m_bridge, c.parameter);
        ASSERT_NE(work(man), nullptr);
        EXPECT_EQ(work(man)->getFence(), nullptr);
        EXPECT_FLOAT_EQ(work(man)->getDuration(), c.seconds);
        const Int worked = workOn(man);
        ASSERT_GT(worked, 0);
        EXPECT_NEAR(static_cast<Float>(worked) * step(), c.seconds, step() * 1.01f);
        EXPECT_EQ(arcType("r", "s"), ARC_ENEMY_BRIDGE_ROAD);
        EXPECT_EQ(arcType("s", "r"), ARC_ENEMY_BRIDGE_ROAD);
        EXPECT_FALSE(wayPoint("r")->getFenceBuilding());
        EXPECT_FALSE(wayPoint("s")->getFenceBuilding());
        // The fence is not his: it did not rise.
        EXPECT_FALSE(m_fence->isRising());
        EXPECT_EQ(m_fence->getUpgradeLevel(), 0);
    }
    ASSERT_TRUE(frames(30));
}

TEST_F(EnemyBuildFenceTest, AFenceGoneMeanwhileEndsTheWorkWithoutRaisingIt) {
    cEnemyMan* man = enemy("p", m_fence, 5);
    ASSERT_TRUE(stepEnemy(man));
    ASSERT_TRUE(stepEnemy(man));
    m_fence->hide();
    discard(m_fence, ENGINE_WHERE);
    ASSERT_TRUE(stepEnemy(man));
    ASSERT_TRUE(stepEnemy(man));
    EXPECT_EQ(work(man), nullptr);
    EXPECT_EQ(cChannel::getLiveCount(), 0u);
    EXPECT_FALSE(wayPoint("p")->getFenceBuilding());
    EXPECT_FALSE(wayPoint("q")->getFenceBuilding());
    EXPECT_EQ(arcType("p", "q"), ARC_ENEMY_FENCE_PLACE);
    EXPECT_TRUE(man->isWalking());
    ASSERT_TRUE(frames(30));
}

} // namespace
