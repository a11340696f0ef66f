// The list box in both text modes with the mouse through the input service: four of five rows shown in a
// row area of 200 with an interlinear of 50, one press down showing rows 1 to 4, removal at the end
// keeping the last page full, selection surviving the removal of the selected row, a scrolled
// list cleared and refilled, the items of "Strings", and a spacing of 0.
#include "engine/ui/ListBox.h"

#include "engine/input/Input.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace TestSupport;

namespace {

std::vector<UInt> g_selected;
void onSelect(UInt _index, cListBox*) { g_selected.push_back(_index); }

// TTFUsage.
class ListBoxTest : public cTextFixture, public ::testing::WithParamInterface<Bool> {
protected:
    void SetUp() override {
        cTextFixture::SetUp();
        startText(std::string("TTFUsage='") + (GetParam() ? "1" : "0") + "'");
        m_input = std::make_unique<cInput>(m_context);
        m_input->acquireDevices();
        g_selected.clear();
        UI::getCursorPosition() = Vector2(0, 0);
    }
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        m_input.reset();
        cTextFixture::TearDown();
    }
    cListBox* list(const std::string& _extra = "", const char* _interlinear = "50") {
        auto* made = make<cListBox>(
            std::string("<L Visible='1' Enable='1' position='400,300' TopLeft='300,200' BottomRight='500,400' Interlinear='") +
            _interlinear + "'>" + _extra +
            "<UpButton Visible='1' Enable='1' position='400,180' size='40,20'/>"
            "<DownButton Visible='1' Enable='1' position='400,420' size='40,20'/>"
            "<Button Visible='1' Enable='1' size='180,40'><Text Visible='1' Enable='1' Localized='0' " +
            kGlyphs + "/></Button></L>");
        made->setOnSelect(&onSelect);
        return made;
    }
    void click(Vector2 _at) {
        UI::getCursorPosition() = _at;
        Platform::Headless::input().mouseMove(1, 0);
        frame();
        Platform::Headless::input().mouseButton(0, true);
        frame();
        Platform::Headless::input().mouseButton(0, false);
        frame();
    }
    // The captions of the shown rows, top to bottom.
    static std::vector<std::u16string> shown(cListBox* _list) {
        std::vector<std::u16string> out;
        for (UInt k = 0; k < _list->getCount(); ++k)
            if (_list->getRow(k)->isVisible()) out.push_back(_list->getRow(k)->getCaption()->getText());
        return out;
    }
    std::unique_ptr<cInput> m_input;
};

TEST_P(ListBoxTest, FourOfFiveRowsShowAndOnePressDownShowsRowsOneToFour) {
    cListBox* l = list("<Strings Count='5' str0='r0' str1='r1' str2='r2' str3='r3' str4='r4'/>");
    ASSERT_EQ(l->getCount(), 5u);
    EXPECT_FALSE(l->getPrototype()->isVisible());
    EXPECT_EQ(shown(l), (std::vector<std::u16string> {u"r0", u"r1", u"r2", u"r3"}));
    EXPECT_FLOAT_EQ(l->getRow(0)->getPosition().y, 225);
    EXPECT_FLOAT_EQ(l->getRow(3)->getPosition().y, 375);
    EXPECT_TRUE(l->getDownButton()->isVisible());
    EXPECT_FALSE(l->getUpButton()->isVisible());
    click(Vector2(400, 420));
    EXPECT_EQ(shown(l), (std::vector<std::u16string> {u"r1", u"r2", u"r3", u"r4"}));
    EXPECT_FALSE(l->getDownButton()->isVisible());
    EXPECT_TRUE(l->getUpButton()->isVisible());
    EXPECT_FLOAT_EQ(l->getRow(1)->getPosition().y, 225);
    // Removing rows at the end keeps the last page full.
    l->removeItem(4);
    EXPECT_EQ(shown(l), (std::vector<std::u16string> {u"r0", u"r1", u"r2", u"r3"}));
    EXPECT_FALSE(l->getUpButton()->isVisible());
    l->removeItem(9);   // past the end
    EXPECT_EQ(l->getCount(), 4u);
}

TEST_P(ListBoxTest, SelectionSurvivesTheRemovalOfTheSelectedRow) {
    cListBox* l = list();
    for (const char16_t* text : {u"a", u"b", u"c"}) l->addItem(text);
    click(Vector2(400, 275));   // the second row
    EXPECT_EQ(g_selected, std::vector<UInt> {1});
    l->removeItemByText(u"b");
    l->removeItemByText(u"zz");
    frame();
    EXPECT_EQ(shown(l), (std::vector<std::u16string> {u"a", u"c"}));
    click(Vector2(400, 275));   // now "c", renumbered
    EXPECT_EQ(g_selected, (std::vector<UInt> {1, 1}));
    EXPECT_EQ(l->getRow(1)->getCaption()->getText(), u"c");
}

TEST_P(ListBoxTest, AScrolledListClearedAndRefilledShowsItsRows) {
    cListBox* l = list();
    for (Int k = 0; k < 8; ++k) l->addItem(u"x");
    l->setFirstLine(4);
    EXPECT_EQ(l->getFirstLine(), 4u);
    l->clearItems();
    EXPECT_FALSE(l->getDownButton()->isVisible());
    EXPECT_FALSE(l->getUpButton()->isVisible());
    for (Int k = 0; k < 2; ++k) l->addItem(u"y");
    EXPECT_EQ(shown(l).size(), 2u);
    EXPECT_FLOAT_EQ(l->getRow(0)->getPosition().y, 225);
}

TEST_P(ListBoxTest, ASpacingOfZeroShowsNoRow) {
    cListBox* l = list("", "0");
    l->addItem(u"a");
    EXPECT_TRUE(shown(l).empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, ListBoxTest, ::testing::Bool(),
                         [](const auto& _info) { return std::string(_info.param ? "TextTextures" : "Glyphs"); });

} // namespace
