// The level's frame on a generated level of 300 points (the level generator of tools/levels/) over
// the sample data's documents and prototypes, on the headless backend with the recording GPU
// device: 200 friendly men, every second one walking an arc of his own and the others free, a
// scripted goal posted every 0.25 s at a random point and taken by the nearest free man, birds
// and clouds coming often, 1,000 frames of 1/60 s. It prints the median and the 99th percentile of
// `cTacticMap::process` (goal: p99 1 ms or less) and of the whole frame (both process passes, the
// drawing into the recording device, the deferred deletion) next to 16.7 ms, one frame at 60 Hz.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target FrameBench && build/bench/bench/FrameBench
#include "bench/support/LevelWorld.h"
#include "bench/support/ScriptedGoal.h"
#include "game/level/Bird.h"
#include "game/level/Clouds.h"
#include "game/level/GoalsList.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/tasks/ManWalkTask.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using namespace Engine;
using namespace Bench;

namespace {

constexpr int kPoints = 300, kMen = 200, kFrames = 1000, kGoalEvery = 15;

void BM_LevelFrame(benchmark::State& _state) {
    cLevelWorld w({Levels::sLevelSpec{0, kPoints, 300, -1, 1, false}});
    w.enter(0, [](cTacticMap& _map) { return _map.getPoints().size() == static_cast<std::size_t>(kPoints); });
    cTacticMap& map = w.map();
    cTacticMap::sTuning tuning = map.getTuning();
    tuning.birdsPossibility = 30;
    tuning.cloudsPeriod = 1;
    tuning.cloudsPossibility = 1;
    map.setTuning(tuning);
    map.setBirdsEnabled(true);
    map.setCloudsEnabled(true);
    map.setDispatching(true);

    std::mt19937 random(7);
    std::uniform_int_distribution<int> point(0, kPoints - 1);
    for (int k = 0; k < kMen; ++k) {
        auto* man = dynamic_cast<cFriendMan*>(cLevelObject::create(OT_FRIEND_MAN, &map));
        const int at = point(random);
        man->setCurrentPoint(at);
        man->setPosition(map.getPoints()[static_cast<std::size_t>(at)].Pos);
        map.getMen().emplace_back(man);
        man->setGlobalGoal(nullptr);
        if (k % 2 == 0) continue;
        auto* walk = new cManWalkTask(man, 0, false);
        walk->setPath({at, point(random)});
        man->setTask(walk);
    }

    std::vector<double> process, frame;
    std::size_t birds = 0, clouds = 0, taken = 0;
    for (auto _ : _state) {
        process.clear();
        frame.clear();
        seedRandom(1);
        for (int f = 0; f < kFrames; ++f) {
            if (f % kGoalEvery == 0) {
                auto* goal = new cScriptedGoal();
                goal->setDstPoint(point(random));
                goal->setHeadingForSource(false);
                goal->setAssignScript([&taken](cGoal&, cMan*) {
                    ++taken;
                    return true;
                });
                map.getGoalsList()->addGoal(goal);
            }
            // The screen's step is timed on its own, just before the frame, which runs without it
            // (out of the process set for that frame), so that the frame holds it once.
            const auto t = std::chrono::steady_clock::now();
            map.process();
            const double screen = msSince(t);
            UI::removeProcess(&map);
            const auto u = std::chrono::steady_clock::now();
            cLogic::instance()->process();
            const double rest = msSince(u);
            UI::addProcess(&map);
            process.push_back(screen);
            frame.push_back(screen + rest);
            birds = std::max(birds, cBirdStorage::storage().size());
            clouds = std::max(clouds, cCloudsStorage::storage().size());
            w.dropRecords();
        }
    }
    char what[200];
    std::snprintf(what, sizeof what, "cTacticMap::process on %d points with %d men (%d walking), %zu goals taken",
        kPoints, kMen, kMen / 2, taken);
    report(_state, what, process, 0);
    std::printf("  p99 of cTacticMap::process: %.3f ms (goal: 1 ms or less) - %s\n\n", stats(process).p99,
        stats(process).p99 <= 1 ? "within the goal" : "over the goal");
    std::snprintf(what, sizeof what,
        "the whole frame (process passes, drawing, deletion), up to %zu birds and %zu clouds", birds, clouds);
    report(_state, what, frame, 0);
}
BENCHMARK(BM_LevelFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
