// The widget panel read from the sample document, under a scripted mouse: every piece is there and
// shown, the not-buyable buy button keeps its disabled frame under the cursor until the toggle makes
// it buyable, the check box greys the upgrade button, the post stands lifted beside its marker, and
// the pulse button makes the bomb pulse and give its size back; the tooltip buttons' records, the
// stock list, the compact list and the road's price filled from the level's stock, and the Blink
// button pulsing the stock's missing icons.
#include "demo/WidgetDemo.h"

#include "game/interface/IconText.h"
#include "game/level/TacticMap.h"
#include "support/WidgetFixture.h"

using namespace Engine;

namespace {

class WidgetDemoTest : public TestSupport::cWidgetFixture {
protected:
    void SetUp() override {
        m_dataDirs = {"GameUI", "Textures/Widgets", "Fonts"};
        cWidgetFixture::SetUp();
        m_screen = make<cView>("<S Visible='1' Enable='1'/>");
        m_panel = new cWidgetDemo(m_screen);
    }
    void click(cControl* _control) {
        moveTo(_control->getPosition().x, _control->getPosition().y);
        press();
        release();
    }

    cView* m_screen = nullptr;
    cWidgetDemo* m_panel = nullptr;
};

TEST_F(WidgetDemoTest, EveryPieceIsReadAndShown) {
    const std::vector<cControl*> pieces = {m_panel->getBuyButton(), m_panel->getLockedBuyButton(),
        m_panel->getToggleButton(), m_panel->getUpgradeButton(), m_panel->getUsableCheck(), m_panel->getTileButton(),
        m_panel->getFieldPicture(), m_panel->getMarker(), m_panel->getBomb(), m_panel->getPulseButton()};
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        ASSERT_NE(pieces[k], nullptr) << k;
        EXPECT_TRUE(pieces[k]->isVisible()) << k;
        EXPECT_EQ(pieces[k]->getParent(), m_panel) << k;
    }
    EXPECT_TRUE(m_panel->isVisible());
    EXPECT_EQ(m_panel->getBuyButton()->getCurrentFrame(), 1u);
    EXPECT_EQ(m_panel->getLockedBuyButton()->getCurrentFrame(), 0u);
    EXPECT_TRUE(m_panel->getUsableCheck()->isChecked());
    // The post stands at its position with its depth from there, drawn 20 higher; the marker shows
    // the position.
    cFieldObject<cPicture>* post = m_panel->getFieldPicture();
    EXPECT_FLOAT_EQ(post->getHeightOffset(), 20);
    EXPECT_FLOAT_EQ(post->getDeep(), post->getPosition().y + 20);
    EXPECT_EQ(m_panel->getMarker()->getPosition(), post->getPosition());
    EXPECT_TRUE(post->pointInRect(Vector2(post->getPosition().x, post->getPosition().y - 20 - 23)));
    EXPECT_FALSE(post->pointInRect(Vector2(post->getPosition().x, post->getPosition().y + 23)));
}

TEST_F(WidgetDemoTest, TheLockedBuyButtonStaysGreyUnderTheCursorUntilTheToggle) {
    cBuyButton* locked = m_panel->getLockedBuyButton();
    moveTo(locked->getPosition().x, locked->getPosition().y);
    EXPECT_EQ(locked->getState(), eButtonState::Hover);
    EXPECT_EQ(locked->getCurrentFrame(), 0u);
    press();
    EXPECT_EQ(locked->getCurrentFrame(), 0u);
    release();
    click(m_panel->getToggleButton());
    EXPECT_TRUE(locked->getBuyable());
    EXPECT_EQ(locked->getCurrentFrame(), 1u);
    moveTo(locked->getPosition().x, locked->getPosition().y);
    EXPECT_EQ(locked->getCurrentFrame(), 2u);
    click(m_panel->getToggleButton());
    EXPECT_FALSE(locked->getBuyable());
    EXPECT_EQ(locked->getCurrentFrame(), 0u);
}

TEST_F(WidgetDemoTest, TheCheckBoxSetsTheUpgradeButtonsUsableFlag) {
    cUpgradeButton* upgrade = m_panel->getUpgradeButton();
    EXPECT_EQ(upgrade->getPicture(), upgrade->getNormalTexture());
    click(m_panel->getUsableCheck());
    EXPECT_FALSE(upgrade->getUsable());
    EXPECT_EQ(upgrade->getPicture(), upgrade->getDisabledTexture());
    moveTo(upgrade->getPosition().x, upgrade->getPosition().y);
    EXPECT_EQ(upgrade->getPicture(), upgrade->getDisabledTexture());
    click(m_panel->getUsableCheck());
    EXPECT_TRUE(upgrade->getUsable());
    EXPECT_EQ(upgrade->getPicture(), upgrade->getNormalTexture());
}

TEST_F(WidgetDemoTest, ThePulseButtonMakesTheBombPulseAndGiveItsSizeBack) {
    auto* bomb = m_panel->getBomb();
    const Vector2 size = bomb->getSize();
    click(m_panel->getPulseButton());
    EXPECT_TRUE(bomb->isOscillating());
    frame(100);
    EXPECT_NE(bomb->getSize(), size);
    for (Int k = 0; k < 40 && bomb->isOscillating(); ++k) frame(100);
    EXPECT_FALSE(bomb->isOscillating());
    EXPECT_EQ(bomb->getSize(), size);
}

TEST_F(WidgetDemoTest, TheTooltipButtonsAndTheListsAreFilledFromTheStockAndBlinkPulsesTheMissingIcons) {
    // No level screen here: the stock is zero.
    cTips<cBuyButton>* buy = m_panel->getTipBuyButton();
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(m_panel->getShortBuyButton(), nullptr);
    ASSERT_NE(m_panel->getLockedTipButton(), nullptr);
    EXPECT_TRUE(buy->getBuyable());
    EXPECT_TRUE(m_panel->getShortBuyButton()->getBuyable());
    EXPECT_FALSE(m_panel->getLockedTipButton()->getBuyable());
    EXPECT_EQ(buy->getTipViews().size(), 5u);
    buy->updateTipData();
    // The affordable one costs nothing, so it stays affordable with no stock; the short one is not.
    for (Int i = 0; i < buy->getPriceList()->getItemCount(); ++i) EXPECT_EQ(buy->getPriceList()->getPrice(i), 0) << i;
    EXPECT_EQ(buy->getCargoList()->getPrice(5), 1);
    EXPECT_EQ(buy->getCargoText()->getText(), u"A new man");
    EXPECT_TRUE(buy->isAffordable());
    m_panel->getShortBuyButton()->updateTipData();
    EXPECT_FALSE(m_panel->getShortBuyButton()->isAffordable());
    EXPECT_EQ(m_panel->getUpgradeButton()->getTipViews().size(), 5u);
    EXPECT_EQ(m_panel->getTileButton()->getTipViews().size(), 5u);

    cPriceList* compact = m_panel->getCompactPrices();
    ASSERT_EQ(compact->getItemCount(), 4);
    EXPECT_TRUE(compact->getCompact());
    EXPECT_FALSE(compact->getItem(0)->isEnabled()); // 12 money against none
    cUpgradePrice* road = m_panel->getUpgradePrice();
    EXPECT_TRUE(road->getBackground()->isVisible());
    EXPECT_EQ(road->getQuadrant(), 0);
    EXPECT_EQ(road->getBackground()->getSize(), Vector2(170, -40));
    ASSERT_NE(road->getCaption(), nullptr);

    // Blink: every item of the zero stock is below the short buy button's price where it has one.
    click(m_panel->getBlinkButton());
    cPriceList* stock = m_panel->getStockPrices();
    ASSERT_EQ(stock->getItemCount(), 6);
    const Bool pulsing[6] = {true, false, true, false, true, false};
    for (Int i = 0; i < 6; ++i) EXPECT_EQ(stock->getItem(i)->getIcon()->isOscillating(), pulsing[i]) << i;
}

} // namespace
