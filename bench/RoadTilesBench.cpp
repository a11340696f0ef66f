// The road tiles' share of a level frame, on a generated level (the level generator of tools/levels/)
// of 300 points over the sample data's documents and prototypes, on the headless backend with the
// recording GPU device, each printed with its mean, median, 99th percentile and maximum beside
// 16.7 ms, one frame at 60 Hz:
//   - BM_BuildersFrame: 10 builders on segments of 300 units, each frame every road grown to where
//     its builder is (`cRoad::buildProcess`, the fraction advancing at 50 units a second and starting
//     again at the road's first end once it is built); timed are the ten calls and the whole level
//     frame after them (both process passes, the drawing, the deferred deletion of the tiles
//     discarded); the tiles made and discarded per frame are counted. 600 frames of warm-up, then
//     3,600 frames of 1/60 s.
//   - BM_DraggedRoadMove: one mouse move over a dragged road of 1,000 units: its free end set to the
//     cursor and every tile laid anew (`cDraggedRoad::setDragEnd`, `cDraggedRoad::updateView`); the
//     cursor goes back and forth by 20 units; the deferred deletion of the tiles discarded is timed
//     apart, per move.
// The tiles are the shipped prototype's; a prototype without a tile picture is given tiles 32 wide.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target RoadTilesBench && build/bench/bench/RoadTilesBench
#include "bench/support/LevelWorld.h"
#include "engine/ui/ProgressFloat.h"
#include "game/level/graph/ObjectType.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/Road.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Engine;
using namespace Bench;

namespace {

constexpr int kPoints = 300, kRoads = 10, kWarmUp = 600, kFrames = 3600, kMoves = 5000;
constexpr Float kSegment = 300, kSpeed = 50, kDrag = 1000;

Levels::sLevelSpec levelSpec() { return Levels::sLevelSpec{0, kPoints, 300, -1, 1, false}; }

void enter(cLevelWorld& _w) {
    _w.enter(0, [](cTacticMap& _map) { return _map.getPoints().size() == static_cast<std::size_t>(kPoints); });
    _w.finishZoom();
}

// Points of the level without a building on them, as many as asked; the program ends without them.
std::vector<Int> freePoints(cTacticMap& _map, std::size_t _count) {
    std::vector<Int> out;
    for (const sPointInfo& point : _map.getPoints())
        if (!point.building && out.size() < _count) out.push_back(point.index);
    if (out.size() < _count) {
        std::fprintf(stderr, "the level has fewer than %zu points without a building\n", _count);
        std::exit(1);
    }
    return out;
}

// The width of the road's tiles; a prototype that read no "TileTemplate" (no picture) gets tiles 32
// wide.
Float tileWidth(cRoad& _road) {
    cProgressFloat* prototype = _road.getTilePrototype();
    if (!prototype->getTexture()) {
        prototype->setSize(Vector2(32, 16));
        prototype->m_maxValue = 32;
    }
    return prototype->getSize().x;
}

void BM_BuildersFrame(benchmark::State& _state) {
    cLevelWorld w({levelSpec()});
    enter(w);
    cTacticMap& map = w.map();
    // Ten segments of 300 units side by side on the screen, their ends moved there.
    const std::vector<Int> ends = freePoints(map, 2 * kRoads);
    std::vector<cViewHandle<cRoad>> roads;
    Float width = 0;
    for (int k = 0; k < kRoads; ++k) {
        const Int a = ends[static_cast<std::size_t>(2 * k)], b = ends[static_cast<std::size_t>(2 * k + 1)];
        map.getGraph().getPoint(a).Pos = Vector2(100 + 60 * static_cast<Float>(k), 120);
        map.getGraph().getPoint(b).Pos = Vector2(100 + 60 * static_cast<Float>(k), 120 + kSegment);
        auto* road = dynamic_cast<cRoad*>(cLevelObject::create(OT_TRANS_ROAD, &map));
        width = tileWidth(*road);
        road->setConnectionPoint(a, b);
        road->show();
        roads.emplace_back(road);
    }
    // The builders started at different times: their fractions lie apart.
    std::vector<Float> fraction(kRoads);
    for (int k = 0; k < kRoads; ++k) fraction[static_cast<std::size_t>(k)] = static_cast<Float>(k) / kRoads;
    std::vector<double> share, whole;
    share.reserve(kFrames);
    whole.reserve(kFrames);
    std::size_t made = 0, discarded = 0;
    for (auto _ : _state) {
        for (int f = 0; f < kWarmUp + kFrames; ++f) {
            std::size_t before = 0, after = 0;
            for (const auto& road : roads) before += road->getTiles().size();
            const auto t = std::chrono::steady_clock::now();
            for (std::size_t k = 0; k < roads.size(); ++k) {
                Float& at = fraction[k];
                at += kSpeed * kStep / kSegment;
                if (at > 1) at -= 1;
                roads[k]->buildProcess(at);
            }
            const double builders = usSince(t);
            cLogic::instance()->process();
            const double frame = usSince(t);
            for (const auto& road : roads) after += road->getTiles().size();
            w.dropRecords();
            if (f < kWarmUp) continue;
            share.push_back(builders);
            whole.push_back(frame);
            made += after;
            discarded += before;
        }
    }
    char what[240];
    std::snprintf(what, sizeof what,
        "10 builders on segments of 300 units, tiles %.0f wide: the ten growths (%.1f tiles made and %.1f "
        "discarded a frame)",
        width, static_cast<double>(made) / kFrames, static_cast<double>(discarded) / kFrames);
    report(_state, what, share, 0, "us");
    report(_state, "the same: the whole level frame with the growths", whole, 0, "us");
}
BENCHMARK(BM_BuildersFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DraggedRoadMove(benchmark::State& _state) {
    cLevelWorld w({levelSpec()});
    enter(w);
    cTacticMap& map = w.map();
    const Int start = freePoints(map, 1).front();
    const Vector2 from(100, 300);
    map.getGraph().getPoint(start).Pos = from;
    auto* road = dynamic_cast<cDraggedRoad*>(cLevelObject::create(OT_DRAGGED_ROAD, &map));
    const Float width = tileWidth(*road);
    road->setConnectionPoint(start, -1);
    road->show();
    std::vector<double> moves, frees;
    moves.reserve(kMoves);
    frees.reserve(kMoves);
    std::size_t tiles = 0;
    int k = 0;
    for (auto _ : _state) {
        // 1,000 units to the right and a little down, and 20 units short of that.
        const Float length = kDrag - (k++ % 2 ? 20.0f : 0.0f);
        const Vector2 cursor(from.x + length * 0.8f - map.getScrollOffset(), from.y + length * 0.6f);
        const auto t = std::chrono::steady_clock::now();
        road->setDragEnd(cursor);
        road->updateView(false);
        moves.push_back(usSince(t));
        tiles = road->getTiles().size();
        const auto u = std::chrono::steady_clock::now();
        cScavenger::free();
        frees.push_back(usSince(u));
        w.dropRecords();
    }
    char what[200];
    std::snprintf(what, sizeof what, "a mouse move over a dragged road of 1000 units (%zu tiles %.0f wide laid anew)",
        tiles, width);
    report(_state, what, moves, 0, "us");
    report(_state, "the same: the deferred deletion of the last move's tiles", frees, 0, "us");
}
BENCHMARK(BM_DraggedRoadMove)->Iterations(kMoves)->Unit(benchmark::kMicrosecond);

} // namespace
