// The demo screen drawn by the renderer on an offscreen OpenGL context, checked at its key pixels:
// a picture, the faded-in panel and its border, the progress bar left of its value, the lid on the
// cut edge and the backdrop past it, and the lit box.
#include "demo/DemoScreen.h"
#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/sound/SoundKinds.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "gl/GlTestSupport.h"
#include "platform/gl/EglGpu.h"
#include "support/GraphicsFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace Engine;
using namespace TestSupport;

namespace {

::testing::AssertionResult near(UInt a, UInt b, UInt tolerance) {
    return GlTest::near(a, b, tolerance, false);
}

// Run with glyph texts and with text textures ("TTFUsage").
class DemoScreenPixels : public cGraphicsFixture, public ::testing::WithParamInterface<Bool> {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        Platform::services().gpu = &m_gpu;
        settings("width='800' height='600'");
        // The light of the sample constants.
        constants("<lightConfig count='1'/><lights0 count='1' ambient='0x303030' light_0_type='3'"
                  " light_0_diffuse='0xFFE0E0E0' light_0_direction='0.5 -0.5 -1'/>" +
                  std::string("<game TTFUsage='") + (GetParam() ? "1" : "0") + "'/>");
        const std::filesystem::path data = QUORVIN_DATA_DIR;
        for (const char* folder : {"UI", "Textures/Demo", "Models", "Fonts", "Sounds"}) {
            std::filesystem::create_directories(root() / folder);
            std::filesystem::copy(data / folder, root() / folder, std::filesystem::copy_options::recursive);
        }
        registerSoundResourceKinds();
        UI::getCursorPosition() = Vector2(0, 0);
    }
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        cGraphicsFixture::TearDown();
    }
    static UInt at(const Platform::sImage& image, Int x, Int y) { return image.pixels[std::size_t(y) * image.width + x]; }
    // How many pixels of the rectangle (right and bottom excluded) pass the test.
    template <class F>
    static Int count(const Platform::sImage& _image, Int _left, Int _top, Int _right, Int _bottom, F&& _test) {
        Int n = 0;
        for (Int y = _top; y < _bottom; ++y) {
            for (Int x = _left; x < _right; ++x) n += _test(at(_image, x, y)) ? 1 : 0;
        }
        return n;
    }
    static Bool yellow(UInt _c) { return (_c >> 16 & 0xFF) > 0xD0 && (_c >> 8 & 0xFF) > 0xD0 && (_c & 0xFF) < 0x90; }
    static Bool white(UInt _c) { return (_c >> 16 & 0xFF) > 0xD0 && (_c >> 8 & 0xFF) > 0xD0 && (_c & 0xFF) > 0xD0; }

    Platform::Gl::cEglGpu m_gpu;
};

TEST_P(DemoScreenPixels, TheKeyPixelsOfTheDemoScreen) {
    start();
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    cLogic logic;
    cDemoScreen::open();
    // The panel's half second of fade-in, in frames of 50 ms.
    for (Int k = 0; k < 12; ++k) {
        Platform::Headless::clock().m_now += 50;
        logic.process();
    }
    Platform::sImage out;
    ASSERT_EQ(graphics().getDevice()->readBackBuffer(out), Platform::S_OK);
    ASSERT_EQ(out.width, 800);
    EXPECT_TRUE(near(at(out, 140, 330), 0xF0B020u, 4));    // the sun
    EXPECT_TRUE(near(at(out, 560, 200), 0xD0D8E8u, 4));    // the panel, opaque
    EXPECT_TRUE(near(at(out, 401, 200), 0x506070u, 4));    // its border
    EXPECT_TRUE(near(at(out, 210, 480), 0x34C242u, 8));    // the bar near its left end
    EXPECT_TRUE(near(at(out, 440, 480), 0xFFFFFFu, 4));    // the lid on the cut edge at 60 of 100
    const UInt past = at(out, 470, 480);                    // the backdrop: dark, no green
    EXPECT_LT((past >> 8) & 0xFF, 0x40u);
    EXPECT_TRUE(near(at(out, 300, 80), 0x3A6EA5u, 4)); // the counting button, normal
    EXPECT_TRUE(near(at(out, 700, 545), 0x30D040u, 4)); // the tick of the box loaded checked
    EXPECT_TRUE(near(at(out, 430, 545), 0x5070A0u, 4)); // the slider's knob at 60 of 100
    // The box, lit: orange, brighter than its ambient light alone (0x30 of 0xE0, 0x80, 0x40).
    const UInt box = at(out, 680, 420);
    const UInt r = box >> 16 & 0xFF, g = box >> 8 & 0xFF, b = box & 0xFF;
    EXPECT_GT(r, g) << std::hex << box;
    EXPECT_GT(g, b) << std::hex << box;
    EXPECT_GT(r, 0x60u) << std::hex << box;
    // Its right face, turned away from the light, has the ambient light alone.
    EXPECT_TRUE(near(at(out, 715, 430), 0x303030u, 4));
    // The yellow title centred at the top and the price, nothing yellow beside them.
    EXPECT_GT(count(out, 300, 20, 500, 62, yellow), 40);
    EXPECT_EQ(count(out, 0, 20, 200, 62, yellow), 0);
    EXPECT_GT(count(out, 340, 515, 460, 546, yellow), 20);
    // The white line starting at x 24 and the one ending at x 776, both on y 580.
    EXPECT_GT(count(out, 24, 570, 200, 592, white), 20);
    EXPECT_EQ(count(out, 0, 570, 22, 592, white), 0);
    EXPECT_GT(count(out, 600, 570, 776, 592, white), 20);
    EXPECT_EQ(count(out, 779, 570, 800, 592, white), 0);
    // The white blocks of text, under the panel.
    EXPECT_GT(count(out, 405, 310, 575, 390, white), 40);
    EXPECT_GT(count(out, 405, 395, 575, 455, white), 20);
}

INSTANTIATE_TEST_SUITE_P(Texts, DemoScreenPixels, ::testing::Bool(),
                         [](const auto& _info) { return std::string(_info.param ? "TextTextures" : "Glyphs"); });
// The overlay button under the cursor: it marks its shape in the stencil buffer and its overlay
// (colour FFFFA040, flags 8 and 1) lights the pixels there: twice the red, 1 + 0xA0 / 255 of the
// green, 1.25 of the blue.
TEST_P(DemoScreenPixels, TheOverlayButtonTintsItsShapeWhenHovered) {
    start();
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    cLogic logic;
    cDemoScreen::open();
    cOverlayButton* button = cDemoScreen::instance()->getOverlayButton();
    ASSERT_NE(button, nullptr);
    UI::getCursorPosition() = Vector2(300, 230);
    button->mouseMoved();
    ASSERT_EQ(button->getState(), eButtonState::Hover);
    for (Int k = 0; k < 12; ++k) {
        Platform::Headless::clock().m_now += 50;
        logic.process();
    }
    Platform::sImage out;
    ASSERT_EQ(graphics().getDevice()->readBackBuffer(out), Platform::S_OK);
    EXPECT_TRUE(near(at(out, 300, 230), 0x74B3CEu, 6)); // 0x3A6EA5 lit
    EXPECT_TRUE(near(at(out, 300, 80), 0x3A6EA5u, 4)); // the counting button beside it, untouched
}

// Opened with the cursor resting on the overlay button: the tint shows without a move.
TEST_P(DemoScreenPixels, TheOverlayButtonOpenedUnderTheCursorTintsAtOnce) {
    start();
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    cLogic logic;
    UI::getCursorPosition() = Vector2(300, 230);
    cDemoScreen::open();
    for (Int k = 0; k < 12; ++k) {
        Platform::Headless::clock().m_now += 50;
        logic.process();
    }
    Platform::sImage out;
    ASSERT_EQ(graphics().getDevice()->readBackBuffer(out), Platform::S_OK);
    EXPECT_TRUE(near(at(out, 300, 230), 0x74B3CEu, 6));
}

} // namespace
