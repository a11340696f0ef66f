// Text controls with what they need, for one test: the renderer on the recording device, a glyph
// font of the test's own ("Fonts/t.fnt" over the 128 × 32 texture "Fonts/t.dds": '!' to '~', each
// glyph 8 pixels wide and advancing 8, 'W' 16 and 'i' 4, all 12 high), a second font covering
// only 'A' ("Fonts/a.fnt"), the string table of the test's entries, the clock and the frame driver.
#pragma once

#include "engine/app/Logic.h"
#include "engine/core/StringManager.h"
#include "engine/core/Timer.h"
#include "engine/core/XML.h"
#include "engine/ui/Scavenger.h"
#include "platform/codecs/DdsWriter.h"
#include "support/GraphicsFixture.h"
#include "support/MemoryFile.h"
#include "writers/AssetWriters.h"

#include <memory>
#include <string>

namespace TestSupport {

class cTextFixture : public cGraphicsFixture {
protected:
    static Float advanceOf(char16_t _c) { return _c == u'W' ? 16.0f : _c == u'i' ? 4.0f : 8.0f; }
    // The glyph's left edge in the texture: eight columns of 16 pixels.
    static Float leftOf(char16_t _c) { return static_cast<Float>((_c - 33) % 8) * 16.0f / 128.0f; }

    void SetUp() override {
        cGraphicsFixture::SetUp();
        std::vector<Assets::sGlyph> glyphs;
        for (char16_t c = 33; c <= 126; ++c) {
            const float s0 = leftOf(c);
            glyphs.push_back({s0, 1.0f, s0 + advanceOf(c) / 128.0f, 1.0f - 12.0f / 32.0f, advanceOf(c) / 128.0f});
        }
        const Assets::Bytes font = Assets::fontFile({{33, 126, 0}}, glyphs);
        writeFile(root() / "Fonts/t.fnt", std::string(font.begin(), font.end()));
        const Assets::Bytes onlyA = Assets::fontFile({{'A', 'A', 32}}, glyphs);
        writeFile(root() / "Fonts/a.fnt", std::string(onlyA.begin(), onlyA.end()));
        Platform::sImage image;
        image.width = 128;
        image.height = 32;
        image.hasAlpha = true;
        image.pixels.assign(128 * 32, 0xFFFFFFFFu);
        const std::vector<unsigned char> dds = Platform::encodeDds(image);
        writeFile(root() / "Fonts/t.dds", std::string(dds.begin(), dds.end()));
    }
    void TearDown() override {
        for (Engine::cView* view : Engine::cView::getLiveViews()) Engine::discard(view, ENGINE_WHERE);
        Engine::cScavenger::free();
        m_logic.reset();
        m_timer.reset();
        m_strings.reset();
        cGraphicsFixture::TearDown();
    }

    // Attributes of the "game" constants (for example "TTFUsage='1'") and the string table's
    // entries ("<s><text>..</text><translation>..</translation></s>").
    void startText(const std::string& _game = "", const std::string& _table = "") {
        if (!_game.empty()) constants("<game " + _game + "/>");
        if (!_table.empty()) writeFile(root() / "sys/strings.xml", "<Strings>" + _table + "</Strings>");
        start();
        m_strings = std::make_unique<Engine::cStringManager>();
        m_timer = std::make_unique<Engine::cTimer>(Engine::cTimer::CLOCK_MILLISECONDS);
        m_logic = std::make_unique<Engine::cLogic>();
        m_screen = new Engine::cView(nullptr);
        m_screen->show();
        m_screen->enable();
    }
    void frame(UInt _milliseconds = 50) {
        Platform::Headless::clock().m_now += _milliseconds;
        m_logic->process();
    }
    static std::unique_ptr<Engine::cXML> parse(const std::string& _text) {
        cMemoryFile file(_text);
        return std::make_unique<Engine::cXML>(&file, "text.xml");
    }
    // A control of that class under the screen, loaded from the element.
    template <class T>
    T* make(const std::string& _element) {
        auto* control = new T(m_screen);
        control->loadXML(parse(_element).get());
        return control;
    }
    static constexpr const char* kGlyphs = "Font='Fonts/t.fnt' Texture='Fonts/t.dds'";

    std::unique_ptr<Engine::cStringManager> m_strings;
    std::unique_ptr<Engine::cTimer> m_timer;
    std::unique_ptr<Engine::cLogic> m_logic;
    Engine::cView* m_screen = nullptr;
};

} // namespace TestSupport
