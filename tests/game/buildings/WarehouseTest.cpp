// The warehouse on a tiny level with the shipped prototype (four levels of capacity 40, 60, 80 and
// 100, three fill steps): its goods heap, the trims of a degrade and of an upgrade that never take
// money, a stock above its capacity in the level file, its tooltips and its upgrade button's
// records, its plans; built and upgraded by the real men, with the award of its last level; and the
// shipped levels, none of which opens the warehouse's box, with level 1's warehouses.
#include "game/buildings/Warehouse.h"

#include "engine/core/FileManager.h"
#include "engine/core/Profile.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/State.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/BuyButton.h"
#include "game/interface/Tips.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "game/services/AwardManager.h"
#include "game/services/GameStrings.h"
#include "platform/headless/Headless.h"
#include "support/InstantCrew.h"
#include "support/TempDir.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Expected texts are looked up by id, so the tests do not depend on the wording in the data files.
// The strings instance must exist by then, which SetUp sees to.
WString text(const char* _id) { return cGameStrings::instance()->getString(_id); }

// The game's texts, which the level's data set leaves out.
void copyStrings(const std::filesystem::path& _root) {
    // Without the overwrite option the copy throws when the target file is already there.
    for (const char* name : {"GameStrings.xml", "YesNoStrings.xml"})
        std::filesystem::copy(std::filesystem::path(QUORVIN_DATA_DIR) / name, _root / name,
                              std::filesystem::copy_options::overwrite_existing);
}

// Tiny level with the game's texts and the award manager added. A test describes its points and
// stores first, then calls enter(), and only then asks for the warehouse.
class WarehouseTest : public TestSupport::cTinyLevel {
protected:
    // The text files and the extra data directory are put in place before the base set-up runs,
    // and the two singletons are looked for after it.
    void SetUp() override {
        copyStrings(root());
        m_dataDirs.push_back("Awards");
        cTinyLevel::SetUp();
        // No member owns the manager, so one made by an earlier test can still be there. The reset
        // makes the list of given awards start empty, which the exact comparisons below rely on.
        if (!cAwardManager::instance()) new cAwardManager();
        cAwardManager::instance()->reset();
        // The fixture owns the strings only if it made them. With an instance already present
        // m_strings stays null, and TearDown leaves that instance alone.
        if (!cGameStrings::instance()) m_strings = std::make_unique<cGameStrings>();
    }
    void TearDown() override {
        // The level is taken down while the strings still exist, and they are released after it.
        cTinyLevel::TearDown();
        m_strings.reset();
    }

    // A road from the start point to the warehouse's point; a second store further on the road.
    void roadLevel(const sResourceCargo& _stock, Int _level, const sResourceCargo& _start = {}) {
        // The three points lie on one line and both arcs join them, which connects the warehouse
        // at W with the start point. The level is only described here, so a test can add more
        // points and stores before it calls enter().
        point("S", Vector2(100, 300));
        point("W", Vector2(300, 300));
        point("P", Vector2(500, 300));
        arc("S", "W");
        arc("W", "P");
        startPoint("S", _start, 0, 0, 1000);
        store("wh", OT_WAREHOUSE, "W", _stock, Vector2(0, 0), _level);
    }
    // The cast gives null for a building of another kind, so the tests assert the result before
    // they use it.
    cWarehouse* warehouse(const std::string& _name = "wh") const { return dynamic_cast<cWarehouse*>(building(_name)); }

    std::unique_ptr<cGameStrings> m_strings;
};

// ---- the goods heap ---------------------------------------------------------------------------------

TEST_F(WarehouseTest, TheHeapShowsTheFillStepOfTheStockAndHidesWithoutOne) {
    roadLevel({}, 1);
    enter();
    cWarehouse* wh = warehouse();
    ASSERT_NE(wh, nullptr);
    ASSERT_EQ(wh->getCapacity(), 60);
    ASSERT_EQ(wh->getCargoLevelsAmount(), 3);
    cPicture* heap = wh->getGoodsPicture();
    ASSERT_NE(heap, nullptr);
    struct sCase {
        Int food, wood; // stored, besides 500 money that never counts
        const char* look; // none: hidden
    };
    // With a capacity of 60 and three steps, a step is 20 goods, rounded down: 25 is step 1, 19 is
    // step 0 and hidden, 40 is step 2 and 60 is step 3. The last case holds 80, which is more than
    // the capacity allows.
    const sCase cases[] = {
        {25, 0, "cargo_1"}, {10, 9, nullptr}, {0, 0, nullptr}, {20, 20, "cargo_2"}, {30, 30, "cargo_3"},
        {40, 40, nullptr}, // step 4 has no look
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.food) + " food, " + std::to_string(c.wood) + " wood");
        // Writing to the cargo directly passes by the capacity check, which is how 80 goods get
        // into a store of 60. The picture is then refreshed by an explicit call.
        wh->getCargo() = sResourceCargo(500, c.food, c.wood, 0, 0);
        wh->updateGoodsVisualState();
        if (!c.look) {
            EXPECT_FALSE(heap->getVisible());
            continue;
        }
        EXPECT_TRUE(heap->getVisible());
        const cState* look = wh->findGoodsState(c.look);
        ASSERT_NE(look, nullptr);
        // Both sides are compared as cState, so it is the state shown by the picture that has to
        // match, not which object holds it.
        EXPECT_TRUE(static_cast<const cState&>(*heap) == *look);
    }
    // The stocks written by hand were booked nowhere, so the ledger takes the present goods as its
    // new starting point.
    rebaseLedger();
}

// ---- trims ------------------------------------------------------------------------------------------

TEST_F(WarehouseTest, ADegradeTrimsFoodWoodStoneAndIronInTurnKeepsTheMoneyAndBooksTheRestAsDropped) {
    // Food, wood, stone and iron add up to 60, exactly the capacity of level 1. The 70 money lies
    // outside that sum.
    roadLevel(sResourceCargo(70, 10, 20, 25, 5), 1);
    enter();
    cWarehouse* wh = warehouse();
    ASSERT_NE(wh, nullptr);
    ASSERT_EQ(wh->getCapacity(), 60);
    // Only the difference to this reading is checked, so goods booked while the level was entered
    // do not matter.
    const TestSupport::cTinyLevel::GOODS droppedBefore = bookedGoods();
    ASSERT_TRUE(wh->degrade(1));
    EXPECT_EQ(wh->getUpgradeLevel(), 0);
    EXPECT_EQ(wh->getCapacity(), 40);
    // The qualified call asks the storage base for its own capacity, which has to follow the level
    // as well.
    EXPECT_EQ(wh->cCargoStorage::getCapacity(), 40);
    // Going from 60 to 40 takes 20 goods, one of each kind in turn, so five passes take five of
    // each. Iron had just five and ends at zero.
    EXPECT_EQ(wh->getCargo(), sResourceCargo(70, 5, 15, 20, 0));
    const TestSupport::cTinyLevel::GOODS droppedAfter = bookedGoods();
    EXPECT_EQ(droppedAfter[1] - droppedBefore[1], 5);
    EXPECT_EQ(droppedAfter[4] - droppedBefore[4], 5);
    EXPECT_EQ(droppedAfter[0], droppedBefore[0]);
    EXPECT_TRUE(frames(3));
}

TEST_F(WarehouseTest, AnExcessAtTheEndOfAStepLeavesAsGoodsNeverAsMoney) {
    roadLevel(sResourceCargo(0, 10, 10, 0, 0), 1);
    enter();
    cWarehouse* wh = warehouse();
    ASSERT_NE(wh, nullptr);
    // More than the next level holds (80), put in behind the store's back.
    wh->getCargo() = sResourceCargo(100, 50, 40, 0, 0);
    rebaseLedger();
    // The level is raised first because finishUpgrade trims to the capacity of the level reached.
    // No order or men are involved, so only the end of a step is tested.
    wh->setUpgradeLevel(2);
    wh->finishUpgrade();
    EXPECT_EQ(wh->getCapacity(), 80);
    // 90 of 80: five passes of one food and one wood.
    EXPECT_EQ(wh->getCargo(), sResourceCargo(100, 45, 35, 0, 0));
    // These frames hold only if the ten goods trimmed after the rebase were booked as gone.
    EXPECT_TRUE(frames(2));
}

TEST_F(WarehouseTest, AStockAboveTheCapacityInTheLevelFileShowsOneBoxPerWarehouseAndKeepsTheGoods) {
    point("S", Vector2(100, 300));
    point("A", Vector2(300, 300));
    point("B", Vector2(500, 300));
    arc("S", "A");
    arc("A", "B");
    startPoint("S");
    // Store a holds 70 goods for a capacity of 60, its 10 money not counted. Store b is over by a
    // single item, 41 for 40, the smallest excess there can be.
    store("a", OT_WAREHOUSE, "A", sResourceCargo(10, 30, 40, 0, 0), Vector2(0, 0), 1);
    store("b", OT_WAREHOUSE, "B", sResourceCargo(0, 41, 0, 0, 0), Vector2(0, 0), 0);
    writeLevels(levelElement());
    enterLevel(false);
    const auto& boxes = Platform::Headless::windows().m_messageBoxes;
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.title, "Error in Warehouse settings");
        EXPECT_EQ(box.text, "Warehouse capacity is less than amount of resources");
    }
    ASSERT_FALSE(m_map->getNotRunning());
    auto* a = dynamic_cast<cWarehouse*>(m_map->getPointObjects(index("A"), nullptr));
    auto* b = dynamic_cast<cWarehouse*>(m_map->getPointObjects(index("B"), nullptr));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getCargo(), sResourceCargo(10, 30, 40, 0, 0));
    EXPECT_EQ(b->getCargo(), sResourceCargo(0, 41, 0, 0, 0));
    EXPECT_FALSE(a->hasFreeSpace());
    // The free space is not cut off at zero: 60 less 70 gives -10. Code that uses it as an amount
    // to add has to expect a negative number.
    EXPECT_EQ(a->getFreeSpace(), -10);
    // An overfull store takes nothing and reports 0. If the negative space went through as an
    // amount, the addition would remove goods instead.
    EXPECT_EQ(a->addResourceItems(sResourceCargo::WOOD, 5), 0);
    EXPECT_EQ(a->getCargo()[sResourceCargo::WOOD], 40);
    // Money takes no room.
    EXPECT_EQ(a->addResourceItems(sResourceCargo::MONEY, 5), 5);
}

TEST_F(WarehouseTest, FreeSpaceIsTheCapacityLessTheGoodsOtherThanMoney) {
    // The goods fill all 60 places, and the 90 money must not push the free space below zero.
    roadLevel(sResourceCargo(90, 20, 20, 10, 10), 1);
    enter();
    cWarehouse* wh = warehouse();
    ASSERT_NE(wh, nullptr);
    EXPECT_FALSE(wh->hasFreeSpace());
    EXPECT_EQ(wh->getFreeSpace(), 0);
    EXPECT_EQ(wh->removeResourceItems(sResourceCargo::IRON, 3), 3);
    EXPECT_TRUE(wh->hasFreeSpace());
    EXPECT_EQ(wh->getFreeSpace(), 3);
    // A delivery brings the new-product effect onto the level map.
    EXPECT_EQ(wh->addResourceItems(sResourceCargo::IRON, 5), 3);
    rebaseLedger();
    EXPECT_TRUE(frames(2));
}

// ---- tooltips and plans -----------------------------------------------------------------------------

TEST_F(WarehouseTest, TheTooltipShowsTheStockAndItsFillOnceBuiltAndBeingBuiltBefore) {
    roadLevel(sResourceCargo(7, 10, 15, 10, 0), 1);
    // No arc leads to U, so this second store stands off the road, unbuilt at level 0.
    point("U", Vector2(700, 500));
    store("unbuilt", OT_WAREHOUSE, "U", {}, Vector2(0, 0), 0);
    enter();
    cWarehouse* wh = warehouse();
    ASSERT_NE(wh, nullptr);
    sInfoTipData cargo, price;
    wh->updateInfoTipCargo(cargo);
    wh->updateInfoTipPrice(price);
    EXPECT_EQ(cargo.text, u" ");
    EXPECT_EQ(cargo.amounts, (std::array<Int, 5>{7, 10, 15, 10, 0}));
    EXPECT_EQ(cargo.men, 0);
    // The fill counts 10 food, 15 wood and 10 stone, 35 of 60. The 7 money appears among the
    // amounts but not in this sum.
    EXPECT_EQ(price.text, u"35/60");

    cWarehouse* unbuilt = warehouse("unbuilt");
    ASSERT_NE(unbuilt, nullptr);
    // The state is set by hand, with no order behind it, and is put back to 0 once the text has
    // been checked.
    unbuilt->setUnitState(1);
    sInfoTipData building;
    unbuilt->updateInfoTipCargo(building);
    EXPECT_EQ(building.text, text("in_progress_of_building"));
    EXPECT_EQ(building.men, 0);
    unbuilt->setUnitState(0);
}

TEST_F(WarehouseTest, TheUpgradeButtonsRecordsSayInProgressWhileAStepRunsElseTheCapacityGainedAndThePrice) {
    // Product 22 is the warehouse's plan for level 2, the step this button offers.
    profileValues["Product22"] = 1;
    roadLevel(sResourceCargo(0, 10, 15, 10, 0), 1, sResourceCargo(300, 0, 0, 0, 0));
    enter();
    cWarehouse* wh = warehouse();
    ASSERT_NE(wh, nullptr);
    ASSERT_TRUE(wh->isPlayerConnected());
    // The button's look is brought up to date by this call, so it is repeated below after the unit
    // state changes.
    wh->updateView(false);
    cTips<cBuyButton>* button = wh->getUpgradeButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->getVisible());
    sInfoTipData cargo, price;
    button->updateInfoTipCargo(cargo);
    button->updateInfoTipPrice(price);
    EXPECT_EQ(cargo.text, u" ");
    // For this record the first amount carries the capacity gained, not money.
    EXPECT_EQ(cargo.amounts[0], 20); // 80 at level 2 less 60
    EXPECT_EQ(cargo.men, -1);
    EXPECT_TRUE(cargo.showWithPlus);
    // The record at the present level's index holds the price and men of the step that leaves it,
    // so index 1 describes the step from level 1 to level 2.
    const cUpgrade* step = wh->getLevels()[1];
    EXPECT_EQ(price.amounts[0], const_cast<cUpgrade*>(step)->getPrice()[0]);
    EXPECT_EQ(price.men, step->getMenAmount());
    EXPECT_TRUE(price.useLevelStock);

    wh->setUnitState(1);
    wh->updateView(false);
    // The same two records are filled a second time on purpose: the amounts and flags of the idle
    // case must not linger, and the price has to equal a fresh record.
    button->updateInfoTipCargo(cargo);
    button->updateInfoTipPrice(price);
    EXPECT_EQ(cargo.text, text("in_progress"));
    EXPECT_EQ(cargo.men, 0);
    EXPECT_EQ(price, sInfoTipData());
    wh->setUnitState(0);
    profileValues.erase("Product22");
}

TEST_F(WarehouseTest, ItsPlansAreTheProducts21To25ForLevels1To5) {
    roadLevel({}, 1);
    enter();
    cWarehouse* wh = warehouse();
    ASSERT_NE(wh, nullptr);
    // The index is the level. The list reaches one past the plans at both ends, where levels 0 and
    // 6 give -1. Levels 4 and 5 have plans although the shipped prototype stops at level 3.
    const Int expected[] = {-1, 21, 22, 23, 24, 25, -1};
    for (Int level = 0; level < 7; ++level) EXPECT_EQ(wh->getUpgradePlanId(level), expected[level]) << level;
    EXPECT_EQ(wh->getUpgradeTipId(), 60);
    EXPECT_EQ(wh->getType(), 9);
}

// ---- built and upgraded by the men -------------------------------------------------------------------

// A connected warehouse not built yet, two providers and the men of the start point: a click orders
// its first step; the men bring the goods and work the step's time; it stands at level 1.
TEST_F(WarehouseTest, TheRealMenBuildAConnectedWarehouseAfterTheDeliveriesAndTheUpgradeTime) {
    profileValues["Product21"] = 1;
    point("S", Vector2(100, 300));
    point("W", Vector2(300, 300));
    point("P", Vector2(500, 300));
    arc("S", "W");
    arc("W", "P");
    startPoint("S", sResourceCargo(20, 0, 4, 0, 0), 0, 0, 1000);
    store("wh", OT_WAREHOUSE, "W", {}, Vector2(0, 0), 0);
    store("other", OT_WAREHOUSE, "P", sResourceCargo(20, 0, 10, 0, 0), Vector2(0, 0), 1);
    enter();
    man("m1", "S");
    man("m2", "S");
    cWarehouse* wh = warehouse();
    ASSERT_NE(wh, nullptr);
    ASSERT_TRUE(wh->isPlayerConnected());
    // Whether a step is allowed is judged by the cached stock, so that cache is refreshed before
    // the question is asked.
    m_map->updateGlobalResources(true);
    ASSERT_TRUE(wh->isUpgradeAllowed());
    const cUpgrade* first = wh->getLevels()[0];
    ASSERT_EQ(first->getMenAmount(), 1);
    wh->buildingClicked();
    // State 1 means that the order is placed and its goods are still on their way. State 2 follows
    // once they are there and the work can go on.
    EXPECT_EQ(wh->getUnitState(), 1);
    // The step's two seconds of work come after the walks.
    ASSERT_TRUE(frames(60 * 2));
    EXPECT_EQ(wh->getUpgradeLevel(), 0);
    Bool sawDelivery = false;
    // The limit of 3600 frames turns a crew that never finishes into a failed test instead of an
    // endless one. State 2 is looked for in every frame because it passes: by the time the level
    // has risen the unit is back at 0.
    for (Int k = 0; k < 60 * 60 && wh->getUpgradeLevel() == 0; ++k) {
        ASSERT_TRUE(frame());
        sawDelivery = sawDelivery || wh->getUnitState() == 2;
    }
    EXPECT_TRUE(sawDelivery);
    ASSERT_EQ(wh->getUpgradeLevel(), 1);
    EXPECT_EQ(wh->getUnitState(), 0);
    EXPECT_EQ(wh->getCapacity(), 60);
    EXPECT_EQ(wh->cCargoStorage::getCapacity(), 60);
    const cState* look = wh->findVisualState("wait_state_upgrade_1");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(wh->getNormalTexture(), const_cast<cState*>(look)->getPicture());
    const cState* base = wh->findVisualState("common_base");
    const cState* shadow = wh->findVisualState("wait_state_upgrade_1_base");
    ASSERT_TRUE(base && shadow);
    // The base picture has one look shared by the levels, while the shadow's look is named after
    // the level reached.
    EXPECT_TRUE(static_cast<const cState&>(*wh->getBasePicture()) == *base);
    EXPECT_TRUE(static_cast<const cState&>(*wh->getShadowPicture()) == *shadow);
    // Level 1's mask: the picture's 56 x 48 pixels, its top left corner clear.
    ASSERT_TRUE(wh->hasUpgradeMask());
    // The mask is indexed by x and then y: the outer size is the width of 56, the inner one the
    // height of 48. The pixel at 15, 15 is still clear, 16, 16 is set, and 55, 47 is the far
    // corner.
    const VECTOR_VECTOR_BOOL& mask = wh->getUpgradeMask();
    ASSERT_EQ(mask.size(), 56u);
    ASSERT_EQ(mask.front().size(), 48u);
    EXPECT_FALSE(mask[0][0]);
    EXPECT_FALSE(mask[15][15]);
    EXPECT_TRUE(mask[16][16]);
    EXPECT_TRUE(mask[55][47]);
    // Level 1 is not the last level, so this step gives no award.
    EXPECT_TRUE(cAwardManager::instance()->getGivenAwards().empty());
    profileValues.erase("Product21");
}

// Each step to the last level gives award 4 once; a step to another level gives none.
TEST_F(WarehouseTest, AStepToTheLastLevelGivesAward4OnceEachTime) {
    profileValues["Product22"] = 1;
    profileValues["Product23"] = 1;
    // The warehouse's own wood and stone and the start point's money have to pay for two steps in
    // a row, as there is no other store.
    roadLevel(sResourceCargo(0, 0, 30, 20, 0), 1, sResourceCargo(500, 0, 0, 0, 0));
    enter();
    man("m1", "S");
    man("m2", "S");
    cWarehouse* wh = warehouse();
    ASSERT_NE(wh, nullptr);
    TestSupport::cInstantCrew crew;
    // Each call orders one step through the button's click handler, lets the crew finish it at
    // once and checks that the level rose by exactly one. A failed ASSERT in here leaves only the
    // lambda, and the test itself goes on.
    const auto step = [&] {
        // The step before has spent goods, or the test has added some, so the cached stock is
        // renewed before the next order.
        m_map->updateGlobalResources(true);
        const Int before = wh->getUpgradeLevel();
        cUpgradableBuilding::onUpgradeClick(wh->getUpgradeButton());
        ASSERT_NE(wh->getUnitState(), 0) << "no step was ordered at level " << before;
        crew.carryOut(wh->getStepTransaction());
        ASSERT_EQ(wh->getUpgradeLevel(), before + 1);
        ASSERT_TRUE(frame());
    };
    wh->updateView(false);
    step();
    EXPECT_EQ(wh->getCapacity(), 80);
    EXPECT_TRUE(cAwardManager::instance()->getGivenAwards().empty());
    step();
    EXPECT_EQ(wh->getCapacity(), 100);
    // Level 3, with its capacity of 100, is the last one, so this second step is the one that
    // gives the award.
    EXPECT_EQ(cAwardManager::instance()->getGivenAwards(), std::vector<Int>{4});
    // Brought down a level and built up again: given again.
    ASSERT_TRUE(wh->degrade(1));
    // The two steps used up stock, so wood and stone are added by hand for the third. They are
    // booked nowhere, hence the rebase that follows.
    wh->getCargo()[sResourceCargo::WOOD] += 15;
    wh->getCargo()[sResourceCargo::STONE] += 10;
    rebaseLedger();
    wh->updateView(false);
    step();
    EXPECT_EQ(cAwardManager::instance()->getGivenAwards(), (std::vector<Int>{4, 4}));
    profileValues.erase("Product22");
    profileValues.erase("Product23");
}

// ---- the shipped levels ------------------------------------------------------------------------------

class ShippedWarehousesTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        copyStrings(root());
        cLevelFixture::SetUp();
        startHiddenLevel();
        if (!cGameStrings::instance()) m_strings = std::make_unique<cGameStrings>();
        // The shipped level file replaces the one the file manager holds under this name, so the
        // levels entered below are the real ones.
        cFileManager::instance()->replaceFile(
            "LevelMap.lvl", TestSupport::readFile(std::filesystem::path(QUORVIN_DATA_DIR) / "LevelMap.lvl"));
    }
    void TearDown() override {
        cLevelFixture::TearDown();
        m_strings.reset();
    }
    std::unique_ptr<cGameStrings> m_strings;
};

TEST_F(ShippedWarehousesTest, NoShippedLevelOpensTheWarehousesBox) {
    for (Int level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        // The list of boxes outlives a level, so it is emptied for each one. Otherwise a box
        // opened by one level would fail the levels after it too.
        Platform::Headless::windows().m_messageBoxes.clear();
        profileValues["CurrentLevel"] = level;
        enterLevel(false);
        // The text after the check is evaluated only when the check fails, that is when the list
        // has a first box. Calling front() on an empty list would be undefined.
        EXPECT_TRUE(Platform::Headless::windows().m_messageBoxes.empty())
            << Platform::Headless::windows().m_messageBoxes.front().text;
        EXPECT_FALSE(m_map->getNotRunning());
        // The map is cleared first and the scavenger freed after it, so that whatever the clearing
        // discards is gone before the next level is entered.
        m_map->clear();
        Engine::cScavenger::free();
    }
}

TEST_F(ShippedWarehousesTest, LevelOneHasAWarehouseOfEveryLook) {
    profileValues["CurrentLevel"] = 1;
    enterLevel(false);
    ASSERT_TRUE(Platform::Headless::windows().m_messageBoxes.empty());
    struct sCase {
        Int point, level, minLevel;
        Bool connected;
    };
    // Levels 0, 1 and 2 all occur, level 1 both connected with the player and not. Only the
    // warehouse at point 13 has a minimum level above zero.
    const sCase cases[] = {{2, 1, 0, true}, {0, 0, 0, true}, {7, 1, 0, false}, {13, 2, 1, false}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.point);
        auto* wh = dynamic_cast<cWarehouse*>(m_map->getPointObjects(c.point, nullptr));
        ASSERT_NE(wh, nullptr);
        EXPECT_EQ(wh->getUpgradeLevel(), c.level);
        EXPECT_EQ(wh->getMinLevel(), c.minLevel);
        EXPECT_EQ(wh->isPlayerConnected(), c.connected);
        // The look's name ends in the level number, so a building at level 2 must show the picture
        // of wait_state_upgrade_2.
        const cState* look = wh->findVisualState("wait_state_upgrade_" + std::to_string(c.level));
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(wh->getNormalTexture(), const_cast<cState*>(look)->getPicture());
    }
    auto* stocked = dynamic_cast<cWarehouse*>(m_map->getPointObjects(2, nullptr));
    ASSERT_NE(stocked, nullptr);
    sInfoTipData price;
    stocked->updateInfoTipPrice(price);
    // The warehouse at point 2 is at level 1, hence the 60. The 35 are its goods other than money.
    EXPECT_EQ(price.text, u"35/60");
}

} // namespace
