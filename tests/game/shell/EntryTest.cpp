// The whole process on the headless platform: start-up and shutdown in their orders, the second
// start, the failures at start-up, while running and at shutdown, and the exit-time save.
#include "game/shell/Entry.h"

#include "engine/app/Engine.h"
#include "engine/app/Logic.h"
#include "engine/core/Constants.h"
#include "engine/core/FileManager.h"
#include "engine/core/Profile.h"
#include "engine/core/Strings.h"
#include "engine/resource/ResourceManager.h"
#include "engine/sound/Channel.h"
#include "engine/ui/NewProfile.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "engine/ui/View.h"
#include "game/buildings/Building.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/LevelBackgroundObject.h"
#include "game/level/LevelObject.h"
#include "game/level/LevelState.h"
#include "game/level/TacticMap.h"
#include "game/level/WayPoint.h"
#include "game/roads/Road.h"
#include "game/shell/Game.h"
#include "game/shell/GameMenu.h"
#include "game/shell/LogLoad.h"
#include "game/shell/MainMenu.h"
#include "game/shell/StrategicMap.h"
#include "support/FileFixture.h"
#include "support/GameFixture.h"
#include "support/Utf16.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

// Shared by every test in the process, so SetUp empties it; otherwise the exact comparisons below
// would start with the entries of an earlier test.
std::vector<std::string> g_services;

// The observer is a plain function pointer with no object behind it, hence the list at namespace
// level. ("cTimer", true) is recorded as "+cTimer"; saving steps also arrive with false and so
// appear as "-cSettings::save".
void recordService(const char* service, Bool created) { g_services.push_back(std::string(created ? "+" : "-") + service); }

// Each test sets up files or a poll callback, calls gameMain once or more, and then judges the run
// by its return value, the service list, the logs, the message boxes and the files on disk.
class EntryTest : public cGameFixture {
protected:
    void SetUp() override {
        cGameFixture::SetUp();
        g_services.clear();
        cEngine::setServiceObserver(&recordService);
    }
    // The observer is taken off before the base fixture is torn down, so nothing destroyed there
    // can still report into the list.
    void TearDown() override {
        cEngine::setServiceObserver(nullptr);
        cGameFixture::TearDown();
    }
    // Closes the window once the loop has polled that often.
    void closeAt(int poll) {
        // The poll number is captured by value because the callback outlives this call: it fires
        // later, inside gameMain. Equality rather than >= pushes a single Close event.
        m_windows.m_onPoll = [this, poll](int n) {
            if (n == poll) m_windows.push(Platform::eEventType::Close);
        };
    }
};

// A view whose per-frame operation fails.
class cFailingView : public cView {
public:
    // The throw passes through guard so that this function's name becomes the innermost line of
    // the logged trace, which the failing-frame test looks for directly after "boom".
    void process() override {
        guard("void cFailingView::process()", [] { throw "boom"; });
    }
};

TEST_F(EntryTest, AStartOnTheSampleDataRunsFramesAndShutsDownInOrder) {
    closeAt(20);
    EXPECT_EQ(gameMain(), 0);
    // The whole list is compared, so a changed order fails as much as a lost entry. Shutdown is
    // not a plain mirror of the start: cLogic goes before the string manager although it was made
    // earlier, the settings are saved after graphics is gone, and the window, made fifth, goes
    // last.
    EXPECT_EQ(g_services, (std::vector<std::string> {
                              "+cFileManager", "+cResourceManager", "+cConstants", "+cSettings", "+window", "+cGraphics", "+cInput",
                              "+cTimer", "+cSoundManager", "+cLogic", "+cStringManager",
                              "-cLogic", "-cStringManager::writeDump", "-cStringManager", "-cSoundManager", "-cTimer", "-cInput",
                              "-cGraphics", "-cSettings::save", "-cSettings", "-cConstants", "-cResourceManager", "-cFileManager",
                              "-window"}));
    bool mark = false;
    // The flag starts as false, so only the reader can turn it true.
    const WString settings = readUtf16(common() / "sys/settings.xml", &mark);
    EXPECT_TRUE(mark);
    EXPECT_NE(settings.find(u"ShowSysCursor=\"0\""), WString::npos);
    EXPECT_FALSE(hasErrorLog());
    EXPECT_TRUE(m_windows.m_messageBoxes.empty());
    EXPECT_EQ(m_windows.m_windowsCreated, 1);
    EXPECT_FALSE(cEngine::instance());
    // The first screen found no profile list and handed over to the new-profile continuation.
    EXPECT_FALSE(cProfile::instance());
}

TEST_F(EntryTest, ASecondStartShowsTheFirstWindowAndCreatesNothing) {
    // Putting the name into the claimed set beforehand makes this start look like the second one.
    // It counts as a normal end, so gameMain gives 0 and not 1.
    Platform::Headless::instance().m_claimed.insert("quorvin_quorvin");
    EXPECT_EQ(gameMain(), 0);
    EXPECT_EQ(Platform::Headless::instance().m_showRequests, 1);
    EXPECT_TRUE(g_services.empty());
    EXPECT_EQ(m_windows.m_windowsCreated, 0);
    // The per-user folder is not even created, which shows that the second start leaves before it
    // writes anything.
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "home"));
    EXPECT_FALSE(hasErrorLog());
}

TEST_F(EntryTest, TheRunningGameShowsItsWindowWhenAnotherStartAsks) {
    m_windows.m_onPoll = [this](int n) {
        if (n == 5) {
            // The window is minimized by hand first; without this the later check that it is not
            // minimized would hold even if the request had done nothing.
            m_windows.m_window->m_minimized = true;
            Platform::Headless::instance().claim("quorvin_quorvin");   // what a second start does
        }
        // Five polls lie between the request and the check, leaving the loop time to notice the
        // claim and show the window once. The Close is pushed here too, so a run that never gets
        // to poll 10 would not end.
        if (n == 10) {
            EXPECT_EQ(m_windows.m_window->m_showCount, 1);
            EXPECT_FALSE(m_windows.m_window->m_minimized);
            m_windows.push(Platform::eEventType::Close);
        }
    };
    EXPECT_EQ(gameMain(), 0);
}

TEST_F(EntryTest, AFailingFrameShowsTheErrorBoxLogsSkipsTheSaveAndStillWritesTheSettings) {
    // A profile and a game are made first so that there is something an exit-time save could
    // write. Only then does the absence of 00000001.xml show that the failure skipped the save.
    m_windows.m_onPoll = [](int n) {
        if (n != 5) return;
        new cProfile(u"Ann");   // writes the list at once
        new cGame(nullptr, false);
        cView* view = new cFailingView();
        view->show();
        view->enable();
    };
    EXPECT_EQ(gameMain(), 1);
    ASSERT_EQ(m_windows.m_messageBoxes.size(), 1u);
    EXPECT_EQ(m_windows.m_messageBoxes[0].title, "Error");
    EXPECT_EQ(m_windows.m_messageBoxes[0].text, "Something went wrong and the game has to stop. Please start it again.");
    EXPECT_EQ(m_windows.m_messageBoxes[0].icon, Platform::eMessageBoxIcon::Exclamation);
    // The log holds the message first and then one line for each guard the exception passed, from
    // the innermost function out to the engine's own.
    EXPECT_NE(errorLog().find("boom\nvoid cFailingView::process()\nvoid cLogic::process()\nvoid cEngine::process()"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(common() / "profiles/profiles.xml"));
    EXPECT_FALSE(std::filesystem::exists(common() / "profiles/00000001.xml"));   // no exit-time save
    EXPECT_TRUE(std::filesystem::exists(common() / "sys/settings.xml"));
    // The trace entries must be used up by the report; any left over would turn up in the trace of
    // a later failure.
    EXPECT_TRUE(callStack().empty());
}

// The usual text of the box comes from the game strings, so when loading those is what fails, a
// text built into the program has to take its place. Compare the longer text in the test above.
TEST_F(EntryTest, WithoutTheGameStringsTheErrorBoxShowsTheBuiltInRequest) {
    std::filesystem::remove(data() / "GameStrings.xml");
    EXPECT_EQ(gameMain(), 1);
    ASSERT_EQ(m_windows.m_messageBoxes.size(), 1u);
    EXPECT_EQ(m_windows.m_messageBoxes[0].text, "Restart the game please.");
    EXPECT_NE(errorLog().find("File \"gamestrings.xml\" not found."), std::string::npos) << errorLog();
    EXPECT_NE(errorLog().find("cGameStrings::cGameStrings()"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(common() / "sys/settings.xml"));
}

// Each row removes one file and names the message and the constructor that must appear in the log.
// The paths in the messages are lower case although the files on disk are not.
TEST_F(EntryTest, MissingGameDataEndsTheStartWithItsReasonAndWritesNoPlayerFile) {
    struct sCase {
        const char* removed;
        const char* reason;
        const char* trace;
    };
    const sCase cases[] = {
        {"Sounds/GameSounds.xml", "File \"sounds/gamesounds.xml\" not found.", "cGameSounds::cGameSounds()"},
        {"Sounds/click.ogg", "Error loading sound file \"sounds/click.ogg\"", "cGameSounds::cGameSounds()"},
        {"Awards/Awards.xml", "File \"awards/awards.xml\" not found.", "cAwardManager::cAwardManager()"},
        {"Tutorial/Tutorial.xml", "File \"tutorial/tutorial.xml\" not found.", "cTutorialManager::cTutorialManager()"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.removed);
        // A fresh installation for each case.
        std::filesystem::remove_all(bin());
        // The installation, the per-user folder and the log are all cleared, so that a reason
        // found in the log or a profiles folder found on disk can only come from this case.
        std::filesystem::remove_all(m_dir.path() / "home");
        std::filesystem::remove(m_dir.path() / "error.log");
        // The base version is called on purpose: it lays the files out again, while the service
        // observer set by EntryTest stays in place.
        cGameFixture::SetUp();
        // The removal gives false when there was no such file, so a misspelled path in the table
        // stops the test here and does not pass as a normal start.
        ASSERT_TRUE(std::filesystem::remove(data() / c.removed));
        EXPECT_EQ(gameMain(), 1);
        const std::string log = errorLog();
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_NE(log.find(c.trace), std::string::npos) << log;
        EXPECT_FALSE(std::filesystem::exists(common() / "profiles")) << log;
        EXPECT_FALSE(cProfile::instance());
    }
}

TEST_F(EntryTest, AStartUpFailureLogsTheTraceAndTheRestartRequest) {
    // The game element is there but has no attributes, so the constants parse and the failure
    // comes from the absent app_directory alone.
    writeFile(data() / "sys/constants.xml", "<constants><game/></constants>");
    EXPECT_EQ(gameMain(), 1);
    const std::string log = errorLog();
    EXPECT_NE(log.find("app_directory not defined.\n"), std::string::npos);
    EXPECT_NE(log.find("\ncEngine::cEngine(sContext &_context)\nRestart the game please."), std::string::npos);
    // A failure inside the engine's constructor is only logged: no box is shown. No service has
    // been reported by then either, so there is nothing to take down.
    EXPECT_TRUE(m_windows.m_messageBoxes.empty());
    EXPECT_TRUE(g_services.empty());
    EXPECT_FALSE(cEngine::instance());
    EXPECT_FALSE(cFileManager::instance());
}

TEST_F(EntryTest, AGraphicsDeviceThatCannotBeMadeEndsTheStartWithItsReason) {
    Platform::Headless::gpu().m_failCreate = true;
    EXPECT_EQ(gameMain(), 1);
    const std::string log = errorLog();
    EXPECT_NE(log.find("No graphics device could be created.\ncGraphics::cGraphics(sContext &_context)\ncEngine::cEngine(sContext &_context)\n"
                       "Restart the game please."),
              std::string::npos)
        << log;
    // The five entries made before the device are all taken down again and cGraphics never
    // appears. There is also no "-cSettings::save", since a start that failed must not write the
    // settings.
    EXPECT_EQ(g_services, (std::vector<std::string> {"+cFileManager", "+cResourceManager", "+cConstants", "+cSettings", "+window",
                                                     "-cSettings", "-cConstants", "-cResourceManager", "-cFileManager", "-window"}));
}

TEST_F(EntryTest, AServiceFailingPartWayLeavesNoServiceBehind) {
    // The text ends in the middle of a tag. Parsing fails while cSettings is being built, so it is
    // never reported as made, and the three services before it go in reverse order.
    writeFile(data() / "sys/settings.xml", "<main><graphics");   // does not parse
    EXPECT_EQ(gameMain(), 1);
    EXPECT_EQ(g_services, (std::vector<std::string> {"+cFileManager", "+cResourceManager", "+cConstants", "-cConstants",
                                                     "-cResourceManager", "-cFileManager"}));
    EXPECT_NE(errorLog().find("Restart the game please."), std::string::npos);
    // Nothing may be written to the per-user settings from a settings object that was never
    // completed.
    EXPECT_FALSE(std::filesystem::exists(common() / "sys/settings.xml"));
}

TEST_F(EntryTest, AFailingSaveAtShutdownIsLoggedAndTheOtherServicesAreStillWritten) {
    // The string dump is on, and its file cannot be replaced: a directory stands in its place.
    writeFile(data() / "sys/constants.xml",
              "<constants><game app_directory='Quorvin' window_title='Quorvin' profiles='Profiles' DumpStrings='1'/></constants>");
    // The entry inside keeps the directory from being empty, so neither a plain remove nor a
    // rename over it can clear the way for the dump file.
    std::filesystem::create_directories(common() / "strdubp.xml" / "x");
    closeAt(5);
    // The loop ended normally, so the run still counts as a success; the failed dump leaves only
    // its trace in the log.
    EXPECT_EQ(gameMain(), 0);
    const std::string log = errorLog();
    EXPECT_NE(log.find("void cStringManager::writeDump()\ncEngine::~cEngine()"), std::string::npos);
    // The dump comes before the settings in the shutdown order, so this file shows that shutdown
    // went on past the failure.
    EXPECT_TRUE(std::filesystem::exists(common() / "sys/settings.xml"));
    EXPECT_TRUE(m_windows.m_messageBoxes.empty()) << log;
}

// The list breaks off inside a tag, while a property file with id 3 lies beside it without an
// entry. The new profile must get 4, one above the highest id on disk, or it would take over the
// old player's file.
TEST_F(EntryTest, ADamagedProfileListGivesAFirstStartAndANewProfileTakesNoOldId) {
    writeFile(common() / "profiles/profiles.xml", "<Profiles NextID='2'><Profile Name='Ann' ID='1'");
    writeFile(common() / "profiles/00000003.xml", "<Props/>");
    String id;
    m_windows.m_onPoll = [&](int n) {
        // At 50 ms a poll, 12 seconds are 240 polls. Poll 300 is at 15 seconds, well after the
        // logos, and ten more polls run before the window closes.
        Platform::Headless::clock().m_now += 50;   // the logos end after 12 seconds
        if (n == 300) {
            EXPECT_TRUE(cLogic::instance());
            // What the new-profile dialog does once there is one.
            id = (new cProfile(u"Bob"))->getProfileID();
        }
        if (n == 310) m_windows.push(Platform::eEventType::Close);
    };
    EXPECT_EQ(gameMain(), 0);
    EXPECT_TRUE(m_windows.m_messageBoxes.empty());
    // The damaged list is kept byte for byte under another name, so the new list written for Bob
    // does not destroy what the player had.
    EXPECT_EQ(readFile(common() / "profiles/profiles.xml.damaged"), "<Profiles NextID='2'><Profile Name='Ann' ID='1'");
    EXPECT_NE(errorLog().find("filename: profiles/profiles.xml"), std::string::npos) << errorLog();
    // The same id has two forms: eight digits with leading zeros in file names and from
    // getProfileID, a plain 4 in the list.
    EXPECT_EQ(id, "00000004");
    EXPECT_NE(readUtf16(common() / "profiles/profiles.xml").find(u"<Profile Name=\"Bob\" ID=\"4\" />"), WString::npos);
}

// ---- the start-up flow, headless -----------------------------------------------------------------

// What a run saw and did, poll by poll: the clock moves 50 ms a poll; each screen is answered once
// it has faded in; the window is closed when the run's goal is reached (or after 1,000 polls).
struct sRun {
    // These four are kept by run itself. done also makes sure that a single Close is pushed and
    // that the step is not called again after it.
    bool sawLoading = false, sawCreation = false, typed = false, done = false;
    // Poll at which the name was typed; the key press and release are counted from it and mean
    // nothing before typed is set.
    int typedAt = 0;
    // Filled by the steps of the single tests. They hold copies because the screens they come from
    // are gone once gameMain has returned.
    WString menuName, caption, music;
    bool levelRunning = false;
};

// Each call of run is one complete gameMain on the same folders, so several runs in one test
// behave like successive starts by the same player.
class StartUpFlowTest : public EntryTest {
protected:
    // Runs the game until the step says it is done; answers the new-profile screen with the name.
    template <class F>
    int run(sRun& _run, const char16_t* _name, F&& _step) {
        // The window object lives through several runs, so the count is reset; all poll numbers,
        // such as the limit of 1,000, are then relative to this run.
        m_windows.m_polls = 0;
        // The run and the step are captured by reference, which works because gameMain, and with
        // it the polling, ends before this function returns.
        m_windows.m_onPoll = [&, _name](int n) {
            Platform::Headless::clock().m_now += 50;
            // 1,000 polls are 50 seconds of clock time. A run stopped here still ends normally
            // with 0, so it is the flags the step left unset that tell the test its goal was not
            // reached.
            if (n >= 1000 && !_run.done) {
                _run.done = true;
                m_windows.push(Platform::eEventType::Close);
            }
            // After the Close only the clock moves on, so nothing is typed or pressed while the
            // game shuts down.
            if (_run.done) return;
            if (cLogLoad::instance()) _run.sawLoading = true;
            cNewProfile* creation = cNewProfile::instance();
            if (creation) _run.sawCreation = true;
            // Typing waits for the end of the fade-in and happens once, since the screen stays up
            // for several polls afterwards.
            if (creation && creation->getRootAlpha() >= 1 && !_run.typed) {
                for (const char16_t* c = _name; *c; ++c) {
                    Platform::sEvent event;
                    event.type = Platform::eEventType::Char;
                    event.ch = *c;
                    m_windows.push(event);
                }
                _run.typed = true;
                _run.typedAt = n;
            }
            // The key goes down two polls after the characters were pushed, so they are handled
            // before it, and comes up one poll later. With the name typed at poll 40, that is 42
            // and 43.
            if (_run.typed && n == _run.typedAt + 2) Platform::Headless::input().pressKey(0x1C);
            if (_run.typed && n == _run.typedAt + 3) Platform::Headless::input().releaseKey(0x1C);
            // The step comes last, so it sees the state after the input for this poll has been
            // queued. True means the goal is reached.
            if (_step(n)) {
                _run.done = true;
                m_windows.push(Platform::eEventType::Close);
            }
        };
        return gameMain();
    }
    // Gives the menu only when it is fully faded in and enabled, that is, when a player could
    // press its buttons; before that it gives null and the steps wait for another poll.
    static cMainMenu* shownMenu() {
        cMainMenu* menu = cMainMenu::instance();
        return menu && menu->getRootAlpha() >= 1 && menu->isEnabled() ? menu : nullptr;
    }
    // The first start: Bob made in the creation screen, his main menu.
    void firstStart(sRun& _run) {
        EXPECT_EQ(run(_run, u"Bob", [&](int) {
                      cMainMenu* menu = shownMenu();
                      if (menu) _run.menuName = menu->getUserName()->getText();
                      return menu != nullptr;
                  }),
                  0);
    }
};

TEST_F(StartUpFlowTest, FromAFirstStartThroughTheMainMenuToALevelAndBackAtTheNextStart) {
    sRun first;
    firstStart(first);
    EXPECT_TRUE(first.sawLoading);
    EXPECT_TRUE(first.sawCreation);
    EXPECT_EQ(first.menuName, u"Bob");

    // The second start goes straight to his main menu; Start plays the game music and opens the
    // world map; level 0 runs (its zoom-in over) when the window closes.
    sRun second;
    bool started = false, entered = false;
    EXPECT_EQ(run(second, u"", [&](int) {
                  // The menu can stay on the screen for further polls after the press, so the flag
                  // keeps Start from being pressed again. The handler is called directly with its
                  // button, not through a mouse click.
                  if (cMainMenu* menu = shownMenu(); menu && !started) {
                      second.menuName = menu->getUserName()->getText();
                      cMainMenu::onStart(menu->getStartButton());
                      started = true;
                  }
                  cStrategicMap* map = cStrategicMap::instance();
                  // The first poll with a world map notes the music and enters level 0; whether
                  // the level runs is looked at only from the next poll on.
                  if (map && !entered) {
                      if (cChannel* music = cLogLoad::getMusicChannel(); music && music->isPlaying())
                          second.music = stringToWString(music->getSound()->getName());
                      cStrategicMap::onStartLevel(map->getNode(0));
                      entered = true;
                      return false;
                  }
                  if (entered) second.levelRunning = cTacticMap::instance() && !cTacticMap::instance()->getNotRunning();
                  return second.levelRunning;
              }),
              0);
    EXPECT_TRUE(second.sawLoading);
    // An empty name is passed to this run, so a creation screen appearing here could not be
    // answered in a useful way; the stored profile must make it unnecessary.
    EXPECT_FALSE(second.sawCreation);
    EXPECT_EQ(second.menuName, u"Bob");
    EXPECT_EQ(second.music, u"sounds/game_loop.ogg");
    EXPECT_TRUE(second.levelRunning);
    // The level was running when the window closed, so the exit-time save has to write its record;
    // the third run depends on this file.
    EXPECT_TRUE(std::filesystem::exists(common() / "profiles/00000001.save"));

    // The third start's world map lists level 0 as saved.
    sRun third;
    bool thirdStarted = false;
    EXPECT_EQ(run(third, u"", [&](int) {
                  if (cMainMenu* menu = shownMenu(); menu && !thirdStarted) {
                      cMainMenu::onStart(menu->getStartButton());
                      thirdStarted = true;
                  }
                  cStrategicMap* map = cStrategicMap::instance();
                  if (map) third.caption = map->getCaption()->getText();
                  // The run ends at the first poll with a world map, so level 0 is not entered
                  // again and the caption shows only what was read from disk.
                  return map != nullptr;
              }),
              0);
    EXPECT_EQ(third.caption, u"Saved: 0");
    // The log is not removed between the runs, so this covers all three starts at once.
    EXPECT_FALSE(hasErrorLog()) << errorLog();
}

// A level that cannot be built, once from a per-user level file whose level 1 has an arc to a point
// that is not there and once without the bunker's prototype (level 1 has a bunker, level 0 none):
// entering it writes its message to the error log and shows it once, the world map stays enabled,
// the profile keeps its current level and open levels, and nothing of the level is left; level 0 is then played, and after the exit the save file holds its
// record.
TEST_F(StartUpFlowTest, ALevelThatCannotBeBuiltIsReportedAndTheGameGoesOnFromTheWorldMap) {
    sRun first;
    firstStart(first);
    const std::filesystem::path bunker = data() / "GameLogic/Bunker.xml";
    // Lies outside the data folder, so the prototype cannot be found while it is parked here.
    const std::filesystem::path kept = m_dir.path() / "Bunker.xml";
    struct sCase {
        const char* name;
        const char* message;
    };
    // The first message stops before the arc's number because it is compared as a beginning only;
    // the rest of the text is left open.
    for (const sCase& c : {sCase{"an arc to point 99", "Wrong arc index: \"LevelMap.lvl\", level 1, arc "},
             sCase{"no bunker prototype", "File \"gamelogic/bunker.xml\" not found."}}) {
        SCOPED_TRACE(c.name);
        // What the previous case left would satisfy the checks below: its log holds a trace, its
        // save lists level 0 and its box counts as one. All three are therefore cleared.
        std::filesystem::remove(m_dir.path() / "error.log");
        std::filesystem::remove(common() / "profiles/00000001.save");
        m_windows.m_messageBoxes.clear();
        // Making a std::string of the one side compares the texts; two plain pointers would
        // compare addresses.
        if (c.name == std::string("an arc to point 99")) {
            std::string levels = readFile(data() / "LevelMap.lvl");
            std::size_t arcs = levels.find("<Arcs>");
            // The first hit belongs to level 0 and the second to level 1. Should there be no hit
            // at all, npos + 1 wraps to 0, the second search again finds nothing and the assertion
            // stops the test.
            arcs = levels.find("<Arcs>", arcs + 1);
            ASSERT_NE(arcs, std::string::npos);
            // Six is the length of "<Arcs>", so the new arc becomes the first one in the block,
            // leading from point 0 to point 99.
            levels.insert(arcs + 6, "<Arc p1=\"0\" p2=\"99\" Type=\"0\"/>");
            // The changed copy goes to the per-user folder and the installed file stays as it is.
            // Removing the copy is then enough for the other case to use the installed levels
            // again.
            writeFile(common() / "LevelMap.lvl", levels);
        } else {
            std::filesystem::remove(common() / "LevelMap.lvl");
            std::filesystem::rename(bunker, kept);
        }
        sRun run1;
        // The step works as a sequence: failed, checkedAlive, asked, played. Each stage returns
        // false, so the game runs at least one frame before the next one looks at the result.
        bool started = false, failed = false, mapEnabled = false, nothingLeft = false, played = false, asked = false;
        bool profileKept = false, checkedAlive = false;
        int playedAt = 0;
        EXPECT_EQ(run(run1, u"", [&](int n) {
                      if (cMainMenu* menu = shownMenu(); menu && !started) {
                          cMainMenu::onStart(menu->getStartButton());
                          started = true;
                      }
                      cStrategicMap* map = cStrategicMap::instance();
                      cTacticMap* level = cTacticMap::instance();
                      if (!map || !level) return false;
                      if (!failed) {
                          // Both values are taken before the attempt, so the comparison does not
                          // depend on what the profile started with.
                          const Int current = profileValues["CurrentLevel"];
                          const Bool open = profileFlags.count("LevelOpen1") != 0;
                          cStrategicMap::onStartLevel(map->getNode(1));
                          failed = true;
                          // Checked in the same poll, straight after the call: the failed build
                          // must be caught and cleaned up inside onStartLevel, with no frame in
                          // between to help.
                          profileKept = profileValues["CurrentLevel"] == current &&
                                        (profileFlags.count("LevelOpen1") != 0) == open;
                          mapEnabled = map->isVisible() && map->isEnabled();
                          // The level object itself remains, so it has to be stopped and hold no
                          // buildings or points; the shared storages for way points, backgrounds
                          // and roads have to be empty too.
                          nothingLeft = level->getNotRunning() && level->getBuildingSet().empty() &&
                                        level->getPoints().empty() && cStorage<cWayPoint, 0>::storage().empty() &&
                                        cLevelBackgroundStorage::storage().empty() && cStorage<cRoad, 0>::storage().empty();
                          return false;
                      }
                      if (!checkedAlive) {
                          // A frame later the discarded objects are gone too.
                          checkedAlive = true;
                          // This pass can only turn the flag to false, so a failure found right
                          // after the attempt is not forgotten.
                          for (cView* view : cView::getLiveViews())
                              if (dynamic_cast<cLevelObject*>(view) || dynamic_cast<cLevelBackgroundObject*>(view))
                                  nothingLeft = false;
                          return false;
                      }
                      if (!played) {
                          // Level 0 runs once its zoom-in is over.
                          if (!asked) cStrategicMap::onStartLevel(map->getNode(0));
                          asked = true;
                          played = !level->getNotRunning();
                          // Overwritten at every poll until the level runs, so it ends up as the
                          // poll where that was first seen. If that is poll 200, the run closes at
                          // 206, the first number above 205.
                          playedAt = n;
                          return false;
                      }
                      return n > playedAt + 5;
                  }),
                  0);
        EXPECT_TRUE(played);
        EXPECT_TRUE(profileKept);
        EXPECT_TRUE(mapEnabled);
        EXPECT_TRUE(nothingLeft);
        // One box in total: the frames after the failure and the level played afterwards must not
        // show the message again.
        ASSERT_EQ(m_windows.m_messageBoxes.size(), 1u);
        EXPECT_EQ(m_windows.m_messageBoxes[0].text.find(c.message), 0u) << m_windows.m_messageBoxes[0].text;
        EXPECT_NE(errorLog().find(c.message), std::string::npos) << errorLog();
        EXPECT_NE(errorLog().find("void cTacticMap::initialize(Bool _replay)"), std::string::npos) << errorLog();
        // The save file holds level 0's record: the next start's world map lists it.
        sRun next;
        bool nextStarted = false;
        // This start still runs with the faulty level file or without the prototype, which shows
        // that opening the world map needs neither.
        EXPECT_EQ(run(next, u"", [&](int) {
                      if (cMainMenu* menu = shownMenu(); menu && !nextStarted) {
                          cMainMenu::onStart(menu->getStartButton());
                          nextStarted = true;
                      }
                      cStrategicMap* map = cStrategicMap::instance();
                      if (map) next.caption = map->getCaption()->getText();
                      return map != nullptr;
                  }),
                  0);
        EXPECT_EQ(next.caption, u"Saved: 0");
        // Only the second case parked the prototype, so the existence test skips the first.
        if (std::filesystem::exists(kept)) std::filesystem::rename(kept, bunker);
    }
}

TEST_F(StartUpFlowTest, AMissingShellDocumentEndsTheGameThroughTheGuardAndKeepsThePlayersFiles) {
    sRun first;
    firstStart(first);
    const std::filesystem::path profiles = common() / "profiles";
    // A marker text rather than real level data: any rewriting of the file, even with valid
    // contents, would show in the comparison.
    writeFile(profiles / "00000001.save", "a save file");
    const std::string list = readFile(profiles / "profiles.xml");
    const std::string props = readFile(profiles / "00000001.xml");
    for (const char* document : {"UI/MainMenu.xml", "UI/Load.xml", "UI/FixedBack.xml", "UI/logo.xml"}) {
        SCOPED_TRACE(document);
        const std::filesystem::path kept = m_dir.path() / "kept.xml";
        std::filesystem::rename(data() / document, kept);
        std::filesystem::remove(m_dir.path() / "error.log");
        m_windows.m_messageBoxes.clear();
        sRun broken;
        // The step never reports success, so the run has to end through the failure. If the game
        // did not need the document, the poll limit would close it with 0 and fail the check.
        EXPECT_EQ(run(broken, u"", [](int) { return false; }), 1);
        ASSERT_EQ(m_windows.m_messageBoxes.size(), 1u);
        EXPECT_EQ(m_windows.m_messageBoxes[0].title, "Error");
        String lower = document;
        // Messages name files in lower case. The cast to unsigned char is needed because tolower
        // is undefined for negative char values.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(errorLog().find("File \"" + lower + "\" not found."), std::string::npos) << errorLog();
        EXPECT_EQ(readFile(profiles / "profiles.xml"), list);
        EXPECT_EQ(readFile(profiles / "00000001.xml"), props);
        EXPECT_EQ(readFile(profiles / "00000001.save"), "a save file");
        // Put back before the next round, so that one document at a time is absent and the single
        // parking place is free again.
        std::filesystem::rename(kept, data() / document);
    }
}

TEST_F(StartUpFlowTest, AMissingDialogDocumentOverARunningLevelEndsTheGameAndKeepsThePlayersFiles) {
    sRun first;
    firstStart(first);
    const std::filesystem::path profiles = common() / "profiles";
    writeFile(profiles / "00000001.save", "a save file");
    const std::string list = readFile(profiles / "profiles.xml");
    const std::string props = readFile(profiles / "00000001.xml");
    struct sCase {
        const char* document;
        // Both menu handlers have this signature, so one step can serve both rows. They get the
        // help button in either case.
        void (*press)(cView*);
    };
    for (const sCase& c : {sCase{"UI/Help.xml", &cGameMenu::onHelp}, sCase{"UI/YesNo.xml", &cGameMenu::onReplay}}) {
        SCOPED_TRACE(c.document);
        const std::filesystem::path kept = m_dir.path() / "kept.xml";
        std::filesystem::rename(data() / c.document, kept);
        std::filesystem::remove(m_dir.path() / "error.log");
        // Removed so that finding it after the run proves that the failing run itself wrote the
        // settings.
        std::filesystem::remove(common() / "sys/settings.xml");
        m_windows.m_messageBoxes.clear();
        sRun broken;
        bool started = false, entered = false, pressed = false;
        // Negative means the key has not been pressed yet. With -10, the release check below
        // compares against -9, which no poll number can equal.
        int escapeAt = -10;
        // Start, level 0, Escape for the game menu, then the button once the menu is on the screen.
        EXPECT_EQ(run(broken, u"", [&](int n) {
                      if (cMainMenu* menu = shownMenu(); menu && !started) {
                          cMainMenu::onStart(menu->getStartButton());
                          started = true;
                      }
                      if (cStrategicMap* map = cStrategicMap::instance(); map && !entered) {
                          cStrategicMap::onStartLevel(map->getNode(0));
                          entered = true;
                      }
                      // Escape once the zoom-in is over: during it the level takes no key.
                      cTacticMap* level = cTacticMap::instance();
                      if (entered && escapeAt < 0 && level && !level->getNotRunning()) {
                          Platform::Headless::input().pressKey(0x01);
                          escapeAt = n;
                      }
                      if (entered && n == escapeAt + 1) Platform::Headless::input().releaseKey(0x01);
                      cGameMenu* menu = cGameMenu::instance();
                      // The flag is set before the handler is called, so it holds even if the
                      // handler throws out of the step.
                      if (menu && menu->getRootAlpha() >= 1 && !pressed) {
                          pressed = true;
                          c.press(menu->getHelpButton());
                      }
                      return false;
                  }),
                  1);
        EXPECT_TRUE(pressed);
        ASSERT_EQ(m_windows.m_messageBoxes.size(), 1u);
        EXPECT_EQ(m_windows.m_messageBoxes[0].text, "Something went wrong and the game has to stop. Please start it again.");
        String lower = c.document;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_NE(errorLog().find("File \"" + lower + "\" not found."), std::string::npos) << errorLog();
        EXPECT_EQ(readFile(profiles / "profiles.xml"), list);
        EXPECT_EQ(readFile(profiles / "00000001.xml"), props);
        // Level 0 was running when the game ended, yet the marker is untouched: an end through a
        // failure must not save the level.
        EXPECT_EQ(readFile(profiles / "00000001.save"), "a save file");
        EXPECT_TRUE(std::filesystem::exists(common() / "sys/settings.xml"));
        std::filesystem::rename(kept, data() / c.document);
    }
}

// The exit-time save: which of the level state, the profile save file and the profile are
// written, and that the save file reads back.
class ExitSaveTest : public cFileFixture {
protected:
    // The documents are as small as they can be, since these tests build the objects directly and
    // run no frames. The files are written before start and before the constants are read from
    // them.
    void SetUp() override {
        cFileFixture::SetUp();
        writeConstants("app_directory=\"Quorvin\" profiles=\"Profiles\"");
        writeFile(root() / "Game.xml", "<Game Visible='1' Enable='1'/>");
        writeFile(root() / "Ui/Load.xml", "<Load Visible='1' Enable='1'/>");
        writeFile(root() / "GameUI/TacticMap.xml", "<TacticMap/>");
        writeFile(root() / "GameUI/ControlPanel.xml", "<ControlPanel/>");
        writeFile(root() / "UI/GameMenu.xml", "<GameMenu/>");
        start();
        m_cache = std::make_unique<cResourceManager>();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
    }
    void TearDown() override {
        // Deleting null does nothing, so it does not matter which of these a test has already
        // deleted. They go before the constants and the resource manager they were made under.
        delete cGameMenu::instance();
        delete cTacticMap::instance();
        delete cGame::instance();
        delete cLogLoad::instance();
        delete cProfile::instance();
        m_constants.reset();
        m_cache.reset();
        cFileFixture::TearDown();
    }
    bool propertyFileWritten(const String& id) const { return std::filesystem::exists(common() / "profiles" / (id + ".xml")); }
    bool saveFileWritten(const String& id) const { return std::filesystem::exists(common() / "profiles" / (id + ".save")); }

    // Reset by hand in TearDown and not left to the destructor, which would run only after the
    // base fixture has been torn down.
    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cConstants> m_constants;
};

TEST_F(ExitSaveTest, TheBranchesOfTheExitTimeSave) {
    struct sCase {
        const char* name;
        bool game, noSave, completed, running;
        Int currentLevel;
        bool gameLeftEarlier;   // a game object existed and was deleted before the exit
        bool levelRecord;   // the running level's state written into its record
        bool saveWritten, profileWritten;
    };
    // The first row is the only one that gains a level record; the next three each break one
    // condition for it: a current level, a running level, a level not completed. The save and
    // profile files are still written there, while noSave holds back everything, even after an
    // earlier game.
    const sCase cases[] = {
        {"running level", true, false, false, true, 2, false, true, true, true},
        {"no current level", true, false, false, true, -1, false, false, true, true},
        {"level not running", true, false, false, false, 2, false, false, true, true},
        {"completed", true, false, true, true, 2, false, false, true, true},
        {"do not save", true, true, false, true, 2, false, false, false, false},
        {"do not save after an earlier game", true, true, false, true, 2, true, false, false, false},
        {"back at the main menu", false, false, false, false, 2, true, false, false, true},
        {"never played", false, false, false, false, 2, false, false, false, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new profile for every case.
        const String id = (new cProfile(stringToWString(c.name)))->getProfileID();
        profileValues["CurrentLevel"] = c.currentLevel;
        // Made and deleted at once: what counts is that a game existed in this session. This alone
        // separates "back at the main menu", where the profile is written, from "never played",
        // where it is not.
        if (c.gameLeftEarlier) {
            delete new cGame(nullptr, false);
            delete cLogLoad::instance();
        }
        cGame* game = c.game ? new cGame(nullptr, c.noSave) : nullptr;
        // The world map's loading screen of a game that saves is not looked at here.
        delete cLogLoad::instance();
        if (game) {
            game->setCompleted(c.completed);
            // Level 4 is not the current level, so its record must survive the save unchanged
            // beside whatever is added for the running one.
            game->createSavedLevel(4)->getBytes() = {4, 5, 6};
        }
        cTacticMap* map = new cTacticMap();
        map->setNotRunning(!c.running);
        exitTimeSave();
        if (game) {
            // The game is still alive after the save, so the record can be looked up in memory.
            // For a current level of -1 none may be found.
            EXPECT_EQ(game->getLevelState(c.currentLevel) != nullptr, c.levelRecord);
        }
        EXPECT_EQ(saveFileWritten(id), c.saveWritten);
        EXPECT_EQ(propertyFileWritten(id), c.profileWritten);
        EXPECT_EQ(cProfile::instance() == nullptr, c.profileWritten);   // a written profile is closed
        delete map;
        delete cGameMenu::instance(); // the level screen's menu, a root view of its own
        delete game;
        delete cProfile::instance();
        // Without a save file there is nothing to read back, so the remaining checks are for the
        // first four rows only.
        if (!c.saveWritten) continue;
        // The next game of the profile holds the level state again.
        new cProfile(stringToWString(c.name));
        cGame next(nullptr, false);
        delete cLogLoad::instance();
        ASSERT_NE(next.getLevelState(4), nullptr);
        EXPECT_EQ(next.getLevelState(4)->getBytes(), (std::vector<unsigned char> {4, 5, 6}));
        // In the first row these are level 4 and the running level 2; in the other saved rows only
        // the record made by hand for level 4.
        EXPECT_EQ(next.getLevelStates().size(), c.levelRecord ? 2u : 1u);
        EXPECT_EQ(next.getLevelState(2) != nullptr, c.levelRecord);
        delete cProfile::instance();
    }
}

} // namespace
