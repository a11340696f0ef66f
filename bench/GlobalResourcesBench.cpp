// The level's global-resource refresh on a generated level (the level generator of tools/levels/) of
// 300 points and 30 buildings, on the headless backend with the recording GPU device, over the
// sample data's documents and prototypes: `cTacticMap::updateGlobalResources(true)`, which counts
// the stock of the player's stores and loading men again, shows it on the panel, refreshes the
// panel, the buildings, the player's fences and bridge roads, the damaged roads and every shown
// road plan. It runs after every delivery, purchase and right click; goal 1 ms or less. It prints
// the mean, 99th percentile and maximum next to 16.7 ms, one frame at 60 Hz.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target GlobalResourcesBench && build/bench/bench/GlobalResourcesBench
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
#include "game/level/TacticMap.h"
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
#include <vector>

#include <unistd.h>

using namespace Engine;

namespace {

constexpr double kBudgetMs = 1000.0 / 60;
constexpr double kGoalMs = 1.0;

// The start point, the wood mill by its road, the warehouse, the bridge and 26 further mills.
constexpr int kPoints = 300, kMills = 26;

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
        char pattern[] = "/tmp/quorvin-resources-bench-XXXXXX";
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
        if (m_map->getPoints().size() != static_cast<std::size_t>(kPoints) || m_map->getBuildingSet().size() != 30u) {
            std::fprintf(stderr, "the level was not built: %zu points, %zu buildings\n", m_map->getPoints().size(),
                m_map->getBuildingSet().size());
            std::exit(1);
        }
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

double msSince(std::chrono::steady_clock::time_point _start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
}

void BM_UpdateGlobalResources(benchmark::State& _state) {
    cWorld w;
    w.enter();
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
    std::sort(ms.begin(), ms.end());
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    const double p99 = ms[std::min(ms.size() - 1, static_cast<std::size_t>(static_cast<double>(ms.size()) * 0.99))];
    _state.counters["mean_ms"] = mean;
    _state.counters["p99_ms"] = p99;
    _state.counters["max_ms"] = ms.back();
    std::size_t connected = 0;
    for (const auto& [serial, building] : w.map().getBuildingSet()) connected += building->isPlayerConnected() ? 1 : 0;
    std::printf("\ncTacticMap::updateGlobalResources(true) on %d points and %zu buildings (%zu joined to the "
                "player's network), %zu runs\n",
        kPoints, w.map().getBuildingSet().size(), connected, ms.size());
    std::printf("  ms      mean      p99      max   (one frame at 60 Hz: %.1f ms; goal: %.1f ms or less)\n", kBudgetMs,
        kGoalMs);
    std::printf("        %8.3f %8.3f %8.3f   %s\n\n", mean, p99, ms.back(), mean <= kGoalMs ? "within the goal" : "over the goal");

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
BENCHMARK(BM_UpdateGlobalResources)->Iterations(1000)->Unit(benchmark::kMillisecond);

} // namespace
