// The profile creation screen of the sample data in both text modes, typed into through the input
// service: the OK button follows the name, a control character is not taken and tells nobody, the
// name is capped, Enter makes the profile (written to "profiles.xml") and answers once, and a
// second screen throws.
#include "engine/ui/NewProfile.h"

#include "support/DialogFixture.h"
#include "support/Utf16.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace TestSupport;

namespace {

Int g_ok = 0;
void countOk() { ++g_ok; }

// TTFUsage.
class NewProfileTest : public cDialogFixture, public ::testing::WithParamInterface<Bool> {
protected:
    void SetUp() override {
        cDialogFixture::SetUp();
        startDialogs(std::string("TTFUsage='") + (GetParam() ? "1" : "0") + "'");
        g_ok = 0;
    }
};

TEST_P(NewProfileTest, TheOkButtonFollowsTheNameAndAControlCharacterIsNotTaken) {
    auto* screen = new cNewProfile();
    EXPECT_THROW(new cNewProfile(), const char*);
    cTextBox* edit = screen->getNameEdit();
    auto* ok = screen->getOkButton();
    ASSERT_TRUE(edit && ok);
    EXPECT_FALSE(ok->isEnabled());   // as the document gives it
    key(0x1C);                       // an empty name: nothing
    EXPECT_EQ(cProfile::instance(), nullptr);
    type(u"Bo");
    EXPECT_TRUE(ok->isEnabled());
    type(u"\b\b");
    EXPECT_FALSE(ok->isEnabled());
    type(u"A");
    ok->disable();
    type(u"\x01\x1f\xd800");          // refused before the box: the change callback would enable OK
    EXPECT_EQ(edit->getText(), u"A");
    EXPECT_FALSE(ok->isEnabled());
    type(u"\b");
    edit->setMaxLength(100000);
    type(std::u16string(40, u'n'));
    EXPECT_EQ(edit->getText().size(), cNewProfile::MAX_NAME_CHARS);
}

TEST_P(NewProfileTest, EnterMakesTheProfileOnceAndTheScreenFadesOut) {
    auto* screen = new cNewProfile();
    screen->setUserOk(&countOk);
    type(u"Bob");
    Platform::Headless::input().pressKey(0x1C);
    frame();
    Platform::Headless::input().releaseKey(0x1C);
    cNewProfile::onOk(screen->getOkButton());   // a click in the same frame
    frame();
    EXPECT_EQ(g_ok, 1);
    ASSERT_NE(cProfile::instance(), nullptr);
    EXPECT_EQ(cProfile::instance()->getCurrentUser(), u"Bob");
    EXPECT_NE(readUtf16(profiles() / "profiles.xml").find(u"Bob"), WString::npos);
    for (Int k = 0; k < 40; ++k) frame();
    EXPECT_EQ(cNewProfile::instance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, NewProfileTest, ::testing::Bool(),
                         [](const auto& _info) { return std::string(_info.param ? "TextTextures" : "Glyphs"); });

} // namespace
