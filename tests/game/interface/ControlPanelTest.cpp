// The control panel as the level fills it from the shipped document: the go-back button hidden and
// the buy button not buyable after loading, the stock and men lines, the man's price in the buy
// button's tooltip, refused actions recorded, and which points its background covers.
#include "game/interface/ControlPanel.h"

#include "game/level/TacticMap.h"
#include "support/LevelFixture.h"

using namespace Engine;

namespace {

class ControlPanelTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        m_panel = m_map->getControlPanel();
        ASSERT_NE(m_panel, nullptr);
    }
    cControlPanel* m_panel = nullptr;
};

TEST_F(ControlPanelTest, TheLevelsStockMenAndLimitShowAsTextLines) {
    ASSERT_TRUE(m_panel->getGoBackButton() && m_panel->getBuyManButton() && m_panel->getStockLine());
    EXPECT_FALSE(m_panel->getGoBackButton()->getVisible());
    EXPECT_FALSE(m_panel->getBuyManButton()->getBuyable());
    // The stock line stands where the stock list does, with its first item's looks.
    EXPECT_EQ(m_panel->getStockLine()->getPosition(), Vector2(190, 26));
    EXPECT_EQ(m_panel->getMenLine()->getPosition(), Vector2(220, 54));

    sResourceCargo stock;
    stock[sResourceCargo::MONEY] = 300;
    stock[sResourceCargo::FOOD] = 10;
    m_panel->setGlobalResources(stock, 3, 40);
    m_panel->setMaxMen(8);
    m_panel->setCanBuyMan(true);
    m_panel->updateView();
    EXPECT_EQ(m_panel->getStockText(), u"Money 300  Food 10  Wood 0  Stone 0  Iron 0");
    EXPECT_EQ(m_panel->getMenText(), u"3/8");
    EXPECT_EQ(m_panel->getStockLine()->getText(), m_panel->getStockText());
    EXPECT_EQ(m_panel->getMenLine()->getText(), u"3/8");
    EXPECT_TRUE(m_panel->getBuyManButton()->getBuyable());
    EXPECT_EQ(m_panel->getStock(), stock);
    EXPECT_EQ(m_panel->getCapacity(), 40);
    // Without a limit the count stands alone; nothing changes before the refresh.
    m_panel->setMaxMen(0);
    m_panel->setMen(7);
    m_panel->setCanBuyMan(false);
    EXPECT_EQ(m_panel->getMenText(), u"3/8");
    m_panel->updateView();
    EXPECT_EQ(m_panel->getMenText(), u"7");
    EXPECT_FALSE(m_panel->getBuyManButton()->getBuyable());

    sResourceCargo cost;
    cost[sResourceCargo::MONEY] = 50;
    cost[sResourceCargo::FOOD] = 5;
    m_panel->setManCost(cost);
    sInfoTipData price;
    m_panel->getBuyManButton()->updateInfoTipPrice(price);
    EXPECT_EQ(price.amounts, (std::array<Int, 5>{50, 5, 0, 0, 0}));
    EXPECT_EQ(price.men, 0);

    m_panel->wrongAction(cost, 1);
    ASSERT_EQ(m_panel->getWrongActions().size(), 1u);
    EXPECT_EQ(m_panel->getWrongActions()[0].price, cost);
    EXPECT_EQ(m_panel->getWrongActions()[0].men, 1);
}

TEST_F(ControlPanelTest, APointIsOverThePanelOnItsBackgroundEdgesIncluded) {
    // The shipped backgrounds: 200 by 60 around (690, 40) and 420 by 60 around (370, 40).
    struct sCase {
        Vector2 point;
        Bool inside;
    };
    const sCase cases[] = {
        {{690, 40}, true}, {{590, 10}, true},  {{790, 70}, true},  {{790.5f, 40}, false},
        {{585, 40}, false}, {{160, 40}, true}, {{370, 70.5f}, false}, {{0, 0}, false},
    };
    for (const sCase& c : cases) EXPECT_EQ(m_panel->pointInRect(c.point), c.inside) << c.point.x << "," << c.point.y;
}

} // namespace
