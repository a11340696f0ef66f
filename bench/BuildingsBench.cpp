// The buildings' share of a level frame on a generated level (the level generator of tools/levels/)
// of 300 points and 60 buildings (the start point, the wood mill by its road, the warehouse, the
// bridge, 26 further mills of which 10 stand built, and 30 more warehouses, stocked), on the headless
// backend with the recording GPU device, over the sample data's documents and prototypes: every
// building's `process` once, in the order of the level's set of buildings, as one frame runs them.
// After 600 frames of warm-up, 3,600 frames of 1/60 s; it prints the mean, median, 99th percentile
// and maximum beside 16.7 ms, one frame at 60 Hz.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target BuildingsBench && build/bench/bench/BuildingsBench
#include "bench/support/LevelWorld.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/Building.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace Engine;
using namespace Bench;

namespace {

constexpr int kPoints = 300, kBuildings = 60, kWarmUp = 600, kFrames = 3600;

Levels::sLevelSpec levelSpec() {
    Levels::sLevelSpec spec{0, kPoints, 300, -1, 1, false};
    spec.mills = 26;
    spec.warehouses = 30;
    spec.builtMills = 10;
    return spec;
}

// The buildings' process, each once, skipping one that went during the frame.
void processBuildings(const std::vector<cViewHandle<cBuilding>>& _buildings) {
    for (const cViewHandle<cBuilding>& handle : _buildings)
        if (cBuilding* building = handle.get()) building->process();
}

void BM_BuildingsFrame(benchmark::State& _state) {
    cLevelWorld w({levelSpec()});
    w.enter(0, [](cTacticMap& _map) {
        return _map.getPoints().size() == static_cast<std::size_t>(kPoints) &&
            _map.getBuildingSet().size() == static_cast<std::size_t>(kBuildings);
    });
    std::vector<cViewHandle<cBuilding>> buildings;
    for (const auto& [serial, building] : w.map().getBuildingSet()) buildings.emplace_back(building);
    for (int k = 0; k < kWarmUp; ++k) processBuildings(buildings);
    std::vector<double> us;
    us.reserve(kFrames);
    for (auto _ : _state) {
        for (int k = 0; k < kFrames; ++k) {
            const auto t = std::chrono::steady_clock::now();
            processBuildings(buildings);
            us.push_back(usSince(t));
        }
        _state.PauseTiming();
        w.dropRecords();
        _state.ResumeTiming();
    }
    char what[160];
    std::snprintf(
        what, sizeof what, "every building's process, one frame, on %d points and %d buildings", kPoints, kBuildings);
    report(_state, what, us, 0, "us");
}
BENCHMARK(BM_BuildingsFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
