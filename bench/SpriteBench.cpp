// Frames of N textured sprites from four textures through the renderer, on the recording device and
// on the OpenGL device of an offscreen context (Mesa's software renderer), in one run. Each frame is
// what the frame driver does: beginRender (presenting the previous frame), N sprites, endRender
// (drawing the chunks). Reported: sprites per second and draw calls per frame.
//
// Sprites come in runs of one texture: runs of 100 (consecutive controls sharing a picture sheet),
// or 1 (every sprite another texture than the one before: a draw call each).
#include "engine/core/Context.h"
#include "engine/graphics/Graphics.h"
#include "platform/gl/EglGpu.h"
#include "platform/headless/Headless.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace {

constexpr UInt kTextures = 4;

enum eBackend { RECORDING, GL };

class cScene {
public:
    explicit cScene(eBackend backend) {
        Platform::Headless::reset();
        if (backend == GL) Platform::services().gpu = &m_gl;
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_graphics = std::make_unique<cGraphics>(m_context);
        for (UInt k = 0; k < kTextures; ++k) {
            TEXTURE t;
            m_graphics->getResource(nullptr, 0, t, RLT_MANAGED, nullptr, 64, 64);
            m_textures.push_back(std::make_unique<cTexture>(t));
        }
    }
    ~cScene() {
        m_textures.clear();
        m_graphics.reset();
        m_window.reset();
        Platform::Headless::reset();
    }

    // Sprites of 16 × 16 pixels laid out over the screen, each with the texture of its run.
    void prepare(Int count, Int run) {
        m_sprites.clear();
        for (Int k = 0; k < count; ++k) {
            const Float x = static_cast<Float>((k * 7) % 784), y = static_cast<Float>((k * 13) % 584);
            sSprite s;
            s.corners[0] = {x, y, 0xFFFFFFFFu};
            s.corners[1] = {x + 16, y, 0xFFFFFFFFu};
            s.corners[2] = {x, y + 16, 0xFFFFFFFFu};
            s.corners[3] = {x + 16, y + 16, 0xC0FFFFFFu};
            m_sprites.push_back({s, m_textures[static_cast<std::size_t>((k / run) % kTextures)].get()});
        }
    }

    void frame() {
        m_graphics->beginRender();
        for (const auto& [sprite, texture] : m_sprites) m_graphics->render(sprite, texture, 0);
        m_graphics->endRender();
    }

    std::size_t chunks() const { return m_graphics->getChunks().size(); }

private:
    Platform::Gl::cEglGpu m_gl;
    std::unique_ptr<Platform::iWindow> m_window;
    sContext m_context;
    std::unique_ptr<cGraphics> m_graphics;
    std::vector<std::unique_ptr<cTexture>> m_textures;
    std::vector<std::pair<sSprite, cTexture*>> m_sprites;
};

void spriteFrames(benchmark::State& state, eBackend backend) {
    const Int count = static_cast<Int>(state.range(0));
    const Int run = static_cast<Int>(state.range(1));
    cScene scene(backend);
    scene.prepare(count, run);
    scene.frame();   // the buffers grow to the frame's size once
    for (auto _ : state) scene.frame();
    state.counters["sprites_per_second"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                                                              benchmark::Counter::kIsRate);
    state.counters["draw_calls_per_frame"] = static_cast<double>(scene.chunks());
}

void arguments(benchmark::internal::Benchmark* b) {
    for (Int run : {100, 1}) {
        for (Int count : {1000, 5000, 10000, 50000}) b->Args({count, run});
    }
    // Real time: the GL device finishes its frames on threads of its own.
    b->ArgNames({"sprites", "run"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(spriteFrames, recording, RECORDING)->Apply(arguments);
BENCHMARK_CAPTURE(spriteFrames, gl, GL)->Apply(arguments);
