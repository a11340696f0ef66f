// The loading screen's frames over a generated resource log of 200 textures (256 × 256, 32-bit
// DDS files), loaded 3 or 8 a frame through the frame driver on the recording device. Every run
// starts with none of them cached: the first frame of each loading screen frees what the last one
// loaded. Reported: the mean and the longest frame of a run, beside one 60 Hz frame (16.7 ms).
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target LogLoadBench && build/bench/bench/LogLoadBench
#include "engine/app/Logic.h"
#include "engine/core/Constants.h"
#include "engine/core/Context.h"
#include "engine/core/FileManager.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"
#include "game/shell/LogLoad.h"
#include "platform/codecs/DdsWriter.h"
#include "platform/headless/Headless.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

using namespace Engine;

namespace {

constexpr Int kTextures = 200;

class cLoadingScene {
public:
    cLoadingScene() {
        char name[] = "/tmp/quorvin-logload-XXXXXX";
        m_root = mkdtemp(name);
        write("sys/settings.xml", "<main><graphics width='800' height='600'/></main>");
        write("sys/constants.xml", "<constants><game app_directory='Quorvin'/></constants>");
        write("Ui/Load.xml",
            "<Load Visible='1' Enable='1'><Progress Visible='1' Enable='1' ProgressMaxValue='100'/></Load>");
        Platform::sImage image;
        image.width = 256;
        image.height = 256;
        image.hasAlpha = true;
        std::string log = "<ResourceLog>";
        for (Int k = 0; k < kTextures; ++k) {
            image.pixels.assign(256 * 256, 0xFF000000u | static_cast<UInt>(k) * 0x010203u);
            const std::vector<unsigned char> dds = Platform::encodeDds(image);
            const std::string path = "Textures/t" + std::to_string(k) + ".dds";
            write(path, std::string(dds.begin(), dds.end()));
            log += "<Tag Path='" + path + "' Type='0'/>";
        }
        write("reslog.xml", log + "</ResourceLog>");
        Platform::Headless::reset();
        Platform::Headless::paths().m_userDataHome = (m_root / "home").string();
        m_files = std::make_unique<cFileManager>(m_root.string(), "pack");
        m_cache = std::make_unique<cResourceManager>();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_graphics = std::make_unique<cGraphics>(m_context);
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        m_logic = std::make_unique<cLogic>();
    }
    ~cLoadingScene() {
        m_logic.reset();
        m_timer.reset();
        m_graphics.reset();
        m_window.reset();
        m_constants.reset();
        m_cache.reset();
        m_files.reset();
        Platform::Headless::reset();
        std::filesystem::remove_all(m_root);
    }
    // One loading screen from its creation to its end; adds each frame's time in ms.
    void run(UInt _step, double& _sum, double& _longest, long long& _frames) {
        new cLogLoad("reslog.xml", nullptr, _step, 0);
        while (cLogLoad::instance()) {
            const auto start = std::chrono::steady_clock::now();
            Platform::Headless::clock().m_now += 16;
            m_logic->process();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            _sum += ms;
            _longest = std::max(_longest, ms);
            ++_frames;
        }
    }

private:
    void write(const std::string& _path, const std::string& _bytes) {
        std::filesystem::create_directories((m_root / _path).parent_path());
        std::ofstream(m_root / _path, std::ios::binary) << _bytes;
    }

    std::filesystem::path m_root;
    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<Platform::iWindow> m_window;
    sContext m_context;
    std::unique_ptr<cGraphics> m_graphics;
    std::unique_ptr<cTimer> m_timer;
    std::unique_ptr<cLogic> m_logic;
};

void BM_LoadingScreen(benchmark::State& _state) {
    const UInt step = static_cast<UInt>(_state.range(0));
    cLoadingScene scene;
    double sum = 0, longest = 0;
    long long frames = 0;
    for (auto _ : _state) scene.run(step, sum, longest, frames);
    _state.counters["frames_per_log"] = static_cast<double>(frames) / static_cast<double>(_state.iterations());
    _state.counters["mean_frame_ms"] = sum / static_cast<double>(frames);
    _state.counters["longest_frame_ms"] = longest;
    _state.counters["frame_60hz_ms"] = 1000.0 / 60.0;
}
BENCHMARK(BM_LoadingScreen)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace
