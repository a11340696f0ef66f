// Frames of N textured sprites from four textures through the renderer, on the recording device and
// on the OpenGL device of an offscreen context (Mesa's software renderer), in one run. Each frame is
// what the frame driver does: beginRender (presenting the previous frame), N sprites, endRender
// (drawing the chunks). Reported: sprites per second and draw calls per frame; then, side by side,
// the GL device's frame against a plain GL loop drawing the same sprites (same vertex layout,
// blending and textures, one draw per run, written directly on an offscreen context of its own).
//
// Sprites come in runs of one texture: runs of 100 (consecutive controls sharing a picture sheet),
// or 1 (every sprite another texture than the one before: a draw call each).
#include "engine/core/Context.h"
#include "engine/graphics/Graphics.h"
#include "platform/gl/EglGpu.h"
#include "platform/headless/Headless.h"

#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

constexpr UInt kTextures = 4;
constexpr UInt kTextureSize = 64;

// The pixels of texture k: a gradient of its own colour, alpha from 0x40 to 0xFF.
std::vector<UInt> texturePixels(UInt _k) {
    std::vector<UInt> pixels(kTextureSize * kTextureSize);
    for (UInt y = 0; y < kTextureSize; ++y) {
        for (UInt x = 0; x < kTextureSize; ++x) {
            const UInt alpha = 0x40 + (x + y) * 0xBF / (2 * kTextureSize - 2);
            pixels[y * kTextureSize + x] = alpha << 24 | ((_k * 0x50 + x * 2) & 0xFF) << 16 | ((y * 4) & 0xFF) << 8 | ((_k * 0x30) & 0xFF);
        }
    }
    return pixels;
}

// Where sprite k of a frame lies: 16 × 16 pixels spread over the screen.
void spritePlace(Int _k, Float& _x, Float& _y) {
    _x = static_cast<Float>((_k * 7) % 784);
    _y = static_cast<Float>((_k * 13) % 584);
}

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
            m_graphics->getResource(nullptr, 0, t, RLT_MANAGED, nullptr, kTextureSize, kTextureSize);
            const std::vector<UInt> pixels = texturePixels(k);
            m_graphics->getDevice()->updateTexture(t.handle, kTextureSize, kTextureSize, pixels.data(), kTextureSize);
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
            Float x = 0, y = 0;
            spritePlace(k, x, y);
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
    // Waits for the device to finish what it was given, as the next frame's present would.
    void finish() { m_graphics->getDevice()->present(); }

private:
    Platform::Gl::cEglGpu m_gl;
    std::unique_ptr<Platform::iWindow> m_window;
    sContext m_context;
    std::unique_ptr<cGraphics> m_graphics;
    std::vector<std::unique_ptr<cTexture>> m_textures;
    std::vector<std::pair<sSprite, cTexture*>> m_sprites;
};

// The plain GL loop: the sprites' vertices (x, y, z, colour 0xAARRGGBB, u, v: 24 bytes, as the
// renderer writes them, half a pixel shifted) written each frame into a vertex buffer given new
// storage, a quad index buffer made once, the texture modulated by the vertex colour, blending
// source alpha over its inverse, one draw per run, and a finish as the offscreen device presents.
class cReference {
public:
    cReference() {
        m_device = m_gpu.createOffscreenDevice({}, {});
        m_device->clear(Platform::CLEAR_TARGET, 0, 0, 0);   // makes its context current
        const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_colour;
layout(location = 2) in vec2 a_texcoord;
out vec4 v_colour;
out vec2 v_texcoord;
void main() {
    gl_Position = vec4(a_position.x / 400.0 - 1.0, 1.0 - a_position.y / 300.0, 0.0, 1.0);
    v_colour = a_colour.zyxw;
    v_texcoord = a_texcoord;
}
)";
        const char* fragmentSource = R"(#version 330 core
in vec4 v_colour;
in vec2 v_texcoord;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() { o_colour = v_colour * texture(u_texture, v_texcoord); }
)";
        m_program = glCreateProgram();
        for (const auto& [type, source] : {std::pair {GL_VERTEX_SHADER, vertexSource}, std::pair {GL_FRAGMENT_SHADER, fragmentSource}}) {
            const GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(m_program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(m_program);
        glGenVertexArrays(1, &m_vao);
        glBindVertexArray(m_vao);
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ibo);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<const void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(16));
        glGenTextures(kTextures, m_textures);
        for (UInt k = 0; k < kTextures; ++k) {
            const std::vector<UInt> pixels = texturePixels(k);
            glBindTexture(GL_TEXTURE_2D, m_textures[k]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }
    ~cReference() {
        m_device->clear(Platform::CLEAR_TARGET, 0, 0, 0);
        glDeleteTextures(kTextures, m_textures);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteProgram(m_program);
    }

    void prepare(Int _count, Int _run) {
        m_count = _count;
        m_run = _run;
        m_vertices.resize(static_cast<std::size_t>(_count) * 4);
        std::vector<UInt> indices(static_cast<std::size_t>(_count) * 6);
        for (UInt q = 0; q < static_cast<UInt>(_count); ++q) {
            const UInt quad[6] = {4 * q, 4 * q + 2, 4 * q + 1, 4 * q + 1, 4 * q + 2, 4 * q + 3};
            std::copy(quad, quad + 6, indices.begin() + 6 * q);
        }
        m_device->clear(Platform::CLEAR_TARGET, 0, 0, 0);
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(sVertex)), nullptr, GL_STREAM_DRAW);
    }

    void frame() {
        // The device's clear makes the context current and clears its back buffer, which the loop
        // draws into.
        m_device->clear(Platform::CLEAR_TARGET | Platform::CLEAR_ZBUFFER | Platform::CLEAR_STENCIL, 0, 0, 0);
        for (Int k = 0; k < m_count; ++k) {
            Float x = 0, y = 0;
            spritePlace(k, x, y);
            x -= 0.5f;
            y -= 0.5f;
            sVertex* v = &m_vertices[static_cast<std::size_t>(k) * 4];
            v[0] = {x, y, 0, 0xFFFFFFFFu, 0, 0};
            v[1] = {x + 16, y, 0, 0xFFFFFFFFu, 1, 0};
            v[2] = {x, y + 16, 0, 0xFFFFFFFFu, 0, 1};
            v[3] = {x + 16, y + 16, 0, 0xC0FFFFFFu, 1, 1};
        }
        glUseProgram(m_program);
        glBindVertexArray(m_vao);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        const auto bytes = static_cast<GLsizeiptr>(m_vertices.size() * sizeof(sVertex));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_vertices.data());
        for (Int first = 0; first < m_count; first += m_run) {
            const Int n = std::min(m_run, m_count - first);
            glBindTexture(GL_TEXTURE_2D, m_textures[static_cast<std::size_t>((first / m_run) % kTextures)]);
            glDrawElements(GL_TRIANGLES, 6 * n, GL_UNSIGNED_INT, reinterpret_cast<const void*>(std::uintptr_t(first) * 24));
        }
        glFinish();
    }

private:
    struct sVertex {
        Float x, y, z;
        UInt colour;
        Float u, v;
    };

    Platform::Gl::cEglGpu m_gpu;
    std::unique_ptr<Platform::Gl::cGlDevice> m_device;
    GLuint m_program = 0, m_vao = 0, m_vbo = 0, m_ibo = 0;
    GLuint m_textures[kTextures] = {};
    std::vector<sVertex> m_vertices;
    Int m_count = 0, m_run = 1;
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

void referenceFrames(benchmark::State& _state) {
    const Int count = static_cast<Int>(_state.range(0));
    const Int run = static_cast<Int>(_state.range(1));
    cReference reference;
    reference.prepare(count, run);
    reference.frame();
    for (auto _ : _state) reference.frame();
    _state.counters["sprites_per_second"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(_state.iterations()),
                                                              benchmark::Counter::kIsRate);
}

void arguments(benchmark::internal::Benchmark* b) {
    for (Int run : {100, 1}) {
        for (Int count : {1000, 5000, 10000, 50000}) b->Args({count, run});
    }
    // Real time: the GL device finishes its frames on threads of its own.
    b->ArgNames({"sprites", "run"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

double median(std::vector<double> _v) {
    std::sort(_v.begin(), _v.end());
    return _v.empty() ? 0 : _v[_v.size() / 2];
}

// The GL device's frame over the plain loop's, frames taken in turn so the load of a shared machine
// falls on both alike; medians.
void summary() {
    constexpr int kRounds = 15;
    std::printf("\nGL device against the plain GL loop, median of %d frames each, taken in turn:\n", kRounds);
    std::printf("%8s %5s %12s %12s %8s\n", "sprites", "run", "device ms", "plain ms", "ratio");
    for (Int run : {100, 1}) {
        for (Int count : {1000, 5000, 10000, 50000}) {
            cScene scene(GL);
            scene.prepare(count, run);
            cReference reference;
            reference.prepare(count, run);
            scene.frame();
            scene.finish();
            reference.frame();
            std::vector<double> device, plain;
            for (int round = 0; round < kRounds; ++round) {
                // The device's frame is finished when the next one presents it: here at once.
                auto start = std::chrono::steady_clock::now();
                scene.frame();
                scene.finish();
                device.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                start = std::chrono::steady_clock::now();
                reference.frame();
                plain.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
            const double d = median(device), p = median(plain);
            std::printf("%8d %5d %12.2f %12.2f %8.2f\n", count, run, d * 1e3, p * 1e3, d / p);
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(spriteFrames, recording, RECORDING)->Apply(arguments);
BENCHMARK_CAPTURE(spriteFrames, gl, GL)->Apply(arguments);
BENCHMARK(referenceFrames)->Apply(arguments);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    return 0;
}
