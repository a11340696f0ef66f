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
#include "gl/shell/ShellPixelFixture.h"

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

class DialogPixels : public cShellPixelFixture {};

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
