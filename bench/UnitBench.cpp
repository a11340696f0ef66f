// Frames of 3D units through the renderer, on the recording device and on the OpenGL device of an
// offscreen context (Mesa's software renderer), in one run: N skinned figures walking (each skinned
// on the CPU every frame) and as many static boxes. Reported: units per second and the skinning
// time per figure. Also the bitmap font's lookups per character and a text texture's setText of 20
// characters with the FreeType raster.
#include "engine/core/Context.h"
#include "engine/graphics/AniMesh.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontRenderTarget.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Skinning.h"
#include "platform/headless/Headless.h"
#include "platform/gl/EglGpu.h"
#include "platform/sdl/FreeTypeRaster.h"
#include "writers/AssetWriters.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

enum eBackend { RECORDING, GL };

Matrix toMatrix(const Assets::Matrix16& _a) {
    Matrix m;
    std::memcpy(m.m, _a.data(), sizeof m.m);
    return m;
}

class cScene {
public:
    explicit cScene(eBackend _backend) {
        Platform::Headless::reset();
        if (_backend == GL) Platform::services().gpu = &m_gl;
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_graphics = std::make_unique<cGraphics>(m_context);
        const Assets::Bytes figure = Assets::meshFile(Assets::figure());
        const Assets::Bytes box = Assets::meshFile(Assets::box(Assets::kFvfPositionNormalTex, 1));
        const Assets::Bytes walk = Assets::animationFile(Assets::walk());
        m_figure.reset(iMesh::create("figure.mesh", figure.data(), figure.size()));
        m_box.reset(iMesh::create("box.mesh", box.data(), box.size()));
        m_walk = std::make_unique<cAnimation>("walk.anim", walk.data(), walk.size());
    }
    ~cScene() {
        m_units.clear();
        m_walk.reset();
        m_box.reset();
        m_figure.reset();
        m_graphics.reset();
        m_window.reset();
        Platform::Headless::reset();
    }

    // count figures and count boxes over the screen, each figure at its own time of the walk.
    void prepare(Int _count) {
        m_units.assign(static_cast<std::size_t>(2 * _count), sUnit());
        for (Int k = 0; k < _count; ++k) {
            const Float x = static_cast<Float>((k * 37) % 760 + 20), y = static_cast<Float>((k * 53) % 540 + 40);
            sUnit& figure = m_units[static_cast<std::size_t>(2 * k)];
            figure.mesh = m_figure.get();
            figure.animation = m_walk.get();
            figure.time = static_cast<Float>(k) * 0.013f;
            figure.transform = toMatrix(Assets::multiply(Assets::scaling(20, -20, -20), Assets::translation(x, y, 0)));
            figure.lighting = true;
            sUnit& box = m_units[static_cast<std::size_t>(2 * k + 1)];
            box.mesh = m_box.get();
            box.transform = toMatrix(Assets::multiply(Assets::scaling(8, 8, 8), Assets::translation(x + 20, y, 0)));
            box.lighting = true;
        }
    }

    void frame() {
        m_graphics->beginRender();
        for (const sUnit& unit : m_units) m_graphics->render(unit, 0);
        m_graphics->endRender();
    }

    iMesh& figure() { return *m_figure; }

private:
    Platform::Gl::cEglGpu m_gl;
    std::unique_ptr<Platform::iWindow> m_window;
    sContext m_context;
    std::unique_ptr<cGraphics> m_graphics;
    std::unique_ptr<iMesh> m_figure, m_box;
    std::unique_ptr<cAnimation> m_walk;
    std::vector<sUnit> m_units;
};

// The CPU skinning of one figure with five bone matrices, in microseconds, averaged.
double skinMicroseconds(iMesh& _figure) {
    const std::vector<sSkinMatrix> matrices(5, sSkinMatrix(toMatrix(Assets::rotationX(0.3f))));
    std::vector<char> out(_figure.getVertexData().size());
    constexpr int kRuns = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < kRuns; ++k) {
        skinVertices(_figure.getVertexData().data(), out.data(), _figure.getVertexCount(), matrices, matrices[0]);
        benchmark::DoNotOptimize(out.data());
    }
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kRuns;
}

void unitFrames(benchmark::State& _state, eBackend _backend) {
    const Int count = static_cast<Int>(_state.range(0));
    cScene scene(_backend);
    scene.prepare(count);
    scene.frame(); // the skin buffer grows once
    for (auto _ : _state) scene.frame();
    _state.counters["units_per_second"] = benchmark::Counter(
        2.0 * static_cast<double>(count) * static_cast<double>(_state.iterations()), benchmark::Counter::kIsRate);
    _state.counters["skin_us_per_figure"] = skinMicroseconds(scene.figure());
}

void arguments(benchmark::internal::Benchmark* _b) {
    for (Int count : {10, 100, 1000}) _b->Arg(count);
    // Real time: the GL device finishes its frames on threads of its own.
    _b->ArgName("figures")->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Lookups of every character of a text of the glyph-mode ranges, one at a time.
void fontLookups(benchmark::State& _state) {
    std::vector<Assets::sGlyph> glyphs(95 + 64 + 27);
    const Assets::Bytes bytes = Assets::fontFile({{0x20, 0x7E, 0}, {0x410, 0x44F, 95}, {0x5D0, 0x5EA, 159}}, glyphs);
    const cFont font("bench.fnt", bytes.data(), bytes.size());
    const WString text = u"The quick brown fox \u0416\u0437\u05D0\u05D1 jumps over the lazy dog 0123456789";
    for (auto _ : _state) {
        for (char16_t c : text) {
            cFont::COORD g;
            if (font.isCharAvail(c)) font.getLetter(c, g);
            benchmark::DoNotOptimize(g);
        }
    }
    _state.counters["characters_per_second"] = benchmark::Counter(
        static_cast<double>(text.size()) * static_cast<double>(_state.iterations()), benchmark::Counter::kIsRate);
}

// setText of a 20-character text on the recording device, drawn by FreeType.
void textTexture(benchmark::State& _state) {
    Platform::Headless::reset();
    Platform::Sdl::cFreeTypeRaster raster;
    Platform::services().text = &raster;
    std::unique_ptr<Platform::iWindow> window = Platform::windows().createWindow({});
    sContext context;
    context.h_wnd = window.get();
    {
        cGraphics graphics(context);
        cFontRenderTarget target(u"");
        const WString texts[2] = {u"Gold: 1250 / Wood 75", u"Press any key to go!"};
        int k = 0;
        for (auto _ : _state) target.setText(texts[k++ & 1]);
    }
    window.reset();
    Platform::Headless::reset();
}

} // namespace

BENCHMARK_CAPTURE(unitFrames, recording, RECORDING)->Apply(arguments);
BENCHMARK_CAPTURE(unitFrames, gl, GL)->Apply(arguments);
BENCHMARK(fontLookups);
BENCHMARK(textTexture)->Unit(benchmark::kMicrosecond);
