// The profile flow over a temporary shared directory: the creation screen makes "Bob", the
// selection screen lists him; typing another existing name and deleting it keeps Bob current with
// his values saved; deleting the current profile switches to the remaining one; a name differing
// only in letter case is a new name; Escape leaves only while it can.
#include "engine/ui/SelectProfile.h"

#include "engine/core/Profile.h"
#include "engine/ui/NewProfile.h"
#include "engine/ui/YesNo.h"
#include "support/DialogFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace TestSupport;

namespace {

class SelectProfileTest : public cDialogFixture {
protected:
    void SetUp() override {
        cDialogFixture::SetUp();
        startDialogs();
    }
    // A profile made through the creation screen, then closed (written) as at exit.
    void create(const std::u16string& _name) {
        new cNewProfile();
        type(_name);
        key(0x1C);
        for (Int k = 0; k < 30; ++k) frame();
        ASSERT_EQ(cNewProfile::instance(), nullptr);
    }
    static std::vector<std::u16string> rows(cSelectProfile* _screen) {
        std::vector<std::u16string> out;
        for (UInt k = 0; k < _screen->getUserList()->getCount(); ++k)
            out.push_back(_screen->getUserList()->getRow(k)->getCaption()->getText());
        return out;
    }
    // Delete, then Yes in the dialog.
    void deleteTyped(cSelectProfile* _screen) {
        cSelectProfile::onDelete(_screen->getDeleteButton());
        EXPECT_FALSE(_screen->isVisible());
        frame();
        key(0x1C);
        frame();
        EXPECT_TRUE(_screen->isVisible());
    }
};

TEST_F(SelectProfileTest, DeletingAnotherProfileKeepsTheCurrentOneAndItsValues) {
    create(u"Ann");
    create(u"Bob");
    EXPECT_EQ(cProfile::instance()->getCurrentUser(), u"Bob");
    profileValues["Gold"] = 75;
    auto* screen = new cSelectProfile();
    EXPECT_EQ(rows(screen), (std::vector<std::u16string> {u"Ann", u"Bob"}));
    EXPECT_FALSE(screen->getDeleteButton()->isVisible());
    type(u"Ann");
    EXPECT_TRUE(screen->getDeleteButton()->isVisible());
    EXPECT_EQ(screen->getOkButton()->getCaption()->getText(), u"Play");
    type(u"a");
    EXPECT_FALSE(screen->getDeleteButton()->isVisible());
    EXPECT_EQ(screen->getOkButton()->getCaption()->getText(), u"New");
    type(u"\b");
    deleteTyped(screen);
    EXPECT_EQ(rows(screen), (std::vector<std::u16string> {u"Bob"}));
    ASSERT_NE(cProfile::instance(), nullptr);
    EXPECT_EQ(cProfile::instance()->getCurrentUser(), u"Bob");
    EXPECT_EQ(profileValues["Gold"], 75);   // written before the switch, read back
    EXPECT_EQ(screen->getNameEdit()->getText(), u"");
    key(0x01);   // the exit button is hidden after a deletion
    EXPECT_NE(cSelectProfile::instance(), nullptr);
}

TEST_F(SelectProfileTest, DeletingTheCurrentProfileSwitchesToTheRemainingOne) {
    create(u"Ann");
    create(u"Bob");
    auto* screen = new cSelectProfile();
    type(u"Bob");
    deleteTyped(screen);
    ASSERT_NE(cProfile::instance(), nullptr);
    EXPECT_EQ(cProfile::instance()->getCurrentUser(), u"Ann");
    EXPECT_EQ(rows(screen), (std::vector<std::u16string> {u"Ann"}));
}

TEST_F(SelectProfileTest, PickingARowSwitchesAtOnceAndALetterCaseMakesANewName) {
    create(u"Ann");
    create(u"Bob");
    auto* screen = new cSelectProfile();
    cSelectProfile::onNameSelect(0, screen->getUserList());
    EXPECT_EQ(cProfile::instance()->getCurrentUser(), u"Ann");
    EXPECT_EQ(screen->getNameEdit()->getText(), u"Ann");
    EXPECT_TRUE(screen->getDeleteButton()->isVisible());
    type(u"\b\b\bbob");
    EXPECT_EQ(screen->getOkButton()->getCaption()->getText(), u"New");
    EXPECT_FALSE(screen->getDeleteButton()->isVisible());
    key(0x1C);
    EXPECT_EQ(cProfile::instance()->getCurrentUser(), u"bob");
    cProfile::NAME_LIST names;
    cProfile::instance()->getNames(names);
    EXPECT_EQ(names.size(), 3u);
    for (Int k = 0; k < 30; ++k) frame();
    EXPECT_EQ(cSelectProfile::instance(), nullptr);
}

TEST_F(SelectProfileTest, EscapeLeavesUnchangedOnlyWithTheExitButtonShown) {
    create(u"Bob");
    auto* noExit = new cSelectProfile(true);
    key(0x01);
    EXPECT_NE(cSelectProfile::instance(), nullptr);
    discard(noExit, ENGINE_WHERE);
    frame();
    new cSelectProfile(false);
    EXPECT_THROW(new cSelectProfile(false), const char*);
    key(0x01);
    for (Int k = 0; k < 30; ++k) frame();
    EXPECT_EQ(cSelectProfile::instance(), nullptr);
    EXPECT_EQ(cProfile::instance()->getCurrentUser(), u"Bob");
}

} // namespace
