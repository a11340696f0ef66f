// The general confirmation over the sample data, with scripted keys: Enter and Space answer Yes and
// Escape No on release, once per dialog; the parent kept disabled while the dialog is enabled and
// left alone once it is gone; the default answers discard the dialog.
#include "game/shell/YesNoExt.h"

#include "support/ShellFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace TestSupport;

namespace {

constexpr UInt KEY_ESCAPE = 0x01;
constexpr UInt KEY_ENTER = 0x1C;
constexpr UInt KEY_SPACE = 0x39;

int s_yes = 0;
int s_no = 0;
void countYes(cView*) { ++s_yes; }
void countNo(cView*) { ++s_no; }

template <class T>
std::size_t liveCount() {
    std::size_t count = 0;
    for (cView* view : cView::getLiveViews()) count += dynamic_cast<T*>(view) != nullptr;
    return count;
}

class YesNoExtTest : public cShellFixture {
protected:
    void SetUp() override {
        cShellFixture::SetUp();
        startShell();
        s_yes = s_no = 0;
        m_parent = new cView(nullptr);
        m_parent->enable();
    }
    cYesNoExt* counting(cView* _parent) {
        auto* dialog = new cYesNoExt(_parent);
        dialog->setYesCallback(&countYes);
        dialog->setNoCallback(&countNo);
        return dialog;
    }

    cView* m_parent = nullptr;
};

TEST_F(YesNoExtTest, EnterAndSpaceAnswerYesAndEscapeNoOnRelease) {
    struct sCase {
        UInt key;
        int yes;
        int no;
    };
    for (const sCase& c : {sCase{KEY_ENTER, 1, 0}, sCase{KEY_SPACE, 1, 0}, sCase{KEY_ESCAPE, 0, 1}}) {
        SCOPED_TRACE(c.key);
        s_yes = s_no = 0;
        cYesNoExt* dialog = counting(m_parent);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->isEnabled());
        Platform::Headless::input().pressKey(c.key);
        frame();
        EXPECT_EQ(s_yes + s_no, 0); // the press alone answers nothing
        Platform::Headless::input().releaseKey(c.key);
        frame();
        EXPECT_EQ(s_yes, c.yes);
        EXPECT_EQ(s_no, c.no);
        discard(dialog, ENGINE_WHERE);
        frame();
    }
}

TEST_F(YesNoExtTest, AllThreeKeysReleasedInOneFrameAnswerOnce) {
    counting(m_parent);
    for (UInt key : {KEY_ENTER, KEY_SPACE, KEY_ESCAPE}) Platform::Headless::input().pressKey(key);
    frame();
    for (UInt key : {KEY_ENTER, KEY_SPACE, KEY_ESCAPE}) Platform::Headless::input().releaseKey(key);
    frame();
    EXPECT_EQ(s_yes + s_no, 1);
    key(KEY_ENTER);
    key(KEY_ESCAPE);
    EXPECT_EQ(s_yes + s_no, 1);
}

TEST_F(YesNoExtTest, TheParentStaysDisabledWhileTheDialogIsEnabledAndComesBackWhenItGoes) {
    cYesNoExt* dialog = new cYesNoExt(m_parent);
    EXPECT_EQ(dialog->getParent(), nullptr); // not a child of the view it keeps disabled
    EXPECT_EQ(dialog->getDialogParent(), m_parent);
    EXPECT_FALSE(m_parent->isEnabled());
    m_parent->enable(); // other code enables it: the next frame disables it again
    frame();
    EXPECT_FALSE(m_parent->isEnabled());
    dialog->disable();
    EXPECT_TRUE(m_parent->isEnabled());
    dialog->enable();
    EXPECT_FALSE(m_parent->isEnabled());
    key(KEY_ENTER); // the default Yes discards the dialog after the frame
    EXPECT_EQ(liveCount<cYesNoExt>(), 0u);
    EXPECT_TRUE(m_parent->isEnabled());
}

TEST_F(YesNoExtTest, WithoutFunctionsYesAndNoEachDiscardTheDialog) {
    for (UInt key : {KEY_ENTER, KEY_ESCAPE}) {
        SCOPED_TRACE(key);
        cYesNoExt* dialog = new cYesNoExt(nullptr);
        click(key == KEY_ENTER ? dialog->getYesButton() : dialog->getNoButton());
        EXPECT_EQ(liveCount<cYesNoExt>(), 0u);
    }
}

TEST_F(YesNoExtTest, AParentDeletedFirstIsLeftAlone) {
    cYesNoExt* dialog = counting(m_parent);
    discard(m_parent, ENGINE_WHERE);
    frame(); // the parent is gone; the dialog's process would disable it
    frame();
    dialog->disable();
    dialog->enable();
    key(KEY_ESCAPE);
    EXPECT_EQ(s_no, 1);
    discard(dialog, ENGINE_WHERE); // the destructor would enable it
    frame();
    EXPECT_EQ(liveCount<cYesNoExt>(), 0u);
}

TEST_F(YesNoExtTest, KeysDoNothingOnceTheDialogIsDisabledOrGone) {
    cYesNoExt* dialog = counting(m_parent);
    dialog->disable();
    key(KEY_ENTER);
    key(KEY_ESCAPE);
    EXPECT_EQ(s_yes + s_no, 0);
    dialog->enable();
    discard(dialog, ENGINE_WHERE);
    frame();
    EXPECT_TRUE(m_parent->isEnabled());
    key(KEY_ENTER);
    key(KEY_SPACE);
    key(KEY_ESCAPE);
    EXPECT_EQ(s_yes + s_no, 0);
}

} // namespace
