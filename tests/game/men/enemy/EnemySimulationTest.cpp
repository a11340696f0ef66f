// The goals' simulation raided for 10,000 frames: a bunker beyond the third site sends, every few
// seconds in turn, a thief to the first warehouse, a man to cut the road to a dead end beside the
// mill and a man to raise the enemy fence beyond the crossing; the cut road is laid again and the
// fence taken down once each is done, so the next man finds work. Every check of the simulation
// holds after every frame, the enemies' goals among the goals placed once, and what the thieves
// bring home is booked as taken.
#include "engine/ui/ViewHandle.h"
#include "game/buildings/Bunker.h"
#include "game/men/EnemyMan.h"
#include "game/men/tasks/EnemyBuildFence.h"
#include "game/men/tasks/EnemyDestroyRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/Road.h"
#include "support/Bunkers.h"
#include "support/GoalsSimulation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

constexpr Int kFrames = 10000;
constexpr Int kEnemyEvery = 300;
const char* const kTasks[] = {"steal", "cut", "fence"};

class cRaidedSimulation : public TestSupport::cGoalsSimulation {
public:
    cRaidedSimulation() : cGoalsSimulation(kFrames) {}

    Int m_sent = 0, m_cut = 0, m_raised = 0;

protected:
    void addPlaces() override {
        point("B", Vector2(1300, 300));
        point("d", Vector2(500, 540));
        point("f", Vector2(700, 540));
        arc("c3", "B", ARC_ENEMY_ROAD);
        arc("m", "d");
        arc("x", "f", ARC_ENEMY_FENCE_PLACE);
    }

    void beginMore() override {
        const auto at = [this](const char* _point) { return std::to_string(index(_point)); };
        // Sent by the test alone: their start times lie past the run.
        cBunker* made = TestSupport::makeBunker(m_map, index("B"), wayPoint("B")->getPosition(),
            {"id='steal' goal_type='2' task_parameter='5' goal_dst='" + at("w1") + "' start_time='100000'",
                "id='cut' goal_type='0' goal_src='" + at("m") + "' goal_dst='" + at("d") + "' start_time='100000'",
                "id='fence' goal_type='3' task_parameter='2' goal_src='" + at("x") + "' goal_dst='" + at("f") +
                    "' start_time='100000'"});
        ASSERT_NE(made, nullptr);
        updateRooms();
        m_bunker = made;
        m_fence = m_map->findFenceByPoints(index("x"), index("f"), true);
        ASSERT_NE(m_fence, nullptr);
        rebaseLedger();
    }

    void beforeFrame(Int _frame, std::mt19937& _random) override {
        (void)_random;
        cBunker* bunker = m_bunker.get();
        ASSERT_NE(bunker, nullptr);
        if (_frame % kEnemyEvery == kEnemyEvery / 2) {
            bunker->activateTask(bunker->getTask(kTasks[m_sent % 3]));
            ++m_sent;
        }
        // The cut road laid again, the raised fence taken down again, while no one works on them.
        if (!m_map->findRoadByPoints(index("m"), index("d"), false) && !working<cEnemyDestroyRoad>()) {
            auto* road = dynamic_cast<cRoad*>(cLevelObject::create(OT_ROAD, m_map));
            ASSERT_NE(road, nullptr);
            road->setConnectionPoint(std::max(index("m"), index("d")), std::min(index("m"), index("d")));
            setArc("m", "d", ARC_PLAYER_ROAD);
        }
        if (m_fence && m_fence->getUpgradeLevel() > 0 && !working<cEnemyBuildFence>()) {
            m_fence->setUpgradeLevel(0);
            setArc("x", "f", ARC_ENEMY_FENCE_PLACE);
        }
    }

    void afterFrame(Int _frame) override {
        const Bool road = m_map->findRoadByPoints(index("m"), index("d"), false) != nullptr;
        if (m_hadRoad && !road) ++m_cut;
        m_hadRoad = road;
        const Int level = m_fence ? m_fence->getUpgradeLevel() : 0;
        if (level > m_fenceLevel) ++m_raised;
        m_fenceLevel = level;
    }

    void expectRunDidMore() override {
        EXPECT_GT(m_sent, 30);
        EXPECT_GE(m_cut, 5);
        EXPECT_GE(m_raised, 5);
        LongLong taken = 0;
        for (const auto& amount : m_map->getTakenGoods()) taken += amount;
        EXPECT_GT(taken, 0) << "no theft was booked";
    }

private:
    // Some enemy has a task of that kind.
    template <class tTask>
    Bool working() const {
        for (const auto& handle : m_map->getEnemies())
            if (cMan* man = handle.get())
                if (dynamic_cast<tTask*>(man->getTask())) return true;
        return false;
    }

    Engine::cViewHandle<cBunker> m_bunker;
    cFence* m_fence = nullptr;
    Bool m_hadRoad = true;
    Int m_fenceLevel = 0;
};

TEST(EnemySimulationTest, ThievesRoadCuttersAndFenceBuildersRaidTheGoalsSimulationKeepingEveryInvariant) {
    TestSupport::cTempDir logs(true);
    cRaidedSimulation simulation;
    simulation.start();
    const auto run = simulation.run(11);
    EXPECT_FALSE(run.first.empty());
    simulation.stop();
    EXPECT_TRUE(TestSupport::readFile(logs.path() / "error.log").empty());
}

} // namespace
