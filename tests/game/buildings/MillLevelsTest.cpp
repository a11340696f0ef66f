// A mill's levels, view and tooltip on a tiny level: a bullet's fall (the capacity of the new
// level, the ticks trimmed, the run ended, the goods above the capacity kept and nothing added to
// them), a bomb's trim of food to iron that keeps the money, the capacity of a rise, the tooltip and
// the two buttons' records, the order ticks cleared, the men a mine goal needs and the refused hire.
#include "game/buildings/Mill.h"

#include "engine/core/Profile.h"
#include "engine/core/Strings.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/BuyButton.h"
#include "game/interface/InfoTipData.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/Tips.h"
#include "game/interface/TutuorialUpgradeButton.h"
#include "game/interface/UpgradeButton.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/ResourceCargo.h"
#include "game/men/MineGoal.h"
#include "game/men/UpgradeGoal.h"
#include "game/services/GameStrings.h"
#include "support/Errors.h"

#include "MillFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// Indexes both a cargo's goods and a tooltip's amounts: wood is the third of five, so 25 wood is
// written (0, 0, 25, 0, 0).
constexpr Int WOOD = sResourceCargo::WOOD;

// Expected texts come from the loaded string table, so a reworded text breaks no test; the
// fixture's SetUp must have created the table first.
WString text(const char* _id) { return cGameStrings::instance()->getString(_id); }

class MillLevelsTest : public TestSupport::cMillLevel {
protected:
    // start S - mill M at that level with its goods, on a road.
    void millLevel(Int _level, const sResourceCargo& _stock = {}) {
        point("S", Vector2(100, 300));
        point("M", Vector2(300, 300));
        arc("S", "M");
        startPoint("S", {}, 0, 0, 100);
        store("mill", OT_WOOD_MILL, "M", _stock, Vector2(0, 0), _level);
        enter();
    }
    // Looked up by name and dereferenced unchecked, so every test calls millLevel() before it.
    cMill& mill() const { return *millOf("mill"); }
    // A run started by the mill's own steps, its crew counted in without walking.
    void startRun() {
        // The click only orders the run. Each call below counts one man in, and the run starts
        // with the last one the level needs: at level 3, the third call.
        mill().mineClicked();
        for (Int k = 0; k < mill().getUpgradeLevel(); ++k) mill().manWantsToStartWorking();
    }
};

TEST_F(MillLevelsTest, ABulletLowersTheCapacityEndsTheRunAndKeepsTheGoodsAboveIt) {
    // 25 wood fits level 3's capacity of 30 but lies 5 above level 2's 20, so the fall has goods
    // to keep.
    millLevel(3, sResourceCargo(0, 0, 25, 0, 0));
    ASSERT_EQ(mill().getCapacity(), 30);
    startRun();
    ASSERT_TRUE(mill().isMining());
    ASSERT_EQ(mill().getTicks().size(), 1u);
    // Half a second at 1/60 s a frame. The first unit of a level 3 run is due after 12 / 3 = 4 s,
    // so the stock is still 25 when the bullet hits.
    ASSERT_TRUE(frames(30));
    mill().damage();
    EXPECT_EQ(mill().getUpgradeLevel(), 2);
    EXPECT_EQ(mill().getCapacity(), 20);
    EXPECT_EQ(mill().getMillCapacity(), 20);
    EXPECT_FALSE(mill().isMining());
    EXPECT_EQ(mill().getMiningState(), 0);
    EXPECT_TRUE(mill().getTicks().empty());
    EXPECT_EQ(mill().getCargo(), sResourceCargo(0, 0, 25, 0, 0));
    EXPECT_FALSE(mill().hasFreeSpace());
    // Goods coming back find no room.
    EXPECT_EQ(mill().addResourceItems(WOOD, 1), 0);
    EXPECT_EQ(mill().getProductAmount(), 25);
    // Five seconds pass the time at which the ended run's first unit was due.
    EXPECT_TRUE(frames(60 * 5));
    EXPECT_EQ(mill().getProductAmount(), 25);
}

TEST_F(MillLevelsTest, AFallTrimsTheOrderTicksToTheNewCapacity) {
    millLevel(1);
    // No run is ordered here, so the ticks can go only through the trim to level 0's capacity of
    // 0, not through the end of a run.
    for (Int k = 0; k < 3; ++k) mill().addTick();
    mill().damage();
    EXPECT_EQ(mill().getUpgradeLevel(), 0);
    EXPECT_EQ(mill().getMillCapacity(), 0);
    EXPECT_TRUE(mill().getTicks().empty());
}

TEST_F(MillLevelsTest, ABombsEndOfStepTrimsFoodToIronInTurnAndKeepsTheMoney) {
    // The four goods add up to 30, exactly level 3's capacity; the 50 money does not count towards
    // it.
    millLevel(3, sResourceCargo(50, 10, 12, 5, 3));
    const GOODS before = bookedGoods();
    // The bomb goes off inside plays(), which leaves "steal_item" as the only sound that can be
    // heard; the mill has already fallen when the checks below run.
    EXPECT_FALSE(plays("steal_item", [&] {
        mill().plantBomb(mill().getPosition(), 1);
        mill().explodeBomb();
    }));
    EXPECT_EQ(mill().getUpgradeLevel(), 2);
    EXPECT_EQ(mill().getCapacity(), 20);
    // Ten goods are too many for 20. Taken one at a time from food, wood, stone and iron, two full
    // rounds remove 8 and a third stops after food and wood: 3, 3, 2 and 2 are gone.
    EXPECT_EQ(mill().getCargo(), sResourceCargo(50, 7, 9, 3, 1));
    const GOODS after = bookedGoods();
    const GOODS dropped{0, 3, 3, 2, 2};
    for (std::size_t type = 0; type < dropped.size(); ++type) EXPECT_EQ(after[type] - before[type], dropped[type]);
    EXPECT_TRUE(frames(2));
}

TEST_F(MillLevelsTest, ARiseTakesTheNewLevelsCapacity) {
    millLevel(1);
    ASSERT_EQ(mill().getCapacity(), 10);
    mill().upgrade();
    EXPECT_EQ(mill().getUpgradeLevel(), 2);
    EXPECT_EQ(mill().getCapacity(), 20);
}

TEST_F(MillLevelsTest, TheTooltipShowsWhatARunYieldsTheFirstPlanOrTheStepUnderWay) {
    millLevel(0);
    struct sCase {
        const char* name;
        Int level, state, plan;
        Int wood;
        const char* text; // none: empty
        bool plus;
    };
    // A run yields one wood per level. Unbuilt with its plan, the mill promises level 1's single
    // unit with a plus; once built, the missing plan no longer matters.
    const sCase cases[] = {
        {"unbuilt without its plan", 0, 0, 0, 0, "buy_plan", false},
        {"unbuilt with its plan", 0, 0, 1, 1, nullptr, true},
        {"built", 3, 0, 0, 3, nullptr, false},
        {"being built", 0, 1, 1, 0, "in_progress_of_building", false},
        {"being improved", 2, 2, 0, 0, "in_progress_of_improvement", false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Level and state are set directly, so one mill passes through all the cases without men
        // or waiting.
        mill().setUpgradeLevel(c.level);
        mill().setUnitState(c.state);
        // Written in every case, zeros too, so that no plan is left over from the case before.
        profileValues["Product11"] = c.plan;
        sInfoTipData data;
        mill().updateInfoTipCargo(data);
        EXPECT_EQ(data.amounts[WOOD], c.wood);
        EXPECT_EQ(data.showWithPlus, c.plus);
        if (c.text) {
            EXPECT_EQ(data.text, text(c.text));
        } else {
            EXPECT_TRUE(data.text.empty() || data.text == u" ");
        }
        if (c.state != 0) {
            EXPECT_EQ(data.men, 0);
        }
    }
    // The last case leaves a step under way that no goal stands behind, so the state is put back
    // before the level is torn down.
    mill().setUnitState(0);
}

TEST_F(MillLevelsTest, TheUnloadButtonShowsTheStockAgainstTheCapacityAndIsUsableWithProductAndNothingPending) {
    millLevel(2, sResourceCargo(40, 0, 3, 0, 0));
    cMill::cUnloadButton* button = mill().getUnloadButton();
    ASSERT_NE(button, nullptr);
    mill().updateView(false);
    EXPECT_TRUE(button->getVisible());
    sInfoTipData cargo, price;
    button->updateInfoTipCargo(cargo);
    button->updateInfoTipPrice(price);
    EXPECT_EQ(cargo.amounts, (std::array<Int, 5>{40, 0, 3, 0, 0}));
    // Only the product is counted against the capacity: the 40 money shows in the cargo tip but
    // not here.
    EXPECT_EQ(price.text, u"3/20");
    EXPECT_TRUE(button->getUsable());

    mill().unload();
    // The pending goals alone disable the button: the 3 wood are still in the store and no
    // updateView() has run.
    EXPECT_FALSE(button->getUsable());
    // The goods gone while goals were pending: the count is cleared.
    mill().getCargo()[WOOD] = 0;
    // The wood was taken straight out of the store, past any booking, so the ledger has to accept
    // the new stock as its base.
    rebaseLedger();
    mill().updateView(false);
    EXPECT_EQ(mill().getPendingUnloadGoals(), 0);
    // Still unusable, but now for want of product, since nothing is pending any more.
    EXPECT_FALSE(button->getUsable());
    EXPECT_TRUE(mill().getUnloadTicks().getTicks().empty());

    // Not built: no button.
    mill().setUpgradeLevel(0);
    mill().updateView(false);
    EXPECT_FALSE(button->getVisible());
}

TEST_F(MillLevelsTest, TheUpgradeButtonShowsTheStepOrThatOneIsUnderWay) {
    millLevel(2);
    profileValues["Product13"] = 1;
    auto* button = dynamic_cast<cTutuorialUpgradeButton*>(mill().getUpgradeButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTipIndex(), 57);
    EXPECT_EQ(mill().getUpgradeTipId(), 57);
    mill().updateView(false);
    sInfoTipData cargo, price;
    button->updateInfoTipCargo(cargo);
    button->updateInfoTipPrice(price);
    // The tip shows the gain, not the total: level 3 yields 3 wood a run against level 2's 2.
    EXPECT_EQ(cargo.amounts[WOOD], 1);
    EXPECT_EQ(price.amounts[0], 10);
    EXPECT_EQ(price.men, 1);
    EXPECT_TRUE(price.useLevelStock);
    mill().setUnitState(1);
    mill().updateView(false);
    // The same two records are filled again, so the button must also wipe the earlier 10 money and
    // one man from the price.
    button->updateInfoTipCargo(cargo);
    button->updateInfoTipPrice(price);
    EXPECT_EQ(cargo.text, text("in_progress"));
    EXPECT_EQ(price, sInfoTipData());
    mill().setUnitState(0);
}

TEST_F(MillLevelsTest, ClearingTheTicksEndsTheRunAndTheUnloading) {
    millLevel(3, sResourceCargo(0, 0, 4, 0, 0));
    startRun();
    mill().unload();
    ASSERT_TRUE(mill().isMining());
    // One goal is pending for each unit of wood in the store.
    ASSERT_EQ(mill().getPendingUnloadGoals(), 4);
    mill().clearAllTicks();
    EXPECT_TRUE(mill().getTicks().empty());
    EXPECT_TRUE(mill().getUnloadTicks().getTicks().empty());
    EXPECT_FALSE(mill().isMining());
    EXPECT_EQ(mill().getMiningState(), 0);
    // A count left above zero would keep the unload button unusable.
    EXPECT_EQ(mill().getPendingUnloadGoals(), 0);
}

TEST_F(MillLevelsTest, AMineGoalNeedsTheLevelsCrewAndItsMenAreNeverHired) {
    millLevel(3);
    // The mining crew grows with the level, while a step takes one man; for a goal type the mill
    // does not staff the answer is -1, not 0.
    EXPECT_EQ(mill().getNeededMen(GT_MINE), 3);
    EXPECT_EQ(mill().getNeededMen(GT_UPGRADE), 1);
    EXPECT_EQ(mill().getNeededMen(GT_LOAD), -1);
    cMineGoal mine(index("M"), WOOD);
    // The message is compared word for word, spacing included, so a change to its text in the mill
    // must be made here too.
    EXPECT_EQ(TestSupport::errorOf([&] { mill().hireMen(&mine); }), "Call of obsolete method cMill::hireMen(cGoal* )");
    // Other goals go to the unit, which hires nobody without men.
    cUpgradeGoal upgrade(index("M"));
    EXPECT_NO_THROW(mill().hireMen(&upgrade));
}

} // namespace
