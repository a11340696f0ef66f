// The widget kit's per-frame cost. Field objects: 1,000 shown pictures standing on the field
// (height offset 20), each moved every frame, so that each move sets its depth and re-sorts it in
// the draw set. Oscillators: 1,000 shown pictures pulsing all the time, each a new size every frame.
// A frame is the clock's step, both process passes (the pulses step in the process pass), and the
// draw-set walk into the recording device, every changed sprite rebuilt (the field objects lifted
// for it). Reported: time per frame, per object (per_object), and how many such frames fit in one
// frame at 60 Hz, 16.7 ms (frames_per_16.7ms, which the library prints as a rate, "/s").
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target WidgetBench && build/bench/bench/WidgetBench
#include "engine/app/Logic.h"
#include "engine/core/Context.h"
#include "engine/core/FileManager.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "engine/ui/View.h"
#include "game/interface/FieldObject.h"
#include "game/interface/ScaleOscillator.h"
#include "platform/codecs/DdsWriter.h"
#include "platform/headless/Headless.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace Engine;

namespace {

constexpr double kFrameAt60Hz = 1.0 / 60.0;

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

// A data root of the bench's own with a picture and the two elements, the services a frame needs
// on the recording device, and the objects under one shown screen.
class cWidgetScene {
public:
    cWidgetScene(Int _fields, Int _pulses) {
        Platform::Headless::reset();
        m_root = std::filesystem::temp_directory_path() / ("widgetbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "sys");
        std::filesystem::create_directories(m_root / "Textures");
        write("sys/constants.xml", "<constants><game app_directory='Quorvin'/></constants>");
        Platform::sImage image;
        image.width = 16;
        image.height = 16;
        image.hasAlpha = true;
        image.pixels.assign(16 * 16, 0xFFC08040u);
        const std::vector<unsigned char> dds = Platform::encodeDds(image);
        write("Textures/post.dds", std::string(dds.begin(), dds.end()));
        write("field.xml", "<F Visible='1' Enable='1' size='16,16' Picture='Textures/post.dds' HeightOffset='20'/>");
        write("pulse.xml",
            "<P Visible='1' Enable='1' size='16,16' Picture='Textures/post.dds' osc_scale_min_value='12' "
            "osc_scale_max_value='20' osc_scale_period='0.5' osc_scale_time='1000000'/>");
        m_files = std::make_unique<cFileManager>(m_root.string(), "pack");
        m_cache = std::make_unique<cResourceManager>();
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_graphics = std::make_unique<cGraphics>(m_context);
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        m_screen = new cView(nullptr);
        m_screen->show();
        m_screen->enable();
        iXML* field = m_cache->getXML("field.xml");
        for (Int k = 0; k < _fields; ++k) {
            auto* object = new cFieldObject<cPicture>(m_screen);
            object->loadXML(field);
            object->setPosition(Vector2(static_cast<Float>(k * 7 % 784 + 8), static_cast<Float>(k * 13 % 560 + 20)));
            m_fields.push_back(object);
        }
        field->release();
        iXML* pulse = m_cache->getXML("pulse.xml");
        for (Int k = 0; k < _pulses; ++k) {
            auto* object = new cScaleOscillator<cPicture>(m_screen);
            object->loadXML(pulse);
            object->setPosition(Vector2(static_cast<Float>(k * 11 % 784 + 8), static_cast<Float>(k * 17 % 584 + 8)));
            object->setDeep(static_cast<Float>(k % 600));
            object->startOscillator();
        }
        pulse->release();
    }
    ~cWidgetScene() {
        discard(m_screen, ENGINE_WHERE);
        cScavenger::free();
        m_timer.reset();
        m_graphics.reset();
        m_window.reset();
        m_cache.reset();
        m_files.reset();
        std::filesystem::remove_all(m_root);
        Platform::Headless::reset();
    }
    // One frame of 16 ms: every field object moves, each to a depth of its own that changes its place
    // among the others.
    void frame() {
        ++m_round;
        for (std::size_t k = 0; k < m_fields.size(); ++k) {
            const Float y = static_cast<Float>((static_cast<Int>(k) * 13 + m_round * 7) % 560 + 20);
            m_fields[k]->setPosition(Vector2(m_fields[k]->getPosition().x, y));
        }
        Platform::Headless::clock().m_now += 16;
        m_timer->process();
        passes();
        m_graphics->beginRender();
        UI::forEachVisible(&cLogic::draw);
        m_graphics->endRender();
    }

private:
    void write(const String& _name, const std::string& _bytes) {
        std::ofstream out(m_root / _name, std::ios::binary);
        out << _bytes;
    }

    std::filesystem::path m_root;
    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<Platform::iWindow> m_window;
    sContext m_context;
    std::unique_ptr<cGraphics> m_graphics;
    std::unique_ptr<cTimer> m_timer;
    cView* m_screen = nullptr;
    std::vector<cFieldObject<cPicture>*> m_fields;
    Int m_round = 0;
};

void BM_WidgetFrame(benchmark::State& _state) {
    const Int fields = static_cast<Int>(_state.range(0));
    const Int pulses = static_cast<Int>(_state.range(1));
    cWidgetScene scene(fields, pulses);
    scene.frame(); // the renderer's buffers grow to the frame's size once
    for (auto _ : _state) scene.frame();
    _state.counters["draw_set"] = static_cast<double>(UI::getDrawCount());
    _state.counters["per_object"] = benchmark::Counter(
        fields + pulses, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    _state.counters["frames_per_16.7ms"] =
        benchmark::Counter(kFrameAt60Hz, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WidgetFrame)
    ->ArgNames({"fields", "pulses"})
    ->Args({1000, 0})
    ->Args({0, 1000})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMicrosecond);

} // namespace
