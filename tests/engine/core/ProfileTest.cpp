// Player profiles: the first start, switching and deleting profiles, escaping, the typed property
// file, the stores that must write nothing, and damaged or unwritable player files.
#include "engine/core/Profile.h"

#include "engine/core/Constants.h"
#include "engine/resource/ResourceManager.h"
#include "support/Errors.h"
#include "support/FileFixture.h"
#include "support/Utf16.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;
using namespace TestSupport;

namespace {

// These tests open, save and delete profiles in a temporary user directory and compare the files
// left there with the values in the global profile maps. open() builds the resource cache and the
// constants once, then a cProfile that fills the maps; close() saves and deletes it, which empties
// them. On disk there is one list, profiles.xml, and a numbered property file for each saved
// profile. Later suites feed damaged bytes to both kinds of file and make writing the list fail.
constexpr char16_t kDeclaration[] = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

// Every fresh profile starts with these values.
void initProfile() {
    // A fresh profile thus holds exactly two Int values, which the damaged-file test counts.
    profileValues["CurrentLevel"] = -1;
    profileValues["Product0"] = 0;
}

// Holds the objects a profile needs for the length of one test. A test calls open() and close() as
// often as it likes, and the cache and constants stay the same throughout.
class ProfileTest : public cFileFixture {
protected:
    void SetUp() override {
        cFileFixture::SetUp();
        // The profiles directory is configured with a capital letter. Log and error texts may show
        // it either way, but on disk it is looked up in lower case.
        writeConstants("app_directory=\"Quorvin\" profiles=\"Profiles\"");
        cProfile::setInitCallback(&initProfile);
    }
    void TearDown() override {
        // Taken down in the reverse order of making: the profile first, then the constants, then
        // the cache they were loaded with.
        m_profile.reset();
        // The callback is static and outlives the fixture, so it is cleared for whatever test runs
        // next.
        cProfile::setInitCallback(nullptr);
        m_constants.reset();
        m_cache.reset();
        cFileFixture::TearDown();
    }

    // The file index is made when the first profile opens, so files a test writes before are found.
    cProfile& open(const WString& name) {
        if (!m_cache) {
            start();
            m_cache = std::make_unique<cResourceManager>();
            m_constants = std::make_unique<cConstants>("sys/constants.xml");
        }
        // Close an open profile before calling this for another. The assignment builds the new
        // store first and deletes the old one afterwards, and deleting a store empties the maps
        // the new one has just filled.
        m_profile = std::make_unique<cProfile>(name);
        return *m_profile;
    }
    // What the exit or a profile switch does: save, then delete.
    void close() {
        // Saving has to come first, as deleting the store empties the maps that are to be written.
        m_profile->save();
        m_profile.reset();
    }
    // The file layer names directories it makes in lower case.
    std::filesystem::path profiles() const { return common() / "profiles"; }
    WString listText() {
        bool mark = false;
        const WString text = readUtf16(profiles() / "profiles.xml", &mark);
        // Each reading of the list also checks that the file begins with a byte order mark.
        EXPECT_TRUE(mark);
        return text;
    }

    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cProfile> m_profile;
};

TEST_F(ProfileTest, TheFirstStartWritesTheListAtOnceAndThePropertyFileOnSave) {
    cProfile& ann = open(u"Ann");
    // Ann takes ID 1, so the stored NextID is already 2, the number for the next new profile.
    EXPECT_EQ(listText(), WString(kDeclaration) + u"\n<Profiles NextID=\"2\" CurrentUser=\"Ann\" NowPlaying=\"0\" >\n"
                                                   u"<Profile Name=\"Ann\" ID=\"1\" />\n</Profiles>");
    // The ID is padded to eight digits here and in file names, while the list holds it as a plain
    // 1.
    EXPECT_EQ(ann.getProfileID(), "00000001");
    EXPECT_FALSE(std::filesystem::exists(profiles() / "00000001.xml"));
    profileValues["started"] = 7;
    close();
    bool mark = false;
    // The callback's two values are saved along with the one set by the test, in order of name.
    EXPECT_EQ(readUtf16(profiles() / "00000001.xml", &mark),
              WString(kDeclaration) + u"<Props><prop Name=\"CurrentLevel\" Val=\"-1\" Type=\"Int\" />"
                                      u"<prop Name=\"Product0\" Val=\"0\" Type=\"Int\" /><prop Name=\"started\" Val=\"7\" Type=\"Int\" /></Props>");
    EXPECT_TRUE(mark);
    EXPECT_TRUE(profileValues.empty());   // deleting the store empties the maps
}

TEST_F(ProfileTest, SwitchingProfilesShowsTheValuesJustWritten) {
    open(u"Ann");
    profileValues["CurrentLevel"] = 3;
    profileFlags["LevelOpen3"] = true;
    close();
    open(u"Bob");
    EXPECT_EQ(profileValues["CurrentLevel"], -1);   // a new profile starts from the callback's values
    // Asked with count(), since operator[] would add the missing flag to the map and so to Bob's
    // file.
    EXPECT_FALSE(profileFlags.count("LevelOpen3"));
    profileValues["CurrentLevel"] = 5;
    close();
    cProfile& ann = open(u"Ann");
    EXPECT_EQ(ann.getProfileID(), "00000001");
    EXPECT_EQ(profileValues["CurrentLevel"], 3);
    EXPECT_TRUE(profileFlags["LevelOpen3"]);
    EXPECT_EQ(cProfile::getCurrentUserName(), u"Ann");
    cProfile::NAME_LIST names;
    ann.getNames(names);
    EXPECT_EQ(names, (cProfile::NAME_LIST {u"Ann", u"Bob"}));
    close();
    open(u"Bob");
    EXPECT_EQ(profileValues["CurrentLevel"], 5);
}

TEST_F(ProfileTest, NamesSortCodeUnitByCodeUnit) {
    open(u"alice");
    close();
    cProfile& bob = open(u"Bob");
    cProfile::NAME_LIST names;
    bob.getNames(names);
    // Capital letters sort before small ones: B is 0x42 and a is 0x61, so Bob precedes alice
    // although alice was made first.
    EXPECT_EQ(names, (cProfile::NAME_LIST {u"Bob", u"alice"}));
    EXPECT_LT(listText().find(u"Name=\"Bob\""), listText().find(u"Name=\"alice\""));
}

TEST_F(ProfileTest, DeletingAnotherProfileKeepsTheCurrentOneAndItsValues) {
    open(u"Bob");
    close();
    cProfile& ann = open(u"Ann");
    profileValues["CurrentLevel"] = 2;
    ann.deleteProfile(u"Bob");
    // Bob was made first and so owns number 1; Ann has 2.
    EXPECT_FALSE(std::filesystem::exists(profiles() / "00000001.xml"));
    EXPECT_EQ(ann.getCurrentUser(), u"Ann");
    EXPECT_EQ(cProfile::getCurrentUserName(), u"Ann");
    // Ann's unsaved value must survive, so deleting another profile may not reload or clear the
    // maps.
    EXPECT_EQ(profileValues["CurrentLevel"], 2);
    close();
    EXPECT_EQ(listText().find(u"Bob"), WString::npos);
    open(u"Ann");
    EXPECT_EQ(profileValues["CurrentLevel"], 2);
}

TEST_F(ProfileTest, DeletingTheCurrentProfileSwitchesAndWritesNothingMoreForIt) {
    open(u"Bob");
    close();
    cProfile& ann = open(u"Ann");
    // A copy is taken because close() deletes the object that ann refers to.
    const String annId = ann.getProfileID();
    close();
    writeFile(profiles() / (annId + ".save"), "game save");   // the game's other file of that profile
    // Bob's file is kept as text now, to be compared after Ann's values have been in the maps.
    const WString bob = readUtf16(profiles() / "00000001.xml");
    cProfile& again = open(u"Ann");
    // Never saved by the test itself: if the switch left it in reach of the final save, the 9
    // would turn up in Bob's file.
    profileValues["CurrentLevel"] = 9;
    again.deleteProfile(u"Ann");
    EXPECT_EQ(again.getCurrentUser(), u"Bob");
    EXPECT_EQ(cProfile::getCurrentUserName(), u"Bob");
    EXPECT_FALSE(std::filesystem::exists(profiles() / (annId + ".xml")));
    // Deletion goes by the profile's number, so the foreign .save file goes together with the
    // property file.
    EXPECT_FALSE(std::filesystem::exists(profiles() / (annId + ".save")));
    // The save in here runs after Ann is gone. It must neither bring her file back nor write her
    // values under Bob's number.
    close();
    EXPECT_FALSE(std::filesystem::exists(profiles() / (annId + ".xml")));
    EXPECT_EQ(readUtf16(profiles() / "00000001.xml"), bob);   // Ann's values never land on Bob
}

TEST_F(ProfileTest, DeletingTheLastProfileDeletesTheList) {
    open(u"Ann");
    close();
    cProfile& again = open(u"Ann");
    again.deleteProfile(u"Ann");
    EXPECT_FALSE(std::filesystem::exists(profiles() / "profiles.xml"));
    EXPECT_FALSE(cProfile::isProfilesExist());
    // With nobody left to switch to, the current user becomes the empty name.
    EXPECT_TRUE(again.getCurrentUser().empty());
    // Saving without a current user must not create the list or the property file again.
    close();
    EXPECT_FALSE(std::filesystem::exists(profiles() / "profiles.xml"));
    EXPECT_FALSE(std::filesystem::exists(profiles() / "00000001.xml"));
}

TEST_F(ProfileTest, NamesAndValuesWithMarkupCharactersRoundTrip) {
    const WString name = u"A&\"B\" <c>";
    open(name);
    profileWStrings["note"] = u"x<y & \"z\"";
    // Here the key itself needs escaping, as it is written into the Name attribute.
    profileStrings["a&b"] = "1 < 2";
    close();
    // Ampersand, quotation mark and angle brackets are all replaced in the attribute: A&"B"
    // becomes A&amp;&quot;B&quot;.
    EXPECT_NE(listText().find(u"Name=\"A&amp;&quot;B&quot; &lt;c&gt;\""), WString::npos);
    EXPECT_EQ(cProfile::getCurrentUserName(), name);
    cProfile& again = open(name);
    EXPECT_EQ(again.getProfileID(), "00000001");   // found again, not created a second time
    EXPECT_EQ(profileWStrings["note"], u"x<y & \"z\"");
    EXPECT_EQ(profileStrings["a&b"], "1 < 2");
}

TEST_F(ProfileTest, EveryTypeIsWrittenAndReadBack) {
    open(u"Ann");
    // Drops the two values from the callback, so that the file holds only what is set below.
    profileValues.clear();
    profileFloats["f"] = 0.1f;
    profileDoubles["d"] = 1.0 / 3.0;
    profileValues["i"] = 7;
    // Larger than a signed 32-bit integer can hold, so a detour through Int would show.
    profileUInts["u"] = 4000000000u;
    profileLongs["l"] = -5;
    profileULongs["ul"] = 6;
    profileLongLongs["ll"] = -1234567890123ll;
    profileColors["c"] = DXColor(0x80FF0010u);
    profileFlags["b"] = true;
    profileUInt16s["s"] = 65535;
    profileVectors["v"] = Vector2(1.5f, -2);
    close();
    const WString text = readUtf16(profiles() / "00000001.xml");
    for (const char16_t* element :
         {u"<prop Name=\"f\" Val=\"0.1\" Type=\"Float\" />", u"<prop Name=\"d\" Val=\"0.333333\" Type=\"Double\" />",
          u"<prop Name=\"b\" Val=\"1\" Type=\"Bool\" />", u"<prop Name=\"c\" Val=\"0x80ff0010\" Type=\"DXColor\" />",
          u"<prop Name=\"v\" Val=\"1.5 -2\" Type=\"Vector2\" />", u"<prop Name=\"ll\" Val=\"-1234567890123\" Type=\"LongLong\" />"}) {
        EXPECT_NE(text.find(element), WString::npos);
    }
    // The store's order: Float first, Vector2 after UInt16.
    EXPECT_LT(text.find(u"Type=\"Float\""), text.find(u"Type=\"Double\""));
    EXPECT_LT(text.find(u"Type=\"UInt16\""), text.find(u"Type=\"Vector2\""));
    open(u"Ann");
    EXPECT_FLOAT_EQ(profileFloats["f"], 0.1f);
    // The file keeps six digits, 0.333333, which is about 3.3e-7 off one third. Doubles therefore
    // come back only nearly equal.
    EXPECT_NEAR(profileDoubles["d"], 1.0 / 3.0, 1e-6);
    EXPECT_EQ(profileValues["i"], 7);
    EXPECT_EQ(profileUInts["u"], 4000000000u);
    EXPECT_EQ(profileLongs["l"], -5);
    EXPECT_EQ(profileULongs["ul"], 6ul);
    EXPECT_EQ(profileLongLongs["ll"], -1234567890123ll);
    EXPECT_EQ(profileColors["c"].pack(), 0x80FF0010u);
    EXPECT_TRUE(profileFlags["b"]);
    EXPECT_EQ(profileUInt16s["s"], 65535);
    EXPECT_EQ(profileVectors["v"], Vector2(1.5f, -2));
}

TEST_F(ProfileTest, UnknownTypesAreSkippedAndUnreadableValuesStoreZero) {
    open(u"Ann");
    close();
    writeFile(profiles() / "00000001.xml",
              "<Props><prop Name='r' Val='1 2 3 4' Type='Rect'/><prop Name='i' Val='x' Type='Int'/>"
              "<other Name='j' Val='8' Type='Int'/></Props>");
    open(u"Ann");
    // Rect has no store of its own among the property types, so the entry is passed over instead
    // of landing among the Int values.
    EXPECT_EQ(profileValues.count("r"), 0u);
    EXPECT_EQ(profileValues["i"], 0);
    EXPECT_EQ(profileValues["j"], 8);   // any tag below the root is a property
}

TEST_F(ProfileTest, AStoreWithoutAUserWritesNothing) {
    open(u"Ann");
    close();
    const WString before = listText();
    // An empty name opens a store with no profile behind it: asking for its ID throws, and the
    // save in close() leaves the list as it was.
    cProfile& nobody = open(u"");
    EXPECT_EQ(errorOf([&] { nobody.getProfileID(); }), "ProfileID error.");
    close();
    EXPECT_EQ(listText(), before);
}

TEST_F(ProfileTest, AUserTheListDoesNotHoldGetsTheNextId) {
    writeFile(profiles() / "profiles.xml",
              "<Profiles NextID='0x5' CurrentUser='Zed' NowPlaying='1'><Profile Name='Ann' ID='3'/>"
              "<Profile Name='Ann' ID='4'/></Profiles>");
    cProfile& zed = open(u"Zed");
    // NextID is read in hexadecimal form too: 0x5 gives Zed number 5, and the list is then written
    // with a decimal 6. Being named as CurrentUser does not count as having an entry.
    EXPECT_EQ(zed.getProfileID(), "00000005");
    const WString list = listText();
    EXPECT_NE(list.find(u"NextID=\"6\" CurrentUser=\"Zed\" NowPlaying=\"1\""), WString::npos);   // now playing kept
    EXPECT_NE(list.find(u"<Profile Name=\"Ann\" ID=\"3\" />"), WString::npos);               // the first entry counts
    close();
    // Opening kept the 1 that was in the file; saving on the way out sets it back to 0.
    EXPECT_NE(listText().find(u"NowPlaying=\"0\""), WString::npos);
}

// ---- damaged and unwritable player files ---------------------------------------------------------

// The damaged forms a player file takes: garbage, a file cut short, an empty one, UTF-16 of odd
// length, nesting far deeper than any document, and a reference to a character XML refuses.
struct sDamage {
    const char* label;
    // A std::string, not a C string, because some forms contain zero bytes.
    std::string bytes;
};

// Every tag is closed, so the text is well formed and depth alone is what makes it unreadable.
std::string deeplyNested() {
    std::string text;
    for (int k = 0; k < 10000; ++k) text += "<a>";
    for (int k = 0; k < 10000; ++k) text += "</a>";
    return text;
}

// Forms with zero bytes inside give their length, or the string would end at the first zero.
// OddLength has 9 bytes: the mark, three whole code units and half of a fourth.
const sDamage kDamages[] = {
    {"Garbage", std::string("\x13\x9c garbage \x00\xff<<&", 16)},
    {"CutShort", "<Profiles NextID='2' CurrentUser='Ann'><Profile Name='Ann' I"},
    {"Empty", ""},
    {"OddLength", std::string("\xff\xfe<\0P\0/\0>", 9)},
    {"Deep", deeplyNested()},
    {"ReferenceToAControl", "<Profiles NextID='2' CurrentUser='A&#2;nn'><Profile Name='A&#2;nn' ID='1'/></Profiles>"},
};

// Runs each of its tests once for every entry of kDamages, on top of the ordinary profile fixture.
class ProfileDamageTest : public ProfileTest, public ::testing::WithParamInterface<sDamage> {
protected:
    std::string errorLog() const { return readFile(m_cwd.path() / "error.log"); }
    // A member, so it is in place before SetUp() runs and before anything can be logged.
    cTempDir m_cwd {true};   // where the error log goes
};

TEST_P(ProfileDamageTest, ADamagedListIsSetAsideAndNewIdsStayAboveEveryProfileFile) {
    writeFile(profiles() / "profiles.xml", GetParam().bytes);
    writeFile(profiles() / "00000003.xml", "<Props/>");
    writeFile(profiles() / "00000007.sav", "a save file");
    start();
    // Built by hand, because open() would also make a profile, and the question about the current
    // user must come before that. The later open() finds the cache set and skips this part.
    m_cache = std::make_unique<cResourceManager>();
    m_constants = std::make_unique<cConstants>("sys/constants.xml");
    // The first screen asks for the current user: a list that does not read names none.
    EXPECT_EQ(cProfile::getCurrentUserName(), u"");
    EXPECT_FALSE(cProfile::isProfilesExist());
    // The damaged bytes are kept unchanged under another name, so the player's data is not lost
    // when a new list is written.
    EXPECT_EQ(readFile(profiles() / "profiles.xml.damaged"), GetParam().bytes);
    EXPECT_NE(errorLog().find("filename: profiles/profiles.xml"), std::string::npos) << errorLog();

    cProfile& ann = open(u"Ann");
    // The lost list can no longer tell which numbers are taken, so the files do: the highest is 7,
    // from a .sav file, which makes Ann 8 and NextID 9. A lower number could hand her another
    // profile's files.
    EXPECT_EQ(ann.getProfileID(), "00000008");
    EXPECT_NE(listText().find(u"NextID=\"9\" CurrentUser=\"Ann\""), WString::npos);
    EXPECT_EQ(readFile(profiles() / "00000003.xml"), "<Props/>");
}

TEST_P(ProfileDamageTest, AProfileWhoseListDoesNotReadStartsAfresh) {
    // The profile is opened at once, without the first screen's question.
    writeFile(profiles() / "profiles.xml", GetParam().bytes);
    cProfile& ann = open(u"Ann");
    // No numbered files exist here, so counting starts at 1 again.
    EXPECT_EQ(ann.getProfileID(), "00000001");
    EXPECT_EQ(readFile(profiles() / "profiles.xml.damaged"), GetParam().bytes);
    EXPECT_NE(listText().find(u"<Profile Name=\"Ann\" ID=\"1\" />"), WString::npos);
    EXPECT_NE(errorLog().find("filename: profiles/profiles.xml"), std::string::npos) << errorLog();
}

TEST_P(ProfileDamageTest, ADamagedPropertyFileGivesTheValuesOfANewProfile) {
    writeFile(profiles() / "profiles.xml", "<Profiles NextID='2' CurrentUser='Ann'><Profile Name='Ann' ID='1'/></Profiles>");
    writeFile(profiles() / "00000001.xml", GetParam().bytes);
    open(u"Ann");
    EXPECT_EQ(profileValues["CurrentLevel"], -1);
    // Exactly the callback's two entries: nothing half-read from the damaged file may remain.
    EXPECT_EQ(profileValues.size(), 2u);
    EXPECT_EQ(readFile(profiles() / "00000001.xml.damaged"), GetParam().bytes);
    EXPECT_NE(errorLog().find("filename: profiles/00000001.xml"), std::string::npos) << errorLog();
    profileValues["started"] = 1;
    close();
    EXPECT_NE(readUtf16(profiles() / "00000001.xml").find(u"<prop Name=\"started\" Val=\"1\" Type=\"Int\" />"), WString::npos);
    // Saving writes a new property file and leaves the copy set aside alone.
    EXPECT_EQ(readFile(profiles() / "00000001.xml.damaged"), GetParam().bytes);
}

// The labels become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Damages, ProfileDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& param) { return std::string(param.param.label); });

class ProfileWriteFailureTest : public ProfileTest {
protected:
    std::string errorLog() const { return readFile(m_cwd.path() / "error.log"); }
    cTempDir m_cwd {true};
};

TEST_F(ProfileWriteFailureTest, AListThatCannotBeMadeIsLoggedAndTheProfileStillOpens) {
    // A file where the profiles directory would go: nothing can be written below it.
    writeFile(common() / "profiles", "not a directory");
    cProfile& ann = open(u"Ann");
    // The profile works in memory with its usual first number even though the list could not be
    // written.
    EXPECT_EQ(ann.getProfileID(), "00000001");
    EXPECT_NE(errorLog().find("File \"Profiles/profiles.xml\" can't be creating."), std::string::npos) << errorLog();
    EXPECT_EQ(readFile(common() / "profiles"), "not a directory");
}

TEST_F(ProfileWriteFailureTest, AListThatCannotBeRewrittenStaysAsItWas) {
    const std::string list = "<Profiles NextID='2' CurrentUser='Bob'><Profile Name='Bob' ID='1'/></Profiles>";
    writeFile(profiles() / "profiles.xml", list);
    // A child process whose file-size limit stops every write: opening another user must rewrite
    // the list, which fails.
    const pid_t child = fork();
    if (child == 0) {
        // Both the soft and the hard limit drop to 16 bytes. An ordinary process cannot raise the
        // hard one again, which is why this happens in a child.
        const rlimit small {16, 16};
        setrlimit(RLIMIT_FSIZE, &small);
        // By default this signal ends the process; ignored, it lets the write return an error that
        // the code can handle.
        signal(SIGXFSZ, SIG_IGN);
        bool opened = false;
        try {
            // Bob holds 1 and NextID is 2, so Ann gets 2 if opening goes on after the failed
            // write.
            opened = open(u"Ann").getProfileID() == "00000002";
        } catch (...) {
        }
        // Leaves without running destructors or exit handlers, so the child does not remove the
        // temporary directories the parent still reads, nor return into the test run.
        _exit(opened ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The old list must be whole, so a failed rewrite may not have truncated it first.
    EXPECT_EQ(readFile(profiles() / "profiles.xml"), list);
    // (The limit cuts the error log short as well: what it says is checked above.)
    EXPECT_TRUE(std::filesystem::exists(m_cwd.path() / "error.log"));
}

} // namespace
