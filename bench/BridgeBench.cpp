// The exit bridge's frame on a running generated level (the level generator of tools/levels/) of
// 300 points, on the headless backend with the recording GPU device, over the sample data's
// documents and prototypes (the shipped bridge, its caravan, flag, clock and tooltip): its
// `process` each frame asks the tutorial for its six tips (0, 1, 2 at the gates, 4, 5 or 6 at the
// bridge) and runs the level clock, the debug clock's text, the bar and the clock of the flag and
// the flag's animation. The gold time is cut to 20 s and the silver time to 20 s, so that within
// the run the carrier sets off with the silver flag, brings it and later brings the blue one. After
// 60 frames of warm-up, 3,600 level frames of 1/60 s (both process passes with the bridge's, the
// drawing and the deferred deletion), then the bridge's `process` alone 3,600 times; each printed
// as the mean, median, 99th percentile and maximum beside 16.7 ms, one frame at 60 Hz; then the
// means of the tutorial asks and of a step of the clock apart.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j4 --target BridgeBench && build/bench/bench/BridgeBench
#include "bench/support/LevelWorld.h"
#include "engine/app/Logic.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/Bridge.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace Engine;
using namespace Bench;

namespace {

constexpr int kPoints = 300, kWarmUp = 60, kFrames = 3600;
constexpr Float kGoldTime = 20, kSilverTime = 20;

Levels::sLevelSpec levelSpec() { return {0, kPoints, 300, -1, 1, true}; }

cBridge* findBridge(cTacticMap& _map) {
    for (const auto& [serial, building] : _map.getBuildingSet())
        if (auto* bridge = dynamic_cast<cBridge*>(building)) return bridge;
    return nullptr;
}

void BM_BridgeFrame(benchmark::State& _state) {
    cLevelWorld w({levelSpec()});
    w.enter(0, [](cTacticMap& _map) { return _map.getPoints().size() == static_cast<std::size_t>(kPoints); });
    w.finishZoom();
    cViewHandle<cBridge> handle(findBridge(w.map()));
    if (!handle.get()) {
        std::fprintf(stderr, "the level has no bridge\n");
        std::exit(1);
    }
    cBridge& bridge = *handle.get();
    bridge.setGoldTime(kGoldTime);
    bridge.setSilverTime(kSilverTime);
    bridge.setElapsedTime(0);
    bridge.setupFlags();
    for (int k = 0; k < kWarmUp; ++k) cLogic::instance()->process();
    w.dropRecords();

    std::vector<double> frame, own;
    frame.reserve(kFrames);
    own.reserve(kFrames);
    const Int markBefore = bridge.getMark(false);
    for (auto _ : _state) {
        for (int k = 0; k < kFrames; ++k) {
            const auto t = std::chrono::steady_clock::now();
            cLogic::instance()->process();
            frame.push_back(msSince(t));
            _state.PauseTiming();
            w.dropRecords();
            _state.ResumeTiming();
        }
    }
    char what[240];
    std::snprintf(what, sizeof what,
        "A level frame with the bridge on %d points and %zu buildings (its clock at %.0f s of gold %.0f and silver "
        "%.0f s at the end; mark %d, then %d)",
        kPoints, w.map().getBuildingSet().size(), static_cast<double>(bridge.getElapsedTime()),
        static_cast<double>(kGoldTime), static_cast<double>(kSilverTime), markBefore, bridge.getMark(false));
    report(_state, what, frame, 0);

    // The bridge's own frame, 3,600 times on its own, and its two parts apart as often: the six
    // tutorial asks and one step of the clock.
    for (int k = 0; k < kFrames; ++k) {
        const auto t = std::chrono::steady_clock::now();
        bridge.process();
        own.push_back(usSince(t));
        w.dropRecords();
    }
    report(_state, "cBridge::process alone (the six tutorial asks, the clock, the closing and the crossing)", own, 0,
        "us");
    double tips = 0, clock = 0;
    for (int k = 0; k < kFrames; ++k) {
        auto t = std::chrono::steady_clock::now();
        bridge.testTutorialConditions();
        tips += usSince(t);
        t = std::chrono::steady_clock::now();
        bridge.runClock(kStep);
        clock += usSince(t);
        w.dropRecords();
    }
    std::printf("Its parts, mean of %d, us: the tutorial's six asks %.3f, a step of the clock %.3f\n\n", kFrames,
        tips / kFrames, clock / kFrames);
}
BENCHMARK(BM_BridgeFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
