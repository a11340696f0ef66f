// The UI framework's per-frame cost over trees of views. A tree is N shown controls under one root,
// eight children to a node, the inner ones and every
// second leaf enabled; one frame is what the frame driver does with
// the UI: the absolute-process and process passes, a fade step of the root (its alpha reaches every
// control of the tree, so each sprite is rebuilt), the draw-set walk building each sprite, and the
// scavenger deleting 100 views discarded in the frame (their creation counted in). Apart: the hide
// and show of a subtree of 1,000 views. Reported: time per frame, and per view (per_view).
//
// Controls: 2,000 and 10,000 shown controls with a picture, still or all changed each frame; a frame
// runs both process passes, draws the draw set through the frame driver's draw into the recording
// device (each changed control's sprite rebuilt) and tests every control for the cursor. Reported:
// time per frame, and per control (per_control).
//
// Texts: 1,000 text lines and 100 multiline blocks (wrapped at spaces in a box of 200 × 100) under
// one screen, in glyph mode (a generated font of 94 glyphs) and in text-texture mode (the headless
// raster), still or with every text changed each frame; a frame runs both process passes (each
// changed text laid out again), draws the draw set into the recording device and deletes the
// letters and lines that the new texts gave up. Reported: time per frame.
//
// Buttons: 2,000 active buttons with a picture, 20 of them deep and stacked over one another at
// rising depths, under a cursor that moves every frame across the stack and back; a frame is the
// input dispatch (every button's move handler with its hit test, the deep ones competing), both
// process passes (the captured deep button's pending hover) and the draw-set walk into the
// recording device. Reported: time per frame, and per button (per_button).
//
// Scrolling: a scrolling background whose cursor rests in the right band moving 1,000 registered
// controls of three children each every frame, and a list box of 2,000 rows scrolled a row a frame
// under a moving cursor (the input dispatch with every shown row's hit test); each frame with the
// timer step, both process passes and the draw-set walk. Reported: time per frame.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j8 --target UiBench && build/bench/bench/UiBench
#include "engine/app/Logic.h"
#include "engine/core/Constants.h"
#include "engine/core/Context.h"
#include "engine/core/FileManager.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/MultilineText.h"
#include "engine/ui/ListBox.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/ScrollBack.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/UI.h"
#include "engine/ui/View.h"
#include "platform/codecs/DdsWriter.h"
#include "platform/headless/Headless.h"
#include "writers/AssetWriters.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace Engine;

namespace {

// Runs each frame's process hooks without doing anything else.
class cBenchControl : public cControl {
public:
    explicit cBenchControl(cView* _parent) : cControl(_parent) {}
    void process() override { ++s_calls; }
    void absoluteProcess() override { ++s_calls; }
    inline static long long s_calls = 0;
};

// A tree of count controls: a shown root and count − 1 shown descendants, eight to a node.
class cTree {
public:
    explicit cTree(Int _count) {
        Platform::Headless::reset();
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        m_root = new cBenchControl(nullptr);
        m_root->show();
        m_root->enable();
        std::vector<cView*> nodes {m_root};
        nodes.reserve(static_cast<std::size_t>(_count));
        for (Int k = 1; k < _count; ++k) {
            auto* control = new cBenchControl(nodes[static_cast<std::size_t>((k - 1) / 8)]);
            control->setPosition(Vector2(static_cast<Float>(k % 800), static_cast<Float>(k % 600)));
            control->setSize(Vector2(16, 16));
            control->setDeep(static_cast<Float>(k % 7));
            control->show();
            // Inner nodes are enabled, so that their subtrees can be; half of the leaves are.
            if (k <= (_count - 1) / 8 || k % 2 == 0) control->enable();
            if (k % 16 == 0) control->absoluteEnable();
            nodes.push_back(control);
        }
        m_root->absoluteEnable();
    }
    ~cTree() {
        discard(m_root, ENGINE_WHERE);
        cScavenger::free();
        m_timer.reset();
        Platform::Headless::reset();
    }
    cView* root() { return m_root; }

private:
    std::unique_ptr<cTimer> m_timer;
    cView* m_root = nullptr;
};

void drawControl(cControl* _control) { benchmark::DoNotOptimize(_control->getSprite()); }

void BM_Frame(benchmark::State& _state) {
    const Int count = static_cast<Int>(_state.range(0));
    cTree tree(count);
    auto* holder = new cView(tree.root());
    for (auto _ : _state) {
        UI::runProcessPasses();
        tree.root()->changeTransparency();
        UI::forEachVisible(&drawControl);
        for (Int k = 0; k < 100; ++k) discard(new cView(holder), ENGINE_WHERE);
        cScavenger::free();
    }
    _state.counters["process_set"] = static_cast<double>(UI::getProcess().size());
    _state.counters["draw_set"] = static_cast<double>(UI::getDrawCount());
    _state.counters["per_view"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HideAndShowSubtree(benchmark::State& _state) {
    const Int count = static_cast<Int>(_state.range(0));
    cTree tree(count);
    // The subtree hangs under a shown and enabled screen.
    auto* screen = new cView(nullptr);
    screen->show();
    screen->enable();
    cView* subtree = tree.root();
    subtree->setParent(screen);
    for (auto _ : _state) {
        subtree->hide();
        subtree->show();
    }
    _state.counters["process_set"] = static_cast<double>(UI::getProcess().size());
    _state.counters["per_view"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    subtree->setParent(nullptr);
    delete screen;
}
BENCHMARK(BM_HideAndShowSubtree)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Shown controls with pictures on the recording device: the renderer and four textures.
class cControlScene {
public:
    explicit cControlScene(Int _count) {
        Platform::Headless::reset();
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_graphics = std::make_unique<cGraphics>(m_context);
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        for (Int k = 0; k < 4; ++k) {
            TEXTURE t;
            m_graphics->getResource(nullptr, 0, t, RLT_MANAGED, nullptr, 64, 64);
            m_textures.push_back(std::make_unique<cTexture>(t));
        }
        m_screen = new cView(nullptr);
        m_screen->show();
        m_screen->enable();
        for (Int k = 0; k < _count; ++k) {
            auto* control = new cPictured(m_screen, m_textures[static_cast<std::size_t>(k / 100 % 4)].get());
            control->setPosition(Vector2(static_cast<Float>(k * 7 % 784), static_cast<Float>(k * 13 % 584)));
            control->setSize(Vector2(16, 16));
            control->setAngle(static_cast<Float>(k % 3) * 15.0f);
            control->setDeep(static_cast<Float>(k % 5));
            control->show();
            if (k % 2 == 0) control->enable();
            m_controls.push_back(control);
        }
    }
    ~cControlScene() {
        discard(m_screen, ENGINE_WHERE);
        cScavenger::free();
        m_textures.clear();
        m_timer.reset();
        m_graphics.reset();
        m_window.reset();
        Platform::Headless::reset();
    }
    void frame(Bool _changed, const Vector2& _cursor) {
        if (_changed) {
            for (cControl* control : m_controls) control->setAnimTime(control->getAnimTime() + 0.01f);
        }
        UI::runProcessPasses();
        m_graphics->beginRender();
        UI::forEachVisible(&cLogic::draw);
        m_graphics->endRender();
        Int hits = 0;
        for (cControl* control : m_controls) hits += control->pointInControl(_cursor) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }

private:
    // A control whose picture the bench hands it, without the resource cache.
    class cPictured : public cControl {
    public:
        cPictured(cView* _parent, cTexture* _texture) : cControl(_parent) { m_picture = _texture; }
        ~cPictured() override { m_picture = nullptr; }
    };

    std::unique_ptr<Platform::iWindow> m_window;
    sContext m_context;
    std::unique_ptr<cGraphics> m_graphics;
    std::unique_ptr<cTimer> m_timer;
    std::vector<std::unique_ptr<cTexture>> m_textures;
    cView* m_screen = nullptr;
    std::vector<cControl*> m_controls;
};

void BM_Controls(benchmark::State& _state) {
    const Int count = static_cast<Int>(_state.range(0));
    const Bool changed = _state.range(1) != 0;
    cControlScene scene(count);
    scene.frame(true, Vector2(400, 300));   // the renderer's buffers grow to the frame's size once
    for (auto _ : _state) scene.frame(changed, Vector2(400, 300));
    _state.counters["per_control"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Controls)->ArgNames({"controls", "changed"})->Args({2000, 0})->Args({2000, 1})->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

// Text lines and multiline blocks over a data root of the bench's own: the constants choose the
// mode, the font and its glyph texture are generated.
class cTextScene {
public:
    cTextScene(Int _lines, Int _blocks, Bool _text_textures) {
        Platform::Headless::reset();
        m_root = std::filesystem::temp_directory_path() / ("uibench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "sys");
        std::filesystem::create_directories(m_root / "Fonts");
        write("sys/constants.xml",
            std::string("<constants><game app_directory='Quorvin' TTFUsage='") + (_text_textures ? "1" : "0") +
                "'/></constants>");
        std::vector<Assets::sGlyph> glyphs;
        for (Int k = 0; k < 94; ++k) {
            const float s0 = static_cast<float>(k % 32) / 32.0f;
            glyphs.push_back({s0, 1.0f, s0 + 1.0f / 32.0f, 0.5f, 1.0f / 32.0f});
        }
        const Assets::Bytes font = Assets::fontFile({{33, 126, 0}}, glyphs);
        write("Fonts/b.fnt", std::string(font.begin(), font.end()));
        Platform::sImage image;
        image.width = 256;
        image.height = 32;
        image.hasAlpha = true;
        image.pixels.assign(256 * 32, 0xFFFFFFFFu);
        const std::vector<unsigned char> dds = Platform::encodeDds(image);
        write("Fonts/b.dds", std::string(dds.begin(), dds.end()));
        write("block.xml",
            "<M Visible='1' Enable='1' Localized='0' Font='Fonts/b.fnt' Texture='Fonts/b.dds' size='200,100' "
            "WrapText='1' Interlinear='18'/>");
        m_files = std::make_unique<cFileManager>(m_root.string(), "pack");
        m_cache = std::make_unique<cResourceManager>();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_graphics = std::make_unique<cGraphics>(m_context);
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        m_screen = new cView(nullptr);
        m_screen->show();
        m_screen->enable();
        for (Int k = 0; k < _lines; ++k) {
            auto* line = new cTextLine(m_screen);
            line->setLocalized(false);
            line->setFontPath("Fonts/b.fnt");
            line->setTexturePath("Fonts/b.dds");
            line->setPosition(Vector2(static_cast<Float>(k * 37 % 700 + 50), static_cast<Float>(k * 11 % 580 + 10)));
            line->show();
            line->enable();
            line->setText(text(k, 0));
            m_lines.push_back(line);
        }
        for (Int k = 0; k < _blocks; ++k) {
            auto* multi = new cMultilineText(m_screen);
            multi->loadXML(m_blockXml ? m_blockXml : xml());
            multi->setPosition(Vector2(static_cast<Float>(k * 53 % 600 + 100), static_cast<Float>(k * 29 % 500 + 50)));
            multi->setText(block(k, 0), true);
            m_blocks.push_back(multi);
        }
    }
    ~cTextScene() {
        discard(m_screen, ENGINE_WHERE);
        cScavenger::free();
        m_timer.reset();
        m_graphics.reset();
        m_window.reset();
        m_constants.reset();
        m_cache.reset();
        m_files.reset();
        std::filesystem::remove_all(m_root);
        Platform::Headless::reset();
    }
    void frame(Bool _changed) {
        if (_changed) {
            ++m_round;
            for (std::size_t k = 0; k < m_lines.size(); ++k) m_lines[k]->setText(text(static_cast<Int>(k), m_round));
            for (std::size_t k = 0; k < m_blocks.size(); ++k) m_blocks[k]->setText(block(static_cast<Int>(k), m_round));
        }
        UI::runProcessPasses();
        m_graphics->beginRender();
        UI::forEachVisible(&cLogic::draw);
        m_graphics->endRender();
        cScavenger::free();
    }

private:
    static WString text(Int _k, Int _round) {
        const String s = (_round % 2 ? "Wood " : "Gold ") + std::to_string(_k * 37 + _round);
        return WString(s.begin(), s.end());
    }
    static WString block(Int _k, Int _round) {
        const String s = "Block " + std::to_string(_k + _round) +
            ": a few words that wrap inside the box at their spaces/nand a second paragraph after a line feed.";
        return WString(s.begin(), s.end());
    }
    iXML* xml() {
        m_blockXml = m_cache->getXML("block.xml");
        return m_blockXml;
    }
    void write(const String& _name, const std::string& _bytes) {
        std::ofstream out(m_root / _name, std::ios::binary);
        out.write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
    }

    std::filesystem::path m_root;
    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<Platform::iWindow> m_window;
    sContext m_context;
    std::unique_ptr<cGraphics> m_graphics;
    std::unique_ptr<cTimer> m_timer;
    cView* m_screen = nullptr;
    iXML* m_blockXml = nullptr;
    std::vector<cTextLine*> m_lines;
    std::vector<cMultilineText*> m_blocks;
    Int m_round = 0;
};

void BM_Texts(benchmark::State& _state) {
    const Bool textTextures = _state.range(0) != 0, changed = _state.range(1) != 0;
    cTextScene scene(1000, 100, textTextures);
    scene.frame(true);
    for (auto _ : _state) scene.frame(changed);
}
BENCHMARK(BM_Texts)
    ->ArgNames({"text_textures", "changed"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// Active buttons with pictures on the recording device, bound to the input service.
class cButtonScene {
public:
    explicit cButtonScene(Int _count, Int _deep) {
        Platform::Headless::reset();
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_graphics = std::make_unique<cGraphics>(m_context);
        m_input = std::make_unique<cInput>(m_context);
        m_input->acquireDevices();
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        TEXTURE t;
        m_graphics->getResource(nullptr, 0, t, RLT_MANAGED, nullptr, 64, 64);
        m_texture = std::make_unique<cTexture>(t);
        m_screen = new cView(nullptr);
        m_screen->show();
        m_screen->enable();
        for (Int k = 0; k < _count; ++k) {
            auto* button = new cPicturedButton(m_screen, m_texture.get());
            if (k < _deep) {
                // The stack: 120 × 120 around (400, 300), each a little right of the last.
                button->setPosition(Vector2(340.0f + static_cast<Float>(k) * 6, 300));
                button->setSize(Vector2(120, 120));
                button->setDeep(static_cast<Float>(10 + k));
                button->setDeepProcessing(true);
            } else {
                button->setPosition(Vector2(static_cast<Float>(k * 7 % 784), static_cast<Float>(k * 13 % 584)));
                button->setSize(Vector2(16, 16));
                button->setDeep(static_cast<Float>(k % 5));
            }
            button->show();
            button->enable();
        }
    }
    ~cButtonScene() {
        discard(m_screen, ENGINE_WHERE);
        cScavenger::free();
        m_texture.reset();
        m_timer.reset();
        m_input.reset();
        m_graphics.reset();
        m_window.reset();
        Platform::Headless::reset();
    }
    void frame(Int _step) {
        // Across the stack and back, 4 logical pixels a frame.
        const Int phase = _step % 100;
        UI::getCursorPosition() = Vector2(200.0f + static_cast<Float>(phase < 50 ? phase : 100 - phase) * 8, 300);
        Platform::Headless::input().mouseMove(4, 0);
        m_input->process();
        UI::runProcessPasses();
        m_graphics->beginRender();
        UI::forEachVisible(&cLogic::draw);
        m_graphics->endRender();
    }

private:
    class cPicturedButton : public cButton {
    public:
        cPicturedButton(cView* _parent, cTexture* _texture) : cButton(_parent) { m_picture = _texture; }
        ~cPicturedButton() override { m_picture = nullptr; }
    };

    std::unique_ptr<Platform::iWindow> m_window;
    sContext m_context;
    std::unique_ptr<cGraphics> m_graphics;
    std::unique_ptr<cInput> m_input;
    std::unique_ptr<cTimer> m_timer;
    std::unique_ptr<cTexture> m_texture;
    cView* m_screen = nullptr;
};

void BM_Buttons(benchmark::State& _state) {
    const Int count = static_cast<Int>(_state.range(0));
    cButtonScene scene(count, static_cast<Int>(_state.range(1)));
    Int step = 0;
    scene.frame(step++);
    for (auto _ : _state) scene.frame(step++);
    _state.counters["per_button"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Buttons)->ArgNames({"buttons", "deep"})->Args({2000, 20})->Unit(benchmark::kMicrosecond);

// A scrolling background moving 1,000 registered controls of three children each, and a list box
// of 2,000 rows scrolled a row a frame under a moving cursor (every row's hit test), on the
// recording device; each frame with both process passes and the draw-set walk.
class cScrollScene {
public:
    cScrollScene() {
        Platform::Headless::reset();
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_graphics = std::make_unique<cGraphics>(m_context);
        m_input = std::make_unique<cInput>(m_context);
        m_input->acquireDevices();
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
    }
    ~cScrollScene() {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        m_timer.reset();
        m_input.reset();
        m_graphics.reset();
        m_window.reset();
        Platform::Headless::reset();
    }
    void frame() {
        Platform::Headless::clock().m_now += 16;
        m_timer->process();
        Platform::Headless::input().mouseMove(1, 0);
        m_input->process();
        UI::runProcessPasses();
        m_graphics->beginRender();
        UI::forEachVisible(&cLogic::draw);
        m_graphics->endRender();
        cScavenger::free();
    }

private:
    std::unique_ptr<Platform::iWindow> m_window;
    sContext m_context;
    std::unique_ptr<cGraphics> m_graphics;
    std::unique_ptr<cInput> m_input;
    std::unique_ptr<cTimer> m_timer;
};

void BM_ScrollBack(benchmark::State& _state) {
    cScrollScene scene;
    auto* back = new cScrollBack(nullptr);
    back->show();
    back->enable();
    // A map far wider than the run scrolls all the way: the cursor rests in the right band.
    back->setMapWidth(1.0e9f);
    for (Int k = 0; k < 1000; ++k) {
        auto* control = new cControl(back);
        control->setPosition(Vector2(static_cast<Float>(k % 800), static_cast<Float>(k % 600)));
        control->show();
        for (Int c = 0; c < 3; ++c) (new cControl(control))->show();
        back->registerControl(control);
    }
    UI::getCursorPosition() = Vector2(799, 300);
    for (auto _ : _state) scene.frame();
    _state.counters["speed"] = back->getScrollSpeed();
}
BENCHMARK(BM_ScrollBack)->Unit(benchmark::kMicrosecond);

void BM_ListBox(benchmark::State& _state) {
    cScrollScene scene;
    auto* screen = new cView(nullptr);
    screen->show();
    screen->enable();
    auto* list = new cListBox(screen);
    list->show();
    list->enable();
    list->getPrototype()->setSize(Vector2(200, 40));
    list->setRowArea(Vector2(300, 100), Vector2(500, 500));   // ten rows of 40
    list->setInterlinear(40);
    for (Int k = 0; k < 2000; ++k) list->addItem(u"row");
    UInt line = 0;
    for (auto _ : _state) {
        list->setFirstLine(line++ % 1990);
        UI::getCursorPosition() = Vector2(400, static_cast<Float>(100 + line % 400));
        scene.frame();
    }
}
BENCHMARK(BM_ListBox)->Unit(benchmark::kMicrosecond);

} // namespace
