// A caught enemy praying at an idol on a small level, the men's invariants checked after every
// frame: the prayer goes on while the idol is busy however long, its sound stopping after the idol's
// "pray_sound_time" meanwhile; once the idol is idle and has its men it takes off with the goal he
// holds then, unless that goal is cancelled; an idol gone ends the prayer without a take-off. The
// wait before carrying the idol off: its time, then he stands captured at his point.
#include "game/men/tasks/EnemyPrayTask.h"

#include "EnemyTaskLevel.h"
#include "engine/core/FileManager.h"
#include "engine/sound/Channel.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/Idol.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/EnemyMan.h"
#include "game/men/Goal.h"
#include "game/men/tasks/PrayAndWaitToReturn.h"
#include "support/TestGoal.h"

#include <string>

using namespace Engine;

namespace {

constexpr Float kSoundTime = 0.5f;

class cPrayLevel : public TestSupport::cEnemyTaskLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        Engine::cFileManager::instance()->replaceFile("GameLogic/Idol.xml",
            "<Idol size=\"40,56\" ellipse_a=\"30\" ellipse_b=\"15\" pray_sound_time=\"0.5\" delta_start=\"1\"/>");
        point("start", Vector2(60, 300));
        point("p", Vector2(300, 300));
        arc("start", "p");
        point("home", Vector2(60, 600));
        arc("start", "home");
        startPoint("start");
        enterWalking();
        bunkerOn("home", Vector2(60, 600));
        m_idol = dynamic_cast<cIdol*>(cLevelObject::create(OT_IDOL, m_map));
        ASSERT_NE(m_idol, nullptr);
        ASSERT_FLOAT_EQ(m_idol->getPraySoundTime(), kSoundTime);
    }
    // An enemy on p holding a pray goal, praying at the idol.
    cEnemyMan* prayer() {
        cEnemyMan* made = enemyOn("p");
        made->setGlobalGoal(prayGoal());
        made->setTask(new cEnemyPrayTask(made, m_idol));
        return made;
    }
    static TestSupport::cTestGoal* prayGoal() {
        auto* goal = new TestSupport::cTestGoal();
        goal->setType(GT_PRAY);
        return goal;
    }
    static cEnemyPrayTask* prayer(cEnemyMan* _man) { return dynamic_cast<cEnemyPrayTask*>(_man->getTask()); }

    cIdol* m_idol = nullptr;
};

class EnemyPrayTaskTest : public cPrayLevel {};

TEST_F(EnemyPrayTaskTest, ABusyIdolKeepsHimPrayingWhileTheSoundStopsAfterItsTime) {
    m_idol->setUnitState(2);
    cEnemyMan* man = prayer();
    cEnemyPrayTask* task = prayer(man);
    ASSERT_NE(task, nullptr);
    EXPECT_NE(task->getSoundChannel(), nullptr);
    Float elapsed = 0;
    for (Int k = 0; k < 1200; ++k) {
        ASSERT_TRUE(stepEnemy(man));
        elapsed += step();
        ASSERT_EQ(prayer(man), task) << "frame " << frameCount();
        // The sound plays for its time, within a frame, then not again.
        if (elapsed < kSoundTime - step() * 0.5f) {
            EXPECT_NE(task->getSoundChannel(), nullptr) << elapsed;
        } else if (elapsed > kSoundTime + step() * 1.5f) {
            EXPECT_EQ(task->getSoundChannel(), nullptr) << elapsed;
        }
    }
    EXPECT_EQ(task->getSoundChannel(), nullptr);
    // Idle again and with its men (none are needed), the idol takes off with him.
    const cViewHandle<cIdol> idol(m_idol);
    m_idol->setUnitState(0);
    ASSERT_TRUE(stepEnemy(man));
    EXPECT_EQ(prayer(man), nullptr);
    ASSERT_TRUE(frames(2));
    EXPECT_FALSE(idol.isValid());
}

TEST_F(EnemyPrayTaskTest, TheGoalHeldAtTheEndDecidesAndACancelledOneSendsHimHomeWithoutATakeOff) {
    m_idol->setUnitState(2);
    cEnemyMan* man = prayer();
    ASSERT_TRUE(stepEnemy(man));
    // His goal changes while he prays: the new one is cancelled.
    TestSupport::cTestGoal* later = prayGoal();
    later->setCancelled(true);
    man->setGlobalGoal(later);
    const cViewHandle<cIdol> idol(m_idol);
    const cViewHandle<cEnemyMan> handle(man);
    m_idol->setUnitState(0);
    ASSERT_TRUE(stepEnemy(man));
    // Sent home with his cancelled goal (which may end him at once), never praying on.
    if (handle) {
        EXPECT_EQ(prayer(handle.get()), nullptr);
    }
    ASSERT_TRUE(frames(2));
    EXPECT_TRUE(idol.isValid());
    EXPECT_FALSE(m_idol->isCarried());
}

TEST_F(EnemyPrayTaskTest, AnIdolGoneEndsThePrayerWithoutATakeOff) {
    m_idol->setUnitState(2);
    cEnemyMan* man = prayer();
    ASSERT_TRUE(stepEnemy(man));
    m_idol->hide();
    discard(m_idol, ENGINE_WHERE);
    const cViewHandle<cEnemyMan> handle(man);
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    if (handle) {
        EXPECT_EQ(prayer(handle.get()), nullptr);
    }
    ASSERT_TRUE(frames(2));
}

TEST_F(EnemyPrayTaskTest, TheWaitBeforeCarryingTheIdolOffLastsItsTimeThenHeStandsCapturedAtHisPoint) {
    cEnemyMan* man = enemyOn("p");
    man->setPosition(Vector2(10, 10));
    man->setTask(new cPrayAndWaitToReturn(man, 1.0f, 1));
    Int waited = 0;
    while (dynamic_cast<cPrayAndWaitToReturn*>(man->getTask()) && waited < 1000) {
        ASSERT_TRUE(stepEnemy(man));
        ++waited;
    }
    EXPECT_NEAR(static_cast<Float>(waited) * step(), 1.0f, step() * 1.01f);
    EXPECT_TRUE(man->isCaptured());
    EXPECT_NE(man->getPosition().x, 10.0f);
    // He heads home with the idol's carrying look.
    EXPECT_TRUE(man->isWalking());
    ASSERT_TRUE(frames(2));
}

} // namespace
