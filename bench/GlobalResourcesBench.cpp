// The level's global-resource refresh on generated levels (the level generator of tools/levels/),
// on the headless backend with the recording GPU device, over the sample data's documents and
// prototypes: `cTacticMap::updateGlobalResources(true)`, which counts the stock of the player's
// stores and loading men again, shows it on the panel, refreshes the panel, the buildings, the
// player's fences and bridge roads, the damaged roads and every shown road plan. It runs after
// every delivery, purchase and right click; goal 1 ms or less. Two levels of 300 points: one of 30
// buildings (the start point, the wood mill by its road, the warehouse, the bridge and 26 further
// mills), and one of 60 (as many again: 30 more warehouses, stocked, and 10 of the mills built). It
// prints the mean, 99th percentile and maximum next to 16.7 ms, one frame at 60 Hz.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target GlobalResourcesBench && build/bench/bench/GlobalResourcesBench
#include "bench/support/LevelWorld.h"
#include "game/buildings/Building.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace Engine;
using namespace Bench;

namespace {

constexpr double kGoalMs = 1.0;

constexpr int kPoints = 300, kMills = 26, kWarehouses = 30, kBuiltMills = 10;

// Level 0: 30 buildings; level 1: 60.
std::vector<Levels::sLevelSpec> levelSpecs() {
    Levels::sLevelSpec thirty{0, kPoints, 300, -1, 1, false};
    thirty.mills = kMills;
    Levels::sLevelSpec sixty{1, kPoints, 300, 0, 2, false};
    sixty.mills = kMills;
    sixty.warehouses = kWarehouses;
    sixty.builtMills = kBuiltMills;
    return {thirty, sixty};
}

class cWorld : public cLevelWorld {
public:
    cWorld() : cLevelWorld(levelSpecs()) {}
    void enter(Int _level, std::size_t _buildings) {
        cLevelWorld::enter(_level, [_buildings](cTacticMap& _map) {
            return _map.getPoints().size() == static_cast<std::size_t>(kPoints) &&
                _map.getBuildingSet().size() == _buildings;
        });
    }
};

// The argument is the level's number of buildings.
void BM_UpdateGlobalResources(benchmark::State& _state) {
    const std::size_t buildings = static_cast<std::size_t>(_state.range(0));
    cWorld w;
    w.enter(buildings == 30 ? 0 : 1, buildings);
    w.map().updateGlobalResources(true);
    std::vector<double> ms;
    for (auto _ : _state) {
        const auto t = std::chrono::steady_clock::now();
        w.map().updateGlobalResources(true);
        ms.push_back(msSince(t));
        _state.PauseTiming();
        w.dropRecords();
        _state.ResumeTiming();
    }
    std::size_t connected = 0;
    for (const auto& [serial, building] : w.map().getBuildingSet()) connected += building->isPlayerConnected() ? 1 : 0;
    char what[200];
    std::snprintf(what, sizeof what,
        "cTacticMap::updateGlobalResources(true) on %d points and %zu buildings (%zu joined to the player's network)",
        kPoints, w.map().getBuildingSet().size(), connected);
    report(_state, what, ms, kGoalMs);

    // Where the time goes: the steps one by one, in the order the refresh runs them.
    double count = 0, panel = 0, units = 0;
    constexpr int kSteps = 200;
    for (int k = 0; k < kSteps; ++k) {
        auto t = std::chrono::steady_clock::now();
        w.map().getGlobalCargo(true);
        count += msSince(t);
        t = std::chrono::steady_clock::now();
        w.map().updateControlPanel();
        panel += msSince(t);
        t = std::chrono::steady_clock::now();
        w.map().updateUpgradableUnits();
        units += msSince(t);
        w.dropRecords();
    }
    std::printf("  of which, mean ms: the stock counted %.3f, the panel's refresh %.3f, the buildings, player fences\n"
                "  and bridge roads and damaged roads refreshed %.3f; the rest is the panel's stock line and the\n"
                "  way points' road plans\n\n",
        count / kSteps, panel / kSteps, units / kSteps);
}
BENCHMARK(BM_UpdateGlobalResources)->Arg(30)->Arg(60)->Iterations(1000)->Unit(benchmark::kMillisecond);

} // namespace
