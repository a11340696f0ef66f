// The tooltip on a fixed step of 0.125 s under a scripted cursor: the wait and the fade drawn, the
// shown panel following its object with its depths, leaving early, no wait, the tutorial's pointed
// control, disable and hide, presses on affordable and unaffordable panels, the extended list, the
// men item, the texts, the corner by quadrant, a panel without "Tip", the picture, overlay and plain
// button instances, the level-object base, the records of the buttons, and lists longer or shorter
// than their records.
#include "game/interface/Tips.h"

#include "engine/ui/Button.h"
#include "engine/ui/OverlayButton.h"
#include "game/interface/BuyButton.h"
#include "game/interface/IconText.h"
#include "game/interface/TileButton.h"
#include "game/interface/UpgradeButton.h"
#include "support/TestLevelObject.h"
#include "support/TipsFixture.h"

using namespace Engine;
using TestSupport::tipButton;
using TestSupport::tipElement;

namespace {

using cTipButton = cTips<cBuyButton>;

sInfoTipData record(std::array<Int, 5> _amounts, Int _men, Bool _levelStock = true, const char16_t* _text = u"") {
    sInfoTipData data;
    data.amounts = _amounts;
    data.men = _men;
    data.useLevelStock = _levelStock;
    data.text = _text;
    return data;
}

// The background shows the corner frame of that index.
template <class T>
Bool showsCorner(T* _tips, Int _corner) {
    return static_cast<const cState&>(*_tips->getTipImage()) == _tips->getCornerState(_corner);
}

std::vector<Int> prices(cPriceList* _list) {
    std::vector<Int> out;
    for (Int i = 0; i < _list->getItemCount(); ++i) out.push_back(_list->getPrice(i));
    return out;
}

std::vector<Int> shown(cPriceList* _list) {
    std::vector<Int> out;
    for (Int i = 0; i < _list->getItemCount(); ++i) {
        if (_list->getItem(i)->getVisible()) out.push_back(i);
    }
    return out;
}

class TipsTest : public TestSupport::cTipsFixture {
protected:
    cTipButton* button(Float _x = 200, Float _y = 150, const std::string& _tip = tipElement()) {
        return make<cTipButton>(tipButton(_x, _y, _tip), m_screen);
    }
    // Hovered, then frames until the panel is fully shown.
    void showPanel(cTipButton* _b) {
        cursorTo(_b->getPosition().x, _b->getPosition().y);
        for (Int k = 0; k < 20 && _b->getTipAlpha() < 1; ++k) step();
        ASSERT_GE(_b->getTipAlpha(), 1);
    }
};

TEST_F(TipsTest, AfterTheWaitThePanelFadesInThenFollowsItsObjectAndKeepsItsDepths) {
    cTipButton* b = button(200, 150);
    const std::size_t views = b->getTipViews().size();
    ASSERT_EQ(views, 7u); // image, text line, cargo list and text, price list and text, extended list
    cursorTo(200, 150); // the hover and the first 0.125 s of the wait
    EXPECT_EQ(b->getTipState(), 0);
    EXPECT_FLOAT_EQ(drawnPanelAlpha(), -1);
    for (Int k = 0; k < 3; ++k) {
        step();
        EXPECT_FLOAT_EQ(drawnPanelAlpha(), -1) << k;
    }
    step();
    EXPECT_NEAR(drawnPanelAlpha(), 0.5f, 0.01f);
    step();
    EXPECT_NEAR(drawnPanelAlpha(), 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(b->getTipAlpha(), 1);
    // Upper left of the centre: down and right, with the down-right frame.
    EXPECT_TRUE(showsCorner(b, 3));
    EXPECT_EQ(b->getTipImage()->getPosition(), Vector2(265, 215));
    EXPECT_EQ(b->getCargoList()->getPosition(), Vector2(265, 205));

    // The object moves across the centre under the cursor: the shown panel follows, now up and left.
    b->setPosition(Vector2(420, 320));
    cursorTo(420, 320);
    EXPECT_TRUE(showsCorner(b, 0));
    EXPECT_EQ(b->getTipImage()->getPosition(), Vector2(355, 255));
    // A new depth of the object moved its children's; the panel takes its own back.
    b->setDeep(300);
    EXPECT_FLOAT_EQ(b->getTipImage()->getDeep(), 350);
    step();
    EXPECT_FLOAT_EQ(b->getTipImage()->getDeep(), 60);
    EXPECT_FLOAT_EQ(b->getCargoList()->getDeep(), 61);

    // Leaving fades the panel out and hides it.
    cursorTo(600, 500);
    EXPECT_EQ(b->getTipState(), 1);
    step(2);
    EXPECT_FLOAT_EQ(b->getTipAlpha(), 0);
    for (const auto& view : b->getTipViews()) EXPECT_FALSE(view.get()->getVisible());
    EXPECT_FLOAT_EQ(drawnPanelAlpha(), -1);
}

TEST_F(TipsTest, LeavingDuringTheWaitDrawsNothingAndWaitTimeZeroFadesInAtOnce) {
    cTipButton* b = button(200, 150);
    cursorTo(200, 150);
    step();
    cursorTo(600, 500);
    EXPECT_EQ(b->getTipState(), 1);
    for (Int k = 0; k < 8; ++k) {
        step();
        EXPECT_FLOAT_EQ(drawnPanelAlpha(), -1) << k;
    }
    EXPECT_FLOAT_EQ(b->getTipAlpha(), 0);

    cTipButton* now = button(500, 150, tipElement("WaitTime='0' TipsAlphaChangeTime='0.25'"));
    cursorTo(500, 150);
    EXPECT_NEAR(drawnPanelAlpha(), 0.5f, 0.01f);
    EXPECT_NEAR(now->getTipAlpha(), 0.5f, 1e-5f);
}

TEST_F(TipsTest, TheTutorialPointingAtTheObjectKeepsThePanelAwayAndTakesAShownOneAway) {
    cTipButton* b = button(200, 150);
    m_tutorial->setPointedNowAt(b);
    cursorTo(200, 150);
    EXPECT_EQ(b->getTipState(), 1);
    step(8);
    EXPECT_FLOAT_EQ(drawnPanelAlpha(), -1);

    m_tutorial->setPointedNowAt(nullptr);
    cursorTo(600, 500);
    showPanel(b);
    m_tutorial->setPointedNowAt(b);
    step();
    EXPECT_EQ(b->getTipState(), 1);
    EXPECT_LT(b->getTipAlpha(), 1);
    step(2);
    EXPECT_FLOAT_EQ(drawnPanelAlpha(), -1);
}

TEST_F(TipsTest, DisableHidesAShownPanelAtOnceWhileHideKeepsTheState) {
    cTipButton* b = button(200, 150);
    showPanel(b);
    b->disable();
    EXPECT_FLOAT_EQ(b->getTipAlpha(), 0);
    EXPECT_EQ(b->getTipState(), 1);
    for (const auto& view : b->getTipViews()) EXPECT_FALSE(view.get()->getVisible());
    step();
    EXPECT_FLOAT_EQ(drawnPanelAlpha(), -1);

    // An object that is not active keeps its wanted panel through hide; hiding an active one runs
    // its disable as every view's does.
    cTipButton* idle = make<cTipButton>(tipButton(500, 150), m_screen);
    idle->disable();
    idle->hovered();
    ASSERT_EQ(idle->getTipState(), 0);
    idle->hide();
    EXPECT_FALSE(idle->getVisible());
    EXPECT_EQ(idle->getTipState(), 0);
    for (const auto& view : idle->getTipViews()) EXPECT_FALSE(view.get()->getVisible());
}

TEST_F(TipsTest, APressOnAnAffordableShownPanelFadesItAndASecondPressDoesNothing) {
    cTipButton* b = button(200, 150);
    b->setInfoTipPrice(record({3, 0, 0, 0, 0}, 1));
    setStock(sResourceCargo(4, 0, 0, 0, 0), 1);
    showPanel(b);
    EXPECT_TRUE(b->isAffordable());
    pressAt();
    EXPECT_EQ(b->getTipState(), 1);
    EXPECT_LT(b->getTipAlpha(), 1);
    releaseAt();
    pressAt();
    EXPECT_FALSE(b->isNotEnoughShown());
    EXPECT_EQ(b->getTipState(), 1);
}

TEST_F(TipsTest, APressOnAnUnaffordablePanelShowsNotEnoughWithOnlyTheMissingAmountsOncePerHover) {
    cTipButton* b = button(200, 150);
    b->setInfoTipPrice(record({10, 0, 5, 0, 0}, 2, true, u"Price"));
    setStock(sResourceCargo(4, 0, 8, 0, 0), 3);
    for (Int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        showPanel(b);
        cPriceList* price = b->getPriceList();
        EXPECT_FALSE(b->isAffordable());
        EXPECT_EQ(shown(price), (std::vector<Int>{0, 2, 5}));
        EXPECT_EQ(b->getPriceText()->getText(), u"Price");
        pressAt();
        EXPECT_TRUE(b->isNotEnoughShown());
        EXPECT_EQ(b->getCargoText()->getText(), u"Not enough");
        EXPECT_FALSE(b->getPriceText()->getVisible());
        EXPECT_FALSE(b->getCargoList()->getVisible());
        EXPECT_TRUE(b->hasPrice());
        EXPECT_FALSE(b->hasCargo());
        EXPECT_EQ(shown(price), (std::vector<Int>{0}));
        EXPECT_EQ(price->getItem(0)->getText(), u"6");
        EXPECT_EQ(price->getItem(0)->getColor(), price->getDisableTextColor());
        // Once per hover: the release and a second press change nothing.
        releaseAt();
        price->setPrice(0, 77);
        pressAt();
        EXPECT_EQ(price->getPrice(0), 77);
        releaseAt();
        cursorTo(600, 500);
    }
}

TEST_F(TipsTest, TheExtendedListShowsItsValuesAsIconsAndMakesThePriceUnaffordable) {
    cTipButton* b = button(200, 150);
    sInfoTipData price = record({0, 0, 0, 0, 0}, 0, false);
    price.showExt = true;
    price.extValues = {0, 3, 1};
    b->setInfoTipPrice(price);
    showPanel(b);
    cPriceList* ext = b->getExtPriceList();
    EXPECT_EQ(prices(ext), (std::vector<Int>{0, 3, 1}));
    EXPECT_EQ(shown(ext), (std::vector<Int>{1, 2}));
    EXPECT_TRUE(ext->getShowOnlyIcons());
    EXPECT_EQ(ext->getItem(1)->getText(), u"");
    EXPECT_FALSE(b->isAffordable());
    // The extended view counts as short: a press shows "not_enough" instead of closing.
    pressAt();
    EXPECT_TRUE(b->isNotEnoughShown());
    EXPECT_EQ(b->getTipState(), 0);
    releaseAt();

    // Without the extended view every extended item is at 0.
    price.showExt = false;
    b->setInfoTipPrice(price);
    b->updateTipData();
    EXPECT_EQ(prices(ext), (std::vector<Int>{0, 0, 0}));
    EXPECT_EQ(shown(ext), (std::vector<Int>{}));
}

TEST_F(TipsTest, TheMenItemAndTheTexts) {
    cTipButton* b = button(200, 150);
    setStock(sResourceCargo(9, 9, 9, 9, 9), 9);
    // Men -1: no men item; the last item is a sixth resource, which no record has.
    b->setInfoTipCargo(record({1, 2, 3, 4, 5}, -1, true, u"Cargo"));
    b->updateTipData();
    EXPECT_EQ(prices(b->getCargoList()), (std::vector<Int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(b->getCargoList()->getAvailable(5), 0);
    EXPECT_EQ(b->getCargoText()->getText(), u"Cargo");
    // Men 0: a men item at price 0, hidden.
    b->setInfoTipCargo(record({1, 2, 3, 4, 5}, 0));
    b->updateTipData();
    EXPECT_EQ(prices(b->getCargoList()), (std::vector<Int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(b->getCargoList()->getAvailable(5), 9);
    EXPECT_FALSE(b->getCargoList()->getItem(5)->getVisible());
    // An empty text leaves the text, also a "not_enough" of an earlier press.
    EXPECT_EQ(b->getCargoText()->getText(), u"Cargo");
    b->setInfoTipPrice(record({99, 0, 0, 0, 0}, 0));
    showPanel(b);
    pressAt();
    EXPECT_EQ(b->getCargoText()->getText(), u"Not enough");
    b->updateTipData();
    EXPECT_EQ(b->getCargoText()->getText(), u"Not enough");
}

TEST_F(TipsTest, TheCornerFrameAndTheOffsetFollowTheAnchorsQuadrant) {
    const struct {
        Vector2 at;
        Int corner;
        Vector2 image;
    } cases[] = {
        {{500, 400}, 0, {435, 335}}, {{300, 400}, 1, {365, 335}}, {{500, 200}, 2, {435, 265}},
        {{300, 200}, 3, {365, 265}}, {{400, 300}, 3, {465, 365}}, // the centre counts as upper left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corner);
        cTipButton* b = button(c.at.x, c.at.y);
        b->updatePosition();
        EXPECT_TRUE(showsCorner(b, c.corner));
        EXPECT_EQ(b->getTipImage()->getPosition(), c.image);
        b->hide();
    }
}

TEST_F(TipsTest, WithoutTipThereIsNoPanelViewYetTheWidgetsExistAndAHoverFills) {
    auto* b = make<cTipButton>(tipButton(200, 150, ""), m_screen);
    EXPECT_TRUE(b->getTipViews().empty());
    ASSERT_NE(b->getTipImage(), nullptr);
    ASSERT_NE(b->getCargoList(), nullptr);
    ASSERT_NE(b->getPriceText(), nullptr);
    sInfoTipData price = record({0, 0, 0, 0, 0}, 0, false, u"Price");
    price.showExt = true;
    b->setInfoTipPrice(price);
    cursorTo(200, 150);
    EXPECT_EQ(b->getPriceText()->getText(), u"Price");
    EXPECT_FALSE(b->isAffordable());
    step(8);
    EXPECT_GE(b->getTipAlpha(), 1);
    EXPECT_FLOAT_EQ(drawnPanelAlpha(), -1);
    EXPECT_FALSE(b->getTipImage()->getVisible());
}

TEST_F(TipsTest, APictureShowsItsPanelOnlyWhenEnabledUnderTheCursor) {
    const std::string picture =
        "<C Visible='1' Enable='0' position='200,150' size='40,40' Picture='Textures/card.png'>" + tipElement() +
        "</C>";
    auto* p = make<cTips<cPicture>>(picture, m_screen);
    cursorTo(200, 150);
    EXPECT_EQ(p->getTipState(), 1);
    p->enable();
    EXPECT_EQ(p->getTipState(), 0);
    EXPECT_FLOAT_EQ(p->getWaitTimer(), 0.5f);
    step(6);
    EXPECT_GE(p->getTipAlpha(), 1);
    EXPECT_NEAR(drawnPanelAlpha(), 1.0f, 0.01f);
    cursorTo(600, 500);
    EXPECT_EQ(p->getTipState(), 1);
    p->disable();
    p->enable();
    EXPECT_EQ(p->getTipState(), 1);
}

TEST_F(TipsTest, InstancesWithoutTheInterfaceKeepWhatTheirOwnerPutIn) {
    const std::string look = "Picture='Textures/card.png' texture_hover='Textures/solid.png'";
    const std::string body =
        std::string(" Visible='1' Enable='1' position='200,150' size='40,40' ") + look + ">" + tipElement() + "</B>";
    cView* made[3] = {make<cTips<cOverlayButton>>("<B" + body, m_screen), make<cTips<cButton>>("<B" + body, m_screen),
        make<cTips<cPicture>>("<B" + body, m_screen)};
    auto lists = [&](Int _k) -> std::pair<cPriceList*, cMultilineText*> {
        if (_k == 0) {
            auto* t = static_cast<cTips<cOverlayButton>*>(made[0]);
            return {t->getCargoList(), t->getCargoText()};
        }
        if (_k == 1) {
            auto* t = static_cast<cTips<cButton>*>(made[1]);
            return {t->getCargoList(), t->getCargoText()};
        }
        auto* t = static_cast<cTips<cPicture>*>(made[2]);
        return {t->getCargoList(), t->getCargoText()};
    };
    for (Int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        auto [list, text] = lists(k);
        list->setPrice(0, 42);
        text->setText(u"Owner's", true);
    }
    cursorTo(200, 150);
    static_cast<cTips<cPicture>*>(made[2])->updateTipData();
    for (Int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        auto [list, text] = lists(k);
        EXPECT_EQ(list->getPrice(0), 42);
        EXPECT_EQ(text->getText(), u"Owner's");
    }
    EXPECT_EQ(static_cast<cTips<cButton>*>(made[1])->getTipState(), 0);
}

TEST_F(TipsTest, TheLevelObjectsRefreshCalledThroughTheBaseRefillsThePanel) {
    auto* o = make<cTips<TestSupport::cTestLevelObject>>(
        "<L Visible='1' Enable='1' position='200,150' size='40,40' Picture='Textures/card.png'>" + tipElement() +
            "</L>",
        m_screen);
    o->setCargo(record({0, 7, 0, 0, 0}, 0, false, u"Mill"));
    cLevelObject* base = o;
    base->updateTipData();
    EXPECT_EQ(o->getCargoList()->getPrice(1), 7);
    EXPECT_EQ(o->getCargoText()->getText(), u"Mill");
}

// ---- the buttons with tooltips ---------------------------------------------------------------------

template <class T>
class TipButtonsTest : public TestSupport::cTipsFixture {};

using TipButtons = ::testing::Types<cBuyButton, cUpgradeButton, cTileButton>;
TYPED_TEST_SUITE(TipButtonsTest, TipButtons);

TYPED_TEST(TipButtonsTest, AButtonShowsExactlyTheRecordsLastSetAndAGreyedOneStillShowsItsPanel) {
    auto* b = this->template make<cTips<TypeParam>>(tipButton(200, 150), this->m_screen);
    if constexpr (std::is_same_v<TypeParam, cBuyButton>) {
        b->setBuyable(false);
    } else {
        b->setUsable(false);
    }
    this->cursorTo(200, 150);
    EXPECT_EQ(prices(b->getCargoList()), (std::vector<Int>(6, 0)));
    EXPECT_EQ(prices(b->getPriceList()), (std::vector<Int>(6, 0)));
    this->step(6);
    EXPECT_NEAR(this->drawnPanelAlpha(), 1.0f, 0.01f);

    b->setInfoTipCargo(record({1, 0, 2, 0, 3}, 4, false, u"Holds"));
    b->setInfoTipPrice(record({0, 5, 0, 6, 0}, -1, false, u"Costs"));
    this->cursorTo(600, 500);
    this->cursorTo(200, 150);
    EXPECT_EQ(prices(b->getCargoList()), (std::vector<Int>{1, 0, 2, 0, 3, 4}));
    EXPECT_EQ(prices(b->getPriceList()), (std::vector<Int>{0, 5, 0, 6, 0, 0}));
    EXPECT_EQ(b->getCargoText()->getText(), u"Holds");
    EXPECT_EQ(b->getPriceText()->getText(), u"Costs");
}

// ---- lists and records that do not match -----------------------------------------------------------

TEST_F(TipsTest, ItemsBeyondTheRecordGetNothingAndValuesBeyondTheItemsAreIgnored) {
    cTipButton* b = button(200, 150, tipElement("WaitTime='0.5'", 8, 2, 2));
    setStock(sResourceCargo(1, 1, 1, 1, 1), 5);
    sInfoTipData price = record({1, 1, 1, 1, 1}, 3);
    price.showExt = true;
    price.extValues = {4, 5, 6, 7};
    b->setInfoTipCargo(record({1, 1, 1, 1, 1}, 3));
    b->setInfoTipPrice(price);
    b->updateTipData();
    // Eight cargo items: five resources, two with no amount, the men last.
    EXPECT_EQ(prices(b->getCargoList()), (std::vector<Int>{1, 1, 1, 1, 1, 0, 0, 3}));
    EXPECT_EQ(b->getCargoList()->getAvailable(6), 0);
    EXPECT_EQ(b->getCargoList()->getAvailable(7), 5);
    // Two price items: money and the men.
    EXPECT_EQ(prices(b->getPriceList()), (std::vector<Int>{1, 3}));
    EXPECT_EQ(prices(b->getExtPriceList()), (std::vector<Int>{4, 5}));
}

} // namespace
