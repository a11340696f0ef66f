// The level's frame with its men, on generated levels (the level generator of tools/levels/) over
// the sample data's documents and prototypes, on the headless backend with the recording GPU
// device: levels of 100, 300 and 600 points with 50, 200 and 400 friendly men of the sample
// prototype, each sent to a random point he can reach (seeded) whenever he is idle; the ambient
// birds and clouds off. After 600 frames of warm-up, 3,600 frames of 1/60 s: the median, the 99th
// percentile and the maximum of the whole level frame (both process passes, the drawing into the
// recording device, the deferred deletion) and of the men's share of it (each man's two steps,
// and the meetings of walking men, `cTacticMap::testWalkingMen`), next to 16.7 ms, one frame at
// 60 Hz; the edges walked per second; the heap allocations per edge ended and in the frames where
// no edge ends (a counting operator new).
//
// The goal, on p99: the whole frame 1 ms or less for 200 men on 300 way points, and no allocation
// in a frame where no edge ends.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target FrameBench && build/bench/bench/FrameBench
#include "bench/support/LevelWorld.h"
#include "engine/core/Random.h"
#include "engine/resource/ResourceManager.h"
#include "game/buildings/StartPoint.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/FriendMan.h"
#include "game/men/tasks/ManWalkTask.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <tuple>
#include <vector>

using namespace Engine;
using namespace Bench;

// ---- the counting operator new -----------------------------------------------------------------------

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocations{0};

void* counted(std::size_t _size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(_size ? _size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t _size) { return counted(_size); }
void* operator new[](std::size_t _size) { return counted(_size); }
void operator delete(void* _p) noexcept { std::free(_p); }
void operator delete[](void* _p) noexcept { std::free(_p); }
void operator delete(void* _p, std::size_t) noexcept { std::free(_p); }
void operator delete[](void* _p, std::size_t) noexcept { std::free(_p); }

namespace {

constexpr int kWarmUp = 600, kFrames = 3600;

// Time spent in the men's own steps, summed over the frame, and the allocations made there.
double g_menMs = 0;
std::size_t g_menAllocations = 0;

// A friendly man whose two steps are timed.
class cTimedMan : public cFriendMan {
public:
    void absoluteProcess() override {
        const std::size_t before = g_allocations;
        const auto t = std::chrono::steady_clock::now();
        cFriendMan::absoluteProcess();
        g_menMs += msSince(t);
        g_menAllocations += g_allocations - before;
    }
    void process() override {
        const std::size_t before = g_allocations;
        const auto t = std::chrono::steady_clock::now();
        cFriendMan::process();
        g_menMs += msSince(t);
        g_menAllocations += g_allocations - before;
    }
};

// A man as the level sets one up, timed.
cTimedMan* setUpMan(cTacticMap& _map, Int _point) {
    auto* man = new cTimedMan();
    _map.registerControl(man);
    iXML* prototype = cResourceManager::instance()->getXML(cFriendMan::PROTOTYPE);
    man->loadXML(prototype);
    prototype->release();
    _map.getMen().emplace_back(man);
    man->setCurrentPoint(_point);
    man->setInitState();
    return man;
}

// What the man walks now: the walk and its edge, none when he does not walk.
using EDGE = std::tuple<const void*, Int, Int>;
EDGE edgeOf(cMan* _man) {
    cManWalkTask* walk = _man->getWalkTask();
    return walk ? EDGE(walk, walk->getSrcPoint(), walk->getDstPoint()) : EDGE(nullptr, -1, -1);
}

void BM_MenFrame(benchmark::State& _state) {
    const int points = static_cast<int>(_state.range(0));
    const int menCount = static_cast<int>(_state.range(1));
    cLevelWorld w({Levels::sLevelSpec{0, points, 300, -1, 1, false}});
    w.enter(0, [&](cTacticMap& _map) { return _map.getPoints().size() == static_cast<std::size_t>(points); });
    cTacticMap& map = w.map();
    map.setBirdsEnabled(false);
    map.setCloudsEnabled(false);
    // The recording device still checks and applies every call, and records none.
    if (Platform::Headless::cRecordingDevice* device = w.device()) device->m_recording = false;
    if (cStartPoint* start = map.getStartPoint()) start->setMenBorn(1);

    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyPoint(0, points - 1);
    std::vector<cTimedMan*> men;
    for (int k = 0; k < menCount; ++k) men.push_back(setUpMan(map, anyPoint(random)));
    map.generateConnectionMap();
    // An idle man is sent to a random point that a road search finds for him.
    const auto sendIdle = [&] {
        for (cTimedMan* man : men)
            for (int tries = 0; tries < 8 && man->isIdle(); ++tries) man->walkTo(anyPoint(random), false);
    };

    std::vector<double> frame, share;
    std::size_t edges = 0, edgeFrameAllocations = 0, quietFrames = 0, quietAllocations = 0, quietMost = 0;
    std::size_t otherEndFrames = 0, otherEndAllocations = 0, quietMenAllocations = 0;
    std::vector<EDGE> before(men.size());
    std::vector<const void*> tasks(men.size());
    for (auto _ : _state) {
        seedRandom(1);
        for (int f = 0; f < kWarmUp + kFrames; ++f) {
            sendIdle();
            std::size_t endedTasks = 0;
            for (std::size_t k = 0; k < men.size(); ++k) before[k] = edgeOf(men[k]);
            for (std::size_t k = 0; k < men.size(); ++k) tasks[k] = men[k]->getTask();

            g_menMs = 0;
            g_menAllocations = 0;
            g_allocations = 0;
            g_counting = true;
            const auto t = std::chrono::steady_clock::now();
            cLogic::instance()->process();
            const double whole = msSince(t);
            g_counting = false;
            const std::size_t allocations = g_allocations;
            const std::size_t menAllocations = g_menAllocations;
            // The meetings, timed once more on the same state (their effects are recorded only),
            // their allocations counted with the men's.
            g_allocations = 0;
            g_counting = true;
            const auto u = std::chrono::steady_clock::now();
            map.testWalkingMen();
            const double meetings = msSince(u);
            g_counting = false;
            const std::size_t meetingAllocations = g_allocations;

            std::size_t ended = 0;
            for (std::size_t k = 0; k < men.size(); ++k) {
                if (std::get<0>(before[k]) && edgeOf(men[k]) != before[k]) ++ended;
                if (tasks[k] && men[k]->getTask() != tasks[k]) ++endedTasks;
            }
            if (f < kWarmUp) continue;
            frame.push_back(whole);
            share.push_back(g_menMs + meetings);
            edges += ended;
            if (ended) {
                edgeFrameAllocations += allocations;
            } else if (endedTasks) {
                ++otherEndFrames;
                otherEndAllocations += allocations;
            } else {
                ++quietFrames;
                quietAllocations += allocations;
                quietMost = std::max(quietMost, allocations);
                quietMenAllocations += menAllocations + meetingAllocations;
            }
        }
    }
    char what[200];
    std::snprintf(what, sizeof what, "the whole frame, %d men on %d points", menCount, points);
    report(_state, what, frame, 0);
    const sStats whole = stats(frame), men_ = stats(share);
    std::printf("  whole frame: p50 %.3f ms, p99 %.3f ms, max %.3f ms (one frame at 60 Hz: %.1f ms)\n", whole.p50,
        whole.p99, whole.max, kBudgetMs);
    std::printf("  the men's share: p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", men_.p50, men_.p99, men_.max);
    const double seconds = kFrames / 60.0;
    std::printf("  edges: %zu in %.0f s of play, %.1f per second; %.2f allocations per edge ended\n", edges, seconds,
        static_cast<double>(edges) / seconds, edges ? static_cast<double>(edgeFrameAllocations) / static_cast<double>(edges) : 0.0);
    std::printf("  frames where no task ended: %zu, %zu allocations in all (%.3f a frame, at most %zu); in the men's share %.3f a frame\n",
        quietFrames, quietAllocations,
        quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0, quietMost,
        quietFrames ? static_cast<double>(quietMenAllocations) / static_cast<double>(quietFrames) : 0.0);
    std::printf("  frames where only a walk along a waiting ellipse ended: %zu, %.2f allocations a frame\n",
        otherEndFrames, otherEndFrames ? static_cast<double>(otherEndAllocations) / static_cast<double>(otherEndFrames) : 0.0);
    if (points == 300 && menCount == 200)
        std::printf("  goal (p99 of the whole frame 1 ms or less, no allocation without an edge's end): %s, %s\n\n",
            whole.p99 <= 1 ? "p99 within" : "p99 over", quietAllocations == 0 ? "no allocation" : "allocations");
    else
        std::printf("\n");
}
BENCHMARK(BM_MenFrame)->Args({100, 50})->Args({300, 200})->Args({600, 400})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
