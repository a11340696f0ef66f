// Captioned buttons in glyph mode: the letters spread alternately down and up at 200 pixels a
// second while hovered and come back when pressed, a one-letter caption only moves down, a button
// without a "Text" child has an empty caption, and a copy has a caption of its own.
#include "engine/ui/TextButton.h"

#include "support/TextFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace TestSupport;

namespace {

class TextButtonTest : public cTextFixture {
protected:
    template <class B>
    B* button(const std::string& _text) {
        return make<B>("<B Visible='1' Enable='1' position='200,100' size='120,40' deep='4'>" + _text + "</B>");
    }
    std::vector<Float> ys(cTextLine* _caption) {
        std::vector<Float> out;
        for (cLetter* letter : _caption->getLetters()) out.push_back(letter->getPosition().y);
        return out;
    }
    std::string caption(const char* _string) {
        return std::string("<Text Visible='1' Enable='1' Localized='0' position='0,0' ") + kGlyphs + " String='" + _string + "'/>";
    }
};

TEST_F(TextButtonTest, TheLettersSpreadAHundredPixelsInHalfASecondAndComeBackWhenPressed) {
    startText();
    auto* b = button<cAnimTextButton>(caption("ABC"));
    auto* text = b->getCaption();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), Vector2(200, 100));   // at the button's position
    EXPECT_FLOAT_EQ(text->getDeep(), 5);
    ASSERT_EQ(text->getLetters().size(), 3u);
    b->setState(eButtonState::Hover);
    for (Int k = 0; k < 5; ++k) frame();
    EXPECT_EQ(ys(text), (std::vector<Float> {150, 50, 150}));
    for (Int k = 0; k < 6; ++k) frame();
    EXPECT_EQ(ys(text), (std::vector<Float> {200, 0, 200}));
    EXPECT_FALSE(text->getChanged());
    b->setState(eButtonState::Pressed);
    for (Int k = 0; k < 10; ++k) frame();
    EXPECT_EQ(ys(text), (std::vector<Float> {100, 100, 100}));
}

TEST_F(TextButtonTest, AOneLetterCaptionMovesOnlyDownAndNoTextLeavesItEmpty) {
    startText();
    auto* one = button<cTextButton>(caption("A"));
    one->setState(eButtonState::Hover);
    for (Int k = 0; k < 12; ++k) frame();
    EXPECT_EQ(ys(one->getCaption()), (std::vector<Float> {200}));
    auto* bare = button<cTextButton>("");
    EXPECT_EQ(bare->getCaption()->getText(), u"");
    EXPECT_TRUE(bare->getCaption()->getLetters().empty());
    // A copy's caption is its own, under the copy.
    auto* copy = new cTextButton(*one);
    ASSERT_NE(copy->getCaption(), nullptr);
    EXPECT_NE(copy->getCaption(), one->getCaption());
    EXPECT_EQ(copy->getCaption()->getParent(), copy);
    EXPECT_EQ(copy->getCaption()->getText(), u"A");
    copy->setText(u"Q");
    EXPECT_EQ(one->getCaption()->getText(), u"A");
    discard(copy, ENGINE_WHERE);
}

} // namespace
