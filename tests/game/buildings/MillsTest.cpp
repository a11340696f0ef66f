// The four mills on a tiny level, one table over the kinds: their type, product, plans per level,
// the sound of a starting run and the award of the last level (again after a bomb and a new rise);
// the loading bay's angle, the crew's looks, the unload button's look capped at the last record;
// the food mill's tutorial tips; and the shipped prototypes hold every level, place and look the mill
// names.
#include "game/buildings/FoodMill.h"
#include "game/buildings/IronMill.h"
#include "game/buildings/Mill.h"
#include "game/buildings/StoneMill.h"
#include "game/buildings/WoodMill.h"

#include "engine/core/Profile.h"
#include "engine/ui/State.h"
#include "game/buildings/Upgrade.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/ResourceCargo.h"
#include "game/services/AwardManager.h"
#include "game/services/TutorialManager.h"

#include "MillFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace Engine;

namespace {

class MillsTest : public TestSupport::cMillLevel {
protected:
    // The start point, then a mill of each kind at level 3 along one road.
    void fourMills() {
        point("S", Vector2(100, 300));
        point("F", Vector2(300, 300));
        point("W", Vector2(500, 300));
        point("T", Vector2(700, 300));
        point("I", Vector2(900, 300));
        arc("S", "F");
        arc("F", "W");
        arc("W", "T");
        arc("T", "I");
        startPoint("S");
        mill("food", OT_FOOD_MILL, "F", 3);
        mill("wood", OT_WOOD_MILL, "W", 3);
        mill("stone", OT_STONE_MILL, "T", 3);
        mill("iron", OT_IRON_MILL, "I", 3);
        enter();
    }
};

TEST_F(MillsTest, EachKindHasItsTypeProductPlansSoundAndLastLevelAward) {
    fourMills();
    struct sKind {
        const char* name;
        Int type;
        Int product;
        // Levels 0 to 6.
        std::array<Int, 7> plans;
        const char* sound; // at level 3
        Int award;
    };
    const sKind kinds[] = {
        {"food", 13, sResourceCargo::FOOD, {-1, 16, 17, 18, 19, 20, -1}, "food_process_3", 0},
        {"wood", 12, sResourceCargo::WOOD, {-1, 11, 12, 13, 14, 15, -1}, "wood_process_3", 1},
        {"stone", 11, sResourceCargo::STONE, {-1, 1, 2, 3, 4, 5, -1}, "stone_process_3", 2},
        {"iron", 10, sResourceCargo::IRON, {-1, 6, 7, 8, 9, 10, -1}, "iron_process_3", 3},
    };
    for (const sKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        cMill* mill = millOf(kind.name);
        ASSERT_NE(mill, nullptr);
        EXPECT_EQ(mill->getType(), kind.type);
        EXPECT_EQ(mill->getProductType(), kind.product);
        for (Int level = 0; level <= 6; ++level)
            EXPECT_EQ(mill->getUpgradePlanId(level), kind.plans[static_cast<std::size_t>(level)]) << "level " << level;
        EXPECT_EQ(mill->getUpgradePlanId(-1), -1);
        // The step from level 0 is allowed by its plan alone; the last level asks none.
        mill->setUpgradeLevel(0);
        const std::string plan = "Product" + std::to_string(kind.plans[1]);
        profileValues[plan] = 0;
        EXPECT_FALSE(mill->upgradePlanWasBought());
        profileValues[plan] = 1;
        EXPECT_TRUE(mill->upgradePlanWasBought());
        mill->setUpgradeLevel(5);
        EXPECT_TRUE(mill->upgradePlanWasBought());
        mill->setUpgradeLevel(3);
        EXPECT_TRUE(plays(kind.sound, [&] { mill->startMiningSound(); }));
        EXPECT_FALSE(plays(std::string(kind.sound).substr(0, std::string(kind.sound).size() - 1) + "2",
            [&] { mill->startMiningSound(); }));

        // The step to the last level (5 of six records) gives the award; one below gives none.
        cAwardManager::instance()->reset();
        mill->setUpgradeLevel(3);
        mill->upgrade();
        ASSERT_EQ(mill->getUpgradeLevel(), 4);
        EXPECT_TRUE(cAwardManager::instance()->getGivenAwards().empty());
        mill->upgrade();
        ASSERT_EQ(mill->getUpgradeLevel(), 5);
        EXPECT_EQ(cAwardManager::instance()->getGivenAwards(), std::vector<Int>{kind.award});
        // A bomb takes the level; the new rise gives the award again.
        mill->plantBomb(mill->getPosition(), 1);
        mill->explodeBomb();
        ASSERT_EQ(mill->getUpgradeLevel(), 4);
        mill->upgrade();
        ASSERT_EQ(mill->getUpgradeLevel(), 5);
        EXPECT_EQ(cAwardManager::instance()->getGivenAwards(), (std::vector<Int>{kind.award, kind.award}));
    }
    rebaseLedger();
    EXPECT_TRUE(frames(2));
}

TEST_F(MillsTest, TheLoadingBayIsInRadiansAndTheCrewsLooksAreNamedByLevelAndMan) {
    fourMills();
    cMill* mill = millOf("wood");
    ASSERT_NE(mill, nullptr);
    // "loading_bay_angle" 180.
    EXPECT_EQ(mill->getLoadingBayAngle(), 3.1415927f);
    mill->setUpgradeLevel(2);
    EXPECT_EQ(mill->getMiningVisualStateId(1), "upgrade_2_man_1");
    mill->setUpgradeLevel(5);
    EXPECT_EQ(mill->getMiningVisualStateId(3), "upgrade_5_man_3");
}

TEST_F(MillsTest, TheUnloadButtonShowsTheStoredAndLockedAmountCappedAtTheLastRecord) {
    fourMills();
    cMill* mill = millOf("wood");
    ASSERT_NE(mill, nullptr);
    cMill::cUnloadButton* button = mill->getUnloadButton();
    ASSERT_NE(button, nullptr);
    struct sCase {
        sResourceCargo stored, locked;
        Int records;
        const char* look;
    };
    const sCase cases[] = {
        {{}, {}, 6, "unload_button_0"},
        {{0, 0, 3, 0, 0}, {}, 6, "unload_button_3"},
        // Locked goods count, money does not.
        {{50, 0, 2, 0, 0}, {9, 0, 1, 0, 0}, 6, "unload_button_3"},
        {{0, 0, 4, 0, 0}, {0, 0, 3, 0, 0}, 6, "unload_button_5"},
        {{0, 0, 4, 0, 0}, {0, 0, 3, 0, 0}, 5, "unload_button_4"},
    };
    std::vector<cUpgrade*>& levels = mill->getLevels();
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.look);
        while (static_cast<Int>(levels.size()) > c.records) {
            delete levels.back();
            levels.pop_back();
        }
        mill->getCargo() = c.stored;
        mill->getLockedCargo() = c.locked;
        mill->setUnloadButtonVisualState();
        const cState* look = mill->findVisualState(c.look);
        ASSERT_NE(look, nullptr);
        EXPECT_TRUE(static_cast<const cState&>(*button) == *look);
    }
    mill->getCargo() = sResourceCargo();
    mill->getLockedCargo() = sResourceCargo();
    rebaseLedger();
}

TEST_F(MillsTest, TheFoodMillOffersItsBuildTipOnlyUnbuiltAndItsOrderAndRunTipsAlways) {
    fourMills();
    auto* food = dynamic_cast<cFoodMill*>(millOf("food"));
    ASSERT_NE(food, nullptr);
    for (Int level : {0, 3}) {
        SCOPED_TRACE(level);
        food->setUpgradeLevel(level);
        tutorial().clearShowRequests();
        food->process();
        const auto build = requestsOf(8);
        ASSERT_EQ(build.size(), level == 0 ? 1u : 0u);
        if (!build.empty()) {
            EXPECT_EQ(build[0].kind, 1);
            EXPECT_EQ(build[0].control.get(), food);
            EXPECT_EQ(build[0].offset, Vector2(0, 0));
        }
        const auto order = requestsOf(11);
        ASSERT_EQ(order.size(), 1u);
        EXPECT_EQ(order[0].kind, 2);
        EXPECT_EQ(order[0].control.get(), food);
        EXPECT_EQ(order[0].offset, Vector2(0, 0));
        const auto run = requestsOf(12);
        ASSERT_EQ(run.size(), 1u);
        EXPECT_EQ(run[0].kind, 2);
        EXPECT_EQ(run[0].control.get(), food);
        EXPECT_EQ(run[0].offset, Vector2(food->getPosition().x + 20, food->getPosition().y));
    }
    // The other kinds offer none of them.
    tutorial().clearShowRequests();
    millOf("wood")->process();
    EXPECT_TRUE(requestsOf(8).empty() && requestsOf(11).empty() && requestsOf(12).empty());
}

// ---- the shipped prototypes -------------------------------------------------------------------------

// The sample data's four mills, read as the level reads them: everything the mill looks up by name
// is there for every level and crew man.
class ShippedMillsTest : public TestSupport::cTinyLevel {};

TEST_F(ShippedMillsTest, EachShippedMillHasSixLevelsItsButtonsTicksAndEveryPlaceAndLookItNames) {
    point("S", Vector2(100, 300));
    point("F", Vector2(300, 300));
    point("W", Vector2(500, 300));
    point("T", Vector2(700, 300));
    point("I", Vector2(900, 300));
    arc("S", "F");
    arc("F", "W");
    arc("W", "T");
    arc("T", "I");
    startPoint("S");
    mill("food", OT_FOOD_MILL, "F");
    mill("wood", OT_WOOD_MILL, "W");
    mill("stone", OT_STONE_MILL, "T");
    mill("iron", OT_IRON_MILL, "I");
    enter();
    for (const char* name : {"food", "wood", "stone", "iron"}) {
        SCOPED_TRACE(name);
        auto* mill = dynamic_cast<cMill*>(building(name));
        ASSERT_NE(mill, nullptr);
        ASSERT_EQ(mill->getLevels().size(), 6u);
        EXPECT_EQ(mill->getCapacity(), mill->getMillCapacity());
        EXPECT_NE(mill->getUnloadButton(), nullptr);
        EXPECT_NE(mill->getTickProto(), nullptr);
        EXPECT_NE(mill->getUnloadTicks().getTickProto(), nullptr);
        EXPECT_EQ(mill->getMiningMen().size(), 5u);
        EXPECT_EQ(mill->getMiningTools().size(), 5u);
        for (Int n = 0; n <= 5; ++n)
            EXPECT_NE(mill->findVisualState("unload_button_" + std::to_string(n)), nullptr) << n;
        for (Int level = 1; level <= 5; ++level) {
            mill->setUpgradeLevel(level);
            EXPECT_GT(mill->getMillCapacity(), 0) << level;
            EXPECT_GT(mill->getMiningTime(), 0) << level;
            EXPECT_NE(mill->findVisualState("wait_state_upgrade_" + std::to_string(level)), nullptr) << level;
            for (Int man = 1; man <= level; ++man) {
                const String id = mill->getMiningVisualStateId(man);
                EXPECT_EQ(mill->getMenOffsets().count(id), 1u) << id;
                EXPECT_NE(mill->findVisualState(id), nullptr) << id;
            }
        }
        mill->setUpgradeLevel(1);
    }
}

} // namespace
