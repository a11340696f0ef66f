// The main menu over its fixed background drawn by the renderer on an offscreen OpenGL context,
// checked at its key pixels: the backdrop, the Start button's normal frame and the player's name.
#include "engine/app/Logic.h"
#include "engine/core/Profile.h"
#include "engine/core/Timer.h"
#include "engine/sound/SoundKinds.h"
#include "engine/ui/Scavenger.h"
#include "game/shell/MainMenu.h"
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

class MainMenuPixels : public cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        Platform::services().gpu = &m_gpu;
        settings("width='800' height='600'");
        constants("<game profiles='Profiles'/>");
        std::filesystem::copy(QUORVIN_DATA_DIR, root(), std::filesystem::copy_options::recursive);
        registerSoundResourceKinds();
    }
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        delete cProfile::instance();
        cGraphicsFixture::TearDown();
    }
    static UInt at(const Platform::sImage& image, Int x, Int y) {
        return image.pixels[std::size_t(y) * image.width + x];
    }

    Platform::Gl::cEglGpu m_gpu;
};

TEST_F(MainMenuPixels, TheMenuOverItsFixedBackground) {
    start();
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    cLogic logic;
    new cProfile(u"Ann");
    new cMainMenu();
    for (Int k = 0; k < 4; ++k) {
        Platform::Headless::clock().m_now += 50;
        logic.process();
    }
    Platform::sImage out;
    ASSERT_EQ(graphics().getDevice()->readBackBuffer(out), Platform::S_OK);
    ASSERT_EQ(out.width, 800);
    EXPECT_TRUE(near(at(out, 100, 300), 0x6A4424u, 4)); // the fixed background
    EXPECT_TRUE(near(at(out, 100, 550), 0x4A2C14u, 4)); // its lower band
    EXPECT_TRUE(near(at(out, 330, 210), 0xC08030u, 4)); // the Start button's normal frame
    EXPECT_TRUE(near(at(out, 321, 210), 0xF8E8C8u, 4)); // and its border
    // The name in yellow under its caption, nothing yellow beside it.
    Int yellow = 0, beside = 0;
    for (Int y = 138; y < 162; ++y) {
        for (Int x = 300; x < 500; ++x) {
            const UInt c = at(out, x, y);
            const bool isYellow = (c >> 16 & 0xFF) > 0xD0 && (c >> 8 & 0xFF) > 0xD0 && (c & 0xFF) < 0x90;
            (x >= 370 && x < 430 ? yellow : beside) += isYellow ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 20);
    EXPECT_EQ(beside, 0);
}

} // namespace
