// The shell's dialogs drawn by the renderer on an offscreen OpenGL context: the options screen
// with its music bar at 40 % and the full-screen tick, and the exit question with its first bee.
#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/sound/SoundKinds.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/Scavenger.h"
#include "game/shell/Options.h"
#include "game/shell/YesNoExit.h"
#include "platform/gl/EglGpu.h"
#include "support/GraphicsFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace Engine;
using namespace TestSupport;

namespace {

bool near(UInt a, UInt b, UInt tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(x - y) > static_cast<int>(tolerance)) return false;
    }
    return true;
}

class DialogPixels : public cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        Platform::services().gpu = &m_gpu;
        settings("width='800' height='600'");
        constants("<game profiles='Profiles'/>");
        std::filesystem::copy(QUORVIN_DATA_DIR, root(), std::filesystem::copy_options::recursive);
        registerSoundResourceKinds();
        start();
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        m_logic = std::make_unique<cLogic>();
    }
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        m_sound.reset();
        m_logic.reset();
        m_timer.reset();
        cGraphicsFixture::TearDown();
    }
    Platform::sImage draw() {
        for (Int k = 0; k < 4; ++k) {
            Platform::Headless::clock().m_now += 50;
            m_logic->process();
        }
        Platform::sImage out;
        EXPECT_EQ(graphics().getDevice()->readBackBuffer(out), Platform::S_OK);
        EXPECT_EQ(out.width, 800);
        return out;
    }
    static UInt at(const Platform::sImage& image, Int x, Int y) {
        return image.pixels[std::size_t(y) * image.width + x];
    }

    Platform::Gl::cEglGpu m_gpu;
    std::unique_ptr<cTimer> m_timer;
    std::unique_ptr<cLogic> m_logic;
    std::unique_ptr<cSoundManager> m_sound;
};

TEST_F(DialogPixels, TheOptionsMusicBarAtFortyPercentAndTheFullScreenTick) {
    m_sound = std::make_unique<cSoundManager>();
    m_sound->setMusicVolume(40);
    settingStore().setPropertyT("graphics", "fullscreen", true);
    new cOptions();
    const Platform::sImage out = draw();
    // The music bar's row: 200 units wide from x 340, its blue part 40 % of it from the left.
    Int blue = 0, first = 800, last = -1;
    for (Int x = 320; x < 560; ++x) {
        if (near(at(out, x, 280), 0x2080E0u, 6)) {
            ++blue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    EXPECT_NEAR(blue, 80, 2);
    EXPECT_NEAR(first, 340, 1);
    EXPECT_EQ(last - first + 1, blue); // one piece
    EXPECT_TRUE(near(at(out, 500, 280), 0x605040u, 6)); // the back of the bar beyond it
    EXPECT_TRUE(near(at(out, 440, 340), 0x30D040u, 6)); // the tick in its box
}

TEST_F(DialogPixels, TheExitQuestionShowsOnlyItsFirstBee) {
    new cYesNoExit(nullptr);
    const Platform::sImage out = draw();
    EXPECT_TRUE(near(at(out, 258, 220), 0xF0D020u, 6)); // the first bee
    EXPECT_TRUE(near(at(out, 558, 220), 0xE8D8B0u, 6)); // the panel where the second would be
    EXPECT_TRUE(near(at(out, 408, 200), 0xE8D8B0u, 6)); // and the third
}

} // namespace
