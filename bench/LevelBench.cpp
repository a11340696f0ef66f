// The level screen on generated levels (the level generator of tools/levels/), on the headless
// backend with the recording GPU device, over the sample data's documents and prototypes:
//   - loading: a level of 300 and one of 1,000 points entered from the level file (the check, the
//     graph, the way points, buildings, roads and fences, the background, the connection maps and
//     the first refresh: `cTacticMap::initialize`, up to the start of its zoom-in; the zoom runs
//     untimed), the level cleared between two loads, untimed;
//     goal: 300 points in 50 ms or less; beside it the time of the level file, the connection maps
//     and the background alone;
//   - `cTacticMap::updateView(false)` on the level of 300 points: connection maps, stocks, roads,
//     fences, bridge roads, way points and men refreshed after a change of the graph; goal 1 ms
//     or less;
//   - a frame's process pass on the level of 1,000 points (every view's per-frame step: the level
//     map's edge scrolling and background animation, the way points, buildings and roads), at a
//     fixed step of 1/60 s; goal 0.5 ms or less.
// Each prints its mean, 99th percentile and maximum next to 16.7 ms, one frame at 60 Hz, and its
// goal where it has one.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target LevelBench && build/bench/bench/LevelBench
#include "bench/support/LevelWorld.h"
#include "engine/ui/Storage.h"
#include "game/level/WayPoint.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Engine;
using namespace Bench;

namespace {

// Level 0 of the benchmark's level file has 300 points, level 1 has 1,000.
constexpr Int kLevel300 = 0, kLevel1000 = 1;

std::size_t wayPoints() { return cStorage<cWayPoint, 0>::storage().size(); }

// The generated levels, entered with every point and a way point on each.
class cWorld : public cLevelWorld {
public:
    cWorld() : cLevelWorld({{0, 300, 300, -1, 1, true}, {1, 1000, 1000, 0, -1, true}}) {}
    void enter(Int _level, std::size_t _points) {
        build(_level);
        appear(_points);
    }
    void appear(std::size_t _points) {
        cLevelWorld::appear([&](cTacticMap& _map) { return _map.getPoints().size() == _points && wayPoints() > 0; });
    }
};

void BM_LoadLevel(benchmark::State& _state) {
    const Int points = static_cast<Int>(_state.range(0));
    const Int level = points == 300 ? kLevel300 : kLevel1000;
    cWorld w;
    w.enter(level, static_cast<std::size_t>(points)); // warm: the documents and pictures cached
    w.leave();
    std::vector<double> ms;
    std::size_t objects = 0;
    for (auto _ : _state) {
        const auto t = std::chrono::steady_clock::now();
        w.build(level);
        ms.push_back(msSince(t));
        _state.PauseTiming();
        // The zoom-in that follows is the frames' work, not the load's.
        w.appear(static_cast<std::size_t>(points));
        objects = cView::getLiveViews().size();
        w.leave();
        w.dropRecords();
        _state.ResumeTiming();
    }
    char what[128];
    std::snprintf(what, sizeof what, "loading a level of %d points (%zu live views while it runs)", points, objects);
    report(_state, what, ms, points == 300 ? 50.0 : 0.0); // the goal is set for 300 points

    // Where the time goes: the steps of the load one by one, in the order the level screen runs
    // them, on a level entered and cleared first (so that the screen's state is a fresh level's).
    double file = 0, connections = 0, background = 0, refresh = 0, shown = 0;
    constexpr int kSteps = 5;
    for (int k = 0; k < kSteps; ++k) {
        w.enter(level, static_cast<std::size_t>(points));
        w.leave();
        auto t = std::chrono::steady_clock::now();
        w.map().loadXmlLevel();
        file += msSince(t);
        t = std::chrono::steady_clock::now();
        w.map().generateConnectionMap();
        connections += msSince(t);
        t = std::chrono::steady_clock::now();
        w.map().loadLevelBackground();
        background += msSince(t);
        t = std::chrono::steady_clock::now();
        w.map().updateView(false);
        refresh += msSince(t);
        t = std::chrono::steady_clock::now();
        w.map().hide();
        w.map().show();
        shown += msSince(t);
        w.leave();
    }
    std::printf("  of which, mean ms: the level file (check, graph, way points, buildings, roads and fences) %.3f,\n"
                "  the connection maps %.3f, the background %.3f, the first refresh (updateView) %.3f, the\n"
                "  screen shown with the level %.3f\n\n",
        file / kSteps, connections / kSteps, background / kSteps, refresh / kSteps, shown / kSteps);
}
BENCHMARK(BM_LoadLevel)->Arg(300)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_UpdateView(benchmark::State& _state) {
    cWorld w;
    w.enter(kLevel300, 300);
    w.map().updateView(false);
    std::vector<double> ms;
    for (auto _ : _state) {
        const auto t = std::chrono::steady_clock::now();
        w.map().updateView(false);
        ms.push_back(msSince(t));
        _state.PauseTiming();
        w.dropRecords();
        _state.ResumeTiming();
    }
    w.leave();
    report(_state, "cTacticMap::updateView(false) on 300 points", ms, 1.0);
}
BENCHMARK(BM_UpdateView)->Iterations(500)->Unit(benchmark::kMillisecond);

void BM_ProcessPass(benchmark::State& _state) {
    cWorld w;
    w.enter(kLevel1000, 1000);
    for (Int k = 0; k < 60; ++k) {
        Engine::UI::runProcessPasses();
        cScavenger::free();
    }
    std::vector<double> ms;
    for (auto _ : _state) {
        const auto t = std::chrono::steady_clock::now();
        Engine::UI::runProcessPasses();
        ms.push_back(msSince(t));
        _state.PauseTiming();
        cScavenger::free();
        w.dropRecords();
        _state.ResumeTiming();
    }
    w.leave();
    report(_state, "a frame's process pass on 1,000 points", ms, 0.5);
}
BENCHMARK(BM_ProcessPass)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace
