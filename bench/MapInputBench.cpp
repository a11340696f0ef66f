// The map input that runs while the player drags, on generated levels (the level generator of
// tools/levels/) over the sample data's documents and prototypes, on the headless backend with the
// recording GPU device, each printed with its mean, 99th percentile and maximum next to 16.7 ms,
// one frame at 60 Hz:
//   - a hover over a way point during a drag on 1,000 points: the way point proposes the plan from
//     the drag's start with its price (goal: 1 ms or less);
//   - one mouse move with a dragged road on 1,000 points: its free end follows the cursor and its
//     picture is laid again (goal: 50 us or less);
//   - `cTacticMap::deleteRoad` with the full refresh on 300 points while idol places are proposed,
//     which withdraws and proposes them again (goal: 2 ms or less).
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target MapInputBench && build/bench/bench/MapInputBench
#include "bench/support/LevelWorld.h"
#include "engine/input/Input.h"
#include "engine/ui/Storage.h"
#include "game/buildings/StartPoint.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/ObjectType.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/Road.h"
#include "game/roads/RoadPlan.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Engine;
using namespace Bench;

namespace {

Levels::sLevelSpec levelSpec(int _points) { return Levels::sLevelSpec{0, _points, 300, -1, 1, false}; }

class cWorld : public cLevelWorld {
public:
    explicit cWorld(int _points) : cLevelWorld({levelSpec(_points)}), m_points(_points) {}
    void enter() {
        cLevelWorld::enter(
            0, [&](cTacticMap& _map) { return _map.getPoints().size() == static_cast<std::size_t>(m_points); });
        // The zoom into the level runs to its end at once.
        while (map().isZoomingIn()) map().rollIncreaseEffect(0.25f);
    }
    // The way point of the point, none when it has none.
    cWayPoint* wayPoint(Int _point) {
        return map().getGraph().isPoint(_point) ? map().getGraph().getPoint(_point).wayPoint : nullptr;
    }
    // Where a drag starts: the generated level's network lies below the screen's bottom, so the
    // shown way point on the screen nearest to the start point is joined to it by a chain of
    // roads, as a player would have built them; -1 when none can be.
    Int joinOnScreen() {
        cTacticMap& m = map();
        const Int start = m.getStartPoint() ? m.getStartPoint()->getUnderPointIndex() : -1;
        if (start < 0) return -1;
        const Vector2 origin = m.getGraph().getPoint(start).Pos;
        Int best = -1;
        Float bestDistance = 0;
        for (cWayPoint* point : cStorage<cWayPoint, 0>::snapshot()) {
            const Vector2& at = point->getPosition();
            if (!point->getVisible() || point->hasFenceArc(true, true) || at.x < 60 || at.x > 740 || at.y < 60 ||
                at.y > 540)
                continue;
            const Float d = std::hypot(at.x - origin.x, at.y - origin.y);
            if (best < 0 || d < bestDistance) {
                best = point->getIndex();
                bestDistance = d;
            }
        }
        cTacticMap::PATH_HOLDER path;
        if (best < 0 || !m.getBestPath(start, best, path, 1.0f, true, true, false)) return -1;
        for (std::size_t k = 0; k + 1 < path.size(); ++k) {
            sPointInfo& a = m.getGraph().getPoint(path[k]);
            if (a.getArcType(path[k + 1]) != ARC_OPEN_LAND) continue;
            a.setArcType(path[k + 1], ARC_PLAYER_ROAD);
            m.getGraph().getPoint(path[k + 1]).setArcType(path[k], ARC_PLAYER_ROAD);
        }
        m.updateView(false);
        return m.getGraph().getPoint(best).playerConnected ? best : -1;
    }
    // Every idol place joined to the network by a chain of roads from the start point, so that the
    // idol places are proposed; how many were joined.
    std::size_t joinIdolPlaces() {
        cTacticMap& m = map();
        const Int start = m.getStartPoint() ? m.getStartPoint()->getUnderPointIndex() : -1;
        std::size_t joined = 0;
        for (const sPointInfo& place : std::vector<sPointInfo>(m.getPoints())) {
            cTacticMap::PATH_HOLDER path;
            if (!(place.Opt & 2) || start < 0 || !m.getBestPath(start, place.index, path, 1.0f, true, true, false))
                continue;
            for (std::size_t k = 0; k + 1 < path.size(); ++k) {
                sPointInfo& a = m.getGraph().getPoint(path[k]);
                if (a.getArcType(path[k + 1]) != ARC_OPEN_LAND) continue;
                a.setArcType(path[k + 1], ARC_PLAYER_ROAD);
                m.getGraph().getPoint(path[k + 1]).setArcType(path[k], ARC_PLAYER_ROAD);
            }
            ++joined;
        }
        m.updateView(false);
        return joined;
    }
    // The shown open way point nearest to the point beyond the given distance, on the screen.
    Int openNear(Int _from, Float _beyond) {
        const Vector2 from = wayPoint(_from)->getPosition();
        Int best = -1;
        Float bestDistance = 0;
        for (cWayPoint* point : cStorage<cWayPoint, 0>::snapshot()) {
            if (!point->getVisible() || point->isPlayerConnected() || point->hasFenceArc(true, true)) continue;
            const Vector2& at = point->getPosition();
            const Float d = std::hypot(at.x - from.x, at.y - from.y);
            if (d > _beyond && at.x > 0 && at.x < 800 && at.y > 0 && at.y < 600 && (best < 0 || d < bestDistance)) {
                best = point->getIndex();
                bestDistance = d;
            }
        }
        return best;
    }

private:
    int m_points;
};

// A road dragged from the joined point; the way point it is dragged over proposes the plan from
// there with its price; the plan is withdrawn after each hover.
void BM_HoverDuringDrag(benchmark::State& _state) {
    cWorld w(1000);
    w.enter();
    cTacticMap& map = w.map();
    const Int from = w.joinOnScreen();
    const Int to = from < 0 ? -1 : w.openNear(from, 150);
    cWayPoint* target = w.wayPoint(to);
    if (from < 0 || !target) {
        std::fprintf(stderr, "the level has no joined way point or no open one\n");
        std::exit(1);
    }
    UI::getCursorPosition() = w.wayPoint(from)->getPosition();
    cTacticMap::mouseDown(&map);
    UI::getCursorPosition() = target->getPosition();
    cTacticMap::mouseMove(CONTROL_MOUSE_X, 1, &map);
    if (!map.getDraggedRoad()) {
        std::fprintf(stderr, "no road is dragged from point %d\n", from);
        std::exit(1);
    }
    std::size_t tiles = 0;
    std::vector<double> ms;
    for (auto _ : _state) {
        const auto t = std::chrono::steady_clock::now();
        target->hovered();
        ms.push_back(msSince(t));
        if (cRoadPlan* plan = target->getRoadPlan()) tiles = plan->getSegments().size();
        target->unhovered();
        Engine::cScavenger::free();
        w.dropRecords();
    }
    char what[200];
    std::snprintf(what, sizeof what,
        "a hover during a drag on 1000 points, the plan from point %d to point %d of %zu tiles priced", from, to,
        tiles);
    report(_state, what, ms, 1.0);
}
BENCHMARK(BM_HoverDuringDrag)->Iterations(1000)->Unit(benchmark::kMillisecond);

// The cursor goes back and forth between two places 300 apart while a road is dragged.
void BM_MouseMoveWithDraggedRoad(benchmark::State& _state) {
    cWorld w(1000);
    w.enter();
    cTacticMap& map = w.map();
    const Int from = w.joinOnScreen();
    if (from < 0) {
        std::fprintf(stderr, "no way point on the screen could be joined to the network\n");
        std::exit(1);
    }
    const Vector2 start = w.wayPoint(from)->getPosition();
    UI::getCursorPosition() = start;
    cTacticMap::mouseDown(&map);
    if (!map.getDraggedRoad()) {
        std::fprintf(stderr, "no road is dragged from point %d\n", from);
        std::exit(1);
    }
    std::vector<double> us;
    int k = 0;
    for (auto _ : _state) {
        UI::getCursorPosition() = Vector2(start.x + (k++ % 2 ? 300.0f : 280.0f), start.y + 40);
        const auto t = std::chrono::steady_clock::now();
        cTacticMap::mouseMove(CONTROL_MOUSE_X, 1, &map);
        us.push_back(usSince(t));
        if (k % 64 == 0) {
            Engine::cScavenger::free();
            w.dropRecords();
        }
    }
    report(_state, "a mouse move with a dragged road on 1000 points", us, 50, "us");
}
BENCHMARK(BM_MouseMoveWithDraggedRoad)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// A road on an open arc between two shown way points is made (not timed) and deleted with the full
// refresh while the idol places are proposed.
void BM_DeleteRoadWithIdolsShown(benchmark::State& _state) {
    cWorld w(300);
    w.enter();
    cTacticMap& map = w.map();
    w.joinIdolPlaces();
    Int a = -1, b = -1;
    for (const sPointInfo& point : map.getPoints()) {
        for (const auto& [neighbour, arc] : point.getArcs()) {
            const sPointInfo& other = map.getGraph().getPoint(neighbour);
            if (arc.type == ARC_OPEN_LAND && point.playerConnected && !other.playerConnected && !other.building &&
                neighbour > point.index) {
                a = neighbour;
                b = point.index;
                break;
            }
        }
        if (a >= 0) break;
    }
    if (a < 0) {
        std::fprintf(stderr, "no open arc leaves the player's network\n");
        std::exit(1);
    }
    map.showIdols(true);
    std::size_t places = 0, proposed = 0;
    for (cWayPoint* point : cStorage<cWayPoint, 0>::snapshot()) {
        places += point->getPoint() && (point->getPoint()->Opt & 2) ? 1 : 0;
        proposed += point->hasProposedIdol() ? 1 : 0;
    }
    std::vector<double> ms;
    for (auto _ : _state) {
        auto* road = dynamic_cast<cRoad*>(cLevelObject::create(OT_ROAD, &map));
        road->setConnectionPoint(a, b);
        map.getGraph().getPoint(a).setArcType(b, ARC_PLAYER_ROAD);
        map.getGraph().getPoint(b).setArcType(a, ARC_PLAYER_ROAD);
        const auto t = std::chrono::steady_clock::now();
        map.deleteRoad(a, b, false, true);
        ms.push_back(msSince(t));
        Engine::cScavenger::free();
        w.dropRecords();
    }
    char what[200];
    std::snprintf(what, sizeof what,
        "cTacticMap::deleteRoad with the full refresh on 300 points, idol proposals shown (%zu places, %zu proposed)",
        places, proposed);
    report(_state, what, ms, 2.0);
}
BENCHMARK(BM_DeleteRoadWithIdolsShown)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
