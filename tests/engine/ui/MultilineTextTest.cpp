// Multiline and price texts on the recording device: a table of texts broken in both wrap styles
// (long words, line feeds trailing and doubled, a character wider than the box), the vertical
// aligns, the text from an attribute or a "Text" element, one dump mark after a rebuild, a panel
// fading its texts down to their letters; the digit groups of a price, also when its shown text is
// a longer translation.
#include "engine/ui/MultilineText.h"
#include "engine/ui/AlphaBack.h"
#include "engine/ui/PriceText.h"

#include "support/TextFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;
using namespace TestSupport;

namespace {

class MultilineTextTest : public cTextFixture {};

std::vector<WString> textsOf(const cMultilineText& _text) {
    std::vector<WString> texts;
    for (cTextLine* line : _text.getLines()) texts.push_back(line->getText());
    return texts;
}

// The glyphs are 8 wide ('W' 16), a space 10.
TEST_F(MultilineTextTest, WrappingATableOfTextsGivesTheExpectedLinesAndEnds) {
    startText();
    struct sCase {
        const char* name;
        UInt style;
        Bool wrap;
        Float box;
        const char* text;
        std::vector<WString> lines;
    } cases[] = {
        {"no wrapping", 0, false, 40, "AB CD EF", {u"AB CD EF"}},
        {"two words too wide", 0, true, 40, "AB CD", {u"AB", u" CD"}},
        {"every search continues", 0, true, 40, "AB CD EF GH", {u"AB", u" CD", u" EF", u" GH"}},
        {"a long word overflows", 0, true, 40, "ABCDEFGH", {u"ABCDEFGH"}},
        {"a long word after a space", 0, true, 40, "AB CDEFGHIJ", {u"AB", u" CDEFGHIJ"}},
        {"only a leading space", 0, true, 40, " ABCDEFGH", {u" ABCDEFGH"}},
        {"a character wider than the box, style 0", 0, true, 10, "WWW", {u"WWW"}},
        {"a trailing line feed", 0, true, 40, "AB/n", {u"AB"}},
        {"a doubled line feed", 0, true, 40, "AB/n/nCD", {u"AB", u"", u"CD"}},
        {"a line feed and a wrap", 0, true, 40, "AB CD/nEF", {u"AB", u" CD", u"EF"}},
        {"a long word cut", 1, true, 40, "ABCDEFGHIJKL", {u"ABCD", u"EFGHI", u"JKL"}},
        {"a continuation without its space", 1, true, 40, "AB CD", {u"AB", u"CD"}},
        {"a character wider than the box, style 1", 1, true, 10, "WWW", {u"W", u"W", u"W"}},
        {"blanks wider than the box", 1, true, 5, "A   ", {u"A", u" ", u" ", u" "}},
        {"doubled line feed, style 1", 1, true, 40, "AB/n/nABCDEFG/n", {u"AB", u"", u"ABCD", u"EFG"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* text = make<cMultilineText>("<M Visible='1' Enable='1' Localized='0' Align='1' " + std::string(kGlyphs) +
            " size='" + std::to_string(static_cast<int>(c.box)) + ",200' WrapText='" + (c.wrap ? "1" : "0") +
            "' WrapStyle='" + std::to_string(c.style) + "' String='" + c.text + "'/>");
        EXPECT_EQ(textsOf(*text), c.lines);
        discardAtOnce(text, ENGINE_WHERE);
    }
}

// Every text in every box width ends, keeps its letters in order, and in style 1 gives lines that
// fit or hold a single character.
TEST_F(MultilineTextTest, BreakingEndsAndKeepsEveryLetterForAnyBox) {
    startText();
    const char* texts[] = {"W", "WWWW", " W W ", "   ", "AB  CD", "iWiW iWi WWW", " ABCDEFGHIJ KLMNOP ", "A   B   C"};
    for (UInt style : {0u, 1u}) {
        for (Int box : {0, 5, 9, 20, 33}) {
            for (const char* text : texts) {
                SCOPED_TRACE(testing::Message() << "style " << style << ", box " << box << ", '" << text << "'");
                auto* block = make<cMultilineText>("<M Visible='1' Enable='1' Localized='0' " + std::string(kGlyphs) +
                    " size='" + std::to_string(box) + ",100' WrapText='1' WrapStyle='" + std::to_string(style) +
                    "' String='" + text + "'/>");
                WString letters, expected;
                for (cTextLine* line : block->getLines()) {
                    const WString& t = line->getText();
                    for (char16_t c : t) {
                        if (c != u' ') letters.push_back(c);
                    }
                    if (style == 1) {
                        const auto visible = std::count_if(t.begin(), t.end(), [](char16_t c) { return c != u' '; });
                        EXPECT_TRUE(line->getWidth() <= static_cast<Float>(box) || visible <= 1)
                            << "'" << std::string(t.begin(), t.end()) << "'";
                    }
                }
                for (const char* c = text; *c; ++c) {
                    if (*c != ' ') expected.push_back(static_cast<char16_t>(*c));
                }
                EXPECT_EQ(letters, expected);
                discardAtOnce(block, ENGINE_WHERE);
            }
        }
        frame();
    }
}

TEST_F(MultilineTextTest, EachVerticalAlignPlacesTheBlockInTheBox) {
    startText();
    const struct {
        const char* align;
        Float first;
    } cases[] = {{"", 300}, {"3", 300}, {"0", 280}, {"1", 220}, {"2", 340}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        const std::string align = *c.align ? std::string(" VerticalAlign='") + c.align + "'" : "";
        auto* text = make<cMultilineText>(
            std::string("<M Visible='1' Enable='1' Localized='0' position='300,300' size='100,200' ") + kGlyphs +
            align + " String='AB/nCD'/>");
        const std::vector<cTextLine*> lines = text->getLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_FLOAT_EQ(lines[0]->getPosition().y, c.first);
        EXPECT_FLOAT_EQ(lines[1]->getPosition().y, c.first + 40);
        EXPECT_FLOAT_EQ(lines[0]->getPosition().x, 300);
        EXPECT_EQ(text->getTextSize(), Vector2(16, 52));
        EXPECT_TRUE(lines[1]->getLetters()[0]->isVisible());
        EXPECT_FALSE(text->getPrototype()->isVisible());
        discardAtOnce(text, ENGINE_WHERE);
    }
}

TEST_F(MultilineTextTest, TheTextComesFromATextElementOrTheAttribute) {
    startText();
    auto* element = make<cMultilineText>(
        std::string("<M Visible='1' Enable='1' Localized='0' String='X' ") + kGlyphs + "><Text>AB/nCD</Text></M>");
    EXPECT_EQ(textsOf(*element), (std::vector<WString>{u"AB", u"CD"}));
    auto* attribute =
        make<cMultilineText>(std::string("<M Visible='1' Enable='1' Localized='0' String='A/nB' ") + kGlyphs + "/>");
    EXPECT_EQ(textsOf(*attribute), (std::vector<WString>{u"A", u"B"}));
    // The same text, at once or not, changes nothing; a new one is built at the next process.
    const std::vector<cTextLine*> lines = attribute->getLines();
    attribute->setText(u"A/nB", true);
    EXPECT_EQ(attribute->getLines(), lines);
    attribute->setText(u"C");
    frame();
    EXPECT_EQ(textsOf(*attribute), (std::vector<WString>{u"C"}));
    // The multiplier reaches the lines at the next build only.
    attribute->setTextMultiplier(2);
    EXPECT_FLOAT_EQ(attribute->getLines()[0]->getWidth(), 8);
    attribute->invalidate();
    frame();
    EXPECT_FLOAT_EQ(attribute->getLines()[0]->getWidth(), 16);
}

TEST_F(MultilineTextTest, ARebuiltLocalizedTextShowsOneDumpMark) {
    startText("DumpStrings='1'");
    auto* text = make<cMultilineText>(std::string("<M Visible='1' Enable='1' String='Hi' ") + kGlyphs + "/>");
    for (Int k = 0; k < 3; ++k) {
        text->invalidate();
        frame();
        EXPECT_EQ(textsOf(*text), (std::vector<WString>{u"!!!!!!!Hi"}));
        EXPECT_EQ(text->getText(), u"Hi");
    }
}

TEST_F(MultilineTextTest, APanelFadesItsTextsDownToTheirLetters) {
    startText();
    auto* panel = new cAlphaBack(nullptr);
    panel->loadXML(parse(
        std::string("<P Enable='1' ShowTime='0.5'><BackText><T Visible='1' Enable='1' Localized='0' String='AB' ") +
        kGlyphs + "/></BackText><BackMultitext><M Visible='1' Enable='1' Localized='0' String='C/nD' " + kGlyphs +
        "/></BackMultitext></P>")
                       .get());
    m_timer->setMinFps(2); // steps up to half a second pass unbounded
    panel->alphaShow();
    frame(125);
    frame(125);
    const std::vector<cView*> created = panel->getCreated();
    ASSERT_EQ(created.size(), 2u);
    auto* line = static_cast<cTextLine*>(created[0]);
    auto* block = static_cast<cMultilineText*>(created[1]);
    EXPECT_EQ(line->getLetters()[1]->getSprite().corners[0].color >> 24, 0x80u);
    ASSERT_EQ(block->getLines().size(), 2u);
    EXPECT_EQ(block->getLines()[1]->getLetters()[0]->getSprite().corners[3].color >> 24, 0x80u);
}

// The letter centres of a line.
std::vector<Float> centres(const cTextLine& _line) {
    std::vector<Float> xs;
    for (cLetter* letter : _line.getLetters()) xs.push_back(letter->getPosition().x);
    return xs;
}

TEST_F(MultilineTextTest, APriceGroupsItsDigitsByThreeFromTheRight) {
    startText("", "<s><text>P</text><translation>1234567</translation></s>");
    const std::string look = std::string(kGlyphs) + " Visible='1' Enable='1' Align='1' DegreeOffset='6'";
    auto* plain = make<cTextLine>("<T Localized='0' String='1234567' " + look + "/>");
    auto* price = make<cPriceText>("<T Localized='0' String='1234567' " + look + "/>");
    price->makeLetters(); // the loading laid it out with the offset held before
    std::vector<Float> shift;
    for (std::size_t k = 0; k < 7; ++k) shift.push_back(centres(*price)[k] - centres(*plain)[k]);
    // The gaps open between the first and second and the fourth and fifth digit from the left.
    EXPECT_EQ(shift, (std::vector<Float>{0, 4, 2, 0, 4, 2, 0}));
    // A sign restarts the grouping; three digits are laid out as a text line.
    price->setText(u"12-345");
    price->makeLetters();
    auto* signPlain = make<cTextLine>("<T Localized='0' String='12-345' " + look + "/>");
    std::vector<Float> signShift;
    for (std::size_t k = 0; k < 6; ++k) signShift.push_back(centres(*price)[k] - centres(*signPlain)[k]);
    EXPECT_EQ(signShift, (std::vector<Float>{2, 0, 0, 4, 2, 0}));
    price->setText(u"345");
    price->makeLetters();
    auto* short3 = make<cTextLine>("<T Localized='0' String='345' " + look + "/>");
    EXPECT_EQ(centres(*price), centres(*short3));
    // A localized key whose translation is longer: the letters pair with the translation's digits.
    auto* localized = make<cPriceText>("<T Localized='1' String='P' " + look + "/>");
    localized->makeLetters();
    std::vector<Float> localShift;
    for (std::size_t k = 0; k < 7; ++k) localShift.push_back(centres(*localized)[k] - centres(*plain)[k]);
    EXPECT_EQ(localShift, (std::vector<Float>{0, 4, 2, 0, 4, 2, 0}));
}

} // namespace
