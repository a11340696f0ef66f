// Mills mining at once on a generated level (the level generator of tools/levels/) of 300 points, on
// the headless backend with the recording GPU device, over the sample data's documents and
// prototypes: 20 mills stand built at level 3 on the player's network, each with its whole crew
// inside, and a new run starts whenever one ends (its store emptied first), so the 20 runs go on
// together (started in the same frame, or staggered) and every unit of product comes in its frame: the unit into the store, "new_resource",
// the unload button's look, the flying +1 and the level's stock counted again. The whole level frame
// (both process passes, the drawing and the deferred deletion) is timed: after 600 frames of warm-up,
// 3,600 frames of 1/60 s; it prints the mean, median, 99th percentile and maximum beside 16.7 ms, one
// frame at 60 Hz, and apart from them the frames in which units came.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j4 --target MillsBench && build/bench/bench/MillsBench
#include "bench/support/LevelWorld.h"
#include "engine/app/Logic.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/Mill.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/level/GoalsList.h"
#include "game/men/Goal.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace Engine;
using namespace Bench;

namespace {

constexpr int kPoints = 300, kMills = 20, kLevel = 3, kWarmUp = 600, kFrames = 3600;

Levels::sLevelSpec levelSpec() {
    Levels::sLevelSpec spec{0, kPoints, 300, -1, 1, false};
    spec.mills = 26;
    spec.builtMills = kMills;
    return spec;
}

// A new run of the mill with its whole crew inside at once; the mine goals it posts are taken off
// the list, as the crew that would take them is already there.
void startRun(cMill& _mill, cGoalsList& _goals) {
    _mill.removeResourceItems(_mill.getProductType(), _mill.getProductAmount());
    _mill.mineClicked();
    std::vector<cGoal*> posted;
    for (cGoal* goal : _goals.getGoals())
        if (goal->getType() == GT_MINE) posted.push_back(goal);
    for (cGoal* goal : posted) {
        _goals.removeGoal(goal);
        delete goal;
    }
    for (int k = 0; k < _mill.getUpgradeLevel(); ++k) _mill.manWantsToStartWorking();
}

// The product the mills hold together.
Int stored(const std::vector<cViewHandle<cMill>>& _mills) {
    Int sum = 0;
    for (const cViewHandle<cMill>& handle : _mills)
        if (cMill* mill = handle.get()) sum += mill->getProductAmount();
    return sum;
}

void BM_MillsMining(benchmark::State& _state) {
    cLevelWorld w({levelSpec()});
    w.enter(0, [](cTacticMap& _map) { return _map.getPoints().size() == static_cast<std::size_t>(kPoints); });
    w.finishZoom();
    std::vector<cViewHandle<cMill>> mills;
    for (const auto& [serial, building] : w.map().getBuildingSet())
        if (auto* mill = dynamic_cast<cMill*>(building);
            mill && mill->getUpgradeLevel() > 0 && mills.size() < static_cast<std::size_t>(kMills))
            mills.emplace_back(mill);
    if (mills.size() != static_cast<std::size_t>(kMills)) {
        std::fprintf(stderr, "the level has %zu built mills, not %d\n", mills.size(), kMills);
        std::exit(1);
    }
    cGoalsList& goals = *w.map().getGoalsList();
    for (const cViewHandle<cMill>& handle : mills) {
        cMill& mill = *handle.get();
        mill.setConnections(true, false);
        mill.setUpgradeLevel(kLevel);
        mill.setCapacity(mill.getMillCapacity());
    }
    // Together: every run starts in the first frame, so the mills' units come in the same frames.
    // Staggered: mill k starts its first run in warm-up frame 7 k.
    const bool staggered = _state.range(0) != 0;
    for (int k = 0; k < kWarmUp; ++k) {
        for (std::size_t m = 0; m < mills.size(); ++m)
            if (cMill* mill = mills[m].get();
                mill && mill->getMiningState() == 0 && (!staggered || k >= 7 * static_cast<int>(m)))
                startRun(*mill, goals);
        cLogic::instance()->process();
    }
    w.dropRecords();
    std::vector<double> all, withUnits;
    all.reserve(kFrames);
    Int units = 0;
    for (auto _ : _state) {
        for (int k = 0; k < kFrames; ++k) {
            const Int before = stored(mills);
            const auto t = std::chrono::steady_clock::now();
            cLogic::instance()->process();
            const double ms = msSince(t);
            all.push_back(ms);
            // The stores are emptied only when a run starts again, after the timing.
            const Int made = stored(mills) - before;
            if (made > 0) {
                withUnits.push_back(ms);
                units += made;
            }
            for (const cViewHandle<cMill>& handle : mills)
                if (cMill* mill = handle.get(); mill && mill->getMiningState() == 0) startRun(*mill, goals);
            _state.PauseTiming();
            w.dropRecords();
            _state.ResumeTiming();
        }
    }
    Int mining = 0;
    for (const cViewHandle<cMill>& handle : mills)
        if (cMill* mill = handle.get(); mill && mill->isMining()) ++mining;
    char what[240];
    std::snprintf(what, sizeof what,
        "A level frame with %d mills of level %d mining at once (%s) on %d points and %zu buildings (%d mining at "
        "the end, %d units made)",
        kMills, kLevel, staggered ? "their runs staggered" : "their runs started together", kPoints,
        w.map().getBuildingSet().size(), mining, units);
    report(_state, what, all, 0);
    std::snprintf(what, sizeof what, "The frames in which units came (%zu of %zu)", withUnits.size(), all.size());
    report(_state, what, withUnits, 0);

    // Where a unit's time goes: its steps one by one, each 200 times on the first mill.
    cMill& mill = *mills.front().get();
    constexpr int kSteps = 200;
    double add = 0, look = 0, number = 0, sound = 0, stock = 0;
    for (int k = 0; k < kSteps; ++k) {
        auto t = std::chrono::steady_clock::now();
        mill.addResourceItems(mill.getProductType(), 1);
        add += msSince(t);
        t = std::chrono::steady_clock::now();
        mill.setUnloadButtonVisualState();
        look += msSince(t);
        t = std::chrono::steady_clock::now();
        auto* flying = new cFlyingNumber(&mill, mill.getPosition(), 1, mill.getProductType(), false);
        number += msSince(t);
        flying->hide();
        discard(flying, ENGINE_WHERE);
        t = std::chrono::steady_clock::now();
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("new_resource");
        sound += msSince(t);
        t = std::chrono::steady_clock::now();
        w.map().updateGlobalResources(true);
        stock += msSince(t);
        mill.removeResourceItems(mill.getProductType(), 1);
        cScavenger::free();
        w.dropRecords();
    }
    std::printf("A unit's steps, mean of %d, ms: into the store (and the view) %.3f, the button's look %.3f, the +1 "
                "%.3f, the sound %.3f, the stock counted again %.3f\n\n",
        kSteps, add / kSteps, look / kSteps, number / kSteps, sound / kSteps, stock / kSteps);
}

BENCHMARK(BM_MillsMining)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
