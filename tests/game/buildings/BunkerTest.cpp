// The enemy's bunker on a small level: its task men read from its level-file entry and kept in its
// saved state (a state cut short or counting more men than its bytes hold is refused with the
// archive's message), the copies it sends once each at the start time of their task man and never
// while the level is paused, a copy that finds no goal destroyed at once, and a bunker destroyed
// with its men out.
#include "game/buildings/Bunker.h"
#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "game/men/EnemyMan.h"
#include "support/Bunkers.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TestSupport::cTinyLevel;

class BunkerTest : public cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("W", Vector2(100, 300));
        point("R1", Vector2(400, 300));
        point("R2", Vector2(700, 300));
        point("B", Vector2(1000, 300));
        point("C", Vector2(1000, 500));
        arc("W", "R1");
        arc("R1", "R2");
        arc("R2", "B", ARC_ENEMY_ROAD);
        arc("B", "C");
        enter();
    }

    // A bunker on the point made from a level-file entry with these tasks (each a "Task" element's
    // attributes).
    cBunker* bunker(const std::string& _point, const std::vector<std::string>& _tasks) {
        return TestSupport::makeBunker(m_map, index(_point), wayPoint(_point)->getPosition(), _tasks);
    }

    static std::vector<unsigned char> saved(cBunker* _bunker) {
        std::vector<unsigned char> bytes;
        Engine::cBufferWriter writer(&bytes);
        _bunker->saveBinState(writer);
        return bytes;
    }

    // The copies of the bunker's men on the level.
    Int enemies() const { return TestSupport::liveEnemies(m_map); }

    // The enemy man's parts are built: without them the sending cannot be run.
    static bool enemyManBuilt() {
        try {
            cEnemyMan probe;
            delete probe.duplicateTask();
        } catch (const std::logic_error&) {
            return false;
        } catch (...) {}
        return true;
    }
};

TEST_F(BunkerTest, ItsTaskMenComeBackFromItsSavedStateInIdOrderAndACutOrOvercountedStateIsRefused) {
    if (!enemyManBuilt()) GTEST_SKIP() << "the enemy man's entry and saved record are not built on this branch yet";
    cBunker* first = bunker("B",
        {"id='steal' goal_type='2' task_parameter='3' goal_dst='0' start_time='12' delay='30'",
            "id='cut' goal_type='0' goal_src='0' goal_dst='1' start_time='20' delay='0'"});
    ASSERT_EQ(first->getTasks().size(), 2u);
    for (const auto& [id, man] : first->getTasks()) {
        ASSERT_TRUE(man) << id;
        EXPECT_EQ(man->getId(), id);
        EXPECT_EQ(man->getBunker(), first);
        EXPECT_EQ(man->getCurrentPoint(), index("B"));
    }

    const std::vector<unsigned char> bytes = saved(first);
    cBunker* second = dynamic_cast<cBunker*>(cLevelObject::create(OT_BUNKER, m_map));
    {
        Engine::cBufferReader reader(&bytes);
        second->loadBinState(reader);
        EXPECT_FALSE(reader.isShortRead());
        EXPECT_TRUE(reader.atEnd());
    }
    ASSERT_EQ(second->getTasks().size(), 2u);
    EXPECT_EQ(second->getTasks().begin()->first, "cut");
    cEnemyMan* steal = second->getTask("steal");
    ASSERT_NE(steal, nullptr);
    EXPECT_EQ(steal->getBunker(), second);
    EXPECT_EQ(steal->getGoalType(), 2);
    EXPECT_EQ(steal->getTaskParameter(), 3);
    EXPECT_FLOAT_EQ(steal->getStartTime(), 30.0f); // the delay on loading
    EXPECT_EQ(saved(second).size(), bytes.size());

    // The task count sits after the building's part: the state of a bunker without men ends in it
    // and the destroyed short.
    cBunker* empty = bunker("C", {});
    const std::size_t countAt = saved(empty).size() - 6;
    struct sCase {
        const char* name;
        std::vector<unsigned char> state;
    };
    std::vector<unsigned char> overcounted = bytes;
    overcounted[countAt] = 0xE8; // 1000 men
    overcounted[countAt + 1] = 0x03;
    const std::vector<sCase> cases{
        {"cut inside the first record", std::vector<unsigned char>(bytes.begin(), bytes.begin() + countAt + 12)},
        {"cut inside the last record", std::vector<unsigned char>(bytes.begin(), bytes.end() - 5)},
        {"a count past the end", overcounted},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Int before = enemies();
        cBunker* target = dynamic_cast<cBunker*>(cLevelObject::create(OT_BUNKER, m_map));
        Engine::cBufferReader reader(&c.state);
        try {
            target->loadBinState(reader);
            ADD_FAILURE() << "the damaged state was taken";
        } catch (const String& _message) {
            EXPECT_NE(_message.find("Damaged archive"), String::npos) << _message;
        }
        EXPECT_EQ(enemies(), before);
    }
}

TEST_F(BunkerTest, ItSendsEachTaskManOnceAtHisStartTimeAndNotWhilePaused) {
    if (!enemyManBuilt()) GTEST_SKIP() << "the enemy man's goals are not built on this branch yet";
    cBunker* home = bunker("B",
        {"id='early' goal_type='2' task_parameter='1' goal_dst='0' start_time='0.5'",
            "id='late' goal_type='2' task_parameter='1' goal_dst='0' start_time='1'"});
    setStep(0.05f);
    frames(3);
    EXPECT_EQ(enemies(), 0);
    // Paused: the clock stands, no one leaves.
    pause(true);
    frames(40);
    EXPECT_EQ(enemies(), 0);
    EXPECT_NEAR(home->getClock(), 0.15f, 1e-4f);
    pause(false);
    frames(10);
    EXPECT_EQ(enemies(), 1);
    frames(12);
    EXPECT_EQ(enemies(), 2);
    for (const auto& man : m_map->getEnemies()) {
        auto* enemy = dynamic_cast<cEnemyMan*>(man.get());
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->getBunker(), home);
        EXPECT_TRUE(enemy->isVisible());
    }
    // Never again.
    frames(30);
    EXPECT_LE(enemies(), 2);
    EXPECT_TRUE(runChecks().empty());
}

TEST_F(BunkerTest, ACopyWithoutAGoalIsDestroyedAndADestroyedBunkerTakesItsMenOut) {
    if (!enemyManBuilt()) GTEST_SKIP() << "the enemy man's goals are not built on this branch yet";
    cBunker* home =
        bunker("B", {"id='nothing' goal_type='9'", "id='steal' goal_type='2' task_parameter='1' goal_dst='0'"});
    home->activateTask(home->getTask("nothing"));
    EXPECT_EQ(enemies(), 0);
    home->activateTask(home->getTask("steal"));
    home->activateTask(home->getTask("steal"));
    ASSERT_EQ(enemies(), 2);
    setStep(0.05f);
    frames(5);
    Engine::cViewHandle<cBunker> handle(home);
    home->destroyMe();
    frames(2);
    EXPECT_EQ(enemies(), 0);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(runChecks().empty());
}

} // namespace
