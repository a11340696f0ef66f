// Settings and constants: typed reads, missing keys, the written settings file, escaping, names,
// and the fallback from a damaged shared settings file.
#include "engine/core/Constants.h"
#include "engine/core/Settings.h"

#include "engine/core/StringFile.h"
#include "engine/core/Strings.h"
#include "engine/resource/ResourceManager.h"
#include "support/Errors.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;
using namespace TestSupport;

namespace {

// Runs the settings and constants stores against files that the tests write, and checks both the
// values read back and the text saved. SetUp puts a default settings file under root(), while save
// writes its copy under common(), which is where savedText() reads it. settings() builds the store
// on its first call, so a test can lay out its files before anything is loaded. restart() drops
// the store and loads a new one, so that later reads come from the disk and not from memory.
class SettingsTest : public cFileFixture {
protected:
    // Only the file is written here. No store is opened yet, so a test can still replace this file
    // or add one under common() before its first call of settings().
    void SetUp() override {
        cFileFixture::SetUp();
        writeFile(root() / "sys/settings.xml", "<main><graphics width='800' fullscreen='1'/><Sound Music='50'/></main>");
    }
    // The stores go in the reverse order of their creation in settings(), and both are gone before
    // the base class part is torn down.
    void TearDown() override {
        m_settings.reset();
        m_cache.reset();
        cFileFixture::TearDown();
    }
    // Builds whatever is still absent, in the order in which the parts are needed: the file
    // manager, the resource manager, then the store. Later calls return the same store until
    // restart() drops it.
    cSettings& settings() {
        if (!cFileManager::instance()) start();
        if (!m_cache) m_cache = std::make_unique<cResourceManager>();
        if (!m_settings) m_settings = std::make_unique<cSettings>("sys/settings.xml");
        return *m_settings;
    }
    // What save wrote, without its byte-order mark, as text.
    WString savedText() {
        const std::string bytes = readFile(common() / "sys/settings.xml");
        EXPECT_EQ(bytes.substr(0, 2), "\xff\xfe");
        WString text;
        // The low byte comes first: AC 20 gives 0x20AC. The casts to unsigned char keep a byte
        // such as E9 from turning negative and filling the high half with ones.
        for (std::size_t k = 2; k + 1 < bytes.size(); k += 2) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[k]) | static_cast<unsigned char>(bytes[k + 1]) << 8));
        return text;
    }
    // The reset must come first, because settings() makes a store only when the pointer is empty.
    // A reference taken from settings() earlier dangles after this call.
    void restart() {
        m_settings.reset();
        settings();
    }

    // Declared before m_settings, so that member destruction would take the settings first too.
    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cSettings> m_settings;
};

// Asking for an absent key returns false and leaves the caller's value alone, but it also adds the
// key to the store with an empty text, which the next save writes out.
TEST_F(SettingsTest, AMissingKeyKeepsTheDefaultAndIsSavedEmpty) {
    Int depth = 32;
    EXPECT_FALSE(settings().getPropertyT("graphics", "depth", depth));
    EXPECT_EQ(depth, 32);
    UInt width = 0;
    EXPECT_TRUE(settings().getPropertyT("graphics", "width", width));
    EXPECT_EQ(width, 800u);
    settings().save();
    // Sections and keys come out sorted by character code, not in file order: 'S' is 0x53 and 'g'
    // is 0x67, so Sound precedes graphics.
    EXPECT_EQ(savedText(), u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><Sound Music=\"50\" />"
                           u"<graphics depth=\"\" fullscreen=\"1\" width=\"800\" /></main>");
    restart();
    // True now, since the key exists in the saved file. Its text is empty and gives no number, so
    // the 32 stays.
    EXPECT_TRUE(settings().getPropertyT("graphics", "depth", depth));
    EXPECT_EQ(depth, 32);
}

TEST_F(SettingsTest, ValuesAreWrittenAsTextsThatReadBack) {
    cSettings& s = settings();
    s.setPropertyT("graphics", "colour", DXColor(0x000000FFu));   // alpha and red 0
    s.setPropertyT("graphics", "half", DXColor(0x80FF8000u));
    // 0.1f has no exact binary form. The short text "0.1" is expected in the file, and it must
    // read back as the very same Float.
    s.setPropertyT("graphics", "tenth", 0.1f);
    s.setPropertyT("graphics", "big", 1e7f);
    s.setPropertyT("graphics", "on", true);
    s.setPropertyT("graphics", "pos", Vector3(1.5f, -2, 3));
    s.setPropertyT("graphics", "name", "a<b & \"c\" 'd'>");
    s.setPropertyT("graphics", "wide", WString(u"\u00e9\u20ac&\U0001F600"));
    s.setPropertyT("graphics", "count", 7ul);
    s.setPropertyT("graphics", "minus", -3l);
    s.setPropertyT("graphics", "Ivalue", -4);
    s.setPropertyT("graphics", "lines", WString(u"a\tb\r\nc"));   // a parser would make blanks of these
    s.save();
    const WString saved = savedText();
    // Each piece ends with its closing quote, so a longer text such as 0.100000001 would not
    // match.
    for (const char16_t* piece : {u"colour=\"0x000000ff\"", u"half=\"0x80ff8000\"", u"tenth=\"0.1\"", u"big=\"1e+07\"", u"on=\"1\"",
                                  u"pos=\"1.5 -2 3\"", u"name=\"a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;\""}) {
        EXPECT_NE(saved.find(piece), WString::npos) << wstringToString(piece);
    }
    restart();
    // Starts with all four parts at 1, so a read that left it untouched could not pass for the
    // stored value, whose alpha and red are 0.
    DXColor colour(1, 1, 1, 1), half;
    EXPECT_TRUE(settings().getPropertyT("graphics", "colour", colour));
    EXPECT_EQ(colour.pack(), 0x000000FFu);
    settings().getPropertyT("graphics", "half", half);
    EXPECT_EQ(half.pack(), 0x80FF8000u);
    Float tenth = 0;
    settings().getPropertyT("graphics", "tenth", tenth);
    EXPECT_EQ(tenth, 0.1f);
    Vector3 pos;
    settings().getPropertyT("graphics", "pos", pos);
    EXPECT_EQ(pos, Vector3(1.5f, -2, 3));
    String name;
    settings().getPropertyT("graphics", "name", name);
    EXPECT_EQ(name, "a<b & \"c\" 'd'>");
    WString wide;
    settings().getPropertyT("graphics", "wide", wide);
    EXPECT_EQ(wide, u"\u00e9\u20ac&\U0001F600");
    settings().getPropertyT("graphics", "lines", wide);
    EXPECT_EQ(wide, u"a\tb\r\nc");
    ULong count = 0;
    Long minus = 0;
    Int value = 0;
    Bool on = false;
    settings().getPropertyT("graphics", "count", count);
    settings().getPropertyT("graphics", "minus", minus);
    settings().getPropertyT("graphics", "Ivalue", value);
    settings().getPropertyT("graphics", "on", on);
    EXPECT_EQ(count, 7ul);
    EXPECT_EQ(minus, -3l);
    EXPECT_EQ(value, -4);
    EXPECT_TRUE(on);
    // Capitals sort first.
    EXPECT_LT(savedText().find(u"Ivalue"), savedText().find(u"big"));
}

// The result of getPropertyT says whether the key was found, not whether its text could be
// converted. The value is therefore checked apart from it each time.
TEST_F(SettingsTest, ReadingRules) {
    writeFile(root() / "sys/settings.xml", "<main><a flag='true' hex='0x1F' empty='' num='12px'/><b x='1'/><a y='2' num='5'/></main>");
    cSettings& s = settings();
    Bool flag = true;
    EXPECT_TRUE(s.getPropertyT("a", "flag", flag));   // read, but "true" is no Bool text
    EXPECT_TRUE(flag);
    // Starts at 9 to show that something was stored: "0x1F" is read as a decimal number that ends
    // at the 'x', which leaves 0.
    ULong hex = 9;
    EXPECT_TRUE(s.getPropertyT("a", "hex", hex));
    EXPECT_EQ(hex, 0ul);
    Float empty = 2.5f;
    EXPECT_TRUE(s.getPropertyT("a", "empty", empty));
    EXPECT_EQ(empty, 2.5f);
    // The key num stands in both elements, and the later one wins: 5, not the 12px of the first.
    Int num = 0, y = 0;
    EXPECT_TRUE(s.getPropertyT("a", "num", num));
    EXPECT_TRUE(s.getPropertyT("a", "y", y));   // two elements of one tag make one section
    EXPECT_EQ(num, 5);
    EXPECT_EQ(y, 2);
    s.save();
    const WString saved = savedText();
    // The first and the last match are at the same place when the two elements were saved as one.
    EXPECT_EQ(saved.find(u"<a "), saved.rfind(u"<a "));
}

// A blank, a leading digit, a '<' and an empty name are refused. Reading returns false, while
// setting throws. The saved text is searched because an ask for a valid absent key would have
// added it.
TEST_F(SettingsTest, NamesThatAreNotXmlNamesAreRefused) {
    cSettings& s = settings();
    Int value = 3;
    EXPECT_FALSE(s.getPropertyT("graphics", "two words", value));
    EXPECT_FALSE(s.getPropertyT("1st", "key", value));
    EXPECT_EQ(errorOf([&] { s.setPropertyT("graphics", "a<b", 1); }), "Invalid setting name \"a<b\".");
    EXPECT_EQ(errorOf([&] { s.setPropertyT("", "key", 1); }), "Invalid setting name \"\".");
    s.save();
    const WString saved = savedText();
    EXPECT_EQ(saved.find(u"two"), WString::npos);
    EXPECT_EQ(saved.find(u"1st"), WString::npos);
}

TEST_F(SettingsTest, ADamagedSharedSettingsFileIsSetAside) {
    writeFile(common() / "sys/settings.xml", "<main><graphics width='1024'");
    UInt width = 0;
    EXPECT_TRUE(settings().getPropertyT("graphics", "width", width));
    EXPECT_EQ(width, 800u);
    // The damaged bytes are kept unchanged under the new name, while the value comes from the file
    // under root().
    EXPECT_EQ(readFile(common() / "sys/settings.xml.damaged"), "<main><graphics width='1024'");
    // The next save writes a whole file again, and it is read at the next start.
    settings().setPropertyT("graphics", "width", 1280u);
    settings().save();
    restart();
    EXPECT_TRUE(settings().getPropertyT("graphics", "width", width));
    EXPECT_EQ(width, 1280u);
}

TEST_F(SettingsTest, CharactersXmlCannotHoldNeitherReadNorWrite) {
    // A reference to a control is damage like any other: the file is set aside.
    const std::string damaged = "<main><graphics width='1024' name='A&#2;nn'/></main>";
    writeFile(common() / "sys/settings.xml", damaged);
    UInt width = 0;
    EXPECT_TRUE(settings().getPropertyT("graphics", "width", width));
    EXPECT_EQ(width, 800u);
    EXPECT_EQ(readFile(common() / "sys/settings.xml.damaged"), damaged);
    // Such a value that came another way is saved as the replacement character, and the file reads.
    settings().setPropertyT("graphics", "name", WString(u"A\u0002n\xD800n", 5));
    settings().save();
    restart();
    WString name;
    EXPECT_TRUE(settings().getPropertyT("graphics", "name", name));
    // The control and the lone surrogate become one replacement character each, so the text keeps
    // its five units.
    EXPECT_EQ(name, u"A\uFFFDn\uFFFDn");
    EXPECT_FALSE(std::filesystem::exists(common() / "sys/settings.xml.damaged.1"));
}

TEST_F(SettingsTest, ConstantsAddMissingKeysInMemoryOnly) {
    writeConstants("app_directory='Quorvin' DumpStrings='1'");
    start();
    // Made directly, because settings() would open the settings store as well.
    m_cache = std::make_unique<cResourceManager>();
    cConstants constants("sys/constants.xml");
    Bool dump = false;
    EXPECT_TRUE(constants.getPropertyT("game", "DumpStrings", dump));
    EXPECT_TRUE(dump);
    WString missing = u"x";
    EXPECT_FALSE(constants.getPropertyT("game", "missing", missing));
    EXPECT_TRUE(constants.getPropertyT("game", "missing", missing));
    EXPECT_EQ(missing, u"");   // texts are handed over even when empty
    // The first object is still alive here, so making a second one throws.
    EXPECT_EQ(errorOf([&] { cConstants("sys/constants.xml"); }), "Object already exist.");
}

// A reader may keep what it read while the stamp stays: it moves with every change (a key added
// by an ask, a value set, a load) and never repeats, in another store either.
TEST_F(SettingsTest, TheStampMovesWithEveryChange) {
    cSettings& s = settings();
    std::vector<std::uint64_t> stamps {s.getStamp()};
    Int width = 0;
    s.getPropertyT("graphics", "width", width);
    EXPECT_EQ(s.getStamp(), stamps.back());   // a read changes nothing
    // The key depth is absent, so this ask adds it, and that counts as a change.
    s.getPropertyT("graphics", "depth", width);
    stamps.push_back(s.getStamp());
    s.setPropertyT("graphics", "width", Int(1024));
    stamps.push_back(s.getStamp());
    s.load("sys/settings.xml");
    stamps.push_back(s.getStamp());
    // The reference s is dead from here on, which is why the next line goes through settings().
    restart();
    stamps.push_back(settings().getStamp());
    std::sort(stamps.begin(), stamps.end());
    // Sorting puts equal stamps side by side, so finding no equal neighbours means that all five
    // differ.
    EXPECT_EQ(std::adjacent_find(stamps.begin(), stamps.end()), stamps.end());
}

} // namespace
