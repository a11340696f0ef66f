// The level screen on generated levels (the level generator of tools/levels/), on the headless
// backend with the recording GPU device, over the sample data's documents and prototypes:
//   - loading: a level of 300 and one of 1,000 points entered from the level file (the check, the
//     graph, the way points, buildings, roads and fences, the background, the connection maps and
//     the first refresh: `cTacticMap::initialize`), the level cleared between two loads, untimed;
//     goal: 300 points in 50 ms or less; beside it the time of the level file, the connection maps
//     and the background alone;
//   - `cTacticMap::updateView(false)` on the level of 300 points: connection maps, stocks, roads,
//     fences, bridge roads, way points and men refreshed after a change of the graph; goal 1 ms
//     or less;
//   - a frame's process pass on the level of 1,000 points (every view's per-frame step: the level
//     map's edge scrolling and background animation, the way points, buildings and roads), at a
//     fixed step of 1/60 s; goal 0.5 ms or less.
// Each prints its mean, 99th percentile and maximum next to 16.7 ms, one frame at 60 Hz, and its
// goal where it has one.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target LevelBench && build/bench/bench/LevelBench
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
#include "engine/ui/Storage.h"
#include "engine/ui/UI.h"
#include "engine/ui/View.h"
#include "game/level/TacticMap.h"
#include "game/level/WayPoint.h"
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

constexpr Float kStep = 1.0f / 60;
constexpr double kBudgetMs = 1000.0 / 60;

// Level 0 of the benchmark's level file has 300 points, level 1 has 1,000.
constexpr Int kLevel300 = 0, kLevel1000 = 1;

class cFixedStepTimer : public cTimer {
public:
    cFixedStepTimer() : cTimer(CLOCK_MILLISECONDS) {}
    void process() override {}
    Float getFrameTime() override { return kStep; }
    Float getRealFrameTime() override { return kStep; }
};

// The engine's services over the sample data, a per-user directory of its own whose "LevelMap.lvl"
// holds the generated levels, the tutorial manager, the game sounds and the level screen, shown and
// enabled as while a level runs.
class cWorld {
public:
    cWorld() {
        Platform::Headless::reset();
        char pattern[] = "/tmp/quorvin-level-bench-XXXXXX";
        m_home = mkdtemp(pattern);
        // A folder inside the private directory: the per-user directory's parent is what the
        // headless platform removes at exit.
        Platform::Headless::paths().m_userDataHome = (m_home / "data").string();
        std::filesystem::create_directories(m_home / "data");
        m_files = std::make_unique<cFileManager>(QUORVIN_DATA_DIR, "pack");
        m_files->replaceFile(
            "LevelMap.lvl", Levels::writeLevelMap({{0, 300, 300, -1, 1, true}, {1, 1000, 1000, 0, -1, true}}));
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
    // Enters the level; a level that cannot be built ends the program, as its figures would be
    // those of an empty level.
    void enter(Int _level, std::size_t _points) {
        profileValues["CurrentLevel"] = _level;
        m_map->initialize(false);
        if (m_map->getPoints().size() != _points || wayPoints() == 0) {
            std::fprintf(stderr, "level %d was not built: %zu points, %zu way points\n", _level,
                m_map->getPoints().size(), wayPoints());
            std::exit(1);
        }
    }
    // The level cleared and its views deleted: a deletion can hand children to the next one, so
    // deletions run until nothing more goes, as frames would.
    void leave() {
        m_map->clear();
        std::size_t live = 0;
        do {
            live = cView::getLiveViews().size();
            cScavenger::free();
        } while (cView::getLiveViews().size() < live);
    }
    static std::size_t wayPoints() { return cStorage<cWayPoint, 0>::storage().size(); }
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

// The frame's process passes, as the frame driver runs them.
void passes() {
    UI::beginAbsoluteProcess();
    for (const auto& [serial, view] : UI::getAbsoluteProcess()) {
        if (!UI::isAbsoluteProcessRemoved(serial)) view->absoluteProcess();
    }
    UI::endAbsoluteProcess();
    UI::beginProcess();
    for (const auto& [serial, view] : UI::getProcess()) {
        if (!UI::isProcessRemoved(serial)) view->process();
    }
    UI::endProcess();
}

struct sStats {
    double mean = 0, p99 = 0, max = 0;
};

sStats stats(std::vector<double> _ms) {
    sStats s;
    if (_ms.empty()) return s;
    std::sort(_ms.begin(), _ms.end());
    s.mean = std::accumulate(_ms.begin(), _ms.end(), 0.0) / static_cast<double>(_ms.size());
    s.p99 = _ms[std::min(_ms.size() - 1, static_cast<std::size_t>(static_cast<double>(_ms.size()) * 0.99))];
    s.max = _ms.back();
    return s;
}

double msSince(std::chrono::steady_clock::time_point _start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
}

void report(benchmark::State& _state, const char* _what, const std::vector<double>& _ms, double _goal) {
    const sStats s = stats(_ms);
    _state.counters["mean_ms"] = s.mean;
    _state.counters["p99_ms"] = s.p99;
    _state.counters["max_ms"] = s.max;
    std::printf("\n%s, %zu runs\n", _what, _ms.size());
    if (_goal > 0) {
        std::printf("  ms      mean      p99      max   (one frame at 60 Hz: %.1f ms; goal: %.1f ms or less)\n",
            kBudgetMs, _goal);
        std::printf("        %8.3f %8.3f %8.3f   %s\n\n", s.mean, s.p99, s.max,
            s.mean <= _goal ? "within the goal" : "over the goal");
    } else {
        std::printf("  ms      mean      p99      max   (one frame at 60 Hz: %.1f ms)\n", kBudgetMs);
        std::printf("        %8.3f %8.3f %8.3f\n\n", s.mean, s.p99, s.max);
    }
}

void BM_LoadLevel(benchmark::State& _state) {
    const Int points = static_cast<Int>(_state.range(0));
    const Int level = points == 300 ? kLevel300 : kLevel1000;
    cWorld w;
    w.enter(level, static_cast<std::size_t>(points)); // warm: the documents and pictures cached
    w.leave();
    std::vector<double> ms;
    std::size_t objects = 0;
    for (auto _ : _state) {
        const auto t = std::chrono::steady_clock::now();
        w.enter(level, static_cast<std::size_t>(points));
        ms.push_back(msSince(t));
        _state.PauseTiming();
        objects = cView::getLiveViews().size();
        w.leave();
        w.dropRecords();
        _state.ResumeTiming();
    }
    char what[128];
    std::snprintf(what, sizeof what, "loading a level of %d points (%zu live views while it runs)", points, objects);
    report(_state, what, ms, points == 300 ? 50.0 : 0.0); // the goal is set for 300 points

    // Where the time goes: the steps of the load one by one, in the order the level screen runs
    // them, on a level entered and cleared first (so that the screen's state is a fresh level's).
    double file = 0, connections = 0, background = 0, refresh = 0, shown = 0;
    constexpr int kSteps = 5;
    for (int k = 0; k < kSteps; ++k) {
        w.enter(level, static_cast<std::size_t>(points));
        w.leave();
        auto t = std::chrono::steady_clock::now();
        w.map().loadXmlLevel();
        file += msSince(t);
        t = std::chrono::steady_clock::now();
        w.map().generateConnectionMap();
        connections += msSince(t);
        t = std::chrono::steady_clock::now();
        w.map().loadLevelBackground();
        background += msSince(t);
        t = std::chrono::steady_clock::now();
        w.map().updateView(false);
        refresh += msSince(t);
        t = std::chrono::steady_clock::now();
        w.map().hide();
        w.map().show();
        shown += msSince(t);
        w.leave();
    }
    std::printf("  of which, mean ms: the level file (check, graph, way points, buildings, roads and fences) %.3f,\n"
                "  the connection maps %.3f, the background %.3f, the first refresh (updateView) %.3f, the\n"
                "  screen shown with the level %.3f\n\n",
        file / kSteps, connections / kSteps, background / kSteps, refresh / kSteps, shown / kSteps);
}
BENCHMARK(BM_LoadLevel)->Arg(300)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_UpdateView(benchmark::State& _state) {
    cWorld w;
    w.enter(kLevel300, 300);
    w.map().updateView(false);
    std::vector<double> ms;
    for (auto _ : _state) {
        const auto t = std::chrono::steady_clock::now();
        w.map().updateView(false);
        ms.push_back(msSince(t));
        _state.PauseTiming();
        w.dropRecords();
        _state.ResumeTiming();
    }
    w.leave();
    report(_state, "cTacticMap::updateView(false) on 300 points", ms, 1.0);
}
BENCHMARK(BM_UpdateView)->Iterations(500)->Unit(benchmark::kMillisecond);

void BM_ProcessPass(benchmark::State& _state) {
    cWorld w;
    w.enter(kLevel1000, 1000);
    for (Int k = 0; k < 60; ++k) {
        passes();
        cScavenger::free();
    }
    std::vector<double> ms;
    for (auto _ : _state) {
        const auto t = std::chrono::steady_clock::now();
        passes();
        ms.push_back(msSince(t));
        _state.PauseTiming();
        cScavenger::free();
        w.dropRecords();
        _state.ResumeTiming();
    }
    w.leave();
    report(_state, "a frame's process pass on 1,000 points", ms, 0.5);
}
BENCHMARK(BM_ProcessPass)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace
