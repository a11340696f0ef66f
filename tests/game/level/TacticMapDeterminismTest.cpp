// Level 0 on the sample data run twice from one seed for 3,000 frames, with scripted goals posted
// and given back at fixed frames: the goals handed out, the gestures the idle men picked begin, the
// birds and the clouds are the same in both runs.
#include "game/level/TacticMap.h"

#include "engine/core/Profile.h"
#include "engine/core/Random.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "game/buildings/StartPoint.h"
#include "game/level/Bird.h"
#include "game/level/Clouds.h"
#include "game/level/GoalsList.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/shell/Game.h"
#include "game/shell/StrategicMap.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace Engine;

namespace {

struct sRun {
    std::vector<std::tuple<Int, Int, Int>> taken; // frame, goal, man
    std::vector<std::pair<Int, Int>> idle; // frame, man
    std::vector<Float> birds; // every bird's position, frame by frame
    std::vector<Float> clouds;
    Int mostBirds = 0;
    Int mostClouds = 0;
};

class TacticMapDeterminismTest : public TestSupport::cShellFixture {
protected:
    void SetUp() override {
        cShellFixture::SetUp();
        startShell();
        new cProfile(u"Ann");
        new cGame(nullptr, false);
        ASSERT_TRUE(frames(40, [] { return cStrategicMap::instance() != nullptr; }));
        frame();
    }
    // Level 0 from its level file, its zoom run out; then the frames from the seed.
    sRun run(UInt _seed) {
        sRun out;
        cTacticMap* map = cTacticMap::instance();
        // The level draws its clouds' start when it is entered.
        seedRandom(_seed);
        cStrategicMap::instance()->startLevel(0, true);
        frame();
        for (Int k = 0; k < 100000 && map->isNewLevelEffectRunning(); ++k) map->rollIncreaseEffect(0.25f);
        frame();
        EXPECT_FALSE(map->getNotRunning());
        EXPECT_TRUE(UI::getTransparenty().empty());
        cTacticMap::sTuning tuning = map->getTuning();
        tuning.birdsPossibility = 100;
        tuning.cloudsPeriod = 4;
        tuning.cloudsPossibility = 0.5f;
        tuning.manIdleTime = 1;
        map->setTuning(tuning);
        map->setCloudTimer(0);
        map->setIdleTimer(0);
        const Int point = map->getStartPoint() ? map->getStartPoint()->getUnderPointIndex() : 0;
        Int posted = 0;
        std::vector<Int> held;
        std::vector<Float> idle;
        for (Int f = 0; f < 3000; ++f) {
            // A goal every 150 frames; every 400 frames the men give theirs back.
            if (f % 150 == 20) {
                auto* goal = new cGoal();
                goal->setDstPoint(point);
                goal->setHeadingForSource(false);
                goal->setAssignScript([](cGoal&, cMan*) { return true; });
                goal->setIndex(++posted);
                map->getGoalsList()->addGoal(goal);
            }
            if (f % 400 == 399)
                for (const cViewHandle<cMan>& man : map->getMen())
                    if (man.get() && man->getGlobalGoal()) man->deleteGlobalGoal();
            frame(17);
            const cTacticMap::MEN_LIST& men = map->getMen();
            idle.resize(men.size(), 0);
            held.resize(men.size(), 0);
            for (std::size_t k = 0; k < men.size(); ++k) {
                auto* man = dynamic_cast<cFriendMan*>(men[k].get());
                if (!man) continue;
                cGoal* goal = man->getGlobalGoal();
                const Int index = goal ? goal->getIndex() : 0;
                if (index != held[k] && index != 0) out.taken.emplace_back(f, index, static_cast<Int>(k));
                held[k] = index;
                // A gesture begun: its time left set to its whole length.
                if (man->getIdleAnimationTimeLeft() > idle[k]) out.idle.emplace_back(f, static_cast<Int>(k));
                idle[k] = man->getIdleAnimationTimeLeft();
            }
            for (const auto& [serial, bird] : cBirdStorage::storage()) {
                out.birds.push_back(bird->getPosition().x);
                out.birds.push_back(bird->getPosition().y);
            }
            for (const auto& [serial, cloud] : cCloudsStorage::storage()) {
                out.clouds.push_back(cloud->getPosition().x);
                out.clouds.push_back(cloud->getPosition().y);
            }
            out.mostBirds = std::max(out.mostBirds, static_cast<Int>(cBirdStorage::storage().size()));
            out.mostClouds = std::max(out.mostClouds, static_cast<Int>(cCloudsStorage::storage().size()));
        }
        map->deleteTemporaryObjects();
        map->clear();
        frame();
        return out;
    }
};

TEST_F(TacticMapDeterminismTest, TwoRunsFromOneSeedHandOutTheSameGoalsToTheSameMenWithTheSameBirdsAndClouds) {
    const sRun first = run(77);
    const sRun second = run(77);
    EXPECT_GE(first.taken.size(), 4u);
    EXPECT_GE(first.idle.size(), 2u);
    EXPECT_GE(first.mostBirds, 2);
    EXPECT_GE(first.mostClouds, 1);
    EXPECT_EQ(first.taken, second.taken);
    EXPECT_EQ(first.idle, second.idle);
    EXPECT_EQ(first.birds, second.birds);
    EXPECT_EQ(first.clouds, second.clouds);
}

} // namespace
