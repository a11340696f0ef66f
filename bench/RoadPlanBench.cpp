// Committing a road plan of 30 segments on a generated level (the level generator of tools/levels/)
// of 300 points with 10 providers (the start point and 9 warehouses, all joined to the network), on the headless backend with
// the recording GPU device, over the sample data's documents and prototypes: `createBuildGoals` of
// a plan along a chain of 31 points over open land leading away from the player's network, at a
// price of 5 money, 2 wood and 1 stone per segment, which the providers hold a tenth each of, so
// that every segment draws on several of them. The path searches of the commit are counted. Between
// runs the nearest segment ends unbuilt, which ends the chain and gives every good back. 200 runs;
// it prints the mean, median, 99th percentile and maximum beside 16.7 ms, one frame at 60 Hz, and
// the mean of the commit's last step (the stock counted again) run once more on its own.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j4 --target RoadPlanBench && build/bench/bench/RoadPlanBench
#include "bench/support/LevelWorld.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/level/GoalsList.h"
#include "game/level/graph/LevelGraph.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/roads/RoadPlan.h"
#include "game/roads/TransRoad.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

using namespace Engine;
using namespace Bench;

namespace {

constexpr int kPoints = 300, kSegments = 30, kProviders = 10, kRuns = 200;
const sResourceCargo kPrice(5, 0, 2, 1, 0);

Levels::sLevelSpec levelSpec() {
    Levels::sLevelSpec spec{0, kPoints, 300, -1, 1, false};
    spec.mills = 0;
    spec.warehouses = kProviders - 2;
    return spec;
}

std::size_t g_searches = 0;

// The library's best-path search, counted: the graph's search seam emptied while it runs, so the
// graph runs its own search, and set again after it.
Bool countedBestPath(cLevelGraph& _graph, Int _src, Int _dst, cLevelGraph::PATH_HOLDER& _path, Float _speed,
    Bool _for_player, Bool _avoid_fences, Bool _avoid_idols) {
    ++g_searches;
    struct sRestore {
        cLevelGraph::sPathSearches searches = cLevelGraph::getPathSearches();
        ~sRestore() { cLevelGraph::setPathSearches(searches); }
    } restore;
    cLevelGraph::setPathSearches({});
    return _graph.getBestPath(_src, _dst, _path, _speed, _for_player, _avoid_fences, _avoid_idols);
}

// A chain of points joined by open land with nothing on them, from a player-connected point out:
// a depth-first walk that backs up from dead ends. Listed from the far end to the network end, as
// the level lists a plan's path. Empty when the level has none that long.
cTacticMap::PATH_HOLDER openChain(cTacticMap& _map, int _arcs) {
    cLevelGraph& graph = _map.getGraph();
    const auto free = [&](Int _point) {
        return !graph.getPoint(_point).getPlayerConnected() && !_map.getPointObjects(_point, nullptr);
    };
    std::vector<Int> chain;
    std::set<Int> used;
    const std::function<bool(Int)> walk = [&](Int _point) {
        chain.push_back(_point);
        used.insert(_point);
        if (static_cast<int>(chain.size()) == _arcs + 1) return true;
        for (const auto& [next, arc] : graph.getPoint(_point).getArcs())
            if (arc.type == ARC_OPEN_LAND && !used.count(next) && free(next) && walk(next)) return true;
        chain.pop_back();
        return false;
    };
    for (Int start = 0; start < graph.getPointCount(); ++start)
        if (graph.getPoint(start).getPlayerConnected() && walk(start)) break;
    return cTacticMap::PATH_HOLDER(chain.rbegin(), chain.rend());
}

void BM_CommitRoadPlan(benchmark::State& _state) {
    cLevelWorld w({levelSpec()});
    w.enter(0, [](cTacticMap& _map) { return _map.getPoints().size() == static_cast<std::size_t>(kPoints); });
    cTacticMap& map = w.map();
    std::vector<cBuilding*> providers;
    for (const auto& [serial, building] : map.getBuildingSet()) {
        const Int type = building->getType();
        if (type != OT_START_POINT && type != OT_WAREHOUSE) continue;
        providers.push_back(building);
    }
    const cTacticMap::PATH_HOLDER path = openChain(map, kSegments);
    // A tenth of the whole price at each provider, every one of them joined to the network (the
    // level's refresh after a segment ends counts the flags again).
    const auto stock = [&] {
        for (cBuilding* provider : providers) {
            provider->connect();
            provider->setConnections(true, false);
            provider->clearCargo();
            for (Int type = 0; type < sResourceCargo::COUNT; ++type)
                provider->getCargo()[type] = kPrice[type] * kSegments / kProviders;
        }
        map.updateGlobalResources(true);
    };
    cLevelGraph::sPathSearches counting;
    counting.bestPath = &countedBestPath;
    cLevelGraph::setPathSearches(counting);
    std::vector<double> ms, recountMs;
    std::size_t searches = 0, goals = 0;
    for (auto _ : _state) {
        for (int run = 0; run < kRuns; ++run) {
            _state.PauseTiming();
            stock();
            cRoadPlan plan(path, kPrice, 50);
            const std::size_t listed = map.getGoalsList()->getGoals().size();
            g_searches = 0;
            _state.ResumeTiming();
            const auto t = std::chrono::steady_clock::now();
            const Bool posted = plan.createBuildGoals();
            ms.push_back(msSince(t));
            _state.PauseTiming();
            searches = g_searches;
            goals = map.getGoalsList()->getGoals().size() - listed;
            // The commit's last step alone, once more: the stock counted again and shown.
            const auto recount = std::chrono::steady_clock::now();
            map.updateGlobalResources(true);
            recountMs.push_back(msSince(recount));
            if (!posted || plan.getSegments().size() != static_cast<std::size_t>(kSegments)) {
                std::fprintf(stderr, "the plan was not committed whole\n");
                std::exit(1);
            }
            // The nearest segment ends unbuilt, and the chain with it: every good goes back.
            plan.getSegments().back()->endUnbuilt();
            cScavenger::free();
            w.dropRecords();
            _state.ResumeTiming();
        }
    }
    cLevelGraph::setPathSearches({});
    char what[200];
    std::snprintf(what, sizeof what,
        "createBuildGoals of %d segments with %d providers on %d points: %zu goals posted, %zu path searches",
        kSegments, kProviders, kPoints, goals, searches);
    report(_state, what, ms, 0, "ms");
    std::printf("  of which the stock counted again with force (updateGlobalResources), mean %.3f ms\n\n",
        stats(recountMs).mean);
}
BENCHMARK(BM_CommitRoadPlan)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
