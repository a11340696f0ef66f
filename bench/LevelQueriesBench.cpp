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
#include "engine/app/Logic.h"
#include "engine/core/Constants.h"
#include "engine/core/Context.h"
#include "engine/core/FileManager.h"
#include "engine/core/Profile.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/View.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/FriendMan.h"
#include "game/men/ManWalkTask.h"
#include "game/shell/GameSounds.h"
#include "game/shell/TutorialManager.h"
#include "levels/LevelGenerator.h"
#include "platform/headless/Headless.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include <unistd.h>

using namespace Engine;

namespace {

constexpr double kBudgetMs = 1000.0 / 60;

// The start point, the wood mill by its road, the warehouse and 17 further mills; the bridge.
constexpr int kPoints = 300, kMills = 17;
constexpr std::size_t kProviders = 20;

class cFixedStepTimer : public cTimer {
public:
    cFixedStepTimer() : cTimer(CLOCK_MILLISECONDS) {}
    void process() override {}
    Float getFrameTime() override { return 1.0f / 60; }
    Float getRealFrameTime() override { return 1.0f / 60; }
};

// The engine's services over the sample data, a per-user directory of its own whose "LevelMap.lvl"
// holds the generated level, the tutorial manager, the game sounds and the level screen, shown and
// enabled as while a level runs.
class cWorld {
public:
    cWorld() {
        Platform::Headless::reset();
        char pattern[] = "/tmp/quorvin-queries-bench-XXXXXX";
        m_home = mkdtemp(pattern);
        // A folder inside the private directory: the per-user directory's parent is what the
        // headless platform removes at exit.
        Platform::Headless::paths().m_userDataHome = (m_home / "data").string();
        std::filesystem::create_directories(m_home / "data");
        m_files = std::make_unique<cFileManager>(QUORVIN_DATA_DIR, "pack");
        Levels::sLevelSpec spec{0, kPoints, 300, -1, 1, false};
        spec.mills = kMills;
        m_files->replaceFile("LevelMap.lvl", Levels::writeLevelMap({spec}));
        m_cache = std::make_unique<cResourceManager>();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_settings = std::make_unique<cSettings>("sys/settings.xml");
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_graphics = std::make_unique<cGraphics>(m_context);
        m_input = std::make_unique<cInput>(m_context);
        m_input->acquireDevices();
        m_timer = std::make_unique<cFixedStepTimer>();
        m_sounds = std::make_unique<cSoundManager>();
        m_logic = std::make_unique<cLogic>();
        m_gameSounds = std::make_unique<cGameSounds>();
        new cTutorialManager();
        m_map = new cTacticMap(nullptr);
        m_map->show();
        m_map->enable();
        m_map->absoluteEnable();
        m_device = dynamic_cast<Platform::Headless::cRecordingDevice*>(m_graphics->getDevice());
        seedRandom(1);
    }
    ~cWorld() {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        m_gameSounds.reset();
        m_logic.reset();
        m_sounds.reset();
        m_timer.reset();
        m_input.reset();
        m_graphics.reset();
        m_window.reset();
        m_settings.reset();
        m_constants.reset();
        m_cache.reset();
        m_files.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_home, ec);
        Platform::Headless::reset();
    }

    cTacticMap& map() { return *m_map; }
    // Enters the level; a level that is not built as generated ends the program, as its figures
    // would be those of another level.
    void enter() {
        profileValues["CurrentLevel"] = 0;
        m_map->initialize(false);
        while (m_map->isZoomingIn()) m_map->rollIncreaseEffect(0.25f);
        if (m_map->getPoints().size() != static_cast<std::size_t>(kPoints) || providers() != kProviders) {
            std::fprintf(stderr, "the level was not built: %zu points, %zu buildings\n", m_map->getPoints().size(),
                m_map->getBuildingSet().size());
            std::exit(1);
        }
    }
    std::size_t providers() {
        std::size_t count = 0;
        for (const auto& [serial, building] : m_map->getBuildingSet())
            count += building->getType() >= OT_START_POINT && building->getType() <= OT_FOOD_MILL ? 1 : 0;
        return count;
    }
    void dropRecords() {
        if (m_device) m_device->m_log.clear();
    }

private:
    std::filesystem::path m_home;
    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cSettings> m_settings;
    std::unique_ptr<Platform::iWindow> m_window;
    sContext m_context;
    std::unique_ptr<cGraphics> m_graphics;
    std::unique_ptr<cInput> m_input;
    std::unique_ptr<cTimer> m_timer;
    std::unique_ptr<cSoundManager> m_sounds;
    std::unique_ptr<cLogic> m_logic;
    std::unique_ptr<cGameSounds> m_gameSounds;
    cTacticMap* m_map = nullptr;
    Platform::Headless::cRecordingDevice* m_device = nullptr;
};

double usSince(std::chrono::steady_clock::time_point _start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - _start).count();
}

void report(benchmark::State& _state, std::vector<double>& _us, const char* _what, double _goal_us) {
    std::sort(_us.begin(), _us.end());
    const double mean = std::accumulate(_us.begin(), _us.end(), 0.0) / static_cast<double>(_us.size());
    const double p99 = _us[std::min(_us.size() - 1, static_cast<std::size_t>(static_cast<double>(_us.size()) * 0.99))];
    _state.counters["mean_us"] = mean;
    _state.counters["p99_us"] = p99;
    _state.counters["max_us"] = _us.back();
    std::printf("\n%s, %zu runs\n", _what, _us.size());
    std::printf("  us      mean      p99      max   (one frame at 60 Hz: %.0f us", kBudgetMs * 1000);
    if (_goal_us > 0) std::printf("; goal: %.0f us or less", _goal_us);
    std::printf(")\n        %8.2f %8.2f %8.2f", mean, p99, _us.back());
    if (_goal_us > 0) std::printf("   %s", mean <= _goal_us ? "within the goal" : "over the goal");
    std::printf("\n\n");
}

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
    report(_state, us, what, men == 200 ? 50 : 0);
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
    report(_state, us, what, 200);
}
BENCHMARK(BM_GetSortedResourceProviders)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
