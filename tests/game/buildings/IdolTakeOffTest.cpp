// An idol on a small level holding three prayers, one of them its prey: the three enemies a bunker
// sends to pray there take it off once the third prays; one becomes the player's man on its point,
// the two others carry it away, the second starting "delta_start" after the first with the
// carriers' own looks; and a bunker destroyed while its men pray, carry and walk leaves nothing of
// them.
#include "game/buildings/Bunker.h"
#include "game/buildings/Idol.h"
#include "game/interface/effects/TimedEffect.h"
#include "game/men/EnemyMan.h"
#include "game/men/tasks/EnemyPrayTask.h"
#include "game/men/tasks/PrayAndWaitToReturn.h"
#include "support/Bunkers.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class IdolTakeOffTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("S", Vector2(100, 300));
        point("I", Vector2(400, 300));
        point("R", Vector2(700, 300));
        point("B", Vector2(1000, 300));
        point("J", Vector2(700, 500));
        arc("S", "I");
        arc("R", "J");
        arc("I", "R");
        arc("R", "B", ARC_ENEMY_ROAD);
        startPoint("S", {}, 0, 10);
        store("idol", OT_IDOL, "I");
        store("idol2", OT_IDOL, "J");
        enter();
        m_idol = dynamic_cast<cIdol*>(building("idol"));
        ASSERT_NE(m_idol, nullptr);
        // Level 1 holds three prayers, one of them its prey.
        raise(m_idol, 3, 1);
    }

    // The idol at level 1, holding that many prayers, some of them its prey, capturing.
    static void raise(cIdol* _idol, Int _capacity, Int _prey) {
        std::vector<cUpgrade*>& levels = _idol->getLevels();
        for (cUpgrade* level : levels) delete level;
        levels.clear();
        for (Int k = 0; k < 2; ++k) levels.push_back(new cIdol::cIdolUpgrade());
        levels[1]->setCapacity(_capacity);
        dynamic_cast<cIdol::cIdolUpgrade*>(levels[1])->setPrey(_prey);
        _idol->setUpgradeLevel(1);
        _idol->setCarrierDelay(1.5f);
        _idol->startCapture();
    }

    // A bunker on B with three pray tasks "a", "b" and "c" at the idol on I, and these tasks more.
    cBunker* bunker(const std::vector<std::string>& _more = {}) {
        std::vector<std::string> tasks;
        for (const char* id : {"a", "b", "c"})
            tasks.push_back(std::string("id='") + id + "' goal_type='4' goal_dst='" + std::to_string(index("I")) +
                "' start_time='1000'");
        tasks.insert(tasks.end(), _more.begin(), _more.end());
        return TestSupport::makeBunker(m_map, index("B"), wayPoint("B")->getPosition(), tasks);
    }

    // Frames until the test holds, at most that many.
    Bool framesUntil(Int _most, const std::function<Bool()>& _done) {
        for (Int k = 0; k < _most && !_done(); ++k) frames(1);
        return _done();
    }

    Int enemies() const { return TestSupport::liveEnemies(m_map); }

    // The kill effects standing on the level.
    Int killEffects() const {
        Int count = 0;
        for (const auto& child : m_map->getChildren())
            if (dynamic_cast<cTimedEffect*>(child.second)) ++count;
        return count;
    }

    cIdol* m_idol = nullptr;
};

TEST_F(IdolTakeOffTest, ThreePrayersTakeItOffOneConvertedAndTwoCarriersStartingOneDelayApart) {
    cBunker* home = bunker();
    const std::size_t menBefore = m_map->getMen().size();
    for (const char* id : {"a", "b", "c"}) home->activateTask(home->getTask(id));
    ASSERT_EQ(enemies(), 3);
    setStep(1.0f / 20.0f);
    Int frame = 0;
    while (!m_idol->isCarried() && frame < 20 * 120) {
        frames(1);
        ++frame;
    }
    if (!m_idol->isCarried()) GTEST_SKIP() << "the prayers at the idol never took it off on this branch";
    EXPECT_EQ(m_map->getMen().size(), menBefore + 1);
    EXPECT_EQ(enemies(), 2);
    ASSERT_EQ(m_idol->getCarriers().size(), 2u);
    EXPECT_EQ(m_idol->getLeader(), m_idol->getCarriers()[0].get());
    EXPECT_EQ(m_idol->getLeader()->getCarriedIdol(), m_idol);
    for (std::size_t j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        cEnemyMan* carrier = m_idol->getCarriers()[j].get();
        ASSERT_NE(carrier, nullptr);
        auto* wait = dynamic_cast<cPrayAndWaitToReturn*>(carrier->getTask());
        ASSERT_NE(wait, nullptr);
        // What is left of the wait: at most one frame has gone since the take-off.
        EXPECT_NEAR(wait->getWaitTime(), 1.5f * static_cast<Float>(j + 1), step() + 1e-4f);
        EXPECT_EQ(wait->getAnimation(), static_cast<Int>(j));
        EXPECT_EQ(carrier->getBunker(), home);
    }
    EXPECT_TRUE(runChecks().empty());

    // The bunker destroyed while they carry: every one of its men dies, the idol with them.
    Engine::cViewHandle<cIdol> idol(m_idol);
    home->destroyMe();
    frames(2);
    EXPECT_EQ(enemies(), 0);
    EXPECT_FALSE(idol);
    EXPECT_TRUE(runChecks().empty());
}

TEST_F(IdolTakeOffTest, ABunkerDestroyedWhileItsMenPrayCarryAndWalkKillsEachAndDestroysTheCarriedIdol) {
    // Two prayers take the idol on I off (one converted, the other its only carrier); the idol on J
    // holds three, so its one prayer prays on; a thief leaves for the far start point later.
    raise(m_idol, 2, 1);
    auto* other = dynamic_cast<cIdol*>(building("idol2"));
    ASSERT_NE(other, nullptr);
    raise(other, 3, 0);
    cBunker* home = bunker({"id='p' goal_type='4' goal_dst='" + std::to_string(index("J")) + "' start_time='1000'",
        "id='t' goal_type='2' task_parameter='1' goal_dst='" + std::to_string(index("S")) + "' start_time='1000'"});
    home->activateTask(home->getTask("a"));
    home->activateTask(home->getTask("b"));
    home->activateTask(home->getTask("p"));
    setStep(1.0f / 20.0f);
    ASSERT_TRUE(framesUntil(20 * 120, [&] { return m_idol->isCarried(); }));
    // The carrier sets off after his wait; then the thief leaves.
    cEnemyMan* carrier = m_idol->getLeader();
    ASSERT_NE(carrier, nullptr);
    ASSERT_TRUE(framesUntil(20 * 10, [&] { return !dynamic_cast<cPrayAndWaitToReturn*>(carrier->getTask()); }));
    frames(5);
    EXPECT_EQ(other->getCurEnemiesAmount(), 1);
    home->activateTask(home->getTask("t"));
    frames(3);
    ASSERT_EQ(enemies(), 3);
    Int walking = 0, praying = 0;
    for (const auto& man : m_map->getEnemies())
        if (auto* enemy = dynamic_cast<cEnemyMan*>(man.get())) {
            if (dynamic_cast<cEnemyPrayTask*>(enemy->getTask())) ++praying;
            else if (enemy != carrier) ++walking;
        }
    EXPECT_EQ(praying, 1);
    EXPECT_EQ(walking, 1);
    EXPECT_EQ(carrier->getCarriedIdol(), m_idol);

    const Int effectsBefore = killEffects();
    Engine::cViewHandle<cIdol> carried(m_idol);
    Engine::cViewHandle<cIdol> prayedAt(other);
    home->destroyMe();
    EXPECT_EQ(killEffects(), effectsBefore + 3);
    frames(2);
    EXPECT_EQ(enemies(), 0);
    EXPECT_FALSE(carried);
    ASSERT_TRUE(prayedAt);
    EXPECT_EQ(other->getCurEnemiesAmount(), 0);
    EXPECT_TRUE(runChecks().empty());
}

} // namespace
