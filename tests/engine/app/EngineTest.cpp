// The engine object on the headless platform: the window it opens, the single-instance name, and
// the window events: full-screen toggle, maximise, activation, minimise, keys, close.
#include "engine/app/Engine.h"

#include "engine/app/Logic.h"
#include "engine/core/Settings.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/sound/SoundManager.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Engine;
using namespace TestSupport;
using Platform::eEventType;

namespace {

// The lambdas bound in the key test capture nothing, so they record what they receive here. These
// vectors outlive each fixture, so that test clears them before it binds.
std::vector<UInt> g_keys;
std::vector<wchar_t> g_chars;

// Files that set up a case have to be written before start(), which builds the engine from
// m_context; after that event() and frame() drive it step by step without entering its loop.
class EngineTest : public cGameFixture {
protected:
    void TearDown() override {
        // The engine has to go while the base fixture is still set up. Left to the member's
        // destructor, it would be destroyed only after cGameFixture::TearDown had run.
        m_engine.reset();
        cGameFixture::TearDown();
    }
    // The sample settings, with these attributes on "graphics".
    void writeGraphicsSettings(const std::string& attributes) {
        // This replaces the whole file, so attributes from an earlier call are gone.
        writeFile(data() / "sys/settings.xml", "<main><graphics " + attributes + "/></main>");
    }
    // stop() does not undo this, so it holds for every later start in the same test.
    void onlyWindowed() {
        writeFile(data() / "sys/constants.xml",
                  "<constants><game app_directory='Quorvin' window_title='Quorvin'/><graphics only_windowed='1'/></constants>");
    }
    // Ends the engine and forgets the settings it wrote, so the next start reads the data root's.
    void stop() {
        // The engine goes first, so that it no longer uses the context or the settings when they
        // are reset. Removing a file that does not exist only returns false, so a run that saved
        // nothing is fine too.
        m_engine.reset();
        m_context = sContext();
        std::filesystem::remove(common() / "sys/settings.xml");
    }
    cEngine& start() {
        // With an engine still held, the new one would be constructed before the old one is
        // destroyed, so a test that starts twice calls stop() in between.
        m_engine = std::make_unique<cEngine>(m_context);
        return *m_engine;
    }
    // The event goes straight to the engine and not through the queue of m_windows, so its direct
    // effects can be checked as soon as this returns.
    void event(eEventType type) {
        Platform::sEvent e;
        e.type = type;
        m_engine->windowEvent(e);
    }
    // Usable only after start(); fetch it again after a restart and do not keep the reference.
    Platform::Headless::cWindow& window() { return *m_windows.m_window; }
    // Reads the stored setting, not the window's state: between a toggle and the next frame the
    // two differ.
    Bool fullscreenSetting() {
        Bool fullscreen = false;
        cSettings::instance()->getPropertyT("graphics", "fullscreen", fullscreen);
        return fullscreen;
    }
    void frame() { cLogic::instance()->process(); }

    sContext m_context;
    std::unique_ptr<cEngine> m_engine;
};

TEST_F(EngineTest, TheWindowTakesItsTitleSizeAndCursorFromTheConfiguration) {
    struct sCase {
        const char* settings;
        Int width, height;
        Bool cursorShown;
    } cases[] = {
        {"ShowSysCursor='0'", 800, 600, false},
        {"width='1024' height='768' ShowSysCursor='1'", 1024, 768, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.settings);
        writeGraphicsSettings(c.settings);
        start();
        EXPECT_EQ(window().m_title, u"Quorvin");
        EXPECT_EQ(window().m_width, c.width);
        EXPECT_EQ(window().m_height, c.height);
        EXPECT_FALSE(window().m_fullscreen);
        EXPECT_EQ(window().m_cursorShown, c.cursorShown);
        if (c.cursorShown) {
            EXPECT_EQ(window().m_cursor, window().getSystemCursor(Platform::eSystemCursor::Arrow));
        }
        EXPECT_EQ(m_engine->getHWND(), m_context.h_wnd);
        stop();
    }
}

TEST_F(EngineTest, TheSingleInstanceNameIsTheLowerCasedExecutableName) {
    // Set before start() because the name is claimed when the engine is built. The mixed case of
    // Quorvin.BIN is what makes the lower-casing visible, and the directory does not appear in the
    // result.
    Platform::Headless::paths().m_executable = (bin() / "Quorvin.BIN").string();
    start();
    EXPECT_EQ(m_engine->getWindowClassName(), u"quorvin_quorvin.bin");
    EXPECT_EQ(Platform::Headless::instance().m_claimed, std::set<String> {"quorvin_quorvin.bin"});
    m_engine.reset();
    EXPECT_TRUE(Platform::Headless::instance().m_claimed.empty());   // given up with the engine
}

TEST_F(EngineTest, AltEnterTogglesFullScreenAtTheNextFrame) {
    start();
    event(eEventType::AltEnter);
    EXPECT_TRUE(fullscreenSetting());
    EXPECT_TRUE(iGraphics::instance()->isNeedReset());
    EXPECT_FALSE(window().m_fullscreen);
    frame();
    EXPECT_TRUE(window().m_fullscreen);
    EXPECT_FALSE(iGraphics::instance()->isNeedReset());
    event(eEventType::AltEnter);
    frame();
    EXPECT_FALSE(fullscreenSetting());
    EXPECT_FALSE(window().m_fullscreen);
    EXPECT_EQ(window().m_width, 800);
}

TEST_F(EngineTest, WithOnlyWindowedAltEnterOnlyLeavesFullScreen) {
    onlyWindowed();
    // The setting asks for full screen despite only_windowed and is honoured at start, which gives
    // the first Alt+Enter something to leave. The second one finds a window and must neither
    // change the setting nor ask for a reset.
    writeGraphicsSettings("fullscreen='1'");
    start();
    EXPECT_TRUE(window().m_fullscreen);
    event(eEventType::AltEnter);
    frame();
    EXPECT_FALSE(fullscreenSetting());
    EXPECT_FALSE(window().m_fullscreen);
    event(eEventType::AltEnter);
    EXPECT_FALSE(fullscreenSetting());
    EXPECT_FALSE(iGraphics::instance()->isNeedReset());
}

TEST_F(EngineTest, MaximisingSwitchesToFullScreenUnlessOnlyWindowedOrAlreadyThere) {
    start();
    // The window and the frame driver each keep a minimised flag, so both are set by hand to show
    // that maximising clears both.
    window().m_minimized = true;
    cLogic::instance()->setMinimized(true);
    event(eEventType::Maximize);
    EXPECT_FALSE(window().m_minimized);
    EXPECT_FALSE(cLogic::instance()->isMinimized());
    EXPECT_TRUE(fullscreenSetting());
    frame();
    EXPECT_TRUE(window().m_fullscreen);
    event(eEventType::Maximize);   // already full screen
    EXPECT_FALSE(iGraphics::instance()->isNeedReset());
    stop();
    onlyWindowed();
    writeGraphicsSettings("fullscreen='0'");
    start();
    event(eEventType::Maximize);
    EXPECT_FALSE(fullscreenSetting());
    EXPECT_FALSE(iGraphics::instance()->isNeedReset());
}

TEST_F(EngineTest, ActivationPausesAndResumesUnlessTheWindowIsMinimised) {
    start();
    event(eEventType::Activate);
    EXPECT_TRUE(Platform::Headless::input().m_acquired[0]);
    event(eEventType::Deactivate);
    EXPECT_TRUE(cLogic::instance()->isPaused());
    EXPECT_TRUE(cSoundManager::instance()->isPaused());
    EXPECT_FALSE(Platform::Headless::input().m_acquired[0]);
    // Only the window's own flag is set here, with no Minimize event, so the activation that
    // follows is refused on the window's state alone. Once the flag is cleared, the same event
    // resumes logic, sound and input.
    window().m_minimized = true;
    event(eEventType::Activate);
    EXPECT_TRUE(cLogic::instance()->isPaused());
    window().m_minimized = false;
    event(eEventType::Activate);
    EXPECT_FALSE(cLogic::instance()->isPaused());
    EXPECT_FALSE(cSoundManager::instance()->isPaused());
    EXPECT_TRUE(Platform::Headless::input().m_acquired[0]);
}

TEST_F(EngineTest, MinimiseAndRestoreSetTheFrameDriversState) {
    start();
    event(eEventType::Minimize);
    EXPECT_TRUE(cLogic::instance()->isMinimized());
    event(eEventType::Restore);
    EXPECT_FALSE(cLogic::instance()->isMinimized());
}

TEST_F(EngineTest, KeysAndCharactersReachTheInputService) {
    // Has to be set before start(); the sound manager then has no instance at all.
    m_context.no_sound = true;
    start();
    EXPECT_FALSE(cSoundManager::instance());
    g_keys.clear();
    g_chars.clear();
    cInput::instance()->bindKey([](UInt key, cView*) { g_keys.push_back(key); }, nullptr);
    cInput::instance()->bindKeyboard([](wchar_t c, cView*) { g_chars.push_back(c); }, nullptr);
    Platform::sEvent key;
    key.type = eEventType::KeyDown;
    key.key = 0x41;
    m_engine->windowEvent(key);
    Platform::sEvent ch;
    ch.type = eEventType::Char;
    // A character outside ASCII shows that the code arrives whole as a wchar_t.
    ch.ch = u'\u00e9';
    m_engine->windowEvent(ch);
    frame();
    EXPECT_EQ(g_keys, std::vector<UInt> {0x41});
    EXPECT_EQ(g_chars, std::vector<wchar_t> {L'\u00e9'});
}

TEST_F(EngineTest, TheCloseRequestAndExitEndTheLoop) {
    start();
    // Queued beforehand because process() keeps looping until it is told to quit.
    m_windows.push(eEventType::Close);
    m_engine->process();   // returns once the quit request is taken
    // The hook runs from inside the loop, the only place left to call exit() while process() holds
    // the thread. Running the same engine again also shows that the first quit request was used
    // up.
    m_windows.m_onPoll = [](int poll) {
        if (poll == 3) cLogic::instance()->exit();
    };
    m_engine->process();
    EXPECT_GE(m_windows.m_polls, 3);
}

TEST_F(EngineTest, TheCursorIsReadInLogicalCoordinates) {
    start();
    window().m_cursorX = 100;
    window().m_cursorY = 50;
    frame();
    EXPECT_EQ(cLogic::instance()->getCursorPosition(), Vector2(100, 50));
    // Full screen on a 1920 x 1080 desktop: the 1440 x 1080 box at (240, 0), 1.8 pixels per unit.
    event(eEventType::AltEnter);
    frame();   // the mode changes when the frame is drawn
    // 600 - 240 = 360 pixels into the box, and 360 / 1.8 = 200 units; vertically the box starts at
    // 0, so 540 / 1.8 = 300.
    window().m_cursorX = 240 + 360;
    window().m_cursorY = 540;
    frame();
    EXPECT_EQ(cLogic::instance()->getCursorPosition(), Vector2(200, 300));
}

} // namespace
