// The text box in both text modes, with characters typed through the input service: typing and
// Backspace, the width limit (a refused character still tells the owner), control characters and
// line breaks, the confirm callback, the caret's place and blink, typing right to left, and a
// disabled box hearing nothing.
#include "engine/ui/TextBox.h"

#include "engine/input/Input.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace TestSupport;

namespace {

Int g_changes = 0;
void onChange(cTextBox*) { ++g_changes; }
Bool refuseZ(const wchar_t* _char) { return *_char != L'z'; }

// TTFUsage.
class TextBoxTest : public cTextFixture, public ::testing::WithParamInterface<Bool> {
protected:
    void start(const std::string& _extra = "") {
        startText(std::string("TTFUsage='") + (GetParam() ? "1" : "0") + "' " + _extra);
        m_input = std::make_unique<cInput>(m_context);
        m_input->acquireDevices();
        g_changes = 0;
    }
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        m_input.reset();
        cTextFixture::TearDown();
    }
    cTextBox* box(const std::string& _attributes = "MaxLength='400'") {
        auto* made = make<cTextBox>(std::string("<B Visible='1' Enable='1' position='100,50' deep='3' Align='1' ") + kGlyphs + " " +
                                    _attributes + "/>");
        made->setOnChange(&onChange);
        return made;
    }
    void type(const std::u16string& _chars) {
        for (char16_t c : _chars) m_input->insertChar(static_cast<wchar_t>(c));
        frame();
    }
    std::unique_ptr<cInput> m_input;
};

TEST_P(TextBoxTest, TypingBackspaceAndTypingAgainAndLineBreaksIgnored) {
    start();
    cTextBox* b = box();
    EXPECT_FALSE(b->getLocalized());
    type(u"Bob\bx");
    EXPECT_EQ(b->getText(), u"Box");
    type(u"\r\n");
    EXPECT_EQ(b->getText(), u"Box");
    EXPECT_EQ(g_changes, 7);
    type(u"\b\b\b\b");   // one past empty
    EXPECT_EQ(b->getText(), u"");
    EXPECT_EQ(g_changes, 11);
}

TEST_P(TextBoxTest, ACharacterPastTheWidthOrAControlCharacterIsRefusedButTheOwnerHearsOfIt) {
    start();
    cTextBox* b = box();
    EXPECT_GT(b->getCaretAdvance(), 0);
    b->setMaxLength(b->getCaretAdvance() + b->measureWidth(u"abc") + 0.5f);
    type(u"abcd");
    EXPECT_EQ(b->getText(), u"abc");
    EXPECT_EQ(g_changes, 4);
    type(u"\b\x01\x1b\x7f");
    EXPECT_EQ(b->getText(), u"ab");
    EXPECT_EQ(g_changes, 8);
    EXPECT_FALSE(b->canShow(u'\t'));
    EXPECT_TRUE(b->canShow(u'q'));
    // The confirm callback's refusal is silent.
    b->setOnConfirmChar(&refuseZ);
    type(u"z");
    EXPECT_EQ(b->getText(), u"ab");
    EXPECT_EQ(g_changes, 8);
}

TEST_P(TextBoxTest, TheCaretSitsHalfItsAdvanceBeyondTheTextAndBlinks) {
    start();
    cTextBox* b = box("MaxLength='400' BlinkingPeriod='0.72'");
    type(u"AB");
    cControl* caret = b->getCaret();
    ASSERT_NE(caret, nullptr);
    EXPECT_FLOAT_EQ(caret->getPosition().x, 100 + b->getWidth() + b->getCaretAdvance() / 2);
    EXPECT_FLOAT_EQ(caret->getPosition().y, 50);
    EXPECT_TRUE(caret->isVisible());
    EXPECT_FLOAT_EQ(caret->getDeep(), 23);
    // 50 ms frames (the typing was the first): the 15th brings the timer above the period.
    for (Int k = 1; k < 14; ++k) frame();
    EXPECT_TRUE(caret->isVisible());
    frame();
    EXPECT_FALSE(caret->isVisible());
    EXPECT_FALSE(b->getCaretVisible());
    for (Int k = 0; k < 14; ++k) frame();
    EXPECT_FALSE(caret->isVisible());
    frame();
    EXPECT_TRUE(caret->isVisible());
}

TEST_P(TextBoxTest, AHebrewCharacterTypesRightToLeftWhileTheConstantIsSet) {
    start("RightToLeftEnable='1'");
    cTextBox* b = box();
    type(u"A");
    EXPECT_FALSE(b->getTypingRightToLeft());
    b->typeChar(u'\u05D0');
    EXPECT_TRUE(b->getTypingRightToLeft());
    b->typeChar(u'\b');   // keeps it
    EXPECT_TRUE(b->getTypingRightToLeft());
    b->getWidth();
    EXPECT_FLOAT_EQ(b->getCaret()->getPosition().x, 100 - b->getCaretAdvance() / 2);
    b->typeChar(u'C');
    EXPECT_FALSE(b->getTypingRightToLeft());
}

TEST_P(TextBoxTest, ADisabledBoxHearsNothing) {
    start();
    cTextBox* b = box();
    b->disable();
    type(u"abc");
    EXPECT_EQ(b->getText(), u"");
    b->enable();
    type(u"abc");
    EXPECT_EQ(b->getText(), u"abc");
    discard(b, ENGINE_WHERE);
    cScavenger::free();
    type(u"d");   // its handler left with it
}

INSTANTIATE_TEST_SUITE_P(Modes, TextBoxTest, ::testing::Bool(),
                         [](const auto& _info) { return std::string(_info.param ? "TextTextures" : "Glyphs"); });

} // namespace
