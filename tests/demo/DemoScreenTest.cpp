// The demo screen read from the sample data, once per setting of "TTFUsage" and
// "RightToLeftEnable": its controls draw in depth order and, at equal depth, in creation order, each
// as a chunk of its own picture (the box as a unit, the texts last) on the recording device; the
// panel fades in and the frames play; its texts are laid out in the mode the constants choose.
#include "demo/DemoScreen.h"

#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/sound/SoundKinds.h"
#include "engine/ui/MultilineText.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "support/GraphicsFixture.h"

#include <algorithm>
#include <filesystem>

using namespace Engine;

namespace {

// TTFUsage, RightToLeftEnable.
class DemoScreenTest : public TestSupport::cGraphicsFixture, public ::testing::WithParamInterface<std::tuple<Bool, Bool>> {
protected:
    Bool textTextures() const { return std::get<0>(GetParam()); }
    Bool rightToLeft() const { return std::get<1>(GetParam()); }
    void SetUp() override {
        cGraphicsFixture::SetUp();
        constants(std::string("<game TTFUsage='") + (textTextures() ? "1" : "0") + "' RightToLeftEnable='" + (rightToLeft() ? "1" : "0") +
                  "'/>");
        const std::filesystem::path data = QUORVIN_DATA_DIR;
        std::filesystem::create_directories(root() / "UI");
        std::filesystem::copy(data / "UI", root() / "UI", std::filesystem::copy_options::recursive);
        for (const char* folder : {"Textures/Demo", "Models", "Fonts", "Sounds"}) {
            std::filesystem::create_directories(root() / folder);
            std::filesystem::copy(data / folder, root() / folder, std::filesystem::copy_options::recursive);
        }
        registerSoundResourceKinds();
        start();
    }
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        cGraphicsFixture::TearDown();
    }
    // The device texture of the picture at that path.
    UInt handleOf(const char* path) {
        cTexture* t = texture(path);
        t->release();
        return t->getTexture().handle;
    }
};

TEST_P(DemoScreenTest, TheDocumentsControlsDrawInDepthOrderAndEqualDepthsInCreationOrder) {
    cDemoScreen::open();
    cDemoScreen::open();   // once
    ASSERT_TRUE(cDemoScreen::instance());
    graphics().beginRender();
    UI::forEachVisible(&cLogic::draw);
    graphics().endRender();
    std::vector<UInt> drawn;
    for (const sChunk& chunk : graphics().getChunks()) drawn.push_back(chunk.unit ? 0 : chunk.texture);
    // The texts and the buttons after the box: in glyph mode the texts run on the glyph texture,
    // else each is a text texture of its own.
    ASSERT_GT(drawn.size(), 7u);
    const std::vector<UInt> after(drawn.begin() + 7, drawn.end());
    drawn.resize(7);
    const UInt glyphs = handleOf("Fonts/main.dds");
    const auto onGlyphs = std::count(after.begin(), after.end(), glyphs);
    if (textTextures()) {
        EXPECT_EQ(onGlyphs, 0);
        // The buttons (7 with the check box, its tick, the slider's bar and knob and the two digits)
        // and at least the lines, the price and two lines a block.
        EXPECT_GE(after.size(), 11u + 5 + 1 + 2 + 2);
        for (UInt handle : after) EXPECT_NE(handle, 0u);
    } else {
        EXPECT_GE(onGlyphs, 1);
    }
    // The box, as a unit of its own, after the pictures; the buttons at its depth come after it.
    EXPECT_EQ(drawn, (std::vector<UInt> {handleOf("Textures/Demo/back.png"), handleOf("Textures/Demo/frames.png"),
                                         handleOf("Textures/Demo/sun.png"), handleOf("Textures/Demo/panel.png"),
                                         handleOf("Textures/Demo/bar.png"), handleOf("Textures/Demo/lid.png"), 0}));
    cControl* box = cDemoScreen::instance()->getModel();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(graphics().getChunks()[6].unit, &box->getUnit());
    EXPECT_NE(box->getUnit().mesh, nullptr);
    EXPECT_TRUE(box->getUnit().lighting);
    // The bar shows 60 of 100 from its left edge, its lid on the cut edge.
    cProgressFloat* bar = cDemoScreen::instance()->getProgress();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getSprite().corners[1].x, 440);
    EXPECT_EQ(bar->getLid()->getPosition(), Vector2(440, 480));
}

TEST_P(DemoScreenTest, ThePanelFadesInAndTheFramesPlay) {
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    cLogic logic;
    cDemoScreen::open();
    cAlphaBack* panel = cDemoScreen::instance()->getPanel();
    ASSERT_NE(panel, nullptr);
    auto* frames = static_cast<cPicture*>(cDemoScreen::instance()->getCreated()[1]);
    for (Int k = 0; k < 12; ++k) {
        Platform::Headless::clock().m_now += 50;
        logic.process();
    }
    EXPECT_EQ(panel->getLevel(), 1.0f);
    EXPECT_EQ(frames->getCurrentFrame(), 1u);   // 0.6 s into 4 s of 8 frames
}

TEST_P(DemoScreenTest, TheTextsInEachAlignWrapStyleAndDirection) {
    cDemoScreen::open();
    std::vector<cTextLine*> lines;
    std::vector<cMultilineText*> blocks;
    for (cView* view : cDemoScreen::instance()->getCreated()) {
        if (auto* block = dynamic_cast<cMultilineText*>(view)) blocks.push_back(block);
        else if (auto* line = dynamic_cast<cTextLine*>(view); line && line != cDemoScreen::instance()->getPrice()) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 5u);
    ASSERT_EQ(blocks.size(), 2u);
    for (cTextLine* line : lines) {
        EXPECT_EQ(line->getUseTextTexture(), textTextures());
        EXPECT_GT(line->getWidth(), 20);
        EXPECT_EQ(line->getLetters().empty(), textTextures());
    }
    // Align 1 starts at the position, align 2 ends at it.
    EXPECT_EQ(lines[1]->getAlign(), 1u);
    EXPECT_EQ(lines[2]->getAlign(), 2u);
    const Bool mirrored = rightToLeft() && !textTextures();
    EXPECT_EQ(lines[3]->getShownText(), mirrored ? u"!42 left to Right" : u"Right to left 42!");
    EXPECT_EQ(lines[4]->getShownText(), u"Kept in order 42!");
    // Both blocks break inside their boxes; style 0 also at its line feed.
    for (cMultilineText* block : blocks) EXPECT_GE(block->getLines().size(), 2u);
    EXPECT_EQ(blocks[0]->getWrapStyle(), 0u);
    EXPECT_EQ(blocks[1]->getWrapStyle(), 1u);
    for (cTextLine* line : blocks[1]->getLines()) EXPECT_LE(line->getWidth(), 210);
    cPriceText* price = cDemoScreen::instance()->getPrice();
    ASSERT_NE(price, nullptr);
    if (!textTextures()) {
        ASSERT_EQ(price->getLetters().size(), 7u);
        // A group's gap: the distance between the first and second digit exceeds the next one.
        const auto x = [&](std::size_t k) { return price->getLetters()[k]->getPosition().x; };
        EXPECT_GT(x(1) - x(0), x(2) - x(1));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, DemoScreenTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& _info) {
                             return std::string(std::get<0>(_info.param) ? "TextTextures" : "Glyphs") +
                                    (std::get<1>(_info.param) ? "RightToLeft" : "LeftToRight");
                         });

// A click on the plain button counts up on the digits; the slider sets the progress bar.
TEST_P(DemoScreenTest, TheCountingButtonAndTheSliderWork) {
    cInput input(m_context);
    input.acquireDevices();
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    cLogic logic;
    cDemoScreen::open();
    cDemoScreen* screen = cDemoScreen::instance();
    ASSERT_NE(screen->getCountButton(), nullptr);
    ASSERT_NE(screen->getUnits(), nullptr);
    const auto frame = [&] {
        Platform::Headless::clock().m_now += 50;
        logic.process();
    };
    const auto clickAt = [&](Float _x, Float _y) {
        UI::getCursorPosition() = Vector2(_x, _y);
        Platform::Headless::input().mouseMove(1, 0);
        frame();
        Platform::Headless::input().mouseButton(0, true);
        frame();
        Platform::Headless::input().mouseButton(0, false);
        frame();
    };
    for (Int k = 0; k < 12; ++k) clickAt(300, 80);
    EXPECT_EQ(screen->getCount(), 12);
    EXPECT_EQ(screen->getTens()->getCurrentFrame(), 1u);
    EXPECT_EQ(screen->getUnits()->getCurrentFrame(), 2u);
    EXPECT_EQ(screen->getCountButton()->getState(), eButtonState::Hover);
    // The bar runs from x = 250 to 550.
    clickAt(325, 545);
    EXPECT_FLOAT_EQ(screen->getScrollBox()->getValue(), 25);
    EXPECT_FLOAT_EQ(screen->getProgress()->m_currentValue, 25);
    // The deep buttons overlap at (320, 340): only the deeper one is hovered.
    UI::getCursorPosition() = Vector2(320, 340);
    Platform::Headless::input().mouseMove(1, 0);
    frame();
    EXPECT_EQ(screen->getDeepHigh()->getState(), eButtonState::Hover);
    EXPECT_EQ(screen->getDeepLow()->getState(), eButtonState::Normal);
}

} // namespace

namespace {

// The list of nine rows shows six and scrolls.
TEST_P(DemoScreenTest, TheListShowsSixOfItsNineRowsAndScrolls) {
    cDemoScreen::open();
    cListBox* list = cDemoScreen::instance()->getList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 9u);
    const auto shown = [&] {
        UInt count = 0;
        for (UInt k = 0; k < list->getCount(); ++k) count += list->getRow(k)->isVisible() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shown(), 6u);
    EXPECT_TRUE(list->getDownButton()->isVisible());
    for (Int k = 0; k < 5; ++k) cListBox::onDown(list->getDownButton());
    EXPECT_EQ(list->getFirstLine(), 3u);
    EXPECT_FALSE(list->getDownButton()->isVisible());
    EXPECT_EQ(shown(), 6u);
}

} // namespace
