// The price list and its items, read from elements under a shown screen: the line layout's texts,
// colours, positions and visibility, the icon of a short item, the compact block for one to seven
// items, the smart position by quadrant, the pulse of the missing icons, bad indices, the number
// texts, a missing icon; and the upgrade price's background by quadrant and its caption.
#include "game/interface/PriceList.h"

#include "game/interface/BuyButton.h"
#include "game/interface/IconText.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/Tips.h"
#include "game/interface/UpgradePrice.h"
#include "support/Errors.h"
#include "support/WidgetFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The icon's strip: frame 0 normal (also for hover and press), frame 1 the short look of
// "HasDisableView", frame 2 the buy button's disabled frame.
std::string item(Bool _disableView = false) {
    return std::string("<P Visible='1' Enable='1' position='0,0'") + (_disableView ? " HasDisableView='1'" : "") +
        "><Icon Visible='1' Enable='1' position='-12,0' size='16,16' Picture='Textures/card.png' anim_columns='4' "
        "frames_count='4' frame_disabled='2' frame_normal='0' frame_hover='0' frame_pressed='0'/></P>";
}

std::string list(const std::string& _attributes, Int _items, Bool _disableView = false) {
    std::string out = "<L Visible='1' Enable='1' position='200,100' " + _attributes + "><Prices>";
    for (Int k = 0; k < _items; ++k) out += item(_disableView);
    return out + "</Prices></L>";
}

const DXColor kEnable(0xFFE0E000u);
const DXColor kDisable(0xFFFF6060u);

class PriceListTest : public TestSupport::cWidgetFixture {
protected:
    void SetUp() override {
        cWidgetFixture::SetUp();
        m_screen = make<cView>("<S Visible='1' Enable='1'/>");
    }
    template <class T = cPriceList>
    T* makeList(const std::string& _attributes, Int _items, Bool _disableView = false) {
        return make<T>(list(_attributes, _items, _disableView), m_screen);
    }
    static void setPrices(cPriceList& _list, const std::vector<Int>& _prices, const std::vector<Int>& _available = {}) {
        for (std::size_t i = 0; i < _prices.size(); ++i) {
            _list.setPrice(static_cast<Int>(i), _prices[i]);
            _list.setAvailable(static_cast<Int>(i), i < _available.size() ? _available[i] : 1000);
        }
    }
    static std::string text(cPriceList& _list, Int _item) {
        const WString& t = _list.getItem(_item)->getText();
        return std::string(t.begin(), t.end());
    }

    cView* m_screen = nullptr;
};

TEST_F(PriceListTest, TheLineLayoutShowsThePricedItemsHalfItsLengthLeftOfTheStartOneStepApart) {
    cPriceList* l = makeList("Base='10,0'", 5);
    ASSERT_EQ(l->getItemCount(), 5);
    for (Int i = 0; i < 5; ++i) EXPECT_FALSE(l->getItem(i)->getVisible()) << i; // hidden until laid out
    setPrices(*l, {3, 0, 5, 0, 7});
    l->updateView();
    EXPECT_EQ(l->getTotal(), 15);
    // Three shown items with the default step (0, 20): a run of 60, so 30 left of (210, 100).
    const std::vector<Vector2> at = {{180, 100}, {}, {180, 120}, {}, {180, 140}};
    for (Int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l->getItem(i)->getVisible(), i % 2 == 0);
        if (i % 2 == 0) {
            EXPECT_EQ(l->getItem(i)->getPosition(), at[static_cast<std::size_t>(i)]);
        }
    }
    EXPECT_EQ(text(*l, 2), "5");
    // The icon's place relative to its text stays.
    EXPECT_EQ(l->getItem(2)->getIcon()->getPosition(), Vector2(168, 120));

    // A sideways step shifts the run along x alone.
    l->setOffset(Vector2(30, 40));
    l->updateView();
    EXPECT_EQ(l->getItem(0)->getPosition(), Vector2(210 - 75, 100));
    EXPECT_EQ(l->getItem(2)->getPosition(), Vector2(210 - 45, 140));

    // All zero: nothing shown, total 0.
    setPrices(*l, {0, 0, 0, 0, 0});
    l->updateView();
    EXPECT_EQ(l->getTotal(), 0);
    for (Int i = 0; i < 5; ++i) EXPECT_FALSE(l->getItem(i)->getVisible()) << i;
}

TEST_F(PriceListTest, AHiddenListMovesAloneAndItsItemsFollowWhenItShowsOrLaysThemOut) {
    cPriceList* l = makeList("Base='10,0'", 2);
    setPrices(*l, {3, 4});
    l->updateView();
    const Vector2 item = l->getItem(1)->getPosition(), icon = l->getItem(1)->getIcon()->getPosition();
    const Float deep = l->getItem(1)->getDeep();
    l->hide();
    // Moved twice and deepened while hidden: the items stay behind.
    l->setPosition(Vector2(250, 130));
    l->setPosition(Vector2(260, 150));
    l->setDeep(l->getDeep() + 5);
    EXPECT_EQ(l->getPosition(), Vector2(260, 150));
    EXPECT_EQ(l->getItem(1)->getPosition(), item);
    // Shown, every descendant stands and lies where moving them along would have put them.
    l->show();
    EXPECT_EQ(l->getItem(1)->getPosition(), Vector2(item.x + 60, item.y + 50));
    EXPECT_EQ(l->getItem(1)->getIcon()->getPosition(), Vector2(icon.x + 60, icon.y + 50));
    EXPECT_FLOAT_EQ(l->getItem(1)->getDeep(), deep + 5);
    // Laid out while hidden, after a move: from where the list stands, the items not moved twice.
    l->hide();
    l->setPosition(Vector2(200, 100));
    l->updateView();
    l->show();
    EXPECT_EQ(l->getItem(1)->getPosition(), item);
    // Shown, it moves its items at once.
    l->setPosition(Vector2(210, 100));
    EXPECT_EQ(l->getItem(1)->getPosition(), Vector2(item.x + 10, item.y));
}

TEST_F(PriceListTest, PrefixesZerosAndColoursInTheLineAndTheCompactLayout) {
    const struct {
        const char* attributes;
        const char* shownAs; // price 12 of item 0
        const char* zeroAs; // item 1 at price 0, "" when hidden
    } cases[] = {
        {"", "12", ""},
        {"ShowIfZero='1'", "12", "0"},
        {"ShowWithX='1'", "x12", ""},
        {"ShowWithX='1' ShowWithPlus='1' ShowIfZero='1'", "x+12", "x+0"},
        {"ShowWithPlus='1' ShowOnlyIcons='1' ShowIfZero='1'", "+", "+"},
        {"Compact='1' ShowWithX='1' ShowWithPlus='1' ShowOnlyIcons='1' ShowIfZero='1'", "x12", "x0"},
        {"Compact='1' ShowWithPlus='1'", "12", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        cPriceList* l = makeList(c.attributes, 3);
        setPrices(*l, {12, 0, 5}, {12, 0, 4});
        l->updateView();
        EXPECT_EQ(text(*l, 0), c.shownAs);
        EXPECT_EQ(l->getItem(1)->getVisible(), std::string(c.zeroAs) != "");
        if (l->getItem(1)->getVisible()) {
            EXPECT_EQ(text(*l, 1), c.zeroAs);
        }
        // Equal to the available amount: the enable colour; one above: the disable colour.
        EXPECT_EQ(l->getItem(0)->getColor(), kEnable);
        EXPECT_EQ(l->getItem(2)->getColor(), kDisable);
        l->hide();
    }
}

TEST_F(PriceListTest, AShortItemsIconShowsTheDisabledFrameInTheLineAndTheShortFrameInTheCompactLayout) {
    cPriceList* line = makeList("", 2, true);
    setPrices(*line, {5, 5}, {4, 5});
    line->updateView();
    EXPECT_FALSE(line->getItem(0)->getIcon()->getBuyable());
    EXPECT_EQ(line->getItem(0)->getIcon()->getCurrentFrame(), 2u);
    EXPECT_TRUE(line->getItem(1)->getIcon()->getBuyable());
    EXPECT_EQ(line->getItem(1)->getIcon()->getCurrentFrame(), 0u);
    line->setAvailable(0, 5);
    line->updateView();
    EXPECT_EQ(line->getItem(0)->getIcon()->getCurrentFrame(), 0u);

    for (Bool disableView : {true, false}) {
        SCOPED_TRACE(disableView);
        cPriceList* compact = makeList("Compact='1'", 2, disableView);
        setPrices(*compact, {5, 5}, {4, 5});
        compact->updateView();
        EXPECT_FALSE(compact->getItem(0)->isEnabled());
        EXPECT_TRUE(compact->getItem(1)->isEnabled());
        EXPECT_EQ(compact->getItem(0)->getColor(), kDisable);
        // The item is disabled, and so is its icon: its disabled frame, unless the short frame
        // of the disable view covers it.
        EXPECT_EQ(compact->getItem(0)->getIcon()->getCurrentFrame(), disableView ? 1u : 2u);
        compact->setAvailable(0, 5);
        compact->updateView();
        EXPECT_TRUE(compact->getItem(0)->isEnabled());
        EXPECT_EQ(compact->getItem(0)->getColor(), kEnable);
        if (disableView) {
            EXPECT_EQ(compact->getItem(0)->getIcon()->getCurrentFrame(), 0u);
        }
        compact->hide();
    }
}

TEST_F(PriceListTest, TheCompactBlockForOneToSevenItems) {
    // Offset (40, 20) from the start (200, 100).
    const std::vector<std::vector<Vector2>> expected = {
        {{200, 120}},
        {{180, 120}, {220, 120}},
        {{160, 120}, {200, 120}, {240, 120}},
        {{180, 110}, {180, 130}, {220, 110}, {220, 130}},
        {{200, 100}, {180, 120}, {180, 140}, {220, 120}, {220, 140}},
        {{200, 100}, {180, 120}, {180, 140}, {220, 120}, {220, 140}, {200, 160}},
        {{200, 100}, {200, 100}, {200, 100}, {200, 100}, {200, 100}, {200, 100}, {200, 100}},
    };
    for (std::size_t k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        cPriceList* l = makeList("Compact='1' Offset='40,20'", 8);
        std::vector<Int> prices(8, 0);
        // The zero items between the priced ones are skipped.
        const std::vector<Int> order = {0, 2, 4, 6, 1, 3, 5};
        std::vector<Int> priced(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(k));
        std::sort(priced.begin(), priced.end());
        for (Int i : priced) prices[static_cast<std::size_t>(i)] = i + 1;
        setPrices(*l, prices);
        EXPECT_EQ(l->countShownItems(), static_cast<Int>(k));
        l->updateView();
        for (std::size_t j = 0; j < k; ++j) {
            EXPECT_TRUE(l->getItem(priced[j])->getVisible()) << j;
            EXPECT_EQ(l->getItem(priced[j])->getPosition(), expected[k - 1][j]) << j;
        }
        l->hide();
    }
}

TEST_F(PriceListTest, TheSmartPositionOpensTowardTheScreenCentre) {
    cPriceList* l = makeList("cursor_offset='10,5'", 1);
    EXPECT_EQ(l->getScreenCentre(), Vector2(400, 300));
    const struct {
        Vector2 point;
        Int quadrant;
        Vector2 at;
    } cases[] = {
        {{500, 400}, 0, {490, 395}}, {{300, 400}, 1, {310, 395}}, {{500, 200}, 2, {490, 205}},
        {{300, 200}, 3, {310, 205}}, {{400, 300}, 3, {410, 305}}, // the centre counts as upper left
    };
    for (const auto& c : cases) {
        l->setSmartPosition(c.point);
        EXPECT_EQ(l->getQuadrant(), c.quadrant);
        EXPECT_EQ(l->getPosition(), c.at);
    }
}

TEST_F(PriceListTest, BlinkMissingPulsesTheIconsWhereTheNeedExceedsThePrice) {
    const std::string pulse =
        "osc_scale_min_value='10' osc_scale_max_value='20' osc_scale_period='1' osc_scale_time='1'";
    auto pulsing = [&](Int _items, const sResourceCargo& _needed) {
        std::string xml = "<L Visible='1' Enable='1'><Prices>";
        for (Int k = 0; k < _items; ++k) {
            xml += "<P Visible='1' Enable='1'><Icon Visible='1' Enable='1' size='16,16' " + pulse + "/></P>";
        }
        auto* l = make<cPriceList>(xml + "</Prices></L>", m_screen);
        for (Int i = 0; i < _items; ++i) l->setPrice(i, 3);
        l->blinkMissing(_needed);
        std::vector<Bool> out;
        for (Int i = 0; i < _items; ++i) out.push_back(l->getItem(i)->getIcon()->isOscillating());
        return out;
    };
    EXPECT_EQ(pulsing(6, sResourceCargo(5, 3, 2, 4, 0)), (std::vector<Bool>{true, false, false, true, false, false}));
    // Fewer items than resources: only the items there are.
    EXPECT_EQ(pulsing(3, sResourceCargo(5, 5, 5, 5, 5)), (std::vector<Bool>{true, true, true}));
}

TEST_F(PriceListTest, IndicesOutsideTheItemsSetNothingAndReadZero) {
    cPriceList* l = makeList("", 2);
    for (Int bad : {-1, 2, 7}) {
        l->setPrice(bad, 9);
        l->setAvailable(bad, 9);
        EXPECT_EQ(l->getPrice(bad), 0);
        EXPECT_EQ(l->getAvailable(bad), 0);
        EXPECT_EQ(l->getItem(bad), nullptr);
    }
    l->setPrice(1, -4);
    l->setAvailable(1, 6);
    EXPECT_EQ(l->getPrice(1), -4);
    EXPECT_EQ(l->getAvailable(1), 6);
    EXPECT_EQ(l->getPrice(0), 0);
}

TEST_F(PriceListTest, NumberTextsAndAMissingIcon) {
    EXPECT_EQ(cPriceList::getStaticWString("x", 12), u"x12");
    EXPECT_EQ(cPriceList::getStaticWString("", -3), u"-3");
    EXPECT_EQ(
        TestSupport::errorOf([&] { make<cPriceList>("<L><Prices><P/></Prices></L>", m_screen); }), "Can't find Icon");
    EXPECT_NE(callStack().find("cIconText::loadXML"), String::npos);
}

// ---- the upgrade price ------------------------------------------------------------------------------

TEST_F(PriceListTest, TheUpgradePricesBackgroundIsMirroredByQuadrantAndShownOnlyWithATotal) {
    const std::string prices = "<Prices>" + item() + item() + "</Prices>";
    auto* p = make<cUpgradePrice>("<U Visible='1' Enable='1'>" + prices +
            "<Background Visible='1' Picture='Textures/card.png' size='60,30'/></U>",
        m_screen);
    EXPECT_EQ(p->getBackgroundSize(), Vector2(60, 30));
    EXPECT_FALSE(p->getBackground()->getVisible());
    EXPECT_EQ(p->getCaption(), nullptr);
    const struct {
        Vector2 point;
        Vector2 size;
    } cases[] = {{{500, 400}, {60, -30}}, {{300, 400}, {-60, -30}}, {{500, 200}, {60, 30}}, {{300, 200}, {-60, 30}}};
    for (const auto& c : cases) {
        p->setSmartPosition(c.point);
        EXPECT_EQ(p->getBackground()->getSize(), c.size);
    }
    p->updateView();
    EXPECT_FALSE(p->getBackground()->getVisible());
    p->setPrice(1, 4);
    p->updateView();
    EXPECT_TRUE(p->getBackground()->isVisible());
    p->setPrice(1, 0);
    p->updateView();
    EXPECT_FALSE(p->getBackground()->getVisible());

    auto* captioned = make<cUpgradePrice>("<U Visible='1' Enable='1'>" + prices +
            "<Background Visible='1' size='60,30'/><Text Visible='1' String='Road'/></U>",
        m_screen);
    ASSERT_NE(captioned->getCaption(), nullptr);
    EXPECT_EQ(captioned->getCaption()->getParent(), captioned->getBackground());
    EXPECT_EQ(captioned->getCaption()->getText(), u"Road");
}

} // namespace
