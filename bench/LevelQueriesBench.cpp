// The level's queries that run most often, on a generated level (the level generator of
// tools/levels/) over the sample data's documents and prototypes, on the headless backend with the
// recording GPU device, each printed with its mean, 99th percentile and maximum next to 16.7 ms,
// one frame at 60 Hz:
//   - `cTacticMap::testWalkingMen` with 50, 200 and 400 friendly men spread over the level, half of
//     them walking an arc of their own: it compares every pair of men every frame (goal: 200 men in
//     50 us or less);
//   - `cTacticMap::getSortedResourceProviders` from the start point's way point with 20 storage
//     buildings on 300 points, all joined to the player's network so that each is searched for
//     (goal: 200 us or less); every payment, road plan and upgrade asks it.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target LevelQueriesBench && build/bench/bench/LevelQueriesBench
#include "bench/support/LevelWorld.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/FriendMan.h"
#include "game/men/tasks/ManWalkTask.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using namespace Engine;
using namespace Bench;

namespace {

// The start point, the wood mill by its road, the warehouse and 17 further mills; the bridge.
constexpr int kPoints = 300, kMills = 17;
constexpr std::size_t kProviders = 20;

Levels::sLevelSpec levelSpec() {
    Levels::sLevelSpec spec{0, kPoints, 300, -1, 1, false};
    spec.mills = kMills;
    return spec;
}

std::size_t countProviders(cTacticMap& _map) {
    std::size_t count = 0;
    for (const auto& [serial, building] : _map.getBuildingSet())
        count += building->getType() >= OT_START_POINT && building->getType() <= OT_FOOD_MILL ? 1 : 0;
    return count;
}

// The generated level with its 20 stores.
class cWorld : public cLevelWorld {
public:
    cWorld() : cLevelWorld({levelSpec()}) {}
    void enter() {
        cLevelWorld::enter(0, [](cTacticMap& _map) {
            return _map.getPoints().size() == static_cast<std::size_t>(kPoints) && countProviders(_map) == kProviders;
        });
    }
    std::size_t providers() { return countProviders(map()); }
};

// Friendly men spread at random (a fixed seed) over the level's points' area, every second one
// walking an arc between two random neighbours of the table.
void BM_TestWalkingMen(benchmark::State& _state) {
    const int men = static_cast<int>(_state.range(0));
    cWorld w;
    w.enter();
    cTacticMap& map = w.map();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, map.getLevelSize().x), y(0, map.getLevelSize().y);
    std::uniform_int_distribution<int> point(0, kPoints - 1);
    for (int k = 0; k < men; ++k) {
        auto* man = dynamic_cast<cFriendMan*>(cLevelObject::create(OT_FRIEND_MAN, &map));
        man->setPosition(Vector2(x(random), y(random)));
        map.getMen().emplace_back(man);
        if (k % 2 == 0) continue;
        auto* walk = new cManWalkTask(man, 0, false);
        const int from = point(random);
        walk->setPath({from, point(random)});
        man->setTask(walk);
    }
    map.testWalkingMen();
    std::vector<double> us;
    for (auto _ : _state) {
        const auto t = std::chrono::steady_clock::now();
        map.testWalkingMen();
        us.push_back(usSince(t));
    }
    char what[160];
    std::snprintf(what, sizeof what, "cTacticMap::testWalkingMen with %d men, %d of them walking", men, men / 2);
    report(_state, what, us, men == 200 ? 50 : 0, "us");
}
BENCHMARK(BM_TestWalkingMen)->Arg(50)->Arg(200)->Arg(400)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_GetSortedResourceProviders(benchmark::State& _state) {
    cWorld w;
    w.enter();
    cTacticMap& map = w.map();
    // Every store is taken as joined, so that each is searched for.
    for (const auto& [serial, building] : map.getBuildingSet()) building->setConnections(true, false);
    const Int source = map.getStartPoint()->getUnderPointIndex();
    std::vector<cBuilding*> providers;
    map.getSortedResourceProviders(providers, source);
    const std::size_t listed = providers.size();
    std::vector<double> us;
    for (auto _ : _state) {
        providers.clear();
        const auto t = std::chrono::steady_clock::now();
        map.getSortedResourceProviders(providers, source);
        us.push_back(usSince(t));
        benchmark::DoNotOptimize(providers.data());
    }
    char what[200];
    std::snprintf(what, sizeof what,
        "cTacticMap::getSortedResourceProviders from the start point on %d points, %zu stores (%zu reached)", kPoints,
        w.providers(), listed);
    report(_state, what, us, 200, "us");
}
BENCHMARK(BM_GetSortedResourceProviders)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
