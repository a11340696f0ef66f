// What the level benchmarks share: the engine's services on the headless backend with the
// recording GPU device over the sample data's documents and prototypes, a per-user directory of
// its own whose "LevelMap.lvl" holds levels of the level generator, the tutorial manager, the game
// sounds and the level screen (shown and enabled as while a level runs); the frame's process
// passes; timings and their report beside one frame at 60 Hz.
#pragma once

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
#include "engine/ui/UI.h"
#include "engine/ui/View.h"
#include "game/level/TacticMap.h"
#include "game/services/GameSounds.h"
#include "game/services/TutorialManager.h"
#include "levels/LevelGenerator.h"
#include "platform/headless/Headless.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include <unistd.h>

namespace Bench {

inline constexpr Float kStep = 1.0f / 60;
inline constexpr double kBudgetMs = 1000.0 / 60;

// Every frame lasts exactly one step.
class cFixedStepTimer : public Engine::cTimer {
public:
    cFixedStepTimer() : cTimer(CLOCK_MILLISECONDS) {}
    void process() override {}
    Float getFrameTime() override { return kStep; }
    Float getRealFrameTime() override { return kStep; }
};

class cLevelWorld {
public:
    // The levels are written into the per-user "LevelMap.lvl"; the generator is seeded with 1. The
    // level screen is made by the function when one is given (a benchmark's timed screen).
    explicit cLevelWorld(
        const std::vector<Levels::sLevelSpec>& _levels, const std::function<cTacticMap*()>& _make_map = {}) {
        using namespace Engine;
        Platform::Headless::reset();
        char pattern[] = "/tmp/quorvin-bench-XXXXXX";
        m_home = mkdtemp(pattern);
        // A folder inside the private directory: the per-user directory's parent is what the
        // headless platform removes at exit.
        Platform::Headless::paths().m_userDataHome = (m_home / "data").string();
        std::filesystem::create_directories(m_home / "data");
        m_files = std::make_unique<cFileManager>(QUORVIN_DATA_DIR, "pack");
        m_files->replaceFile("LevelMap.lvl", Levels::writeLevelMap(_levels));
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
        m_map = _make_map ? _make_map() : new cTacticMap(nullptr);
        m_map->show();
        m_map->enable();
        m_map->absoluteEnable();
        m_device = dynamic_cast<Platform::Headless::cRecordingDevice*>(m_graphics->getDevice());
        seedRandom(1);
    }
    cLevelWorld(const cLevelWorld&) = delete;
    cLevelWorld& operator=(const cLevelWorld&) = delete;
    ~cLevelWorld() {
        using namespace Engine;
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

    // Enters the level; a level that is not built as asked ends the program, as its figures would
    // be those of another level. The check gets the map after the entry.
    void enter(Int _level, const std::function<bool(cTacticMap&)>& _built = {}) {
        build(_level);
        appear(_built);
    }
    // The two halves of an entry: the level built from its file (its zoom-in starting), then the
    // zoom run to its end in large steps and the level checked.
    void build(Int _level) {
        Engine::profileValues["CurrentLevel"] = _level;
        m_map->initialize(false);
    }
    void appear(const std::function<bool(cTacticMap&)>& _built = {}) {
        while (m_map->isZoomingIn()) m_map->rollIncreaseEffect(0.25f);
        if (m_map->getPoints().empty() || (_built && !_built(*m_map))) {
            std::fprintf(stderr, "level %d was not built as generated: %zu points, %zu buildings\n",
                static_cast<Int>(Engine::profileValues["CurrentLevel"]),
                m_map->getPoints().size(), m_map->getBuildingSet().size());
            std::exit(1);
        }
    }
    // The running zoom stepped to its end by frames of 1/60 s: after an entry, the level runs.
    void finishZoom() {
        for (int k = 0; k < 100000 && m_map->isNewLevelEffectRunning(); ++k) {
            if (m_map->isZoomingIn()) m_map->rollIncreaseEffect(1.0f / 60);
            else m_map->rollDecreaseEffect(1.0f / 60);
        }
    }
    // The level cleared and its views deleted: a deletion can hand children to the next one, so
    // deletions run until nothing more goes, as frames would.
    void leave() {
        m_map->clear();
        std::size_t live = 0;
        do {
            live = Engine::cView::getLiveViews().size();
            Engine::cScavenger::free();
        } while (Engine::cView::getLiveViews().size() < live);
    }
    // The recording GPU's draw records, which would grow without end.
    void dropRecords() {
        if (m_device) m_device->m_log.clear();
    }
    Platform::Headless::cRecordingDevice* device() { return m_device; }

private:
    std::filesystem::path m_home;
    std::unique_ptr<Engine::cFileManager> m_files;
    std::unique_ptr<Engine::cResourceManager> m_cache;
    std::unique_ptr<Engine::cConstants> m_constants;
    std::unique_ptr<Engine::cSettings> m_settings;
    std::unique_ptr<Platform::iWindow> m_window;
    Engine::sContext m_context;
    std::unique_ptr<Engine::cGraphics> m_graphics;
    std::unique_ptr<Engine::cInput> m_input;
    std::unique_ptr<Engine::cTimer> m_timer;
    std::unique_ptr<Engine::cSoundManager> m_sounds;
    std::unique_ptr<Engine::cLogic> m_logic;
    std::unique_ptr<cGameSounds> m_gameSounds;
    cTacticMap* m_map = nullptr;
    Platform::Headless::cRecordingDevice* m_device = nullptr;
};

inline double msSince(std::chrono::steady_clock::time_point _start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
}

inline double usSince(std::chrono::steady_clock::time_point _start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - _start).count();
}

struct sStats {
    double mean = 0, p50 = 0, p99 = 0, max = 0;
};

inline sStats stats(std::vector<double> _samples) {
    sStats s;
    if (_samples.empty()) return s;
    std::sort(_samples.begin(), _samples.end());
    const auto at = [&](double _q) {
        return _samples[std::min(_samples.size() - 1, static_cast<std::size_t>(static_cast<double>(_samples.size()) * _q))];
    };
    s.mean = std::accumulate(_samples.begin(), _samples.end(), 0.0) / static_cast<double>(_samples.size());
    s.p50 = at(0.5);
    s.p99 = at(0.99);
    s.max = _samples.back();
    return s;
}

// Prints the samples' mean, median, 99th percentile and maximum beside one frame at 60 Hz, and the
// goal when there is one (0: none), judged on the mean; the unit is "ms" or "us".
inline void report(benchmark::State& _state, const char* _what, const std::vector<double>& _samples, double _goal,
    const char* _unit = "ms") {
    const sStats s = stats(_samples);
    const std::string unit = _unit;
    _state.counters["mean_" + unit] = s.mean;
    _state.counters["p50_" + unit] = s.p50;
    _state.counters["p99_" + unit] = s.p99;
    _state.counters["max_" + unit] = s.max;
    const double frame = unit == "us" ? kBudgetMs * 1000 : kBudgetMs;
    std::printf("\n%s, %zu runs\n", _what, _samples.size());
    std::printf("  %-4s    mean      p50      p99      max   (one frame at 60 Hz: %.1f %s", _unit, frame, _unit);
    if (_goal > 0) std::printf("; goal: %.3g %s or less", _goal, _unit);
    std::printf(")\n      %8.3f %8.3f %8.3f %8.3f", s.mean, s.p50, s.p99, s.max);
    if (_goal > 0) std::printf("   %s", s.mean <= _goal ? "within the goal" : "over the goal");
    std::printf("\n\n");
}

} // namespace Bench
