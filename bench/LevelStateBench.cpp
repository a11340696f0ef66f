// The running level's saved state on a generated level of 300 points with 200 friendly men (half
// of them on the way points along the arcs, half at the start point), on the headless backend over
// the sample data's documents and prototypes:
//   - saving: `cTacticMap::saveBinLevel` (the temporary objects removed, the state written into a
//     fresh buffer that replaces the record's bytes); goal 2 ms or less;
//   - restoring: `cTacticMap::restoreBinLevel` (the state read, the points, way points, buildings,
//     roads, fences and men built, the connection maps) on the cleared level; goal 50 ms or less;
//     beside it the whole entry of the restored level (`cTacticMap::initialize` with the zoom
//     still to run).
// Each prints its mean, median, 99th percentile and maximum next to 16.7 ms, one frame at 60 Hz.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target LevelStateBench && build/bench/bench/LevelStateBench
#include "bench/support/LevelWorld.h"
#include "game/buildings/StartPoint.h"
#include "game/level/LevelState.h"
#include "game/shell/Game.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Engine;
using namespace Bench;

namespace {

constexpr int kPoints = 300, kMen = 200;

// The generated level, entered, with its men: half spread over the points, half at the start, and
// a game object that holds the level's record and writes nothing.
class cWorld : public cLevelWorld {
public:
    cWorld() : cLevelWorld({{0, kPoints, 300, -1, 1, false}}) { m_game = new cGame(nullptr, true); }
    void enter() {
        cLevelWorld::enter(0, [](cTacticMap& _map) {
            return _map.getPoints().size() == static_cast<std::size_t>(kPoints);
        });
        cTacticMap& level = map();
        const Int start = level.getStartPoint() ? level.getStartPoint()->getUnderPointIndex() : 0;
        while (static_cast<Int>(level.getMen().size()) < kMen) {
            const Int k = static_cast<Int>(level.getMen().size());
            level.setUpInitMan(k % 2 == 0 ? start : (k * 7) % kPoints);
        }
    }
    const std::vector<unsigned char>& bytes() { return m_game->getLevelState(0)->getBytes(); }

private:
    cGame* m_game = nullptr;
};

void BM_SaveAndRestore(benchmark::State& _state) {
    cWorld w;
    w.enter();
    w.map().saveBinLevel();
    const std::size_t size = w.bytes().size();
    std::vector<double> save, restore, entry;
    for (auto _ : _state) {
        auto t = std::chrono::steady_clock::now();
        w.map().saveBinLevel();
        save.push_back(msSince(t));

        _state.PauseTiming();
        w.leave();
        _state.ResumeTiming();
        t = std::chrono::steady_clock::now();
        if (!w.map().restoreBinLevel()) {
            std::fprintf(stderr, "the saved level was not restored\n");
            std::exit(1);
        }
        restore.push_back(msSince(t));

        _state.PauseTiming();
        if (w.map().getMen().size() != static_cast<std::size_t>(kMen)) {
            std::fprintf(stderr, "the restored level has %zu men\n", w.map().getMen().size());
            std::exit(1);
        }
        w.leave();
        w.dropRecords();
        _state.ResumeTiming();
        t = std::chrono::steady_clock::now();
        profileValues["CurrentLevel"] = 0;
        w.map().initialize(false);
        entry.push_back(msSince(t));
        _state.PauseTiming();
        while (w.map().isZoomingIn()) w.map().rollIncreaseEffect(0.25f);
        w.dropRecords();
        _state.ResumeTiming();
    }
    char what[160];
    std::snprintf(what, sizeof what, "saving a level of %d points and %d men (%zu bytes)", kPoints, kMen, size);
    report(_state, what, save, 2.0);
    std::snprintf(what, sizeof what, "restoring it: the state read and the level built with its connection maps");
    report(_state, what, restore, 50.0);
    report(_state, "entering the restored level (initialize, the zoom still to run)", entry, 0.0);
}
BENCHMARK(BM_SaveAndRestore)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
