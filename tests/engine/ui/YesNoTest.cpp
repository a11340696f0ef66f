// The yes/no dialog of the sample data with keys through the input service: Escape answers No and
// Enter and Space Yes, each once; the owner stays disabled while the dialog lives and is enabled
// again when it is deleted, also when it is gone first; a dialog without an owner touches nothing.
#include "engine/ui/YesNo.h"

#include "support/DialogFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

Int g_yes = 0, g_no = 0;
void countYes(cView*) { ++g_yes; }
void countNo(cView*) { ++g_no; }

class YesNoTest : public cDialogFixture {
protected:
    void SetUp() override {
        cDialogFixture::SetUp();
        startDialogs();
        g_yes = g_no = 0;
        m_owner = new cView(nullptr);
        m_owner->show();
        m_owner->enable();
    }
    cView* m_owner = nullptr;
};

TEST_F(YesNoTest, EscapeAnswersNoAndEnterAndSpaceYesOnce) {
    auto* dialog = new cYesNo(m_owner);
    ASSERT_NE(dialog->getYesButton(), nullptr);
    EXPECT_EQ(dialog->getYesButton()->getCaption()->getText(), u"Yes");
    dialog->setYesCallback(&countYes);
    dialog->setNoCallback(&countNo);
    dialog->setText(u"Delete the profile?");
    key(0x01);
    EXPECT_EQ(g_no, 1);
    EXPECT_EQ(g_yes, 0);
    key(0x1C);
    key(0x39);
    EXPECT_EQ(g_yes, 0);   // answered already
    // A new dialog: Enter and Space released in the same frame answer once.
    auto* second = new cYesNo(m_owner);
    second->setYesCallback(&countYes);
    Platform::Headless::input().pressKey(0x1C);
    Platform::Headless::input().pressKey(0x39);
    frame();
    Platform::Headless::input().releaseKey(0x1C);
    Platform::Headless::input().releaseKey(0x39);
    frame();
    EXPECT_EQ(g_yes, 1);
    discard(dialog, ENGINE_WHERE);
    discard(second, ENGINE_WHERE);
}

TEST_F(YesNoTest, TheOwnerStaysDisabledUntilTheDialogIsDeleted) {
    new cYesNo(m_owner);
    EXPECT_FALSE(m_owner->isEnabled());
    m_owner->enable();   // by some other code
    frame();
    EXPECT_FALSE(m_owner->isEnabled());
    key(0x01);   // the default answer discards the dialog after the frame
    EXPECT_TRUE(m_owner->isEnabled());
    const std::vector<cView*> live = cView::getLiveViews();
    EXPECT_TRUE(std::none_of(live.begin(), live.end(), [](cView* v) { return dynamic_cast<cYesNo*>(v) != nullptr; }));
}

TEST_F(YesNoTest, AnOwnerDeletedFirstOrNoOwnerIsLeftAlone) {
    auto* dialog = new cYesNo(m_owner);
    discard(m_owner, ENGINE_WHERE);
    cScavenger::free();
    frame();
    EXPECT_EQ(dialog->getOwner(), nullptr);
    key(0x1C);   // deleted with the default answer, touching no owner
    auto* lone = new cYesNo(nullptr);
    auto* other = new cView(nullptr);
    other->enable();
    frame();
    EXPECT_TRUE(other->isEnabled());
    discard(lone, ENGINE_WHERE);
    frame();
    EXPECT_TRUE(other->isEnabled());
}

} // namespace
