// Text lines on the recording device: the glyph layout of a table of texts (line breaks, spaces,
// a no-break space, an uncovered character, the multiplier and the aligns), the same text twice,
// right to left, the text-texture mode's sprite, its new text in the next frame and its place in
// the draw set after a new depth, and the letter list after a new font or localisation.
#include "engine/ui/TextLine.h"

#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace TestSupport;

namespace {

// Builds text lines from small XML elements and compares their letters, sizes and sprites with
// expected numbers. Except for the bare letter and the string reversal, a test first calls
// startText, whose constants choose between glyph mode, where a line has a child letter for a
// drawn character, and text-texture mode, where the line is a single sprite. The test then makes a
// line, changes it through setters or a reload, and reads the result back, after frame() where the
// next frame matters. The draw count and the device's recorded chunks tell whether the line or its
// letters are drawn.
class TextLineTest : public cTextFixture {};

TEST_F(TextLineTest, GlyphLayoutOfATableOfTexts) {
    startText();
    struct sCase {
        // The name also steers the case: only "empty" gets an explicit String='', while "absent
        // string" leaves the attribute out, so renaming "empty" would lose that difference.
        const char* name;
        const char* attributes; // besides the font, the position (100, 50) and Localized='0'
        // The x of each letter's middle, with no entry for a space, a line feed or an uncovered
        // character. In the last case 'A' is 8 * 2 = 16 wide, so it spans 100 to 116 with its
        // centre at 108; the space adds 6 * 2 = 12, and 'B' spans 128 to 144 with its centre at
        // 136. The width is 16 + 12 + 16 = 44.
        std::vector<Float> centres;
        // Spaces count towards the width but not the height, so three spaces at the default
        // advance of 10 measure 30 by 0.
        Float width, height;
    } cases[] = {
        {"empty", "", {}, 0, 0},
        {"absent string", "", {}, 0, 0},
        {"a line feed between letters", "String='A/nB' Align='1'", {104, 112}, 16, 12},
        {"only spaces, centred", "String='   '", {}, 30, 0},
        {"a no-break space", "String='A&#160;B' Align='1'", {104, 122}, 26, 12},
        {"an uncovered character", "String='A&#233;B' Align='1'", {104, 112}, 16, 12},
        {"multiplier 2", "String='AB' Align='1' Multiplier='2'", {108, 124}, 32, 24},
        {"align 0 centres", "String='AB'", {96, 104}, 16, 12},
        {"align 1 starts at the position", "String='AW' Align='1'", {104, 116}, 24, 12},
        {"align 2 ends at the position", "String='AB' Align='2'", {88, 96}, 16, 12},
        {"spaces advance, scaled", "String='A B' Align='1' SpaceWidth='6' Multiplier='2'", {108, 136}, 44, 24},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* line =
            make<cTextLine>(std::string("<T Visible='1' Enable='1' Localized='0' position='100,50' deep='1' ") +
                kGlyphs + " " + (std::string(c.name) == "empty" ? "String=''" : "") + c.attributes + "/>");
        const std::vector<cLetter*> letters = line->getLetters();
        // Must be an ASSERT: the loop below indexes the expected centres by letter, and an extra
        // letter would read past their end.
        ASSERT_EQ(letters.size(), c.centres.size());
        for (std::size_t k = 0; k < letters.size(); ++k) {
            EXPECT_FLOAT_EQ(letters[k]->getPosition().x, c.centres[k]) << k;
            EXPECT_FLOAT_EQ(letters[k]->getPosition().y, 50);
            EXPECT_TRUE(letters[k]->isVisible());
        }
        EXPECT_FLOAT_EQ(line->getWidth(), c.width);
        EXPECT_FLOAT_EQ(line->getHeight(), c.height);
        // What wrapping measures without building is what the build lays out.
        EXPECT_FLOAT_EQ(line->measureWidth(line->getShownText()), c.width);
        // The letters are the line's only children, so a leftover from an earlier build would show
        // up here.
        EXPECT_EQ(line->getChildCount(), letters.size());
    }
}

TEST_F(TextLineTest, ALetterShowsItsGlyphInTheLinesColourAtItsDepth) {
    startText();
    auto* line = make<cTextLine>(
        std::string("<T Visible='1' Enable='1' Localized='0' position='100,50' deep='2' Align='1' Color='FF0000' "
                    "String='A/nB' ") +
        kGlyphs + "/>");
    const std::vector<cLetter*> letters = line->getLetters();
    ASSERT_EQ(letters.size(), 2u);
    // The characters at indices 0 and 2 of the shown text.
    EXPECT_FLOAT_EQ(letters[0]->getDeep(), 2.0f);
    // A letter lies 0.01 deeper for each index in the shown text. The line feed takes index 1
    // without getting a letter, so 'B' is at 2 + 2 * 0.01.
    EXPECT_FLOAT_EQ(letters[1]->getDeep(), 2.02f);
    const Rect& glyph = letters[1]->getGlyphRect();
    EXPECT_FLOAT_EQ(glyph.left, leftOf(u'B'));
    EXPECT_FLOAT_EQ(glyph.top, 0);
    // The glyph rectangle is in fractions of the font texture: 8 of its 128 pixels across and 12
    // of its 32 down.
    EXPECT_FLOAT_EQ(glyph.right, leftOf(u'B') + 8.0f / 128);
    EXPECT_FLOAT_EQ(glyph.bottom, 12.0f / 32);
    const sSprite& sprite = letters[1]->getSprite();
    // Corner 0 is the top left and corner 3 the bottom right. 'A' fills 100 to 108, so 'B' runs
    // from 108 to 116, and its 12 pixels of height are centred on y 50, from 44 to 56.
    EXPECT_FLOAT_EQ(sprite.corners[0].x, 108);
    EXPECT_FLOAT_EQ(sprite.corners[0].y, 44);
    EXPECT_FLOAT_EQ(sprite.corners[3].x, 116);
    EXPECT_FLOAT_EQ(sprite.corners[3].y, 56);
    EXPECT_EQ(sprite.corners[0].color, 0xFFFF0000u);
    EXPECT_EQ(letters[1]->getTexture(), texture("Fonts/t.dds"));
    texture("Fonts/t.dds")->release();
    // Half transparent: every letter, in its sprite's alpha.
    line->setAlpha(0.5f);
    // Half of 255 is 127.5, which is rounded up to 0x80 and not cut to 0x7F.
    EXPECT_EQ(letters[0]->getSprite().corners[2].color >> 24, 0x80u);
    // The line itself is not drawn in glyph mode; its letters are.
    EXPECT_EQ(UI::getDrawCount(), 2u);
}

TEST_F(TextLineTest, ALetterIsMarkedForARebuildOnlyByANewGlyphOrColour) {
    cLetter letter(nullptr);
    // Reading the sprite rebuilds it and clears the changed mark, so the checks that follow see
    // only what the setters do.
    letter.getSprite();
    // The whole texture and opaque white are what a new letter already has, so setting them again
    // must not cause a rebuild.
    letter.setGlyphRect(Rect(0, 0, 1, 1));
    letter.setLetterColor(0xFFFFFFFFu);
    EXPECT_FALSE(letter.isChanged());
    letter.setGlyphRect(Rect(0, 0, 0.5f, 1));
    EXPECT_TRUE(letter.isChanged());
    letter.getSprite();
    letter.setLetterColor(0x80FF0000u);
    EXPECT_TRUE(letter.isChanged());
    // Placed by its centre, never turned; the colour's alpha is the control's times the view's.
    letter.setAngle(30);
    letter.setSize(Vector2(10, 20));
    letter.setPosition(Vector2(50, 60));
    const sSprite& sprite = letter.getSprite();
    EXPECT_FLOAT_EQ(sprite.corners[1].x, 55);
    // Corner 1 is the top right: 50 + 10 / 2 = 55 and 60 - 20 / 2 = 50. A turn by the 30 set above
    // would have moved it.
    EXPECT_FLOAT_EQ(sprite.corners[1].y, 50);
    EXPECT_FLOAT_EQ(sprite.right, 0.5f);
    // The 0x80 in the letter's colour is dropped; the sprite takes only red, green and blue from
    // it, and the alpha of 1 gives 0xFF.
    EXPECT_EQ(sprite.corners[0].color, 0xFFFF0000u);
}

TEST_F(TextLineTest, TheSameTextTwiceKeepsTheLettersAndANewTextRefitsThem) {
    startText();
    auto* line = make<cTextLine>(std::string("<T Visible='1' Enable='1' Localized='0' String='ABC' ") + kGlyphs + "/>");
    const std::vector<cLetter*> before = line->getLetters();
    line->setText(u"ABC");
    frame();
    // Compares pointers, not contents: letters rebuilt for an unchanged text would fail here even
    // if they looked the same.
    EXPECT_EQ(line->getLetters(), before);
    line->setText(u"AB");
    frame();
    EXPECT_EQ(line->getLetters().size(), 2u);
    EXPECT_FLOAT_EQ(line->getWidth(), 16);
    line->setText(u"ABCD E");
    frame();
    EXPECT_EQ(line->getLetters().size(), 5u);
    // Five letters of 8 and one space of 10 make 50.
    EXPECT_FLOAT_EQ(line->getWidth(), 50);
}

// The order of the whole string is reversed, but a run of Latin letters or digits keeps its inner
// order. In "12:30" the runs "12" and "30" swap places around the colon, while the two Hebrew
// letters are not such a run and change places themselves.
TEST_F(TextLineTest, RotateStringMirrorsTheTextAndKeepsLatinRuns) {
    const struct {
        const char16_t* text;
        const char16_t* shown;
    } cases[] = {
        {u"", u""},
        {u"Hello 42!", u"!42 Hello"},
        {u"abc def", u"def abc"},
        {u"12:30", u"30:12"},
        {u"\u05D0\u05D1 x1", u"x1 \u05D1\u05D0"},
    };
    for (const auto& c : cases) EXPECT_EQ(cTextLine::rotateString(c.text), WString(c.shown));
}

TEST_F(TextLineTest, RightToLeftReversesEveryGlyphLineButThoseThatIgnoreIt) {
    startText("RightToLeftEnable='1'");
    auto* mirrored = make<cTextLine>(
        std::string("<T Visible='1' Enable='1' Localized='0' Align='1' String='Hi 42!' ") + kGlyphs + "/>");
    auto* kept = make<cTextLine>(
        std::string("<T Visible='1' Enable='1' Localized='0' Align='1' IgnoreRightToLeft='1' String='Hi 42!' ") +
        kGlyphs + "/>");
    EXPECT_EQ(mirrored->getShownText(), u"!42 Hi");
    EXPECT_EQ(kept->getShownText(), u"Hi 42!");
    // The first letter drawn, left, is the exclamation mark.
    EXPECT_FLOAT_EQ(mirrored->getLetters()[0]->getGlyphRect().left, leftOf(u'!'));
    EXPECT_FLOAT_EQ(kept->getLetters()[0]->getGlyphRect().left, leftOf(u'H'));
    // A copy reads the constant again and keeps the line's own choice.
    cTextLine copy(*kept);
    EXPECT_FALSE(copy.getRightToLeft());
    // A copied view joins its source's parent. This copy lives on the stack, so it is detached
    // before it goes out of scope.
    copy.setParent(nullptr);
}

TEST_F(TextLineTest, ATextTextureLineIsOneSpriteAlignedOnWholePixels) {
    startText("TTFUsage='1' RightToLeftEnable='1'");
    const struct {
        const char* align;
        // The left edge for a width of 30 at x 100: centred 100 - 15, starting there 100, ending
        // there 100 - 30.
        Float left;
    } cases[] = {{"0", 85}, {"1", 100}, {"2", 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        auto* line =
            make<cTextLine>("<T Visible='1' Enable='1' Localized='0' position='100,50' String='Hello' Align='" +
                std::string(c.align) + "'/>");
        EXPECT_TRUE(line->getLetters().empty());
        EXPECT_FLOAT_EQ(line->getWidth(), 30); // the raster's boxes: 6 pixels a character
        EXPECT_FLOAT_EQ(line->getHeight(), 13);
        EXPECT_EQ(line->getShownText(), u"Hello"); // a text texture is never mirrored
        const sSprite& sprite = line->getSprite();
        EXPECT_FLOAT_EQ(sprite.corners[0].x, c.left);
        // Centring 13 pixels on y 50 would start at 43.5; the sprite starts at 43 instead and ends
        // at 56, so texels fall on whole pixels.
        EXPECT_FLOAT_EQ(sprite.corners[0].y, 43);
        EXPECT_FLOAT_EQ(sprite.corners[3].x, c.left + 30);
        EXPECT_FLOAT_EQ(sprite.corners[3].y, 56);
        ASSERT_NE(line->getTexture(), nullptr);
        EXPECT_EQ(line->getTexture()->getType(), RT_TEXT_TEXTURE);
    }
}

TEST_F(TextLineTest, TextTextureMeasuresOfATableOfTexts) {
    startText("TTFUsage='1'");
    const struct {
        const char* attributes;
        Float width, height;
    } cases[] = {
        {"String=''", 1, 1}, // one transparent texel
        {"String='A/nB'", 12, 13}, {"String='   '", 18, 13}, {"String='A&#160;B'", 18, 13},
        {"String='A&#233;B'", 18, 13}, // the raster covers every character
        {"String='AB' Multiplier='2'", 12, 13}, // a text texture is drawn at its own size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto* line = make<cTextLine>(std::string("<T Visible='1' Enable='1' Localized='0' ") + c.attributes + "/>");
        EXPECT_FLOAT_EQ(line->getWidth(), c.width);
        EXPECT_FLOAT_EQ(line->getHeight(), c.height);
        EXPECT_EQ(line->getSize(), Vector2(c.width, c.height));
        EXPECT_FLOAT_EQ(line->measureWidth(line->getText()), c.width);
    }
}

// The texture handle and width of what the frame drew last.
struct sDrawn {
    UInt texture = 0, width = 0;
};
// Renders one frame by hand and looks at the last recorded chunk. The result is all zeros if
// nothing was drawn, and at() throws if the chunk names a texture the device no longer holds.
sDrawn lastDrawn(cGraphics& _graphics) {
    _graphics.beginRender();
    UI::forEachVisible(&cLogic::draw);
    _graphics.endRender();
    if (_graphics.getChunks().empty()) return {};
    const UInt handle = _graphics.getChunks().back().texture;
    return {handle, Platform::Headless::gpu().m_device->m_textures.at(handle).width};
}

TEST_F(TextLineTest, AChangedTextTextureLineShowsItsNewTextInTheNextFrameAndStaysDrawnAfterSetDeep) {
    startText("TTFUsage='1'");
    auto* line = make<cTextLine>("<T Visible='1' Enable='1' Localized='0' position='100,50' String='Hello'/>");
    frame();
    EXPECT_EQ(lastDrawn(graphics()).width, 30u);
    line->setText(u"Hi");
    frame();
    EXPECT_EQ(lastDrawn(graphics()).width, 12u);
    EXPECT_FLOAT_EQ(line->getSprite().corners[1].x - line->getSprite().corners[0].x, 12);
    const std::size_t drawn = UI::getDrawCount();
    line->setDeep(7);
    EXPECT_EQ(UI::getDrawCount(), drawn);
    // Equal handles prove that the frame drew the line's current texture, not the one it had
    // before the text changed.
    EXPECT_EQ(lastDrawn(graphics()).texture, line->getTexture()->getTexture().handle);
}

TEST_F(TextLineTest, AGlyphLineLeavesTheDrawSetOnSetDeepAndItsLettersMove) {
    startText();
    auto* line =
        make<cTextLine>(std::string("<T Visible='1' Enable='1' Localized='0' String='AB' deep='1' ") + kGlyphs + "/>");
    line->setDeep(3);
    // Only the two letters remain in the draw set; a third entry would be the line itself, put
    // back by the new depth.
    EXPECT_EQ(UI::getDrawCount(), 2u);
    EXPECT_FLOAT_EQ(line->getLetters()[1]->getDeep(), 3.01f);
}

TEST_F(TextLineTest, ANewFontOrLocalisationKeepsOneLetterPerDrawnCharacter) {
    startText("", "<s><text>AB</text><translation>ABAB</translation></s>");
    auto* line = make<cTextLine>(std::string("<T Visible='1' Enable='1' Localized='0' String='AB' ") + kGlyphs + "/>");
    ASSERT_EQ(line->getLetters().size(), 2u);
    // The new font lacks 'B'.
    line->setFontPath("Fonts/a.fnt");
    EXPECT_FLOAT_EQ(line->getWidth(), 8);
    EXPECT_EQ(line->getLetters().size(), 1u);
    line->setFontPath("Fonts/t.fnt");
    line->setLocalized(true);
    line->setAlign(1); // a rebuild with the same text
    // The translation "ABAB" is four glyphs of 8, so the line must look its text up again after
    // setLocalized.
    EXPECT_FLOAT_EQ(line->getWidth(), 32);
    EXPECT_EQ(line->getLetters().size(), 4u);
    // A reload with the same text.
    line->loadXML(parse("<T Visible='1' Enable='1' Localized='0' String='AB' Font='Fonts/a.fnt'/>").get());
    EXPECT_EQ(line->getLetters().size(), 1u);
    // Counts the children as well as the letter list, since letters of the old text could leave
    // the list and still hang on the line.
    EXPECT_EQ(line->getChildCount(), 1u);
}

TEST_F(TextLineTest, ALocalizedLineShowsTheTranslationAndAMissingKeyAsTheTableAnswers) {
    startText("DumpStrings='1'", "<s><text>Start</text><translation>Go</translation></s>");
    auto* translated = make<cTextLine>(std::string("<T Visible='1' Enable='1' String='Start' ") + kGlyphs + "/>");
    EXPECT_EQ(translated->getShownText(), u"Go");
    EXPECT_EQ(translated->getText(), u"Start");
    auto* missing = make<cTextLine>(std::string("<T Visible='1' Enable='1' String='Quit' ") + kGlyphs + "/>");
    EXPECT_EQ(missing->getShownText(), u"!!!!!!!Quit");
    // Seven marks and the four characters of "Quit"; the marks are drawn as ordinary glyphs.
    EXPECT_EQ(missing->getLetters().size(), 11u);
}

TEST_F(TextLineTest, ADumpedTextTextureLineShowsOneMarkAfterEveryRebuild) {
    startText("TTFUsage='1' DumpStrings='1'");
    auto* line = make<cTextLine>("<T Visible='1' Enable='1' String='Hi'/>");
    for (Int k = 0; k < 3; ++k) {
        line->setAlign(static_cast<UInt>(k));
        line->hide();
        line->show();
        frame();
        // Seven marks and two letters at 6 pixels make 54. If a rebuild marked the already marked
        // text again, the width would grow by 42 each time.
        EXPECT_FLOAT_EQ(line->getWidth(), 9 * 6); // "!!!!!!!Hi"
    }
}

} // namespace
