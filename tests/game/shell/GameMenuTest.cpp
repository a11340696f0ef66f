// The in-level game menu over level 1 of the sample data, driven by scripted keys and clicks: Escape, Enter
// and Continue, the panel's button, the three confirmations with their keys, Yes and No, the way to
// the main menu through its loading screen, the screens opened once, and Escape on the level again
// after every way back into it.
#include "game/shell/GameMenu.h"

#include "engine/core/Profile.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/level/LevelState.h"
#include "game/level/TacticMap.h"
#include "game/services/GameStrings.h"
#include "game/shell/Awards.h"
#include "game/shell/Game.h"
#include "game/shell/Help.h"
#include "game/shell/LogLoad.h"
#include "game/shell/MainMenu.h"
#include "game/shell/Options.h"
#include "game/shell/StrategicMap.h"
#include "game/shell/YesNoExt.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;
using namespace TestSupport;

namespace {

constexpr UInt KEY_ESCAPE = 0x01;
constexpr UInt KEY_ENTER = 0x1C;
constexpr UInt KEY_SPACE = 0x39;

template <class T>
std::size_t liveCount() {
    std::size_t count = 0;
    for (cView* view : cView::getLiveViews()) count += dynamic_cast<T*>(view) != nullptr;
    return count;
}

template <class T>
T* live() {
    for (cView* view : cView::getLiveViews()) {
        if (auto* found = dynamic_cast<T*>(view)) return found;
    }
    return nullptr;
}

class GameMenuTest : public cShellFixture {
protected:
    void SetUp() override {
        cShellFixture::SetUp();
        startShell();
        new cGameStrings();
        new cProfile(u"Ann");
        new cGame(nullptr, false);
        ASSERT_TRUE(frames(40, [] { return cStrategicMap::instance() != nullptr; }));
        frame();
        m_map = cStrategicMap::instance();
        m_level = cTacticMap::instance();
        m_menu = cGameMenu::instance();
        ASSERT_TRUE(m_level && m_menu);
        enter(1);
    }
    void TearDown() override {
        cShellFixture::TearDown();
        delete cGameStrings::instance();
    }
    // The node clicked, then frames until the zoom-in has ended, the caravan has come and the level runs.
    void enter(std::size_t _level) {
        click(m_map->getNode(_level));
        ASSERT_TRUE(m_level->isNewLevelEffectRunning());
        ASSERT_TRUE(frames(400, [&] { return running(); }));
        ASSERT_TRUE(m_level->isEnabled());
    }
    // Play has begun and the start point's caravan has brought the men.
    bool running() const {
        const cStartPoint* start = m_level->getStartPoint();
        return !m_level->getNotRunning() && !m_level->isNewLevelEffectRunning() && start && start->getMenBorn() == 1;
    }
    // Frames until the zoom-out has ended on the world map.
    void awaitWorldMap() {
        ASSERT_TRUE(frames(400, [&] { return !m_level->isNewLevelEffectRunning() && m_map->isEnabled(); }));
    }
    // Escape on the level, then frames until the menu has faded in.
    void openMenu() {
        key(KEY_ESCAPE);
        ASSERT_TRUE(frames(40, [&] { return m_menu->getAlpha() >= 1; }));
    }
    bool menuOpen() const { return m_menu->isVisible() && !m_menu->isFadingOut(); }
    // The level paused under an enabled menu.
    void expectPaused() {
        EXPECT_TRUE(menuOpen());
        EXPECT_TRUE(m_menu->isEnabled());
        EXPECT_FALSE(m_level->isEnabled());
        EXPECT_FALSE(m_level->getControlPanel()->isEnabled());
        EXPECT_TRUE(m_level->getDialogOpen());
        EXPECT_FALSE(m_level->isBound());
    }
    void expectRunning() {
        EXPECT_TRUE(m_level->isEnabled());
        EXPECT_TRUE(m_level->isVisible());
        EXPECT_TRUE(m_level->getControlPanel()->isEnabled());
        EXPECT_TRUE(m_level->getControlPanel()->isVisible());
        EXPECT_FALSE(m_level->getDialogOpen());
        EXPECT_TRUE(m_level->isBound());
    }
    // Opens the confirmation of that button and waits for its dialog.
    cYesNoExt* ask(cGameMenu::cCaptionButton* _button) {
        click(_button);
        cYesNoExt* dialog = live<cYesNoExt>();
        EXPECT_TRUE(dialog);
        EXPECT_FALSE(m_menu->isEnabled());
        frames(40, [&] { return dialog && dialog->getAlpha() >= 1; });
        return dialog;
    }
    bool saveFileWritten() const {
        if (!std::filesystem::exists(profiles())) return false;
        for (const auto& entry : std::filesystem::directory_iterator(profiles())) {
            if (entry.path().extension() == ".save") return true;
        }
        return false;
    }
    // Both keys released in one frame.
    void releaseTogether(UInt _a, UInt _b) {
        Platform::Headless::input().pressKey(_a);
        Platform::Headless::input().pressKey(_b);
        frame();
        Platform::Headless::input().releaseKey(_a);
        Platform::Headless::input().releaseKey(_b);
        frame();
    }

    cStrategicMap* m_map = nullptr;
    cTacticMap* m_level = nullptr;
    cGameMenu* m_menu = nullptr;
};

TEST_F(GameMenuTest, TheMenuIsCreatedHiddenWithTheLevelAndItsPanel) {
    EXPECT_EQ(m_menu->getParent(), nullptr);
    EXPECT_EQ(m_level->getControlPanel()->getParent(), m_level);
    EXPECT_FALSE(m_menu->isVisible());
    expectRunning();
    EXPECT_THROW(new cGameMenu(), const char*);
}

TEST_F(GameMenuTest, EscapeOrEnterContinuesTheLevel) {
    for (UInt key : {KEY_ESCAPE, KEY_ENTER}) {
        SCOPED_TRACE(key);
        openMenu();
        expectPaused();
        const Int binds = m_level->getBindAllCount();
        this->key(key);
        expectRunning();
        EXPECT_EQ(m_level->getBindAllCount(), binds + 1);
        ASSERT_TRUE(frames(40, [&] { return !m_menu->isVisible(); }));
    }
    // The Continue button does the same, and the panel's button opens the menu as Escape does.
    click(m_level->getControlPanel()->getMainMenuButton());
    ASSERT_TRUE(frames(40, [&] { return m_menu->getAlpha() >= 1; }));
    expectPaused();
    click(m_menu->getContinueButton());
    expectRunning();
}

TEST_F(GameMenuTest, WhileAConfirmationIsOpenTheDialogTakesTheKeys) {
    openMenu();
    for (cGameMenu::cCaptionButton* button :
        {m_menu->getReplayButton(), m_menu->getMapButton(), m_menu->getMainMenuButton()}) {
        cYesNoExt* dialog = ask(button);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->getText()->getText(),
            button == m_menu->getReplayButton() ? u"Start this level again?" : u"Leave this level?");
        key(KEY_ESCAPE); // No: the menu is enabled again over the paused level
        ASSERT_TRUE(frames(40, [] { return liveCount<cYesNoExt>() == 0; }));
        expectPaused();
        // The dialog's No was not a Continue, and the menu takes Escape again.
    }
    cYesNoExt* dialog = ask(m_menu->getMainMenuButton());
    dialog->setNoCallback(&cGameMenu::onQuestionDecline);
    click(dialog->getNoButton());
    ASSERT_TRUE(frames(40, [] { return liveCount<cYesNoExt>() == 0; }));
    expectPaused();
    key(KEY_ESCAPE);
    expectRunning();
}

TEST_F(GameMenuTest, YesOnReplayStartsTheLevelAgainOnceAndSavesNothing) {
    // Leave for the world map and enter again: the level has a saved state.
    openMenu();
    ask(m_menu->getMapButton());
    releaseTogether(KEY_SPACE, KEY_ENTER);
    awaitWorldMap();
    ASSERT_TRUE(cGame::instance()->getLevelState(1));
    const std::vector<unsigned char> saved = cGame::instance()->getLevelState(1)->getBytes();
    ASSERT_TRUE(frames(40, [&] { return !m_menu->isVisible(); }));
    enter(1);
    openMenu();
    ask(m_menu->getReplayButton());
    const Int binds = m_level->getBindAllCount();
    releaseTogether(KEY_ENTER, KEY_SPACE); // two Yes in one frame
    // Out to the node and in again.
    EXPECT_TRUE(m_level->isZoomingOut());
    ASSERT_TRUE(frames(800, [&] { return running(); }));
    EXPECT_EQ(m_level->getBindAllCount(), binds + 1);
    expectRunning();
    EXPECT_EQ(cGame::instance()->getLevelState(1)->getBytes(), saved);
    ASSERT_TRUE(frames(40, [&] { return !m_menu->isVisible() && liveCount<cYesNoExt>() == 0; }));
    EXPECT_FALSE(saveFileWritten());
    // The level takes Escape again.
    openMenu();
    expectPaused();
}

TEST_F(GameMenuTest, YesOnWorldMapLeavesTheLevelOnceAndEscapeThereLeavesItAlone) {
    openMenu();
    ask(m_menu->getMapButton());
    releaseTogether(KEY_SPACE, KEY_ENTER);
    EXPECT_TRUE(m_level->isZoomingOut());
    awaitWorldMap();
    ASSERT_TRUE(cGame::instance()->getLevelState(1));
    // The head of the level's state: not completed, its one bridge unmarked, previous level 0.
    const std::vector<unsigned char>& bytes = cGame::instance()->getLevelState(1)->getBytes();
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 14),
        (std::vector<unsigned char>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(m_map->isVisible());
    EXPECT_TRUE(m_map->isEnabled());
    EXPECT_FALSE(m_level->isVisible());
    EXPECT_FALSE(m_level->getControlPanel()->isVisible());
    ASSERT_TRUE(frames(40, [&] { return !m_menu->isVisible(); }));
    key(KEY_ESCAPE); // on the world map: the hidden level and the menu stay as they are
    frame();
    EXPECT_FALSE(m_level->isVisible());
    EXPECT_FALSE(m_menu->isVisible());
    enter(1);
    expectRunning();
    openMenu();
    expectPaused();
}

TEST_F(GameMenuTest, YesOnMainMenuShowsTheLoadingScreenFirstAndLeavesNothingOfTheLevel) {
    openMenu();
    ask(m_menu->getMainMenuButton());
    releaseTogether(KEY_ENTER, KEY_SPACE);
    EXPECT_EQ(liveCount<cLogLoad>(), 1u);
    EXPECT_FALSE(m_level->isVisible());
    EXPECT_FALSE(saveFileWritten()); // only the loading screen's continuation writes it
    ASSERT_TRUE(frames(80, [] { return cMainMenu::instance() != nullptr; }));
    EXPECT_TRUE(saveFileWritten());
    frame();
    EXPECT_EQ(liveCount<cGameMenu>(), 0u);
    EXPECT_EQ(liveCount<cTacticMap>(), 0u);
    EXPECT_EQ(liveCount<cControlPanel>(), 0u);
    EXPECT_EQ(liveCount<cStrategicMap>(), 0u);
    EXPECT_EQ(liveCount<cGame>(), 0u);
    EXPECT_EQ(liveCount<cYesNoExt>(), 0u);
    ASSERT_TRUE(cMainMenu::instance());
    EXPECT_TRUE(cMainMenu::instance()->isEnabled());
}

TEST_F(GameMenuTest, OptionsHelpAndAwardsOpenOnceAndBringTheMenuBack) {
    openMenu();
    struct sCase {
        const char* name;
        cGameMenu::cCaptionButton* opener;
        void (*press)(cView*);
        std::size_t (*count)();
        cControl* (*close)();
    };
    const sCase cases[] = {
        {"options", m_menu->getOptionsButton(), &cGameMenu::onOptions, &liveCount<cOptions>,
            [] { return static_cast<cControl*>(cOptions::instance()->getOkButton()); }},
        {"help", m_menu->getHelpButton(), &cGameMenu::onHelp, &liveCount<cHelp>,
            [] { return static_cast<cControl*>(cHelp::instance()->getOkButton()); }},
        {"awards", m_menu->getAwardsButton(), &cGameMenu::onAwards, &liveCount<cAwards>,
            [] { return static_cast<cControl*>(cAwards::instance()->getReturnButton()); }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        click(c.opener);
        c.press(c.opener); // again while its screen is open
        EXPECT_EQ(c.count(), 1u);
        ASSERT_TRUE(frames(40, [&] { return !m_menu->isVisible(); }));
        key(KEY_ESCAPE); // the menu is off the screen: no Continue under the screen
        key(KEY_ENTER);
        EXPECT_FALSE(m_level->isEnabled());
        click(c.close());
        ASSERT_TRUE(frames(40, [&] { return c.count() == 0 && m_menu->getAlpha() >= 1; }));
        expectPaused();
    }
    EXPECT_EQ(cOptions::instance(), nullptr);
}

} // namespace
