// The options screen over the sample data: the volumes from the sliders in whole percents and the
// bars at the sliders' values, the sliders without sound, the full-screen box with the renderer's
// reset requests (also in a build that must stay windowed), the box following a mode change made
// elsewhere, and Escape under the screen.
#include "game/shell/Options.h"

#include "engine/core/Profile.h"
#include "game/shell/Game.h"
#include "game/shell/MainMenu.h"
#include "game/shell/YesNoExit.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace TestSupport;

namespace {

// Works the options screen and compares its sliders, bars and box with the sound service, the
// stored settings and the resets counted by the headless device. Slider tests mostly call the
// change callback directly, while one drags with the mouse. Box tests click and then run a frame,
// in which the reset is carried out and the box is matched to the setting. Sound failure, volumes
// and settings sections must be in place before the screen is constructed, as it reads them at its
// start.
constexpr UInt KEY_ESCAPE = 0x01;

Bool fullscreen() {
    Bool value = false;
    cSettings::instance()->getPropertyT("graphics", "fullscreen", value);
    return value;
}

class OptionsTest : public cShellFixture {
protected:
    void SetUp() override { cShellFixture::SetUp(); }
    // The given text is passed on as extra settings sections, for example the one that allows
    // windowed mode only.
    cOptions& open(const std::string& _sections = "") {
        startShell(_sections);
        auto* options = new cOptions();
        frame();
        return *options;
    }
    // This is a running total, so tests remember it first and compare the difference.
    int resets() { return Platform::Headless::gpu().m_device->count(Platform::Headless::eGpuCall::Reset); }
    // A click turns the box either way, so on a checked box this is an untick.
    void tick(cOptions& _options) { click(_options.getFullScreenBox()); }
};

TEST_F(OptionsTest, TheVolumeTakesTheSlidersWholePartWithinZeroToAHundredAndTheBarItsValue) {
    cOptions& options = open();
    struct sCase {
        Float value;
        UInt volume;
    };
    // The fraction is cut off, not rounded: 37.8 gives 37 and 0.5 gives 0. Values outside the
    // range are clamped, so -5 gives 0 and 150 gives 100.
    for (const sCase& c : {sCase{37.8f, 37}, sCase{-5, 0}, sCase{150, 100}, sCase{100, 100}, sCase{0.5f, 0}}) {
        SCOPED_TRACE(c.value);
        cScrollBox* sound = options.getSoundSlider();
        // Calling the callback directly lets values outside the slider's range reach the handler.
        sound->getOnChange()(sound, c.value);
        EXPECT_EQ(m_sound->getSoundVolume(), c.volume);
        // The bar keeps the raw value: for 150 it holds 150 while the volume is 100.
        EXPECT_FLOAT_EQ(options.getSoundBar()->m_currentValue, c.value);
        cScrollBox* music = options.getMusicSlider();
        music->getOnChange()(music, c.value);
        EXPECT_EQ(m_sound->getMusicVolume(), c.volume);
        EXPECT_FLOAT_EQ(options.getMusicBar()->m_currentValue, c.value);
    }
}

TEST_F(OptionsTest, TheMusicSliderDraggedByTheMouseThenTheBoxTicked) {
    cOptions& options = open();
    placeCursor(Vector2(520, 305));
    frame();
    Platform::Headless::input().mouseButton(0, true);
    frame();
    // The cursor moves left in steps of 20 with a frame for each, so the drag is seen as a
    // movement and not as one jump.
    for (Int x = 500; x >= 420; x -= 20) {
        placeCursor(Vector2(static_cast<Float>(x), 305));
        frame();
    }
    Platform::Headless::input().mouseButton(0, false);
    frame();
    EXPECT_EQ(m_sound->getMusicVolume(), 40u);
    EXPECT_FLOAT_EQ(options.getMusicBar()->m_currentValue, 40);
    // A tick that takes effect here shows that releasing the button ended the drag.
    tick(options);
    EXPECT_TRUE(fullscreen());
}

TEST_F(OptionsTest, TheVolumesReachTheSettingsOnlyWhenTheSoundServiceEnds) {
    cOptions& options = open();
    cScrollBox* music = options.getMusicSlider();
    music->getOnChange()(music, 40);
    UInt stored = 0;
    settingStore().getPropertyT("Sound", "Music", stored);
    EXPECT_NE(stored, 40u);
    // The screen goes before the sound service that its sliders control.
    discard(&options, ENGINE_WHERE);
    frame();
    m_sound.reset(); // as at a normal exit, before the settings are written
    settingStore().getPropertyT("Sound", "Music", stored);
    EXPECT_EQ(stored, 40u);
}

TEST_F(OptionsTest, TheSlidersAndBarsStartAtTheVolumes) {
    startShell();
    // Set between starting the shell and constructing the screen, which is why this test does not
    // use open().
    m_sound->setSoundVolume(25);
    m_sound->setMusicVolume(70);
    cOptions& options = *new cOptions();
    EXPECT_FLOAT_EQ(options.getSoundSlider()->getValue(), 25);
    EXPECT_FLOAT_EQ(options.getSoundBar()->m_currentValue, 25);
    EXPECT_FLOAT_EQ(options.getMusicSlider()->getValue(), 70);
    EXPECT_FLOAT_EQ(options.getMusicBar()->m_currentValue, 70);
    EXPECT_TRUE(options.getSoundSlider()->isEnabled());
    EXPECT_TRUE(options.getMusicSlider()->isEnabled());
}

TEST_F(OptionsTest, WithoutSoundBothSlidersAreDisabledAndTheBarsShowTheStoredVolumes) {
    // Must be set before open() starts the shell, so that the audio device already fails when
    // sound starts.
    Platform::Headless::audio().m_failOpen = true;
    cOptions& options = open();
    ASSERT_TRUE(m_sound->isDisabled());
    EXPECT_FALSE(options.getSoundSlider()->isEnabled());
    EXPECT_FALSE(options.getMusicSlider()->isEnabled());
    EXPECT_FLOAT_EQ(options.getSoundBar()->m_currentValue, static_cast<Float>(m_sound->getSoundVolume()));
    EXPECT_FLOAT_EQ(options.getMusicBar()->m_currentValue, static_cast<Float>(m_sound->getMusicVolume()));
}

TEST_F(OptionsTest, TickingFullScreenStoresItAtOnceWithOneResetAndAModeChangeElsewhereTurnsTheBox) {
    cOptions& options = open();
    EXPECT_FALSE(options.getFullScreenBox()->isChecked());
    const int before = resets();
    tick(options);
    EXPECT_TRUE(fullscreen());
    frame();
    EXPECT_EQ(resets(), before + 1);
    EXPECT_TRUE(options.getFullScreenBox()->isChecked());
    // Alt+Enter: the setting back to a window and a reset, as the engine does it.
    cSettings::instance()->setPropertyT("graphics", "fullscreen", false);
    iGraphics::instance()->setNeedReset(true);
    frame();
    EXPECT_FALSE(options.getFullScreenBox()->isChecked()); // turned without its callback
    // Two more frames give an unwanted extra reset time to show. The total stays at before + 2:
    // one for the tick and one for the mode change, none for the box turning by itself.
    frame();
    frame();
    EXPECT_EQ(resets(), before + 2);
    EXPECT_FALSE(fullscreen());
}

TEST_F(OptionsTest, AWindowedOnlyBuildTakesNoTickButAnUntickMakesAWindow) {
    cOptions& options = open("<graphics only_windowed='1'/>");
    const int before = resets();
    tick(options);
    EXPECT_FALSE(fullscreen());
    frame();
    EXPECT_FALSE(options.getFullScreenBox()->isChecked());
    frame();
    // The refused tick must cost no reset, even a frame after the box has turned back.
    EXPECT_EQ(resets(), before);
    // A full screen set before (by hand in the settings): the untick stores false with one reset.
    cSettings::instance()->setPropertyT("graphics", "fullscreen", true);
    frame();
    EXPECT_TRUE(options.getFullScreenBox()->isChecked());
    tick(options);
    EXPECT_FALSE(fullscreen());
    frame();
    EXPECT_EQ(resets(), before + 1);
    EXPECT_FALSE(options.getFullScreenBox()->isChecked());
}

TEST_F(OptionsTest, EscapeUnderTheScreenDoesNothingAndOkBringsTheMainMenuBackEnabled) {
    startShell();
    new cProfile(u"Ann");
    cGame::runProfileExist();
    frames(20, [] { return cMainMenu::instance()->getAlpha() >= 1; });
    cMainMenu& menu = *cMainMenu::instance();
    click(menu.getOptionsButton());
    cOptions* options = cOptions::instance();
    ASSERT_TRUE(options);
    // Escape is pressed twice, first while the screen may still be fading in and again when it is
    // opaque, as the menu below must not answer at either moment.
    key(KEY_ESCAPE);
    frames(40, [&] { return options->getAlpha() >= 1; });
    key(KEY_ESCAPE);
    bool dialog = false;
    for (cView* view : cView::getLiveViews()) dialog |= dynamic_cast<cYesNoExit*>(view) != nullptr;
    EXPECT_FALSE(dialog);
    click(options->getOkButton());
    frames(40, [&] { return !cOptions::instance() && menu.getAlpha() >= 1; });
    EXPECT_FALSE(cOptions::instance());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(menu.isEnabled());
}

} // namespace
