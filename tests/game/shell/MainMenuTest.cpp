// The main menu over the sample data, driven by scripted keys and clicks: Escape and the exit
// question, the screens behind its buttons opened once, the change of user, no save file when
// quitting from it, the way back from the world map to a new menu over a new fixed background, and
// a game object that must not save opening nothing.
#include "game/shell/MainMenu.h"

#include "engine/core/Profile.h"
#include "engine/ui/SelectProfile.h"
#include "game/shell/Awards.h"
#include "game/shell/Credits.h"
#include "game/shell/Entry.h"
#include "game/shell/Game.h"
#include "game/shell/GameMenu.h"
#include "game/shell/LogLoad.h"
#include "game/shell/Options.h"
#include "game/shell/StrategicMap.h"
#include "game/shell/YesNoExit.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;
using namespace TestSupport;

namespace {

// Plays a user's way through the main menu and checks which screens are alive, visible and enabled
// after each step. A test opens a profile and the menu with openMenu, sends a click or key, then
// runs frames up to a limit until a fade or a removal is done. The result of that wait is often
// dropped, so the expectations after it decide the test. Screens are found through their static
// instance or by walking the list of live views.
constexpr UInt KEY_ESCAPE = 0x01;
constexpr UInt KEY_ENTER = 0x1C;

// Counts the live views that are a T or derive from it: the cast gives null for others, and the
// comparison adds 0 or 1. A count can reveal a second screen, which a single instance pointer
// could not.
template <class T>
std::size_t liveCount() {
    std::size_t count = 0;
    for (cView* view : cView::getLiveViews()) count += dynamic_cast<T*>(view) != nullptr;
    return count;
}

class MainMenuTest : public cShellFixture {
protected:
    void SetUp() override {
        cShellFixture::SetUp();
        startShell();
    }
    // Ann's profile open and her main menu faded in.
    cMainMenu& openMenu(const char16_t* _user = u"Ann") {
        // The profile comes first, because the menu shows its user's name. The wait below reads
        // the menu's instance without a check, so the menu must exist once runProfileExist
        // returns.
        new cProfile(_user);
        cGame::runProfileExist();
        frames(20, [] { return cMainMenu::instance()->getAlpha() >= 1; });
        return *cMainMenu::instance();
    }
    bool saveFileWritten() const {
        // The directory iterator throws on a missing directory, and no directory also means no
        // save file.
        if (!std::filesystem::exists(profiles())) return false;
        for (const auto& entry : std::filesystem::directory_iterator(profiles())) {
            if (entry.path().extension() == ".save") return true;
        }
        return false;
    }
};

TEST_F(MainMenuTest, EscapeOpensTheExitQuestionOnceAndNoBringsTheMenuBack) {
    cMainMenu& menu = openMenu();
    EXPECT_EQ(menu.getUserName()->getText(), u"Ann");
    key(KEY_ESCAPE);
    EXPECT_EQ(liveCount<cYesNoExit>(), 1u);
    EXPECT_FALSE(menu.isEnabled());
    key(KEY_ESCAPE); // the menu is disabled: its Escape is unbound
    frame();
    EXPECT_EQ(liveCount<cYesNoExit>(), 1u);
    cYesNoExit* dialog = nullptr;
    for (cView* view : cView::getLiveViews()) {
        if (auto* d = dynamic_cast<cYesNoExit*>(view)) dialog = d;
    }
    // The question fades in, so the click on No waits until it is fully opaque.
    frames(20, [&] { return dialog->getAlpha() >= 1; });
    click(dialog->getNoButton());
    frames(40, [] { return liveCount<cYesNoExit>() == 0; });
    EXPECT_EQ(liveCount<cYesNoExit>(), 0u);
    EXPECT_TRUE(menu.isEnabled());
    // A question opened now shows that Escape is bound again after the menu was enabled.
    key(KEY_ESCAPE);
    EXPECT_EQ(liveCount<cYesNoExit>(), 1u);
}

TEST_F(MainMenuTest, OptionsPressedTwiceOpensOneScreenWhoseOkBringsTheMenuBack) {
    cMainMenu& menu = openMenu();
    click(menu.getOptionsButton());
    click(menu.getOptionsButton());
    EXPECT_EQ(liveCount<cOptions>(), 1u);
    cOptions* options = cOptions::instance();
    EXPECT_EQ(options->getReturnView(), &menu);
    // Two fades overlap here: the options screen comes in while the menu goes out, and the wait
    // ends when both are done.
    frames(40, [&] { return options->getAlpha() >= 1 && !menu.isVisible(); });
    EXPECT_FALSE(menu.isVisible());
    click(options->getOkButton());
    frames(40, [&] { return !cOptions::instance() && menu.getAlpha() >= 1; });
    EXPECT_FALSE(cOptions::instance());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(menu.isEnabled());
}

TEST_F(MainMenuTest, CreditsAndAwardsOpenOnceAndTheirReturnButtonsBringTheMenuBack) {
    cMainMenu& menu = openMenu();
    // Holds plain function pointers so that one loop can serve two unrelated screen classes;
    // lambdas without captures and instances of liveCount convert to them.
    struct sCase {
        const char* name;
        cMainMenu::cCaptionButton* opener;
        void (*press)(cView*);
        std::size_t (*count)();
        // Looked up when called, not when the table is built, because the screen does not exist
        // until its opener is clicked.
        cControl* (*returnButton)();
    };
    const sCase cases[] = {
        {"credits", menu.getCreditsButton(), &cMainMenu::onCredits, &liveCount<cCredits>,
            [] { return static_cast<cControl*>(cCredits::instance()->getReturnButton()); }},
        {"awards", menu.getAwardsButton(), &cMainMenu::onAwards, &liveCount<cAwards>,
            [] { return static_cast<cControl*>(cAwards::instance()->getReturnButton()); }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        click(c.opener);
        c.press(c.opener); // pressed again while its screen is open (the screen covers the button)
        EXPECT_EQ(c.count(), 1u);
        frames(40, [&] { return !menu.isVisible(); });
        EXPECT_FALSE(menu.isVisible());
        click(c.returnButton());
        // The screen's removal and the menu's fade-in may end on different frames, so the wait
        // asks for both.
        frames(40, [&] { return c.count() == 0 && menu.getAlpha() >= 1; });
        EXPECT_EQ(c.count(), 0u);
        EXPECT_TRUE(menu.isVisible());
        EXPECT_TRUE(menu.isEnabled());
    }
}

TEST_F(MainMenuTest, ChangeUserWithOkShowsTheNewNameAndCancelKeepsTheOld) {
    // Bob's object is deleted before openMenu creates Ann's, so Ann is the current user at the
    // start.
    delete new cProfile(u"Bob"); // a second profile on the list
    cMainMenu& menu = openMenu();
    // Cancel has to run first: it expects Ann, who is no longer the current user once Bob has been
    // chosen.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "Ok with Bob" : "cancel");
        click(menu.getChangeUserButton());
        cSelectProfile* screen = cSelectProfile::instance();
        ASSERT_TRUE(screen);
        EXPECT_FALSE(menu.isEnabled());
        frames(20, [&] { return screen->getAlpha() >= 1; });
        if (ok) {
            type(u"Bob");
            key(KEY_ENTER);
        } else {
            key(KEY_ESCAPE);
        }
        frames(40, [] { return !cSelectProfile::instance(); });
        EXPECT_FALSE(cSelectProfile::instance());
        EXPECT_TRUE(menu.isEnabled());
        EXPECT_EQ(menu.getUserName()->getText(), ok ? u"Bob" : u"Ann");
        // The label could change alone, so the profile itself is checked too.
        EXPECT_EQ(cProfile::instance()->getCurrentUser(), ok ? u"Bob" : u"Ann");
    }
}

TEST_F(MainMenuTest, ExitAndYesFromTheMainMenuEndTheLoopAndWriteNoSaveFile) {
    cMainMenu& menu = openMenu();
    click(menu.getExitButton());
    cYesNoExit* dialog = nullptr;
    for (cView* view : cView::getLiveViews()) {
        if (auto* d = dynamic_cast<cYesNoExit*>(view)) dialog = d;
    }
    ASSERT_TRUE(dialog);
    frames(20, [&] { return dialog->getAlpha() >= 1; });
    click(dialog->getYesButton());
    EXPECT_TRUE(Platform::Headless::windows().m_queue.isQuitPosted());
    // Called by hand, since the test sees the quit posted but does not run a program's exit.
    exitTimeSave();
    EXPECT_FALSE(saveFileWritten());
}

TEST_F(MainMenuTest, TheWorldMapsMainMenuButtonSavesAndLeadsToANewMenuOverANewFixedBackground) {
    cMainMenu& menu = openMenu();
    // Serials are kept instead of pointers: the old objects are destroyed, and a new one could be
    // placed at the same address.
    const LongLong menuSerial = menu.getSerial();
    const LongLong backSerial = cMainMenu::getFixedBack()->getSerial();
    click(menu.getStartButton());
    EXPECT_TRUE(cGame::instance());
    EXPECT_TRUE(cLogLoad::instance());
    ASSERT_TRUE(frames(40, [] { return cStrategicMap::instance() != nullptr; }));
    // Start took the menu and its fixed background away.
    EXPECT_FALSE(cMainMenu::instance());
    EXPECT_FALSE(cMainMenu::getFixedBack());
    // With no file at this point, the one found after the next click must come from the map's
    // button.
    EXPECT_FALSE(saveFileWritten());
    click(cStrategicMap::instance()->getMainMenuButton());
    EXPECT_TRUE(saveFileWritten());
    EXPECT_TRUE(cLogLoad::instance());
    // The way back also runs through a loading screen, so the new menu appears some frames after
    // the click.
    ASSERT_TRUE(frames(40, [] { return cMainMenu::instance() != nullptr; }));
    EXPECT_FALSE(cGame::instance());
    EXPECT_FALSE(cStrategicMap::instance());
    EXPECT_FALSE(cGameMenu::instance()); // the level screen's game menu went first
    EXPECT_NE(cMainMenu::instance()->getSerial(), menuSerial);
    ASSERT_TRUE(cMainMenu::getFixedBack());
    EXPECT_NE(cMainMenu::getFixedBack()->getSerial(), backSerial);
    EXPECT_TRUE(cMainMenu::getFixedBack()->isVisible());
    EXPECT_EQ(cMainMenu::instance()->getUserName()->getText(), u"Ann");
}

TEST_F(MainMenuTest, AGameObjectThatMustNotSaveOpensNeitherTheLoadingScreenNorTheWorldMap) {
    new cProfile(u"Ann");
    new cGame(nullptr, true);
    EXPECT_FALSE(cLogLoad::instance());
    // Absence has no event to wait for, so a fixed ten frames give a loading screen or map time to
    // appear.
    for (int k = 0; k < 10; ++k) frame();
    EXPECT_FALSE(cStrategicMap::instance());
    EXPECT_FALSE(cLogLoad::instance());
}

} // namespace
