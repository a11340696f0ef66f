// The exit bridge as a building: the pieces laid from its ellipse point to beyond the screen, the
// goods picture on the caravan, the view at each cargo level, and the hover and price tooltip while
// plans are still to be bought.
#include "game/buildings/BridgeFixture.h"

#include "engine/ui/Picture.h"
#include "game/buildings/MarketTask.h"
#include "game/interface/BuyButton.h"
#include "game/level/Utils.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

// Builds a level with one exit bridge for each case and compares what the bridge reports with
// values worked out here. A test fills a prototype and a spec, hands the prototype over before
// enterWith, and only then asks for bridge(), whose pieces are already laid by that time. The
// laying tests recompute positions from widths, angle and pitch. The others set level, unit state,
// cargo or plans by hand, call one update method and look at the pictures or tooltip records it
// leaves. The helpers supply the projected length of a piece, a tolerant point comparison and a
// comparison of looks.
class BridgeTest : public cBridgeLevel {
protected:
    // The on-screen length of a piece of that width laid along the bridge.
    Float projected(Float _width) const {
        const Vector2 n(std::cos(bridge()->getBridgeAngle()), std::sin(bridge()->getBridgeAngle()));
        const Float pitch = bridge()->getTilePrototype()->getPitch();
        // At pitch 0 the yaw is the bridge's own angle. Otherwise the vertical part is stretched
        // first: with sin(pitch) 0.5 a bridge at 45 degrees gets atan2(1.5, 1), about 56.3
        // degrees.
        const Float yaw = std::atan2((1 + std::sin(pitch)) * n.y, n.x);
        const Float length = cUtils::getProjectedLength(_width, yaw, pitch, 1);
        // A length that is not finite or not positive counts as 0, so the positions summed from it
        // below stay finite.
        return std::isfinite(length) && length > 0 ? length : 0;
    }
    // Each axis has its own tolerance. A NaN on either side makes the comparison false, so a
    // broken position fails the test.
    static Bool near(const Vector2& _a, const Vector2& _b) {
        return std::fabs(_a.x - _b.x) < 1e-3f && std::fabs(_a.y - _b.y) < 1e-3f;
    }
    // The look of that name in the bridge's states is the control's.
    Bool shows(const cControl& _control, const char* _name) const {
        const cState* state = bridge()->findVisualState(_name);
        // The control is compared through its cState part only. A name missing among the bridge's
        // states gives false instead of a null dereference.
        return state && !(static_cast<const cState&>(_control) != *state);
    }
};

// The margin, the widths and the pitch go into the prototype, the point and the degrees into the
// spec. The pieces start at the ellipse point, not at the given one: {600, 300} at 0 degrees
// starts at x 630.
struct sLayCase {
    const char* what;
    Vector2 at;
    Float degrees;
    Float margin;
    Float gatesWidth;
    Float tileWidth;
    Float farWidth;
    Float pitch;
    Int tiles; // -1: as many as the screen takes
};
// The screen is 800 × 600; the ellipse's half-axes 30 and 15.
const sLayCase LAY_CASES[] = {
    {"to the right edge", {600, 300}, 0, 0, 40, 40, 60, 0, 4},
    {"to the right edge and the margin", {600, 300}, 0, 100, 40, 40, 60, 0, 6},
    {"from beyond the edge", {790, 300}, 0, 0, 40, 40, 60, 0, 0},
    {"a tile of no width", {600, 300}, 0, 0, 40, 0, 60, 0, 0},
    {"no piece of any width: a base of no length", {400, 300}, 90, 0, 0, 0, 0, 20, 0},
    {"slanted and pitched", {300, 200}, 30, 20, 40, 40, 60, 20, -1},
    {"down and pitched", {300, 200}, 90, 0, 40, 40, 60, 30, -1},
    {"up and to the left", {300, 200}, 200, 10, 40, 25, 60, 10, -1},
};

// GoogleTest finds this by the argument's type when it prints a parameter, so it has to stay in
// the namespace of sLayCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const sLayCase& _case, std::ostream* _out) { *_out << _case.what; }

// Each row runs as a test of its own with a fresh fixture, so no level laid for one case reaches
// the next.
class BridgeLayingTest : public BridgeTest, public testing::WithParamInterface<sLayCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, BridgeLayingTest, testing::ValuesIn(LAY_CASES));

// Walks the pieces in the order they are laid, the gates, the copied tiles and the far piece, and
// then checks the base that spans them. The expected points are summed up here and never taken
// from a tile, so one misplaced tile does not shift what is expected of those after it.
TEST_P(BridgeLayingTest, ThePiecesRunFromTheEllipsePointToBeyondTheScreenAtTheBasesAngle) {
    const sLayCase& c = GetParam();
    SCOPED_TRACE(c.what);
    {
        sBridgeProto proto;
        proto.margin = c.margin;
        proto.gatesWidth = c.gatesWidth;
        proto.tileWidth = c.tileWidth;
        proto.farWidth = c.farWidth;
        proto.pitch = c.pitch;
        // The bridge is laid while the level is entered, so a prototype handed over after
        // enterWith would come too late for it.
        prototype(proto);
        sBridgeSpec spec;
        spec.at = c.at;
        spec.degrees = c.degrees;
        enterWith(spec);
        cBridge* b = bridge();
        ASSERT_NE(b, nullptr);
        const auto& tiles = b->getTiles();
        // The gates and the far piece are there even when no tile fits between them. The count of
        // copied tiles below subtracts these two and relies on it.
        ASSERT_GE(tiles.size(), 2u);
        const Vector2 n(std::cos(b->getBridgeAngle()), std::sin(b->getBridgeAngle()));
        const Vector2 P = b->getEllipsePoint(b->getBridgeAngle());
        const Float Lg = projected(c.gatesWidth);
        const Float Lt = projected(c.tileWidth);
        const Float Lf = projected(c.farWidth);
        const Float m = c.margin;
        // The lower bound belongs to the area, the upper one does not. Origin and size are
        // truncated separately, as for a rectangle of whole pixels: a margin of 100 gives x from
        // -100 up to but not including 900.
        const auto inside = [&](const Vector2& _p) {
            return std::trunc(-m) <= _p.x && _p.x < std::trunc(800 + 2 * m) + std::trunc(-m) &&
                std::trunc(-m) <= _p.y && _p.y < std::trunc(600 + 2 * m) + std::trunc(-m);
        };

        EXPECT_EQ(tiles.front().get(), b->getGates());
        EXPECT_EQ(tiles.back().get(), b->getFarPiece());
        EXPECT_TRUE(near(b->getGates()->getPosition(), P));
        const Int copied = static_cast<Int>(tiles.size()) - 2;
        // With -1 the count is not fixed in the table. The loop and the check after it still pin
        // it down, since the last tile must lie inside and the one after it outside.
        if (c.tiles >= 0) {
            EXPECT_EQ(copied, c.tiles);
        }
        // Each copied tile a tile's length on from the one before, inside the screen and margin;
        // the next one would lie outside.
        Vector2 next(P.x + n.x * (Lg + Lt) / 2, P.y + n.y * (Lg + Lt) / 2);
        // Index 0 is the gates, so the copied tiles are 1 to copied. In the first case P is at 630
        // and both lengths are 40: the tiles stand at 670, 710, 750 and 790, and the next at 830
        // is past the edge.
        for (Int k = 1; k <= copied; ++k) {
            const cTileButton* tile = tiles[static_cast<std::size_t>(k)].get();
            ASSERT_NE(tile, nullptr);
            EXPECT_TRUE(near(tile->getPosition(), next)) << k;
            EXPECT_TRUE(inside(tile->getPosition())) << k;
            // Right after entering, the tiles cannot be used yet; the view test below finds them
            // enabled at level 2.
            EXPECT_FALSE(tile->isEnabled());
            next = Vector2(next.x + n.x * Lt, next.y + n.y * Lt);
        }
        // A tile of no length never moves the next point on. In that case it stays at 630 + 20 =
        // 650, well inside the screen, so the check would fail without meaning anything.
        if (Lt > 0) {
            EXPECT_FALSE(inside(next));
        }
        // The far piece just after the last piece laid.
        const Vector2 far(next.x - n.x * Lt / 2 + n.x * Lf / 2, next.y - n.y * Lt / 2 + n.y * Lf / 2);
        // The next point is one tile past the last centre, so half a tile back is the outer edge
        // of what is laid, and half the far piece on is its centre. In the first case that is 830
        // - 20 + 30 = 840. The far end is this centre, not the outer edge.
        EXPECT_TRUE(near(b->getFarPiece()->getPosition(), far));
        EXPECT_TRUE(near(b->getFarEnd(), far));
        // With nothing copied the tile's length must cancel out, leaving the far piece directly
        // against the gates: from P at 820 it is 820 + (40 + 60) / 2 = 870.
        if (copied == 0) {
            EXPECT_TRUE(near(far, Vector2(P.x + n.x * (Lg + Lf) / 2, P.y + n.y * (Lg + Lf) / 2)));
        }

        // The base beneath from P to the far end; a base of no length lies along the bridge.
        const Float dx = far.x - P.x, dy = far.y - P.y;
        const Float length = std::sqrt(dx * dx + dy * dy);
        const Float angle =
            length > 0 ? cUtils::getDegreeAngle(dx / length, dy / length) : cUtils::getDegreeAngle(n.x, n.y);
        // The case with no widths puts the far end on P itself. Dividing by that length of 0 would
        // give NaN, which the bridge has to avoid just as the expected angle above does.
        ASSERT_TRUE(std::isfinite(b->getBridgeBase()->getAngle()));
        EXPECT_NEAR(b->getBridgeBase()->getAngle(), angle, 1e-3f);
        EXPECT_NEAR(b->getBridgeBase()->getSize().x, length, 1e-3f);
        EXPECT_TRUE(near(b->getBridgeBase()->getPosition(), Vector2((P.x + far.x) / 2, (P.y + far.y) / 2)));
        for (const auto& tile : tiles) EXPECT_NEAR(tile->getAngle(), b->getBridgeBase()->getAngle(), 1e-6f);
    }
}

// The limit has to come from the level's width. Measured against the 800 of the screen, a start at
// 1410 would already be outside and no tile would be copied.
TEST_F(BridgeTest, OnALevelWiderThanTheScreenThePiecesRunToBeyondItsFarEdge) {
    m_size = Vector2(1600, 600);
    sBridgeProto proto;
    proto.margin = 40;
    prototype(proto);
    sBridgeSpec spec;
    spec.at = Vector2(1380, 300);
    enterWith(spec);
    cBridge* b = bridge();
    // From 1410 by 40 while below 1640: the tiles at 1450 to 1610.
    EXPECT_EQ(b->getTiles().size(), 5u + 2u);
    // The last tile ends at 1630, so it is the far piece that has to carry the bridge over the
    // level's edge and the margin, 1600 + 40.
    EXPECT_GE(b->getFarEnd().x, 1640);
    // Scrolled to its end, the far end lies off the screen.
    EXPECT_GT(b->getFarEnd().x - (1600 - 800), 800);
}

TEST_F(BridgeTest, ATileOfATinyWidthIsLaidNoMoreThanTheCapAllows) {
    sBridgeProto proto;
    // At 100 tiles to the pixel the edge of the screen is out of reach, so only the cap ends the
    // laying.
    proto.tileWidth = 0.01f;
    prototype(proto);
    sBridgeSpec spec;
    spec.at = Vector2(30, 300);
    enterWith(spec);
    // The cap counts copied tiles only; the gates and the far piece come on top of it.
    EXPECT_EQ(bridge()->getTiles().size(), static_cast<std::size_t>(cBridge::MAX_TILES) + 2);
    EXPECT_TRUE(std::isfinite(bridge()->getBridgeBase()->getAngle()));
}

// The picture's number is the whole part of 4 × delivered / 100: 24 goods give 0, 25 and 49 give
// 1, 75 give 3. Nothing delivered hides it. The order of the rows matters at the end, where the
// full 100 must leave the look of the row before.
TEST_F(BridgeTest, TheGoodsPictureShowsTheDeliveredShareOfTheFirstStepInCargoLevels) {
    struct sStep {
        Int food, wood;
        const char* look; // nullptr: hidden
    };
    // Four cargo levels of a step of 100 goods (and money, which is left out).
    const sStep steps[] = {
        {0, 0, nullptr}, {10, 14, "cargo_0"}, {25, 0, "cargo_1"}, {25, 24, "cargo_1"}, {50, 25, "cargo_3"},
        {50, 50, "cargo_3"}, // 100 goods: k is 4, nothing changes
    };
    sBridgeSpec spec;
    // The amounts are money, food and wood first, so the goods come to 50 + 50 = 100 and the 30
    // money does not count towards the share.
    spec.records[0].price = bridgeCargo(30, 50, 50, 0, 0);
    enterWith(spec);
    cBridge* b = bridge();
    cPicture* goods = b->getGoods();
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->getParent(), b->getCaravan());
    for (const sStep& step : steps) {
        SCOPED_TRACE(testing::Message() << step.food << " food, " << step.wood << " wood");
        b->getDelivered().getCargo()[1] = step.food;
        b->getDelivered().getCargo()[2] = step.wood;
        // Goods written straight into the delivered cargo pass by the normal bookkeeping, so the
        // ledger is rebased after each such change.
        rebaseLedger();
        b->updateGoodsVisualState();
        EXPECT_EQ(goods->getVisible(), step.look != nullptr);
        if (step.look) {
            EXPECT_TRUE(shows(*goods, step.look));
        }
    }
    // Past level 0 the picture is left as it is.
    b->setUpgradeLevel(cBridge::LEVEL_CLOSED);
    b->getDelivered().getCargo()[1] = 0;
    b->getDelivered().getCargo()[2] = 0;
    rebaseLedger();
    b->updateGoodsVisualState();
    // At level 0 an empty delivery hides the picture, as the first row showed. Its staying visible
    // here proves that the update did not touch it.
    EXPECT_TRUE(goods->getVisible());
}

// With money left out the step has no goods at all, so there is no total to take a share of. Even
// the full 40 delivered must not bring the picture up.
TEST_F(BridgeTest, AFirstStepOfMoneyAloneKeepsTheGoodsPictureHidden) {
    sBridgeSpec spec;
    spec.records[0].price = bridgeCargo(40, 0, 0, 0, 0);
    enterWith(spec);
    bridge()->getDelivered().getCargo()[0] = 40;
    rebaseLedger();
    bridge()->updateGoodsVisualState();
    EXPECT_FALSE(bridge()->getGoods()->getVisible());
}

TEST_F(BridgeTest, TheViewShowsTheCaravanUntilItIsLoadedThenTheBridgeIsUsable) {
    const sResourceCargo stock = bridgeCargo(100, 20, 20, 20, 0);
    enterWith(sBridgeSpec(), &stock);
    cBridge* b = bridge();
    ASSERT_TRUE(b->isPlayerConnected());
    struct sLevel {
        Int level;
        Bool loaded;
        Bool caravanShown;
        Bool clockShown;
    };
    // The loaded flag is set apart from the level, and only the last row has both. Caravan, clock
    // and progress go away together there, while the flag stays in all three.
    const sLevel levels[] = {{0, false, true, true}, {1, false, true, true}, {2, true, false, false}};
    for (const sLevel& l : levels) {
        SCOPED_TRACE(l.level);
        b->setUpgradeLevel(l.level);
        b->updateVisualState();
        b->setLoaded(l.loaded);
        b->updateView(false);
        EXPECT_EQ(b->getCaravan()->getVisible(), l.caravanShown);
        EXPECT_EQ(b->getCaravan()->isEnabled(), l.caravanShown);
        EXPECT_EQ(b->getClock()->getVisible(), l.clockShown);
        EXPECT_EQ(b->getTimeProgress()->getVisible(), l.clockShown);
        EXPECT_TRUE(b->getFlag()->getVisible());
        EXPECT_FALSE(b->getUpgradeButton()->getVisible());
        // Every piece shown; usable once the caravan is loaded.
        for (const auto& tile : b->getTiles()) {
            EXPECT_TRUE(tile->getVisible());
            EXPECT_EQ(tile->isEnabled(), l.level == 2);
        }
        EXPECT_EQ(b->getBridgeBase()->getUsable(), l.level == 2);
        const cState* gates = b->findVisualState(l.level == 2 ? "bridge_left_open" : "bridge_left_closed");
        ASSERT_NE(gates, nullptr);
        EXPECT_EQ(b->getGates()->getNormalTexture(), const_cast<cState*>(gates)->getPicture());
    }
    // Hidden, nothing of it shows.
    b->updateView(true);
    // The casts give the list one element type, which the loop needs. Coming from level 2, the
    // caravan, the clock and the progress were hidden already; the flag and the tiles are what the
    // call must turn off.
    for (const cView* view : {static_cast<const cView*>(b->getCaravan()), static_cast<const cView*>(b->getFlag()),
             static_cast<const cView*>(b->getClock()), static_cast<const cView*>(b->getGoods()),
             static_cast<const cView*>(b->getTimeProgress())})
        EXPECT_FALSE(view->getVisible());
    for (const auto& tile : b->getTiles()) EXPECT_FALSE(tile->getVisible());
}

struct sPlanCase {
    const char* what;
    // Products whose plans are put into the level's plan map, which is what makes them count as
    // still to be bought.
    std::vector<Int> plans;
    Int currentLevel;
    Int nextLevel;
    // The products the price tooltip must mark. Product 32 joins them without a plan in the map,
    // but only from level 11 to 12; from 10 to 12 it does not.
    std::vector<Int> marked; // empty: no plan is left
};
const sPlanCase PLAN_CASES[] = {
    {"no plan left", {}, 0, 1, {}},
    {"two plans in the shops", {3, 20}, 0, 1, {3, 20}},
    {"product 32 missing on the way to level 12", {}, 11, 12, {32}},
    {"product 32 and a plan", {5}, 11, 12, {5, 32}},
    {"product 32 missing elsewhere", {}, 10, 12, {}},
};

void PrintTo(const sPlanCase& _case, std::ostream* _out) { *_out << _case.what; }

class BridgePiecesPlansTest : public BridgeTest, public testing::WithParamInterface<sPlanCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, BridgePiecesPlansTest, testing::ValuesIn(PLAN_CASES));

TEST_P(BridgePiecesPlansTest, WithPlansLeftTheClosedCaravanStaysInactiveThePiecesLookDisabledAndThePriceListsThePlans) {
    const sPlanCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const sResourceCargo stock = bridgeCargo(100, 20, 20, 20, 0);
    {
        sBridgeSpec spec;
        spec.next = c.nextLevel;
        enterWith(spec, &stock);
        // A man for the step's one.
        man("m", "W");
        tacticMap()->updateGlobalResources(true);
        profileValues["CurrentLevel"] = c.currentLevel;
        cBridge* b = bridge();
        // Sized once and never grown, because the plan map keeps pointers to the elements and a
        // reallocation would leave them dangling.
        std::vector<cMarketTask> tasks(c.plans.size());
        for (std::size_t k = 0; k < c.plans.size(); ++k) {
            tasks[k].setProductId(c.plans[k]);
            tacticMap()->getPlanMap()[c.plans[k]] = &tasks[k];
        }
        b->setUpgradeLevel(cBridge::LEVEL_CLOSED);
        b->updateView(false);
        const Bool left = !c.marked.empty();
        EXPECT_EQ(b->hasMandatoryUpgrades(), left);
        EXPECT_EQ(b->getCaravan()->getUsable(), !left);

        // Hovering any piece lights the whole bridge, or shows it disabled while plans are left.
        cTileButton* hovered = b->getTiles().back().get();
        // The handlers are called by hand, so the piece's own state is set first, as a real hover
        // would have it. The far piece stands for any piece, and the whole bridge must follow it.
        hovered->setState(eButtonState::Hover);
        cBridge::onBridgeHover(hovered);
        for (const auto& tile : b->getTiles())
            EXPECT_EQ(tile->getPicture(), left ? tile->getDisabledTexture() : tile->getHoverTexture());
        hovered->setState(eButtonState::Normal);
        cBridge::onBridgeUnHover(hovered);
        for (const auto& tile : b->getTiles())
            EXPECT_EQ(tile->getPicture(), left ? tile->getDisabledTexture() : tile->getNormalTexture());

        sInfoTipData price;
        b->updateInfoTipPrice(price);
        EXPECT_EQ(price.showExt, left);
        if (left) {
            // One entry for each product, so comparing the whole list also proves that no other
            // product is marked. With plan 5 and product 32 missing, exactly the entries 5 and 32
            // are 1.
            std::vector<Int> expected(cBridge::PRODUCT_COUNT, 0);
            for (Int product : c.marked) expected[static_cast<std::size_t>(product)] = 1;
            EXPECT_EQ(price.extValues, expected);
        }
        sInfoTipData cargo;
        b->updateInfoTipCargo(cargo);
        EXPECT_EQ(cargo.text, text("send_caravan"));
        EXPECT_EQ(cargo.base, left ? Vector2(0, 0) : Vector2(0, 20));
        EXPECT_TRUE(cargo.useLevelStock);
        EXPECT_EQ(cargo.amounts[0], 50);
        EXPECT_EQ(cargo.amounts[3], 5);
        // The map points into tasks, which ends with this block, while the level lives on until
        // the fixture is torn down.
        tacticMap()->getPlanMap().clear();
    }
}

TEST_F(BridgeTest, TheCargoTooltipFollowsTheLevelAndTheStep) {
    const sResourceCargo stock = bridgeCargo(100, 20, 20, 20, 0);
    enterWith(sBridgeSpec(), &stock);
    cBridge* b = bridge();
    struct sRow {
        Int level, state;
        const char* text;
        Int food, men;
        Vector2 base;
    };
    // Only the idle unit at level 0 lists what the step takes, 5 food and 1 man. While it is
    // loading or sending, and once the caravan is ready, the amounts are 0 and the text alone
    // tells the state.
    const sRow rows[] = {
        {0, 0, "load_caravan", 5, 1, Vector2(0, -40)}, // the prototype's cargo tip offset
        {0, 1, "loading", 0, 0, Vector2(0, 0)},
        {1, 2, "sending", 0, 0, Vector2(0, 0)},
        {2, 0, "caravan_ready", 0, 0, Vector2(0, 0)},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.text);
        b->setUpgradeLevel(row.level);
        b->setUnitState(row.state);
        sInfoTipData cargo;
        // A leftover amount put in on purpose: the rows that expect 0 food pass only if the update
        // clears the record it is given.
        cargo.amounts[1] = 99;
        b->updateInfoTipCargo(cargo);
        EXPECT_EQ(cargo.text, text(row.text));
        EXPECT_EQ(cargo.amounts[1], row.food);
        EXPECT_EQ(cargo.men, row.men);
        EXPECT_EQ(cargo.base, row.base);
        sInfoTipData price;
        b->updateInfoTipPrice(price);
        // While the unit is at work the price text is a single space, not an empty string.
        if (row.state != 0) {
            EXPECT_EQ(price.text, u" ");
        }
        EXPECT_FALSE(price.showExt);
    }
    b->setUnitState(0);
}

} // namespace
