// The widget kit's per-frame cost. Field objects: 1,000 shown pictures standing on the field
// (height offset 20), each moved every frame, so that each move sets its depth and re-sorts it in
// the draw set. Oscillators: 1,000 shown pictures pulsing all the time, each a new size every frame.
// A frame is the clock's step, both process passes (the pulses step in the process pass), and the
// draw-set walk into the recording device, every changed sprite rebuilt (the field objects lifted
// for it). Reported: time per frame, per object (per_object), and how many such frames fit in one
// frame at 60 Hz, 16.7 ms (frames_per_16.7ms, which the library prints as a rate, "/s").
// Tooltips: one frame's process pass (with the clock's step) over 1,000 buy buttons with a tooltip
// (a background, four corner frames, a cargo and a price list of six items, an extended list of
// three, two texts) whose panels are hidden, over 1,000 plain buy buttons, and over the 1,000
// tooltip buttons with one panel shown and following its object; then one updateTipData of such a
// tooltip (both records, fill and layout of the three lists) and one updateView of a price list of
// six items in the line and the compact layout, each with the same values every call (the texts
// stay) and with values that change every call (every text rebuilt, glyph mode over a generated
// font). Reported beside each: how many fit in 16.7 ms (per_16.7ms).
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target WidgetBench && build/bench/bench/WidgetBench
#include "engine/app/Logic.h"
#include "engine/core/Constants.h"
#include "engine/core/Context.h"
#include "engine/core/FileManager.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "engine/ui/View.h"
#include "game/interface/BuyButton.h"
#include "game/interface/FieldObject.h"
#include "game/interface/PriceList.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/Tips.h"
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

constexpr double kFrameAt60Hz = 1.0 / 60.0;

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
        UI::runProcessPasses();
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

// ---- tooltips and price lists -------------------------------------------------------------------

void processPass() {
    UI::beginProcess();
    for (const auto& [serial, view] : UI::getProcess()) {
        if (!UI::isProcessRemoved(serial)) view->process();
    }
    UI::endProcess();
}

std::string priceItems(Int _count) {
    std::string out = "<Prices>";
    for (Int k = 0; k < _count; ++k) {
        out += "<P Visible='1' Enable='1' Localized='0' Font='Fonts/b.fnt' Texture='Fonts/b.dds'><Icon Visible='1' "
               "Enable='1' size='16,16' position='-14,0' Picture='Textures/post.dds' osc_scale_min_value='14' "
               "osc_scale_max_value='18' osc_scale_period='0.5' osc_scale_time='1'/></P>";
    }
    return out + "</Prices>";
}

// Buy buttons with and without tooltips under one shown screen, over a data root of the bench's
// own with a picture and a generated font (glyph mode).
class cTipsScene {
public:
    cTipsScene(Int _tips, Int _plain) {
        Platform::Headless::reset();
        m_root = std::filesystem::temp_directory_path() / ("widgetbench-tips-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "sys");
        std::filesystem::create_directories(m_root / "Textures");
        std::filesystem::create_directories(m_root / "Fonts");
        write("sys/constants.xml", "<constants><game app_directory='Quorvin' TTFUsage='0'/></constants>");
        Platform::sImage image;
        image.width = 16;
        image.height = 16;
        image.hasAlpha = true;
        image.pixels.assign(16 * 16, 0xFFC08040u);
        const std::vector<unsigned char> dds = Platform::encodeDds(image);
        write("Textures/post.dds", std::string(dds.begin(), dds.end()));
        std::vector<Assets::sGlyph> glyphs;
        for (Int k = 0; k < 94; ++k) {
            const float s0 = static_cast<float>(k % 32) / 32.0f;
            glyphs.push_back({s0, 1.0f, s0 + 1.0f / 32.0f, 0.5f, 1.0f / 32.0f});
        }
        const Assets::Bytes font = Assets::fontFile({{33, 126, 0}}, glyphs);
        write("Fonts/b.fnt", std::string(font.begin(), font.end()));
        Platform::sImage glyphImage;
        glyphImage.width = 256;
        glyphImage.height = 32;
        glyphImage.hasAlpha = true;
        glyphImage.pixels.assign(256 * 32, 0xFFFFFFFFu);
        const std::vector<unsigned char> glyphDds = Platform::encodeDds(glyphImage);
        write("Fonts/b.dds", std::string(glyphDds.begin(), glyphDds.end()));
        const std::string button = "Visible='1' Enable='1' size='40,40' Picture='Textures/post.dds' anim_columns='1' "
                                   "frame_disabled='0' frame_normal='0' frame_hover='0' frame_pressed='0'";
        const std::string text = "Visible='1' Enable='1' Localized='0' Font='Fonts/b.fnt' Texture='Fonts/b.dds' "
                                 "size='150,20'";
        std::string tip = "<B " + button + "><Tip WaitTime='0' TipsAlphaChangeTime='0.01'>" +
            "<Image Visible='1' size='160,100' Picture='Textures/post.dds'/>";
        for (const char* corner : {"UpLeftImage", "UpRightImage", "DownLeftImage", "DownRightImage"}) {
            tip += std::string("<") + corner + " Picture='Textures/post.dds'/>";
        }
        tip += "<Cargo Visible='1' Enable='1' size='0,0' Offset='40,0'>" + priceItems(6) + "</Cargo>";
        tip += "<CargoText " + text + "/><PriceText " + text + "/>";
        tip += "<Price Visible='1' Enable='1' size='0,0' Offset='40,0'>" + priceItems(6) + "</Price>";
        tip += "<PriceListExt Visible='1' Enable='1' size='0,0' Offset='40,0'>" + priceItems(3) + "</PriceListExt>";
        write("tip.xml", tip + "</Tip></B>");
        write("plain.xml", "<B " + button + "/>");
        write("line.xml", "<L Visible='1' Enable='1' size='0,0' Offset='40,0' ShowWithX='1'>" + priceItems(6) + "</L>");
        write("compact.xml",
            "<L Visible='1' Enable='1' size='0,0' Offset='40,20' ShowWithX='1' Compact='1'>" + priceItems(6) + "</L>");
        m_files = std::make_unique<cFileManager>(m_root.string(), "pack");
        m_cache = std::make_unique<cResourceManager>();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_graphics = std::make_unique<cGraphics>(m_context);
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        UI::getCursorPosition() = Vector2(-1000, -1000);
        m_screen = new cView(nullptr);
        m_screen->show();
        m_screen->enable();
        iXML* tipDocument = m_cache->getXML("tip.xml");
        for (Int k = 0; k < _tips; ++k) {
            auto* b = new cTips<cBuyButton>(m_screen);
            b->loadXML(tipDocument);
            b->setPosition(place(k));
            b->setBuyable(true);
            sInfoTipData cargo;
            cargo.amounts = {0, 3, 0, 0, 0};
            cargo.text = u"A mill";
            b->setInfoTipCargo(cargo);
            b->setInfoTipPrice(price(k));
            m_tips.push_back(b);
        }
        tipDocument->release();
        iXML* plainDocument = m_cache->getXML("plain.xml");
        for (Int k = 0; k < _plain; ++k) {
            auto* b = new cBuyButton(m_screen);
            b->loadXML(plainDocument);
            b->setPosition(place(k));
        }
        plainDocument->release();
    }
    ~cTipsScene() {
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
    // The clock's step of 16 ms and the process pass.
    void frame() {
        Platform::Headless::clock().m_now += 16;
        m_timer->process();
        processPass();
    }
    // The cursor rests on the first tooltip button until its panel is shown.
    void showFirst() {
        cTips<cBuyButton>* b = m_tips.front();
        UI::getCursorPosition() = b->getPosition();
        b->hovered();
        for (Int k = 0; k < 10 && b->getTipAlpha() < 1; ++k) frame();
    }
    cTips<cBuyButton>& firstTip() { return *m_tips.front(); }
    // A price list of six items read from the document.
    cPriceList* makeList(Bool _compact) {
        iXML* document = m_cache->getXML(_compact ? "compact.xml" : "line.xml");
        auto* list = new cPriceList(m_screen);
        list->loadXML(document);
        document->release();
        return list;
    }
    static sInfoTipData price(Int _round) {
        sInfoTipData data;
        data.amounts = {120 + _round % 2, 0, 40, 15 + _round % 2, 0};
        data.men = 2;
        data.text = _round % 2 ? u"Upgrade" : u"Build";
        return data;
    }

private:
    static Vector2 place(Int _k) {
        return Vector2(static_cast<Float>(_k * 7 % 760 + 20), static_cast<Float>(_k * 13 % 560 + 20));
    }
    void write(const String& _name, const std::string& _bytes) {
        std::ofstream out(m_root / _name, std::ios::binary);
        out << _bytes;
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
    std::vector<cTips<cBuyButton>*> m_tips;
};

void perFrame(benchmark::State& _state) {
    _state.counters["per_16.7ms"] = benchmark::Counter(kFrameAt60Hz, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TipsProcessPass(benchmark::State& _state) {
    cTipsScene scene(static_cast<Int>(_state.range(0)), static_cast<Int>(_state.range(1)));
    if (_state.range(2)) scene.showFirst();
    scene.frame();
    for (auto _ : _state) scene.frame();
    perFrame(_state);
}
BENCHMARK(BM_TipsProcessPass)
    ->ArgNames({"tips", "plain", "shown"})
    ->Args({1000, 0, 0})
    ->Args({0, 1000, 0})
    ->Args({1000, 0, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_UpdateTipData(benchmark::State& _state) {
    cTipsScene scene(1, 0);
    cTips<cBuyButton>& b = scene.firstTip();
    const Bool changing = _state.range(0) != 0;
    Int round = 0;
    for (auto _ : _state) {
        if (changing) b.setInfoTipPrice(cTipsScene::price(++round));
        b.updateTipData();
    }
    perFrame(_state);
}
BENCHMARK(BM_UpdateTipData)->ArgNames({"changing"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PriceListUpdateView(benchmark::State& _state) {
    cTipsScene scene(0, 0);
    cPriceList* list = scene.makeList(_state.range(0) != 0);
    const Bool changing = _state.range(1) != 0;
    for (Int i = 0; i < list->getItemCount(); ++i) {
        list->setPrice(i, 10 + i);
        list->setAvailable(i, 12);
    }
    Int round = 0;
    for (auto _ : _state) {
        if (changing) list->setPrice(0, 10 + (++round % 2));
        list->updateView();
    }
    perFrame(_state);
}
BENCHMARK(BM_PriceListUpdateView)
    ->ArgNames({"compact", "changing"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
