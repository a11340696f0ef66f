// The string table: translations, untranslated texts, and the dump of untranslated texts.
#include "engine/core/StringManager.h"

#include "engine/core/Constants.h"
#include "engine/core/XML.h"
#include "engine/resource/ResourceManager.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace TestSupport;

namespace {

// Runs the string table over four entries written to disk, once with dumping off and once with it
// on, and checks both the lookups and the dump file. SetUp writes the entries. Each test then
// calls strings(), which writes the constants with the wanted DumpStrings value, starts the file
// layer and builds the cache, the constants and the string manager in that order. The reference it
// returns is good until TearDown releases the three objects.
class StringManagerTest : public cFileFixture {
protected:
    void SetUp() override {
        cFileFixture::SetUp();
        writeFile(root() / "sys/strings.xml", "<Strings><s><text>Start</text><translation>Beginnen</translation></s>"
                                              "<s><text> Start </text><translation>Spaced</translation></s>"
                                              "<e><text>start</text><translation>lower</translation></e>"
                                              "<s><text>Untranslated</text></s></Strings>");
    }
    void TearDown() override {
        // Released in the reverse order of their creation, and before the base fixture is torn
        // down.
        m_strings.reset();
        m_constants.reset();
        m_cache.reset();
        cFileFixture::TearDown();
    }
    cStringManager& strings(bool dump) {
        writeConstants(std::string("app_directory='Quorvin' DumpStrings='") + (dump ? "1" : "0") + "'");
        start();
        m_cache = std::make_unique<cResourceManager>();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_strings = std::make_unique<cStringManager>();
        return *m_strings;
    }

    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cStringManager> m_strings;
};

TEST_F(StringManagerTest, TextsTranslateByTheirExactWording) {
    cStringManager& s = strings(false);
    EXPECT_FALSE(s.getDumpStrings());
    EXPECT_EQ(s.getString(u"Start"), u"Beginnen");
    EXPECT_EQ(s.getString(u" Start "), u"Spaced");
    EXPECT_EQ(s.getString(u"start"), u"lower");
    // An entry without a translation gives an empty text, while a text with no entry at all comes
    // back unchanged, as the next check shows.
    EXPECT_EQ(s.getString(u"Untranslated"), u"");
    EXPECT_EQ(s.getString(u"Missing"), u"Missing");
    EXPECT_EQ(s.getString(u""), u"");
    s.writeDump();
    EXPECT_FALSE(std::filesystem::exists(common() / "strdubp.xml"));
}

TEST_F(StringManagerTest, DumpingMarksUntranslatedTextsAndListsThemOnce) {
    cStringManager& s = strings(true);
    EXPECT_TRUE(s.getDumpStrings());
    // Markup characters, quotes and a euro sign: the text must survive being written as XML and
    // read back below.
    const WString odd = u"a<b & \"c\" \u20ac";
    EXPECT_EQ(s.getString(u"Missing"), u"!!!!!!!Missing");
    EXPECT_EQ(s.getString(u"Missing"), u"!!!!!!!Missing");
    EXPECT_EQ(s.getString(odd), u"!!!!!!!" + odd);
    EXPECT_EQ(s.getString(u"Start"), u"Beginnen");
    s.writeDump();

    const std::string bytes = readFile(common() / "strdubp.xml");
    // The length 2 is given because the expected text holds a zero, which would end a plain C
    // string. '<' followed by zero is the start of UTF-16 text, low byte first.
    EXPECT_EQ(bytes.substr(0, 2), std::string("<\0", 2));   // no byte-order mark
    cXML dump("strdubp.xml");
    // Four lookups leave two entries: "Missing" was asked twice but is listed once, and "Start"
    // has a translation.
    ASSERT_EQ(dump.getChildCount(), 2u);
    for (UInt k = 0; k < 2; ++k) {
        iXML* entry = nullptr;
        dump.get(k, entry);
        WString text, translation;
        EXPECT_TRUE(entry->getNode("text", text));
        EXPECT_TRUE(entry->getNode("translation", translation));
        EXPECT_EQ(text, translation);
        // Either text may come first, as the test does not fix the order of the entries.
        EXPECT_TRUE(text == u"Missing" || text == odd);
    }
}

} // namespace
