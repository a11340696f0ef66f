// The level's frame with its men, on generated levels (the level generator of tools/levels/) over
// the sample data's documents and prototypes, on the headless backend with the recording GPU
// device, the ambient birds and clouds off, in two benchmarks:
//
//   BM_MenFrame: levels of 100, 300 and 600 points with 50, 200 and 400 friendly men of the sample
//   prototype, each sent to a random point he can reach (seeded) whenever he is idle. After 600
//   frames of warm-up, 3,600 frames of 1/60 s: the median, the 99th percentile and the maximum of
//   the whole level frame (both process passes, the drawing into the recording device, the deferred
//   deletion) and of the men's share of it (each man's two steps, and the meetings of walking men,
//   `cTacticMap::testWalkingMen`), next to 16.7 ms, one frame at 60 Hz; the edges walked per
//   second; the heap allocations per edge ended and in the frames where no edge ends (a counting
//   operator new). The goal, on p99: the whole frame 1 ms or less for 200 men on 300 way points,
//   and no allocation in a frame where no edge ends.
//
//   BM_SoakFrame: the soak's levels (`Levels::soakLevel`: warehouses, a shop, bridge and enemy
//   fence places, a bunker with tasks of every goal type) of 100, 300 and 600 points with 50, 200
//   and 400 men, under the soak's scripted player (jobs, roads, market orders, cuts, the bunker's
//   men), without the soak's checks and without leaving the level. After 1,800 frames of warm-up,
//   36,000 frames of 1/60 s: p50, p99 and maximum of the whole frame and of its parts (the men's two
//   steps, `testWalkingMen`, the dispatch pass `cTacticMap::dispatchGoals`); the level graph's path
//   searches per second and per dispatch pass (counted through the graph's search seam, which
//   runs the library's own search); exchanges and pass-bys per minute; allocations per frame; the
//   worst frame in which 10 men go idle together (their goals cancelled: each man's wait, the
//   rearrangement of the goals and the choice of a waiting place, then the frame), each beside
//   16.7 ms. The goal, the project's one for a level frame: p99 of the whole frame 1 ms or less for
//   200 men on 300 points with jobs running.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target FrameBench && build/bench/bench/FrameBench
#include "bench/support/LevelWorld.h"
#include "engine/core/Random.h"
#include "engine/resource/ResourceManager.h"
#include "game/buildings/StartPoint.h"
#include "game/level/GoalsList.h"
#include "game/level/graph/LevelGraph.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/soak/SoakPlayer.h"
#include "game/men/tasks/ManWalkTask.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <tuple>
#include <utility>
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

// ---- the soak's level under the scripted player ----------------------------------------------------

constexpr int kSoakWarmUp = 1800, kSoakFrames = 36000;
// Every 20 s of play, 10 busy men go idle together.
constexpr int kIdleEvery = 1200, kIdleMen = 10;

// The frame's parts, summed over one frame, and the searches counted.
double g_meetingsMs = 0, g_dispatchMs = 0;
std::size_t g_searches = 0, g_dispatchSearches = 0;
bool g_inDispatch = false;

// The library's best-path search, counted: the graph's search seam emptied while it runs, so the
// graph runs its own search, and set again after it.
Bool countedBestPath(cLevelGraph& _graph, Int _src, Int _dst, cLevelGraph::PATH_HOLDER& _path, Float _speed,
    Bool _for_player, Bool _avoid_fences, Bool _avoid_idols) {
    ++g_searches;
    if (g_inDispatch) ++g_dispatchSearches;
    struct sRestore {
        cLevelGraph::sPathSearches searches = cLevelGraph::getPathSearches();
        ~sRestore() { cLevelGraph::setPathSearches(searches); }
    } restore;
    cLevelGraph::setPathSearches({});
    return _graph.getBestPath(_src, _dst, _path, _speed, _for_player, _avoid_fences, _avoid_idols);
}

// The level screen whose frame runs the steps of cTacticMap::process in its order, the meetings and
// the dispatch pass timed.
class cTimedLevel : public cTacticMap {
public:
    cTimedLevel() : cTacticMap(nullptr) {}
    void process() override {
        if (!isZoomingIn() && !isZoomingOut() && !isMapDrag() && !isScrollHold())
            cCenteredScrollBack::process();
        else
            Engine::cBack::process();
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        processIdleMen(dt);
        processClouds(dt);
        processBirds();
        animateBackground(dt);
        auto t = std::chrono::steady_clock::now();
        testWalkingMen();
        g_meetingsMs += msSince(t);
        // A pass: the dispatcher is due, with free men and goals to offer.
        const bool pass = isDispatching() && getDispatchDelay() <= 0 && !getFreeMen().empty() && getGoalsList() &&
            !getGoalsList()->getGoals().empty();
        if (pass) ++m_passes;
        g_inDispatch = true;
        t = std::chrono::steady_clock::now();
        dispatchGoals(dt);
        g_dispatchMs += msSince(t);
        g_inDispatch = false;
    }
    std::size_t passes() const { return m_passes; }

private:
    std::size_t m_passes = 0;
};

void printStats(const char* _what, const std::vector<double>& _samples) {
    const sStats s = stats(_samples);
    std::printf("  %-44s p50 %8.3f ms, p99 %8.3f ms, max %8.3f ms (one frame at 60 Hz: %.1f ms)\n", _what, s.p50, s.p99,
        s.max, kBudgetMs);
}

void BM_SoakFrame(benchmark::State& _state) {
    const int points = static_cast<int>(_state.range(0));
    const int menCount = static_cast<int>(_state.range(1));
    cTimedLevel* timed = nullptr;
    cLevelWorld w({Levels::soakLevel(points, 300)}, [&] { return timed = new cTimedLevel(); });
    w.enter(0, [&](cTacticMap& _map) { return _map.getPoints().size() == static_cast<std::size_t>(points); });
    cTacticMap& map = w.map();
    map.setBirdsEnabled(false);
    map.setCloudsEnabled(false);
    if (Platform::Headless::cRecordingDevice* device = w.device()) device->m_recording = false;
    if (cStartPoint* start = map.getStartPoint()) start->setMenBorn(1);
    Soak::fitCapacities(map);
    const Int start = map.getStartPoint() ? map.getStartPoint()->getUnderPointIndex() : 0;
    // Half the men at the start point, half spread over the level.
    for (int k = 0; k < menCount; ++k) setUpMan(map, k % 2 == 0 ? start : (k * 7) % points);
    map.generateConnectionMap();
    cLevelGraph::sPathSearches counting;
    counting.bestPath = &countedBestPath;
    cLevelGraph::setPathSearches(counting);

    Soak::cSoakPlayer player(300);
    player.enter(map, 0);
    std::vector<double> frame, men, meetings, dispatch, allocations, idle;
    std::size_t searches = 0, dispatchSearches = 0, passesBefore = 0, exchanges = 0, passBys = 0;
    // What each man was doing before the frame: his exchange countdown, his walk passing by.
    std::map<LongLong, std::pair<Float, bool>> before;
    const auto observe = [&] {
        std::map<LongLong, std::pair<Float, bool>> now;
        for (cTacticMap::MEN_LIST* list : {&map.getMen(), &map.getEnemies()})
            for (const cViewHandle<cMan>& handle : *list)
                if (cMan* man = handle.get()) {
                    cManWalkTask* walk = man->getWalkTask();
                    now[man->getSerial()] = {man->getExchangeCountdown(), walk && walk->isPassingBy()};
                }
        return now;
    };
    for (auto _ : _state) {
        for (int f = 0; f < kSoakWarmUp + kSoakFrames; ++f) {
            player.beforeFrame(f);
            const bool measured = f >= kSoakWarmUp;
            if (measured) before = observe();
            // Ten busy men go idle together: their goals cancelled, then the frame.
            double idleMs = -1;
            if (measured && (f - kSoakWarmUp) % kIdleEvery == kIdleEvery / 2) {
                // The busy men first (their goals cancelled), then free men to make up ten (their
                // wait begun again): each waits, the goals are rearranged, a waiting place is chosen.
                std::vector<cViewHandle<cFriendMan>> busy, free;
                for (const auto& [serial, handle] : map.getBusyMen())
                    if (cFriendMan* man = handle.get(); man && man->getGlobalGoal() && busy.size() < kIdleMen)
                        busy.push_back(handle);
                for (const auto& [serial, handle] : map.getFreeMen())
                    if (handle.get() && busy.size() + free.size() < kIdleMen) free.push_back(handle);
                if (busy.size() + free.size() == kIdleMen) {
                    const auto t = std::chrono::steady_clock::now();
                    // A cancel may end other goals of its job: each man's goal is read when his turn comes.
                    for (const cViewHandle<cFriendMan>& handle : busy)
                        if (cFriendMan* man = handle.get(); man && man->getGlobalGoal()) man->getGlobalGoal()->cancel();
                    for (const cViewHandle<cFriendMan>& handle : free)
                        if (cFriendMan* man = handle.get()) man->waitTask(true);
                    idleMs = msSince(t);
                }
            }
            g_menMs = g_meetingsMs = g_dispatchMs = 0;
            g_allocations = 0;
            const std::size_t searchesBefore = g_searches, dispatchBefore = g_dispatchSearches;
            g_counting = true;
            const auto t = std::chrono::steady_clock::now();
            cLogic::instance()->process();
            const double whole = msSince(t);
            g_counting = false;
            player.afterFrame();
            Soak::fitCapacities(map);
            if (!measured) {
                passesBefore = timed->passes();
                continue;
            }
            frame.push_back(whole);
            men.push_back(g_menMs);
            meetings.push_back(g_meetingsMs);
            dispatch.push_back(g_dispatchMs);
            allocations.push_back(static_cast<double>(g_allocations));
            if (idleMs >= 0) idle.push_back(idleMs + whole);
            searches += g_searches - searchesBefore;
            dispatchSearches += g_dispatchSearches - dispatchBefore;
            for (const auto& [serial, was] : observe()) {
                const auto it = before.find(serial);
                if (it == before.end()) continue;
                if (was.first > it->second.first) ++exchanges;
                if (was.second && !it->second.second) ++passBys;
            }
        }
    }
    cLevelGraph::setPathSearches({});
    const double seconds = kSoakFrames / 60.0, minutes = seconds / 60;
    const std::size_t passes = timed->passes() - passesBefore;
    std::printf("\nthe soak's level of %d points with %d men under the scripted player, %d frames of 1/60 s after %d\n",
        points, menCount, kSoakFrames, kSoakWarmUp);
    printStats("the whole frame", frame);
    printStats("the men's two steps", men);
    printStats("testWalkingMen", meetings);
    printStats("the dispatch pass", dispatch);
    printStats("10 men going idle together, and the frame", idle);
    const sStats alloc = stats(allocations);
    std::printf("  allocations per frame: mean %.2f, p50 %.0f, p99 %.0f, max %.0f\n", alloc.mean, alloc.p50, alloc.p99,
        alloc.max);
    std::printf("  path searches: %.1f per second; %zu dispatch passes, %.2f searches per pass\n",
        static_cast<double>(searches) / seconds, passes,
        passes ? static_cast<double>(dispatchSearches) / static_cast<double>(passes) : 0.0);
    // Both partners' countdowns start, both walks pass by.
    std::printf("  exchanges: %.1f per minute; pass-bys: %.1f per minute\n",
        static_cast<double>(exchanges) / 2 / minutes, static_cast<double>(passBys) / 2 / minutes);
    const Soak::sSoakCounts& counts = player.counts();
    int goals = 0;
    for (int taken : counts.goals) goals += taken;
    std::printf("  jobs: %d goals taken up, %zu men at the end, %zu enemies\n", goals, map.getMen().size(),
        map.getEnemies().size());
    if (points == 300 && menCount == 200)
        std::printf("  goal (p99 of the whole frame 1 ms or less): %s\n\n", stats(frame).p99 <= 1 ? "within" : "over");
    else
        std::printf("\n");
}
BENCHMARK(BM_SoakFrame)
    ->Args({100, 50})
    ->Args({300, 200})
    ->Args({600, 400})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
