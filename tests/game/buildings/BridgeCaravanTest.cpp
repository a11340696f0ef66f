// The exit bridge's caravan loaded in its two steps on a small level: the cycle row by row (level,
// state, tooltip text, what a click does); the first step's order, its cost and its deliveries
// brought by men; both steps walked by men; the caravan closing; a step the level cannot pay; goods
// delivered before a restore; the men check; the plans still to buy; the second step's fanfare.
#include "engine/core/Profile.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/TextLine.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/BridgeCaravanFixture.h"
#include "game/buildings/MarketTask.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/graph/ObjectType.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr Int FOOD = sResourceCargo::FOOD;
constexpr Int STONE = sResourceCargo::STONE;

class BridgeCaravanTest : public TestSupport::cCaravanLevel {};

// ---- the cycle -------------------------------------------------------------------------------------

struct sRow {
    Int level;
    Int state;
    const char* tip;
    // What the row's click does, checked after it.
    const char* click;
};

TEST_F(BridgeCaravanTest, TheLoadingCycleRowByRowItsTooltipAndWhatAClickOnTheBridgeDoes) {
    build();
    const sRow rows[] = {
        {0, 0, "load_caravan", "orders the first step"},
        {0, 1, "loading", "changes nothing"},
        {1, 0, "send_caravan", "orders the second step"},
        {1, 1, "sending", "changes nothing"},
        {2, 0, "caravan_ready", "leaves for the next level with the second step's goods"},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(std::string(row.tip) + ": a click " + row.click);
        ASSERT_EQ(bridge()->getUpgradeLevel(), row.level);
        ASSERT_EQ(bridge()->getUnitState(), row.state);
        EXPECT_EQ(cargoText(), text(row.tip));
        const std::size_t goals = pendingGoals();
        const Int unconnected = bridge()->getUnconnectedClicks();
        click(bridge());
        // Neither click handler takes a connected bridge for a cut-off one.
        EXPECT_EQ(bridge()->getUnconnectedClicks(), unconnected);
        EXPECT_TRUE(requestsOf(31).empty());
        switch (row.level * 2 + row.state) {
            case 0:
            case 2:
                // A new order: its deliveries wait in the list.
                EXPECT_EQ(bridge()->getUpgradeLevel(), row.level);
                EXPECT_EQ(bridge()->getUnitState(), 1);
                EXPECT_GT(pendingGoals(), goals);
                break;
            case 1:
            case 3:
                EXPECT_EQ(bridge()->getUnitState(), 1);
                EXPECT_EQ(pendingGoals(), goals);
                // The crew brings the goods: the step is done.
                EXPECT_GT(carryOutLastJob(), 0);
                EXPECT_EQ(bridge()->getUpgradeLevel(), row.level + 1);
                EXPECT_EQ(bridge()->getUnitState(), 0);
                ASSERT_TRUE(untilClosed());
                break;
            default:
                EXPECT_TRUE(tacticMap()->getLevelCompleted());
                EXPECT_EQ(tacticMap()->getNextLevel(), 1);
                EXPECT_EQ(tacticMap()->getToMove(), TestSupport::bridgeCargo(10, 0, 1, 0, 0));
                break;
        }
        // The men would take the new order's goals in a frame: the crew carries it out first.
        if (row.state == 1 || row.level == 2) {
            ASSERT_TRUE(frame());
        }
    }
}

TEST_F(BridgeCaravanTest, AtLevelZeroAClickIsTheBuildOrderAndACutOffBridgeOffersTip31) {
    // The bridge alone: no road joins it to the start point.
    enterWith(smallSteps());
    ASSERT_FALSE(bridge()->isPlayerConnected());
    for (Int k = 1; k <= 2; ++k) {
        click(bridge());
        // The loading click's count of cut-off clicks is not the build order's.
        EXPECT_EQ(bridge()->getUnconnectedClicks(), 0);
        const std::vector<cTutorialManager::sShowRequest> asked = requestsOf(31);
        ASSERT_EQ(asked.size(), static_cast<std::size_t>(k));
        EXPECT_EQ(asked.back().control.get(), bridge());
        EXPECT_EQ(asked.back().kind, 1);
        EXPECT_TRUE(requestsOf(19).empty());
    }
    EXPECT_EQ(bridge()->getUnitState(), 0);
    EXPECT_TRUE(frame());
}

// ---- the first step ----------------------------------------------------------------------------------

TEST_F(BridgeCaravanTest, TheFirstStepPostsItsDeliveriesFliesItsCostAndEachUnitMenBringSoundsAndStepsTheGoods) {
    build();
    hearOnly({"new_resource"});
    click(bridge());
    ASSERT_EQ(bridge()->getUnitState(), 1);
    // Two food and one stone, one delivery per unit, from the warehouse to the bridge.
    const std::vector<TestSupport::sPostedGoal> posted = m_crew->postedOf(lastJob(), GT_DELIVERY);
    ASSERT_EQ(posted.size(), 3u);
    Int food = 0, stone = 0;
    for (const TestSupport::sPostedGoal& goal : posted) {
        EXPECT_EQ(goal.src, index("W"));
        EXPECT_EQ(goal.dst, index("B"));
        food += goal.cargoType == FOOD ? 1 : 0;
        stone += goal.cargoType == STONE ? 1 : 0;
    }
    EXPECT_EQ(food, 2);
    EXPECT_EQ(stone, 1);
    EXPECT_EQ(building("wh")->getLockedCargo(), TestSupport::bridgeCargo(0, 2, 0, 1, 0));
    // -2 food at x + 1, -1 stone at x - 50: the document's offset is the same for both.
    const std::vector<cFlyingNumber*> numbers = flyingNumbers();
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0]->getNumberText()->getText(), u"-2");
    EXPECT_EQ(numbers[1]->getNumberText()->getText(), u"-1");
    EXPECT_FLOAT_EQ(numbers[0]->getPosition().x - numbers[1]->getPosition().x, 51.0f);
    EXPECT_FLOAT_EQ(numbers[0]->getPosition().y, numbers[1]->getPosition().y);

    // The men walk; every unit they bring sounds and steps the goods picture: with 4 pictures and
    // 3 units, 1 shows "cargo_1", 2 "cargo_2"; the third completes the step.
    cPicture* goods = bridge()->getGoods();
    ASSERT_NE(goods, nullptr);
    Int delivered = 0;
    for (Int k = 0; k < 6000 && bridge()->getUpgradeLevel() == 0; ++k) {
        m_sounds->getMixer().stopAll();
        const Int before = bridge()->getDelivered().getCargo().getSum(false);
        ASSERT_TRUE(frame());
        const Int after = bridge()->getUpgradeLevel() == 0 ? bridge()->getDelivered().getCargo().getSum(false) : 3;
        if (after == before) continue;
        ASSERT_EQ(after, before + 1) << "one unit a frame";
        delivered = after;
        EXPECT_GT(playing(), 0u) << "\"new_resource\" for unit " << after;
        if (after < 3) {
            EXPECT_TRUE(goods->getVisible());
            // The test prototype's goods picture k lasts k + 1 seconds.
            EXPECT_FLOAT_EQ(goods->getAnimLength(), static_cast<Float>(after + 1)) << "cargo_" << after;
        }
    }
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(bridge()->getUpgradeLevel(), cBridge::LEVEL_CLOSED);
    EXPECT_EQ(bridge()->getUnitState(), 0);
    // The goods are used up with the step, and booked so.
    EXPECT_EQ(bridge()->getDelivered().getCargo(), sResourceCargo());
    EXPECT_EQ(tacticMap()->getConsumedGoods()[FOOD], 2);
    EXPECT_EQ(tacticMap()->getConsumedGoods()[STONE], 1);
}

TEST_F(BridgeCaravanTest, MenCarryBothStepsTheGoodsAreUsedUpAndTheCaravanLeavesTheLedgerHoldingEveryFrame) {
    build();
    const auto until = [&](const std::function<Bool()>& _done) {
        for (Int k = 0; k < 6000 && !_done(); ++k)
            if (!frame()) return false;
        return _done();
    };
    click(bridge());
    ASSERT_TRUE(until([&] { return bridge()->getUpgradeLevel() == cBridge::LEVEL_CLOSED && !bridge()->isClosing(); }));
    click(bridge());
    ASSERT_EQ(bridge()->getUnitState(), 1);
    ASSERT_TRUE(until([&] { return bridge()->isLoaded(); }));
    // Both steps' goods are gone from the stores and booked as used up.
    EXPECT_EQ(building("wh")->getCargo(), TestSupport::bridgeCargo(10, 3, 4, 4, 0));
    EXPECT_EQ(building("wh")->getLockedCargo(), sResourceCargo());
    EXPECT_EQ(bridge()->getDelivered().getCargo(), sResourceCargo());
    const cTacticMap::GOODS_BOOK used{10, 2, 1, 1, 0};
    EXPECT_EQ(tacticMap()->getConsumedGoods(), used);
    EXPECT_TRUE(until([&] { return !bridge()->isCrossing(); }));
}

TEST_F(BridgeCaravanTest, TheFirstStepDoneTheCaravanSoundsClosesIgnoresClicksWhileClosingThenLoadsTheSecond) {
    build();
    click(bridge());
    hearOnly({"caravan_load"});
    ASSERT_GT(carryOutLastJob(), 0);
    EXPECT_GT(playing(), 0u);
    ASSERT_EQ(bridge()->getUpgradeLevel(), cBridge::LEVEL_CLOSED);
    EXPECT_TRUE(bridge()->isClosing());
    // The test prototype's closing look lasts 0.5 s.
    EXPECT_FLOAT_EQ(bridge()->getClosingTimeLeft(), 0.5f);
    ASSERT_NE(bridge()->getCaravan(), nullptr);
    EXPECT_TRUE(bridge()->getCaravan()->getVisible());
    EXPECT_FALSE(bridge()->getGates()->isEnabled());

    // Clicks while it closes do nothing.
    const std::size_t goals = pendingGoals();
    Int count = 0;
    while (bridge()->isClosing() && count < 600) {
        click(bridge());
        EXPECT_EQ(bridge()->getUnitState(), 0);
        EXPECT_EQ(pendingGoals(), goals);
        ASSERT_TRUE(frame());
        ++count;
    }
    // 0.5 s of frames of 1/60 s.
    EXPECT_NEAR(count, 30, 1);
    const Float length = bridge()->getCaravan()->getAnimLength();
    EXPECT_FLOAT_EQ(bridge()->getCaravan()->getAnimTime(), length - 0.01f);
    // Closed, a click loads the second step.
    click(bridge());
    EXPECT_EQ(bridge()->getUnitState(), 1);
    EXPECT_GT(pendingGoals(), goals);
    EXPECT_TRUE(frame());
}

TEST_F(BridgeCaravanTest, AStepTheStoresCannotPayPostsAndTakesNothingAndSignalsTheLack) {
    build();
    ASSERT_TRUE(bridge()->isUpgradeAllowed());
    // A theft the level's cached stock has not seen yet.
    building("wh")->removeResourceItems(STONE, 5);
    tacticMap()->bookTakenGoods(STONE, 5);
    ASSERT_TRUE(bridge()->isUpgradeAllowed());
    const std::size_t goals = pendingGoals();
    const std::size_t lacks = tacticMap()->getControlPanel()->getWrongActions().size();
    click(bridge());
    EXPECT_EQ(bridge()->getUpgradeLevel(), 0);
    EXPECT_EQ(bridge()->getUnitState(), 0);
    EXPECT_EQ(pendingGoals(), goals);
    EXPECT_EQ(building("wh")->getLockedCargo(), sResourceCargo());
    EXPECT_EQ(building("wh")->getCargo(), TestSupport::bridgeCargo(20, 5, 5, 0, 0));
    EXPECT_TRUE(flyingNumbers().empty());
    EXPECT_EQ(tacticMap()->getControlPanel()->getWrongActions().size(), lacks + 1);
    EXPECT_TRUE(frames(3));
}

TEST_F(BridgeCaravanTest, GoodsDeliveredBeforeARestoreCountOnceTowardTheStep) {
    build();
    // One food of the first step was delivered when the level was saved.
    building("wh")->removeResourceItems(FOOD, 1);
    bridge()->getDelivered().setCapacity(3);
    bridge()->getDelivered().addResourceItems(FOOD, 1);
    rebaseLedger();
    click(bridge());
    const std::vector<TestSupport::sPostedGoal> posted = m_crew->postedOf(lastJob(), GT_DELIVERY);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(building("wh")->getLockedCargo(), TestSupport::bridgeCargo(0, 1, 0, 1, 0));
    EXPECT_EQ(bridge()->getDelivered().getCargo()[FOOD], 1);
    EXPECT_GT(carryOutLastJob(), 0);
    EXPECT_EQ(bridge()->getUpgradeLevel(), cBridge::LEVEL_CLOSED);
    EXPECT_EQ(tacticMap()->getConsumedGoods()[FOOD], 2);
    EXPECT_TRUE(frame());
}

TEST_F(BridgeCaravanTest, OrderingAStepWithFewerMenThanItsRecordThrowsItsMessage) {
    TestSupport::sBridgeSpec spec = smallSteps();
    spec.records[0].men = 3;
    build(enough(), spec, 1);
    EXPECT_FALSE(bridge()->isUpgradeAllowed());
    try {
        bridge()->createUpgradeGoals();
        ADD_FAILURE() << "no throw";
    } catch (const String& error) {
        EXPECT_NE(error.find("cBridge::createUpgradeGoals - there are not enough men to start upgrade"), String::npos)
            << error;
    }
    EXPECT_EQ(bridge()->getUnitState(), 0);
    EXPECT_EQ(building("wh")->getLockedCargo(), sResourceCargo());
}

// ---- the plans still to buy ------------------------------------------------------------------------

struct sPlansCase {
    const char* name;
    Int currentLevel;
    Int next;
    // A plan left for sale in the level's plan map.
    Bool planLeft;
    // Product 32 owned.
    Bool product32;
    Bool mandatory;
    Bool shopsPulse;
};

class BridgeCaravanPlansTest : public BridgeCaravanTest, public ::testing::WithParamInterface<sPlansCase> {};

TEST_P(BridgeCaravanPlansTest, WithPlansLeftTheClosedCaravanStaysInactiveAndAClickIsRefused) {
    const sPlansCase& c = GetParam();
    m_withShop = true;
    TestSupport::sBridgeSpec spec = smallSteps();
    spec.next = c.next;
    build(enough(), spec);
    profileValues["CurrentLevel"] = c.currentLevel;
    tacticMap()->setProduct(cBridge::SPECIAL_PRODUCT, c.product32 ? 1 : 0);
    cMarketTask plan;
    plan.setProductId(21);
    if (c.planLeft) tacticMap()->getPlanMap()[21] = &plan;
    // The first step needs no plan.
    loadFirstStep();
    EXPECT_EQ(bridge()->hasMandatoryUpgrades(), c.mandatory);
    EXPECT_EQ(bridge()->getCaravan()->getUsable(), !c.mandatory);

    const std::size_t goals = pendingGoals();
    EXPECT_EQ(plays("wrong_action", [&] { click(bridge()); }), c.mandatory);
    EXPECT_EQ(building("shop")->isOscillating(), c.shopsPulse);
    if (c.mandatory) {
        EXPECT_EQ(bridge()->getUnitState(), 0);
        EXPECT_EQ(pendingGoals(), goals);
        EXPECT_EQ(bridge()->getCaravan()->getUsable(), false);
    } else {
        EXPECT_EQ(bridge()->getUnitState(), 1);
    }
    EXPECT_TRUE(frame());
    tacticMap()->getPlanMap().erase(21);
}

INSTANTIATE_TEST_SUITE_P(Plans, BridgeCaravanPlansTest,
    ::testing::Values(sPlansCase{"APlanLeft", 0, 1, true, true, true, true},
        sPlansCase{"APlanLeftOnTheLevelThatLeadsToTwelve", 11, 12, true, true, true, false},
        sPlansCase{"Product32MissingOnTheLevelThatLeadsToTwelve", 11, 12, false, false, true, false},
        sPlansCase{"Product32OwnedOnTheLevelThatLeadsToTwelve", 11, 12, false, true, false, false},
        sPlansCase{"Product32MissingElsewhere", 11, 5, false, false, false, false}),
    [](const ::testing::TestParamInfo<sPlansCase>& _info) { return std::string(_info.param.name); });

// ---- the second step -------------------------------------------------------------------------------

struct sFanfareCase {
    Int mark;
    const char* sound;
};

class BridgeFanfareTest : public BridgeCaravanTest, public ::testing::WithParamInterface<sFanfareCase> {};

TEST_P(BridgeFanfareTest, TheSecondStepLoadsTheCaravanFixesTheMarkAndPlaysItsFanfare) {
    const sFanfareCase& c = GetParam();
    build();
    loadFirstStep();
    markBy(c.mark);
    EXPECT_EQ(bridge()->getMark(true), 0);
    click(bridge());
    hearOnly({"gold_fanfar", "silver_fanfar"});
    ASSERT_GT(carryOutLastJob(), 0);
    EXPECT_EQ(bridge()->getUpgradeLevel(), cBridge::LEVEL_LOADED);
    EXPECT_TRUE(bridge()->isLoaded());
    EXPECT_EQ(bridge()->getMark(true), c.mark);
    EXPECT_FALSE(bridge()->getClock()->getVisible());
    EXPECT_FALSE(bridge()->getTimeProgress()->getVisible());
    EXPECT_EQ(playing(), c.sound ? 1u : 0u);
    if (c.sound) {
        hearOnly({c.sound});
        m_sounds->getMixer().stopAll();
    }
    // The caravan sets off; the clock stands still from now on.
    EXPECT_TRUE(bridge()->isCrossing());
    const Float elapsed = bridge()->getElapsedTime();
    EXPECT_TRUE(frames(5));
    EXPECT_FLOAT_EQ(bridge()->getElapsedTime(), elapsed);
    EXPECT_EQ(bridge()->getMark(true), c.mark);
}

INSTANTIATE_TEST_SUITE_P(Marks, BridgeFanfareTest,
    ::testing::Values(sFanfareCase{2, "gold_fanfar"}, sFanfareCase{1, "silver_fanfar"}, sFanfareCase{3, nullptr}),
    [](const ::testing::TestParamInfo<sFanfareCase>& _info) { return "Mark" + std::to_string(_info.param.mark); });

} // namespace
