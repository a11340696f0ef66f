// The zoom into a level on generated levels of 300 and 1,000 points (the level generator of
// tools/levels/), on the headless backend with the recording GPU device, over the sample data:
//   - one frame of the zoom-in: every record advanced by the frame's step, the background's alpha,
//     at a fixed step of 1/60 s, from the middle of the zoom on (goal for 300 points: 1 ms or less);
//   - collecting the records: the zoom-in started on a running level (every shown view and its
//     shown children given a record and put in the miniature).
// Each prints its mean, 99th percentile and maximum next to 16.7 ms, one frame at 60 Hz, and the
// goal where it has one.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target ZoomBench && build/bench/bench/ZoomBench
#include "bench/support/LevelWorld.h"
#include "game/level/NewLevelEffect.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace Engine;
using namespace Bench;

namespace {

// Level 0 of the benchmark's level file has 300 points, level 1 has 1,000.
class cWorld : public cLevelWorld {
public:
    cWorld() : cLevelWorld({{0, 300, 300, -1, 1, true}, {1, 1000, 1000, 0, -1, true}}) {}
    void enter(Int _points) {
        cLevelWorld::enter(_points == 300 ? 0 : 1,
            [&](cTacticMap& _map) { return _map.getPoints().size() == static_cast<std::size_t>(_points); });
    }
    // Every view back on its own values, then the zoom-in started again.
    void restart() {
        for (const auto& effect : map().getNewLevelEffects()) effect->restoreValues();
        map().startNewLevelEffect();
    }
};

void BM_ZoomFrame(benchmark::State& _state) {
    const Int points = static_cast<Int>(_state.range(0));
    cWorld w;
    w.enter(points);
    w.restart();
    const std::size_t records = w.map().getNewLevelEffects().size();
    const auto toMiddle = [&] {
        while (w.map().getZoomRemaining() > w.map().getTuning().newLevelEffectTime / 2)
            w.map().rollIncreaseEffect(kStep);
    };
    toMiddle();
    std::vector<double> ms;
    for (auto _ : _state) {
        const auto t = std::chrono::steady_clock::now();
        w.map().rollIncreaseEffect(kStep);
        ms.push_back(msSince(t));
        // Short of its end (which would start play), the zoom starts again.
        if (w.map().getZoomRemaining() < 0.2f) {
            _state.PauseTiming();
            w.restart();
            toMiddle();
            _state.ResumeTiming();
        }
    }
    char what[128];
    std::snprintf(what, sizeof what, "one frame of the zoom-in on %d points (%zu records)", points, records);
    report(_state, what, ms, points == 300 ? 1.0 : 0.0);
    w.leave();
}
BENCHMARK(BM_ZoomFrame)->Arg(300)->Arg(1000)->Iterations(2000)->Unit(benchmark::kMillisecond);

void BM_CollectZoomViews(benchmark::State& _state) {
    const Int points = static_cast<Int>(_state.range(0));
    cWorld w;
    w.enter(points);
    w.restart();
    std::vector<double> ms;
    for (auto _ : _state) {
        _state.PauseTiming();
        for (const auto& effect : w.map().getNewLevelEffects()) effect->restoreValues();
        _state.ResumeTiming();
        const auto t = std::chrono::steady_clock::now();
        w.map().startNewLevelEffect();
        ms.push_back(msSince(t));
    }
    char what[128];
    std::snprintf(what, sizeof what, "the zoom-in started: the records collected and set on %d points (%zu records)",
        points, w.map().getNewLevelEffects().size());
    report(_state, what, ms, 0.0);
    w.leave();
}
BENCHMARK(BM_CollectZoomViews)->Arg(300)->Arg(1000)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
