// The game object: its held level states, the indexed profile value names, the profile save file
// written as its exact byte image and read back, damaged files read as far as they are whole with
// their log lines and copies kept aside, and the profile initialiser.
#include "game/shell/Game.h"

#include "engine/core/Constants.h"
#include "engine/core/Profile.h"
#include "engine/resource/ResourceManager.h"
#include "game/level/LevelState.h"
#include "game/services/AwardManager.h"
#include "game/services/TutorialManager.h"
#include "game/shell/LogLoad.h"
#include "game/shell/SaveFile.h"
#include "support/Errors.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;
using namespace TestSupport;

namespace {

// Both strings are fetched before either is compared, so a second call that changed the first
// result would show here.
TEST(GameStaticString, isThePrefixAndTheDecimalIndexAFreshStringEachCall) {
    const String twelve = getStaticString("Product", 12);
    const String zero = getStaticString("Product", 0);
    EXPECT_EQ(twelve, "Product12");
    EXPECT_EQ(zero, "Product0");
    EXPECT_EQ(getStaticString("LevelFlag", 4), "LevelFlag4");
}

// Little-endian numbers appended to or set in a byte image.
void putInt(std::string& _bytes, Int _value) {
    // The cast to UInt comes first, so a negative value is shifted as its two's complement bit
    // pattern: -3 is appended as FD FF FF FF. The shift binds tighter than the mask, so each step
    // takes exactly one byte, lowest first.
    for (int k = 0; k < 4; ++k) _bytes.push_back(static_cast<char>(static_cast<UInt>(_value) >> (8 * k) & 0xFF));
}
// Overwrites four bytes in place and keeps the length, so every later offset stays valid. The
// index is not checked: _at + 4 must not pass the end of the image.
void setInt(std::string& _bytes, std::size_t _at, Int _value) {
    for (int k = 0; k < 4; ++k) _bytes[_at + static_cast<std::size_t>(k)] = static_cast<char>(static_cast<UInt>(_value) >> (8 * k) & 0xFF);
}

// Tip 0 is among them so that the first tip state of the file is not zero, and 60 is the last of
// the 61 tips.
const std::set<Int> kDoneTips {0, 5, 60};
// 300 bytes of k * 7 modulo 256: byte 36 is 252 and byte 37 wraps to 3. As 7 is odd, each of the
// 256 byte values occurs, zeros and line ends included, so a reader or writer that treated the
// data as text would be caught.
const std::vector<unsigned char> kLevel5Bytes = [] {
    std::vector<unsigned char> bytes(300);
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<unsigned char>(k * 7);
    return bytes;
}();

// The file of the known state, built by hand: sections at 0, 4, 388, 632, 636, 772 and 776, the
// level records in the order 2, 5, 7.
std::string knownImage() {
    // The sizes add up as 4 + 16 * 24 = 388 for the awards, + 61 * 4 = 632 for the tips, + 4 + 34
    // * 4 = 772 for the products, + 4 = 776 for the level count. The level records then take 8,
    // 308 and 11 bytes, which ends the file at 1103. The damage tests use these offsets as plain
    // numbers, so a change to the layout means changing them too.
    std::string b;
    putInt(b, 16);
    for (Int k = 0; k < 16; ++k) {
        // One award record is six numbers: id, a zero, obtained, shown, data00, data01. Award 3
        // gives 3, 0, 1, 1, 103, 203. The same formulas stand in knownState() and expectApplied(),
        // and the three must change together.
        for (Int v : {k, 0, k % 2, k % 3 == 0 ? 1 : 0, 100 + k, 200 + k}) putInt(b, v);
    }
    // The tip states have no count in front, unlike the awards, products and levels; 2 stands for
    // a done tip and 0 for one that is not.
    for (Int k = 0; k < 61; ++k) putInt(b, kDoneTips.count(k) ? 2 : 0);
    putInt(b, 34);
    // Runs from -3 to 228, so one product is negative, and none is 0, the value a fresh profile
    // has.
    for (Int k = 0; k < 34; ++k) putInt(b, 7 * k - 3);
    // Each level record is its id, its byte count and then that many bytes. Level 2 has the count
    // 0 and is followed directly by the id 5.
    putInt(b, 3);
    putInt(b, 2);
    putInt(b, 0);
    putInt(b, 5);
    putInt(b, 300);
    b.append(kLevel5Bytes.begin(), kLevel5Bytes.end());
    putInt(b, 7);
    putInt(b, 3);
    b += "\x01\x02\x03";
    return b;
}

// Runs a real cGame over small hand-written data files in a temporary tree. A test usually puts a
// save file on disk, calls freshState() to wipe what the managers hold, then newGame(), whose
// constructor reads the file, and compares the outcome through expectApplied() and heldLevels().
class GameTest : public cFileFixture {
protected:
    // The path as it is given to the file layer and as it appears in the log messages. The number
    // is the profile's id padded to eight digits.
    static constexpr const char* kSave = "Profiles/00000001.save";

    void SetUp() override {
        cFileFixture::SetUp();
        // m_profiles is read here, so a derived fixture has to set it in its constructor; later
        // would have no effect.
        writeConstants("app_directory='Quorvin' profiles='" + m_profiles + "'");
        writeFile(root() / "Game.xml", "<Game Visible='1' Enable='1'/>");
        writeFile(root() / "Ui/Load.xml", "<Load Visible='1' Enable='1'/>");
        std::string awards = "<A Visible='1' Enable='1'><Awards>";
        // Award 13 alone starts with data01 = 5, so a reset that merely zeroed the records would
        // differ from one that restores the values of this file.
        for (int k = 0; k < 16; ++k) awards += "<Award data00='0' data01='" + std::to_string(k == 13 ? 5 : 0) + "'/>";
        writeFile(root() / "Awards/Awards.xml", awards + "</Awards></A>");
        writeFile(root() / "Tutorial/Tutorial.xml", "<T Visible='1' Enable='1'><Tips/></T>");
        // Five levels: the initialiser test expects LevelFlag0 to LevelFlag4 and no LevelFlag5.
        writeFile(root() / "LevelMap.lvl", "<LevelMap><Level/><Level/><Level/><Level/><Level/></LevelMap>");
        start();
        m_cache = std::make_unique<cResourceManager>();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_awards = std::make_unique<cAwardManager>();
        m_tutorial = std::make_unique<cTutorialManager>();
        // The callback has to be in place before the profile is created, because creating it runs
        // the initialiser. That in turn resets awards and tips, so both managers must already
        // exist.
        cProfile::setInitCallback(&cGame::onInitProfile);
        new cProfile(u"Ann");
    }
    // Takes things down in the reverse order of SetUp(): the game before the profile, and the
    // profile before the managers its initialiser works on. A test may already have deleted the
    // profile; instance() is then expected to be null and the delete does nothing.
    void TearDown() override {
        m_game.reset();
        delete cProfile::instance();
        // The callback is static and would otherwise outlive the managers it resets.
        cProfile::setInitCallback(nullptr);
        m_tutorial.reset();
        m_awards.reset();
        m_constants.reset();
        m_cache.reset();
        cFileFixture::TearDown();
    }

    cAwardManager& awards() { return *m_awards; }
    cTutorialManager& tutorial() { return *m_tutorial; }
    cGame& newGame(Bool _no_save = false) {
        // The old game is destroyed first; assigning straight from make_unique would build the new
        // one while the old one still existed. The returned reference is valid only until the next
        // newGame() or freshState().
        m_game.reset();
        m_game = std::make_unique<cGame>(nullptr, _no_save);
        // The world map's loading screen that a game which saves opens is not looked at here.
        delete cLogLoad::instance();
        return *m_game;
    }

    // The state whose file is knownImage().
    cGame& knownState() {
        // The constructor reads any save file already there, so the values are set after it and
        // win.
        cGame& game = newGame();
        for (Int k = 0; k < 16; ++k) {
            sAwardRecord& award = awards().getAward(k);
            award.obtained = k % 2;
            award.shown = k % 3 == 0 ? 1 : 0;
            award.data00 = 100 + k;
            award.data01 = 200 + k;
        }
        for (Int tip : kDoneTips) tutorial().setDone(tip);
        for (Int k = 0; k < 34; ++k) profileValues[getStaticString("Product", k)] = 7 * k - 3;
        // Created in the order 7, 2, 5 although the file must list 2, 5, 7, so the saved order
        // cannot come from the order of creation. Level 2 keeps no bytes, which covers the empty
        // record.
        game.createSavedLevel(7)->getBytes() = {1, 2, 3};
        game.createSavedLevel(2);
        game.createSavedLevel(5)->getBytes() = kLevel5Bytes;
        return game;
    }
    // What a profile starts with: no game, the initialiser's values.
    void freshState() {
        // m_game is null after this, so heldLevels() may not be called until newGame() has run.
        m_game.reset();
        cGame::onInitProfile();
    }

    // On disk the folder is spelled as the file layer made it.
    std::string saveBytes() const { return readFile(common() / "profiles/00000001.save"); }
    void writeSave(const std::string& _bytes) { files().replaceFile(kSave, _bytes); }
    std::string errorLog() const { return readFile(m_cwd.path() / "error.log"); }
    void clearErrorLog() const { std::filesystem::remove(m_cwd.path() / "error.log"); }
    // The names of the profiles folder.
    std::set<std::string> profileFiles() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(common() / "profiles")) names.insert(e.path().filename().string());
        return names;
    }
    std::set<Int> heldLevels() const {
        std::set<Int> ids;
        for (const auto& [id, state] : m_game->getLevelStates()) ids.insert(id);
        return ids;
    }

    // Which parts of the known state the game holds now; each part either whole or fresh.
    void expectApplied(bool _awards, const std::set<Int>& _skipped_awards, bool _tips, bool _products) {
        // _skipped_awards matters only when _awards is true: those ids must still hold their
        // starting values while the other awards hold the file's. Award 13 falls back to data01 =
        // 5, the rest to 0.
        for (Int k = 0; k < 16; ++k) {
            SCOPED_TRACE(k);
            const sAwardRecord& award = awards().getAward(k);
            const bool applied = _awards && !_skipped_awards.count(k);
            EXPECT_EQ(award.id, k);
            EXPECT_EQ(award.obtained, applied ? k % 2 : 0);
            EXPECT_EQ(award.shown, applied ? (k % 3 == 0 ? 1 : 0) : 0);
            EXPECT_EQ(award.data00, applied ? 100 + k : 0);
            EXPECT_EQ(award.data01, applied ? 200 + k : (k == 13 ? 5 : 0));
        }
        // When _tips is false, every tip has to be open, the three of kDoneTips too.
        for (Int k = 0; k < 61; ++k) EXPECT_EQ(tutorial().isDone(k), _tips && kDoneTips.count(k) > 0) << k;
        for (Int k = 0; k < 34; ++k) EXPECT_EQ(profileValues[getStaticString("Product", k)], _products ? 7 * k - 3 : 0) << k;
    }

    // Also used by the derived fixture, which empties it before SetUp() runs.
    std::string m_profiles = "Profiles";   // the constant naming the profiles directory
    cTempDir m_cwd {true};                 // where the error log goes
    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cAwardManager> m_awards;
    std::unique_ptr<cTutorialManager> m_tutorial;
    std::unique_ptr<cGame> m_game;
};

TEST_F(GameTest, aStateStoredUnderAHeldIdReplacesTheOldOneAndTheyAreKeptInIdOrder) {
    cGame& game = newGame(true);
    EXPECT_EQ(game.getLevelState(3), nullptr);
    // Each state gets its own id as its single byte, so a mix-up between the states would show.
    for (Int id : {7, 2, 5}) game.createSavedLevel(id)->getBytes() = {static_cast<unsigned char>(id)};
    // A second state for id 5 replaces the first instead of joining it: the lookup gives the new
    // object, which is empty, and level 7 keeps its byte.
    cLevelState* fresh = game.createSavedLevel(5);
    EXPECT_EQ(game.getLevelState(5), fresh);
    EXPECT_TRUE(fresh->getBytes().empty());
    EXPECT_EQ(game.getLevelState(7)->getBytes(), std::vector<unsigned char> {7});
    std::vector<Int> order;
    for (const auto& [id, state] : game.getLevelStates()) order.push_back(state->getLevel());
    EXPECT_EQ(order, (std::vector<Int> {2, 5, 7}));
    EXPECT_TRUE(game.getVisible());   // "Game.xml" through the view loader
    EXPECT_TRUE(game.isEnabled());
    EXPECT_EQ(game.getParent(), nullptr);
}

TEST_F(GameTest, theSaveFileIsExactlyItsByteImageAndReadsBackWhole) {
    knownState().saveLevels();
    const std::string image = knownImage();
    // Checks the hand-built image itself first, so a slip in knownImage() is not taken for a fault
    // of the writer.
    ASSERT_EQ(image.size(), 1103u);
    EXPECT_EQ(saveBytes(), image);
    // The section heads: award count, first award id, first tip state, product count, first
    // product, level count, first level id.
    const std::pair<std::size_t, Int> heads[] = {{0, 16}, {4, 0}, {388, 2}, {632, 34}, {636, -3}, {772, 3}, {776, 2}};
    for (const auto& [at, value] : heads) {
        std::string expected;
        putInt(expected, value);
        EXPECT_EQ(saveBytes().substr(at, 4), expected) << at;
    }

    // Without this reset the managers would still hold the known state, and the check after
    // newGame() would pass even if nothing had been read. The expectApplied() in between proves
    // the reset.
    freshState();
    expectApplied(false, {}, false, false);
    cGame& game = newGame();
    expectApplied(true, {}, true, true);
    EXPECT_EQ(heldLevels(), (std::set<Int> {2, 5, 7}));
    EXPECT_TRUE(game.getLevelState(2)->getBytes().empty());
    EXPECT_EQ(game.getLevelState(5)->getBytes(), kLevel5Bytes);
    EXPECT_EQ(game.getLevelState(7)->getBytes(), (std::vector<unsigned char> {1, 2, 3}));
    // Saving what was just read must give the same bytes again, so nothing is lost or reordered on
    // the way through memory.
    game.saveLevels();
    EXPECT_EQ(saveBytes(), image);
    EXPECT_FALSE(std::filesystem::exists(m_cwd.path() / "error.log")) << errorLog();
}

TEST_F(GameTest, aLevelCountOfZeroHoldsNoLevelStateWhateverFollows) {
    std::string image = knownImage();
    // Only the count changes; the 327 bytes of level records stay behind it. They are ignored
    // without a log line and without a damaged copy, so bytes after the last counted record do not
    // make a file damaged.
    setInt(image, 772, 0);
    writeSave(image);
    freshState();
    newGame();
    expectApplied(true, {}, true, true);
    EXPECT_TRUE(heldLevels().empty());
    EXPECT_FALSE(std::filesystem::exists(m_cwd.path() / "error.log")) << errorLog();
    EXPECT_EQ(profileFiles(), (std::set<std::string> {"00000001.save", "profiles.xml"}));
}

TEST_F(GameTest, withDoNotSaveNothingIsWrittenAndTheConstructorReadsNothing) {
    knownState().saveLevels();
    freshState();
    cGame& game = newGame(true);
    expectApplied(false, {}, false, false);
    EXPECT_TRUE(heldLevels().empty());
    // A state is added so that a save, had it happened, would have changed the file.
    game.createSavedLevel(9)->getBytes() = {9};
    game.saveLevels();
    EXPECT_EQ(saveBytes(), knownImage());
}

TEST_F(GameTest, aWriteFailingPartWayLeavesTheOldFileWholeAndRaisesTheError) {
    knownState().saveLevels();
    // The new file would need 1103 + 8 + 4000 = 5111 bytes, well over the limit of 2048 set below,
    // while the old one fits under it.
    m_game->createSavedLevel(8)->getBytes() = std::vector<unsigned char>(4000, 8);
    // A child process whose file-size limit stops the write part-way.
    const pid_t child = fork();
    if (child == 0) {
        const rlimit none {0, 0};
        setrlimit(RLIMIT_CORE, &none);
        const rlimit small {2048, 2048};
        setrlimit(RLIMIT_FSIZE, &small);
        // By default this signal ends the process when a file grows past the limit. Ignored, it
        // lets the write fail with an error that the save code can report.
        signal(SIGXFSZ, SIG_IGN);
        const std::string message = errorOf([&] { m_game->saveLevels(); });
        // _exit leaves at once, without running the fixture's teardown or test reporting a second
        // time in the child. The comparison therefore travels back as the exit status: 0 if the
        // message matched, 1 if not.
        _exit(message == "File \"Profiles/00000001.save\" can't be creating." ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(saveBytes(), knownImage());
    // No half-written or temporary file may stay in the folder either.
    EXPECT_EQ(profileFiles(), (std::set<std::string> {"00000001.save", "profiles.xml"}));
}

// Damaged copies of the known file: what each gives, what it logs and the copy kept aside.
TEST_F(GameTest, aDamagedFileGivesWhatWasReadWholeLogsWhyAndIsCopiedAside) {
    // damage changes a copy of the known image. The fields after it say which parts must then be
    // applied and which levels held, and lines holds the expected log messages without their
    // common prefix and final full stop.
    struct sRow {
        const char* name;
        std::function<void(std::string&)> damage;
        bool awards;
        std::set<Int> skippedAwards;
        bool tips, products;
        std::set<Int> levels;
        std::vector<std::string> lines;
    };
    // The numbers in the messages follow from the layout. A cut at 4 + 24 * 5 + 10 = 134 leaves
    // 130 bytes after the award count; 1103 - 636 = 467 follow the product count, 1103 - 776 = 327
    // the level count and 1103 - 792 = 311 the byte count of level 5. A count that cannot be met
    // ends the reading there and keeps what came before. A bad id costs only its own record: with
    // the level id -5, its 300 bytes are passed over and level 7 is still read.
    const std::vector<sRow> rows = {
        {"cut inside an award record", [](std::string& b) { b.resize(4 + 24 * 5 + 10); }, false, {}, false, false, {},
         {"the award count 16 at byte 0 promises more than the 130 bytes left"}},
        {"award ids 16 and -1", [](std::string& b) {
             // Records have a fixed size of 24 bytes, so record 3 starts at 4 + 72 = 76 and record
             // 9 at 4 + 216 = 220. The ids 16 and -1 lie just outside the range at either end.
             setInt(b, 4 + 24 * 3, 16);
             setInt(b, 4 + 24 * 9, -1);
         }, true, {3, 9}, true, true, {2, 5, 7},
         {"the award record at byte 76 has the id 16, outside 0 to 15; it is skipped",
          "the award record at byte 220 has the id -1, outside 0 to 15; it is skipped"}},
        {"product count of 10^9", [](std::string& b) { setInt(b, 632, 1000000000); }, true, {}, true, false, {},
         {"the product count 1000000000 at byte 632 promises more than the 467 bytes left"}},
        {"level count of 10^9", [](std::string& b) { setInt(b, 772, 1000000000); }, true, {}, true, true, {},
         {"the level count 1000000000 at byte 772 promises more than the 327 bytes left"}},
        {"level byte count past the end", [](std::string& b) { setInt(b, 788, 100000); }, true, {}, true, true, {2},
         {"the byte count 100000 of the level record at byte 784 promises more than the 311 bytes left"}},
        {"negative level byte count", [](std::string& b) { setInt(b, 788, -1); }, true, {}, true, true, {2},
         {"the byte count -1 of the level record at byte 784 is negative"}},
        {"negative level id", [](std::string& b) { setInt(b, 784, -5); }, true, {}, true, true, {2, 7},
         {"the level record at byte 784 has the level id -5; it is skipped"}},
        {"empty file", [](std::string& b) { b.clear(); }, false, {}, false, false, {}, {"the file ends at byte 0, before the award count"}},
        {"ends after the tips", [](std::string& b) { b.resize(632); }, true, {}, true, false, {},
         {"the file ends at byte 632, before the product count"}},
    };
    const String prefix = String("Profile save file \"") + kSave + "\": ";
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string damaged = knownImage();
        row.damage(damaged);
        writeSave(damaged);
        freshState();
        // Cleared before the game reads the file, so the messages found below belong to this row
        // alone.
        clearErrorLog();
        newGame();
        expectApplied(row.awards, row.skippedAwards, row.tips, row.products);
        EXPECT_EQ(heldLevels(), row.levels);
        const std::string log = errorLog();
        // The text is matched from the end of the log line's bracketed head to its line break, so
        // a message with anything before or after it does not count.
        for (const std::string& line : row.lines) EXPECT_NE(log.find("]\t" + prefix + line + ".\n"), std::string::npos) << log;
        EXPECT_NE(log.find(prefix + "a copy is kept as \"Profiles/00000001.save.damaged\"."), std::string::npos) << log;
        EXPECT_EQ(saveBytes(), damaged);   // the original stays until the next save
        EXPECT_EQ(readFile(common() / "profiles/00000001.save.damaged"), damaged);

        // The next save writes a whole file that reads back clean.
        m_game->saveLevels();
        // Reads the new file with the parser alone, which lists its problems without touching the
        // game or the managers. The level count shows that just the levels held were written.
        cSaveFile check;
        check.read(cSaveFile::readFile(kSave));
        EXPECT_TRUE(check.getProblems().empty()) << check.getProblems().front();
        EXPECT_EQ(check.m_levels.size(), row.levels.size());
        // Left in place, this copy would make the next row's different bytes go to a name ending
        // in .1.
        EXPECT_TRUE(files().deleteFile("Profiles/00000001.save.damaged"));
    }
}

TEST_F(GameTest, aDamagedFileReadAtEveryStartIsCopiedOnceAndADifferentOneBesideIt) {
    std::string first = knownImage();
    // 700 falls among the products: 64 of their 136 bytes are left after the count.
    first.resize(700);
    std::string second = knownImage();
    setInt(second, 4, 20);
    // Both contents come back after the other has been seen, so a new file has to be compared with
    // all the copies kept so far, not just with the latest.
    for (const std::string* bytes : {&first, &first, &second, &first, &second}) {
        writeSave(*bytes);
        newGame();
    }
    EXPECT_EQ(profileFiles(),
              (std::set<std::string> {"00000001.save", "00000001.save.damaged", "00000001.save.damaged.1", "profiles.xml"}));
    EXPECT_EQ(readFile(common() / "profiles/00000001.save.damaged"), first);
    EXPECT_EQ(readFile(common() / "profiles/00000001.save.damaged.1"), second);
    EXPECT_NE(errorLog().find("the award record at byte 4 has the id 20"), std::string::npos);
}

TEST_F(GameTest, aCopyThatCannotBeWrittenIsLoggedAndTheReadingStands) {
    std::string damaged = knownImage();
    setInt(damaged, 788, -1);
    writeSave(damaged);
    // The directory is not empty, so it cannot simply be replaced by or removed for a file of that
    // name.
    std::filesystem::create_directories(common() / "profiles/00000001.save.damaged" / "x");   // in the copy's way
    freshState();
    newGame();
    expectApplied(true, {}, true, true);
    EXPECT_EQ(heldLevels(), (std::set<Int> {2}));
    // The failure is logged under the function that makes the copy, and the constructor does not
    // throw; level 2, read before the damage, is still held.
    EXPECT_NE(errorLog().find("static void cSaveFile::keepDamagedCopy("), std::string::npos) << errorLog();
    EXPECT_EQ(saveBytes(), damaged);
}

TEST_F(GameTest, loadAwardsAppliesTheAwardsLogsAndLeavesTheDirectoryAsItWas) {
    std::string damaged = knownImage();
    // 1096 is the byte count of level 7, whose record starts at 1092; only 1103 - 1100 = 3 bytes
    // follow it.
    setInt(damaged, 1096, 50);   // the last level record runs past the end
    writeSave(damaged);
    freshState();
    const std::set<std::string> before = profileFiles();
    // Needs no game. The log line about a level record shows that the file is parsed to its end,
    // yet only the awards are applied: tips and products stay fresh, and no damaged copy is made.
    cGame::loadAwards();
    expectApplied(true, {}, false, false);
    EXPECT_NE(errorLog().find("the byte count 50 of the level record at byte 1092 promises more than the 3 bytes left"), std::string::npos)
        << errorLog();
    EXPECT_EQ(profileFiles(), before);
    EXPECT_EQ(saveBytes(), damaged);

    // The same file read by a game applies the tips and products too, and holds the levels before
    // the broken record.
    newGame();
    expectApplied(true, {}, true, true);
    EXPECT_EQ(heldLevels(), (std::set<Int> {2, 5}));
}

TEST_F(GameTest, withoutASaveFileNothingIsReadAndNoProfileIsAnError) {
    freshState();
    // A missing file is no error: neither call throws and the starting values stay.
    cGame::loadAwards();
    newGame();
    expectApplied(false, {}, false, false);
    EXPECT_TRUE(heldLevels().empty());
    EXPECT_TRUE(cProfile::instance()->isPlayed());
    // The game is released before the profile is deleted, as in TearDown().
    m_game.reset();
    delete cProfile::instance();
    EXPECT_EQ(errorOf([] { cGame::loadAwards(); }), "ProfileID error.");
}

TEST_F(GameTest, theProfileInitialiserGivesTheStartingValuesAndAPropertyFileOverridesThem) {
    // Award 4 and tip 3 are moved off their starting values so that the reset by the new profile
    // can be seen.
    awards().getAward(4).obtained = 1;
    tutorial().setDone(3);
    delete cProfile::instance();
    // The list gives Zed the id 2, which is why his property file below is 00000002.xml.
    files().replaceFile("Profiles/profiles.xml", "<Profiles NextID='3' CurrentUser='Zed'><Profile Name='Zed' ID='2'/></Profiles>");
    files().replaceFile("Profiles/00000002.xml", "<Props><prop Name='Product3' Val='7' Type='Int'/></Props>");
    new cProfile(u"Zed");
    EXPECT_EQ(profileValues["CurrentLevel"], -1);
    for (Int k = 0; k < 5; ++k) {
        // count() is asked before the value is read, so the name is known to exist by itself.
        EXPECT_EQ(profileValues.count(getStaticString("LevelFlag", k)), 1u) << k;
        EXPECT_EQ(profileValues[getStaticString("LevelFlag", k)], 0) << k;
    }
    EXPECT_EQ(profileValues.count("LevelFlag5"), 0u);
    // Product3 is 7 and not 0, so the property file is applied after the initialiser; the other
    // way round, its value would be wiped.
    for (Int k = 0; k < 34; ++k) EXPECT_EQ(profileValues[getStaticString("Product", k)], k == 3 ? 7 : 0) << k;
    EXPECT_EQ(profileValues.count("Product34"), 0u);
    EXPECT_EQ(awards().getAward(4).obtained, 0);
    // The 5 comes from the awards file, so the reset restores the loaded values and does not just
    // clear the records.
    EXPECT_EQ(awards().getAward(13).data01, 5);
    EXPECT_FALSE(tutorial().isDone(3));
}

// With the constant "profiles" empty the files lie at the top of the per-user directory.
class GameTopDirectoryTest : public GameTest {
protected:
    // The constructor runs before SetUp(), which writes this value into the constants file.
    GameTopDirectoryTest() { m_profiles = ""; }
};

TEST_F(GameTopDirectoryTest, theSaveFileLiesBesideTheProfileList) {
    knownState().saveLevels();
    // The path is spelled out because saveBytes(), writeSave() and kSave all point into the
    // profiles folder, which is not used here.
    EXPECT_EQ(readFile(common() / "00000001.save"), knownImage());
    EXPECT_TRUE(std::filesystem::exists(common() / "profiles.xml"));
    freshState();
    newGame();
    expectApplied(true, {}, true, true);
    EXPECT_EQ(heldLevels(), (std::set<Int> {2, 5, 7}));
}

} // namespace
