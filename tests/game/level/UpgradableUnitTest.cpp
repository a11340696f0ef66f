// The upgradable unit on the level screen's stand-in, over a test unit with a settable way point,
// a bar its test gives and upgrade records from "Unit.xml" or built in code: ordering goods from a
// provider and from the men being loaded, the deliveries handed straight to a man, the two
// negative-amount texts, when an upgrade is allowed, the men of one order, the base's goals,
// finishing an upgrade, a unit without bar or effect, a level past its records, the 28-byte state.
#include "game/level/UpgradableUnit.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "game/buildings/Building.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/interface/effects/SimpleEffect.h"
#include "game/level/GoalsList.h"
#include "game/men/DeliveryGoal.h"
#include "game/men/FriendMan.h"
#include "game/men/LoadGoal.h"
#include "game/men/tasks/ManUpgradeTask.h"
#include "game/men/tasks/ManWalkTask.h"
#include "support/BusyWalker.h"
#include "support/Errors.h"
#include "support/LevelFixture.h"
#include "support/LevelMen.h"
#include "support/TestGoal.h"

#include <filesystem>
#include <memory>

using namespace Engine;
using TestSupport::errorOf;
using TestSupport::parseXml;

namespace {

// Both bases bring their own loading and state, so the unit joins them here. The way point and the
// upgrade records are the parts a test varies: the point decides whether men can reach the unit,
// the records decide which steps it has.
class cTestUnit : public cLevelObject, public cUpgradableUnit {
public:
    using cLevelObject::cLevelObject;
    ~cTestUnit() noexcept override = default;

    Int getType() override { return 101; }
    Int getUnitUnderPoint() override { return m_underPoint; }
    void upgrade() override { ++m_upgrades; }
    Bool degrade(Int _amount) override {
        (void)_amount;
        return false;
    }

    // The level object's keys, the unit's bar and store, then one record per child of "Upgrades".
    void loadXML(iXML* _xml_doc) override {
        // Each base reads its own part of the same element. Neither adds the upgrade records, so
        // without the lines below the unit would have no step at all.
        cLevelObject::loadXML(_xml_doc);
        cUpgradableUnit::loadXML(_xml_doc);
        iXML* upgrades = nullptr;
        // An element without "Upgrades" is allowed and leaves the list of records empty. The unit
        // built from a lone "Progress" element relies on this.
        if (!_xml_doc->getChild("Upgrades", upgrades) || !upgrades) return;
        TAG_LIST records;
        upgrades->get("Upgrade", records);
        // The position in the list is the level the step starts from: the first record, with
        // upgrade number 1, serves a unit at level 0.
        for (iXML* record : records) {
            auto* level = new cUpgrade();
            level->loadXML(record);
            getLevels().push_back(level);
        }
    }

    // The destination of the goals the unit makes. The level's table has no point 42, which is
    // enough for goals that are only posted. Where a man must find a road, the tests set 0, the
    // point he stands on.
    Int m_underPoint = 42;
    Int m_upgrades = 0;
};

class cTestBuilding : public cBuilding {
public:
    using cBuilding::cBuilding;
    Int getType() override { return 9; }
};

class UpgradableUnitTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startHiddenLevel();
        enterBareLevel();
        m_unit = new cTestUnit(m_map);
        // The bar is given before loading, because loading creates none: a unit without one still
        // has a null bar after reading a "Progress" element.
        m_unit->setProgressBar(new cProgressFloatExt(m_unit));
        m_unit->loadXML(
            parseXml(TestSupport::readFile(std::filesystem::path(QUORVIN_FIXTURES) / "level/Unit.xml")).get());
        m_provider = new cTestBuilding(m_map);
        // This becomes the source point of the goals ordered from the provider, while the unit's
        // own point becomes their destination.
        m_provider->getUnderPoints() = {7};
        // The limit does not hold back money: 200 put in later are all there, since 120 ordered
        // from them leave 80.
        m_provider->setCapacity(100);
    }
    cGoalsList& goals() { return *m_map->getGoalsList(); }
    // A player's man carrying the goods.
    cFriendMan* man(const sResourceCargo& _cargo) {
        auto* friendMan = new cFriendMan();
        friendMan->getCargo() = _cargo;
        return friendMan;
    }
    // A man on his way from a load with the goods: busy with a load goal past its source.
    cFriendMan* loadingMan(const sResourceCargo& _cargo) {
        // The load goal is what marks him as a man being loaded. Goods in his hands are not
        // enough, as the plain carriers made by man() show.
        cFriendMan* friendMan = man(_cargo);
        friendMan->setCurrentPoint(0);
        auto* goal = new cLoadGoal(7, 42, 1);
        goal->setHeadingForSource(false);
        friendMan->setGlobalGoal(goal);
        return friendMan;
    }
    // A man holding a goal of that type and transaction.
    cFriendMan* manWithGoal(Int _type, Long _transaction) {
        // The goal is given directly, without a road or a task. Its type and transaction are what
        // the unit compares when it counts and hires men.
        cFriendMan* friendMan = man(sResourceCargo());
        auto* goal = new TestSupport::cTestGoal();
        goal->setType(_type);
        goal->setTransaction(_transaction);
        friendMan->setGlobalGoal(goal);
        return friendMan;
    }

    cTestUnit* m_unit = nullptr;
    cTestBuilding* m_provider = nullptr;
};

TEST_F(UpgradableUnitTest, TheRecordsTheBarAndTheDeliveredStoreComeFromTheUnitsElement) {
    ASSERT_EQ(m_unit->getLevels().size(), 3u);
    cUpgrade& first = *m_unit->getLevels()[0];
    EXPECT_EQ(first.getUpgradeNumber(), 1);
    EXPECT_EQ(first.getUpgradeTime(), 4.0f);
    EXPECT_EQ(first.getMenAmount(), 2);
    EXPECT_EQ(first.getCapacity(), 10);
    EXPECT_EQ(first.getTextureMask(), "Textures/mask.png");
    EXPECT_EQ(first.getMaskOffset(), Vector2(2, 3));
    EXPECT_EQ(first.getPrice(), sResourceCargo(120, 0, 3, 0, 0));
    // The third record has no price. It describes the last level rather than a step to pay for.
    EXPECT_EQ(m_unit->getLevels()[2]->getPrice(), sResourceCargo());
    ASSERT_NE(m_unit->getProgress(), nullptr);
    EXPECT_EQ(m_unit->getProgress()->getParent(), m_unit);
    EXPECT_EQ(m_unit->getProgress()->m_maxValue, 10.0f);
    ASSERT_NE(m_unit->getDelivered().getCargoProgress(), nullptr);
    // The unit is at level 0, so its time and its men are those of the first record, 4 seconds'
    // worth of value and 2 men.
    EXPECT_EQ(m_unit->getUpgradeTime(), 4.0f);
    EXPECT_EQ(m_unit->getNeededMen(GT_UPGRADE), 2);
    // A delivery goal gets -1, which differs from the 0 that an upgrade goal gets at a level
    // without a record. Callers must not mix up the two.
    EXPECT_EQ(m_unit->getNeededMen(GT_DELIVERY), -1);
}

TEST_F(UpgradableUnitTest, OrderingFromAProviderSetsTheGoodsAsideAndPostsOneGoalPerItemOrOneForMoney) {
    m_provider->addResourceItems(2, 5);
    m_provider->addResourceItems(0, 200);
    const Long id = cGoalsList::newTransaction();
    EXPECT_EQ(m_unit->createDeliveryGoalForBuilding(m_provider, 2, 3, id), 3);
    // Ordered goods move from the free cargo to the locked one at once: of 5 items, 3 are locked
    // and 2 remain, so a second order cannot promise the same items again.
    EXPECT_EQ(m_provider->getCargo()[2], 2);
    EXPECT_EQ(m_provider->getLockedCargo()[2], 3);
    ASSERT_EQ(goals().getGoals().size(), 3u);
    for (cGoal* goal : goals().getGoals()) {
        EXPECT_EQ(goal->getType(), GT_DELIVERY);
        EXPECT_EQ(goal->getIndex(), 1);
        EXPECT_EQ(goal->getSrcPoint(), 7);
        EXPECT_EQ(goal->getDstPoint(), 42);
        EXPECT_EQ(goal->getCargoType(), 2);
        EXPECT_EQ(goal->getTransaction(), id);
        EXPECT_TRUE(goal->isHeadingForSource());
    }
    // For money the return value is still the amount, but one goal carries all of it in its index.
    // For other goods each goal has index 1 and stands for a single item.
    EXPECT_EQ(m_unit->createDeliveryGoalForBuilding(m_provider, 0, 120, id), 120);
    ASSERT_EQ(goals().getGoals().size(), 4u);
    // The money goal was posted last, yet it is found at the front of the list.
    EXPECT_EQ(goals().getGoals().front()->getIndex(), 120);
    EXPECT_EQ(m_provider->getCargo()[0], 80);
    // A provider holding less yields fewer goals; one holding nothing, none.
    EXPECT_EQ(m_unit->createDeliveryGoalForBuilding(m_provider, 2, 10, id), 2);
    EXPECT_EQ(m_unit->createDeliveryGoalForBuilding(m_provider, 3, 4, id), 0);
    // An order larger than the stock takes what is there: 80 are left after the 120, so 80 of the
    // 500 are ordered, again with one goal.
    EXPECT_EQ(m_unit->createDeliveryGoalForBuilding(m_provider, 0, 500, id), 80);
    EXPECT_EQ(m_unit->createDeliveryGoalForBuilding(m_provider, 0, 5, id), 0);
    // The sum is 3 goals for items, 1 for the 120 money, 2 for the remaining items and 1 for the
    // 80 money. The two orders that returned 0 posted none.
    EXPECT_EQ(goals().getGoals().size(), 7u);
}

TEST_F(UpgradableUnitTest, ANegativeAmountIsRefusedWithItsText) {
    m_provider->addResourceItems(2, 5);
    EXPECT_EQ(errorOf([&] { m_unit->createDeliveryGoalForBuilding(m_provider, 2, -1, 1); }),
        "cUpgradableUnit::createDeliveryGoalForBuilding(): needed amount < 0");
    // Mind the order of arguments: here the amount comes last, after the transaction, while the
    // order from a provider takes the amount before the transaction.
    EXPECT_EQ(errorOf([&] { m_unit->createDeliveryGoalsForLoadingMen(2, 1, -1); }),
        "cUpgradableUnit::createDeliveryGoalsForLoadingMen(): needed amount < 0");
    // The amount is checked before anything is locked or posted, so a refused order leaves the
    // provider and the goal list as they were.
    EXPECT_EQ(m_provider->getCargo()[2], 5);
    EXPECT_TRUE(goals().getGoals().empty());
}

TEST_F(UpgradableUnitTest, TheMenBeingLoadedCoverWhatIsMissingOneItemByDeliveryMoreAtOnce) {
    // The men stand on the unit's point: a road leads them there.
    m_unit->m_underPoint = 0;
    const Long id = cGoalsList::newTransaction();
    // The delivered store needs its room before goods can be put in. The kind used below is not in
    // the step's price, so the room is not divided by kind.
    m_unit->updateUpgradeCargoCapacity();
    cFriendMan* four = loadingMan(sResourceCargo(0, 4, 0, 0, 0));
    // The man holds 4 and 3 are missing, so 3 go straight into the store and he keeps 1. The
    // result counts delivery goals made, not goods covered, hence 0.
    EXPECT_EQ(m_unit->createDeliveryGoalsForLoadingMen(1, id, 3), 0);
    EXPECT_EQ(four->getCargo()[1], 1);
    EXPECT_EQ(m_unit->getDelivered().getCargo()[1], 3);
    EXPECT_NE(four->getGlobalGoal(), nullptr);
    // He stops loading.
    delete four->getGlobalGoal();
    // Otherwise the item he still holds would let him take part in the next order and change its
    // numbers.
    four->setGlobalGoal(nullptr);

    // One who carries a single item gets the delivery; one emptied stops loading; a dead one is
    // skipped.
    cFriendMan* gone = loadingMan(sResourceCargo(0, 5, 0, 0, 0));
    cFriendMan* two = loadingMan(sResourceCargo(0, 2, 0, 0, 0));
    cFriendMan* single = loadingMan(sResourceCargo(0, 1, 0, 0, 0));
    // The delivery will take the place of this load goal without deleting it, so the pointer is
    // kept now and freed at the end of the test.
    const std::unique_ptr<cGoal> singleLoad(single->getGlobalGoal());
    delete gone;
    // The emptied man waits: free of his goal and offered the goal of a busy man.
    const TestSupport::cBusyWalker busy(0);
    // Of the 4 missing, the second man hands over his 2 at once and the single carrier gets a
    // delivery for his 1. One item stays uncovered, and the result is the one delivery.
    EXPECT_EQ(m_unit->createDeliveryGoalsForLoadingMen(1, id, 4), 1);
    EXPECT_EQ(two->getCargo()[1], 0);
    EXPECT_EQ(two->getGlobalGoal(), nullptr);
    EXPECT_EQ(busy.offeredTo(), std::vector<cMan*>{two});
    ASSERT_NE(single->getGlobalGoal(), nullptr);
    EXPECT_EQ(single->getGlobalGoal()->getType(), GT_DELIVERY);
    EXPECT_EQ(single->getGlobalGoal()->getDstPoint(), 0);
    // He already carries the item, so the goal starts on its second half and sends him straight to
    // the unit.
    EXPECT_FALSE(single->getGlobalGoal()->isHeadingForSource());
    EXPECT_EQ(single->getGlobalGoal()->getTransaction(), id);
    ASSERT_NE(single->getWalkTask(), nullptr);
    EXPECT_EQ(single->getWalkTask()->getPath().back(), 0);
    // These are the 3 from the first order and the 2 handed over now. The single carrier's item is
    // still on its way and is not counted.
    EXPECT_EQ(m_unit->getDelivered().getCargo()[1], 5);
    // Nothing missing asks nobody.
    EXPECT_EQ(m_unit->createDeliveryGoalsForLoadingMen(1, id, 0), 0);
}

TEST_F(UpgradableUnitTest, ADeliveryStraightToAManRegistersItsTransactionAndARefusedOneLeavesNoGoal) {
    // Goals are counted as a difference, so that goals alive before the test do not matter.
    const Int live = cGoal::getLiveCount();
    const Long id = cGoalsList::newTransaction();
    auto* pending = new cDeliveryGoal(7, 42, 2);
    pending->setTransaction(id);
    goals().addGoal(pending);
    // The carrier stands on the unit's point: a road leads him there.
    m_unit->m_underPoint = 0;
    cFriendMan* carrier = man(sResourceCargo(0, 0, 1, 0, 0));
    carrier->setCurrentPoint(0);
    EXPECT_EQ(m_unit->createDeliveryGoalForMan(carrier, 2, id), 1);
    EXPECT_EQ(goals().getRegisteredTransactions(), (std::set<Long>{id}));
    // The two are the pending goal and the one the carrier took.
    EXPECT_EQ(cGoal::getLiveCount(), live + 2);

    // No road leads him to a point outside the level's table.
    m_unit->m_underPoint = 42;
    cFriendMan* stuck = man(sResourceCargo(0, 0, 1, 0, 0));
    stuck->setCurrentPoint(0);
    // The count below stays at two above the start: the goal made for this man is deleted when he
    // cannot walk, and he is left without one.
    EXPECT_EQ(m_unit->createDeliveryGoalForMan(stuck, 2, id), 0);
    EXPECT_EQ(stuck->getGlobalGoal(), nullptr);
    EXPECT_EQ(cGoal::getLiveCount(), live + 2);
}

TEST_F(UpgradableUnitTest, AnUpgradeIsAllowedWithTheGoodsAndMenOfTheStepAndNeverAtTheLastLevel) {
    // Exactly the price of the first step, and with two men exactly its crew. Taking away one man
    // or one unit of money is then enough to refuse it.
    m_map->setGlobalCargo(sResourceCargo(120, 0, 3, 0, 0));
    TestSupport::setLevelMen(*m_map, 2);
    EXPECT_TRUE(m_unit->isUpgradeAllowed());
    TestSupport::setLevelMen(*m_map, 1);
    EXPECT_FALSE(m_unit->isUpgradeAllowed());
    TestSupport::setLevelMen(*m_map, 2);
    m_map->setGlobalCargo(sResourceCargo(119, 0, 3, 0, 0));
    EXPECT_FALSE(m_unit->isUpgradeAllowed());

    m_map->setGlobalCargo(sResourceCargo(9999, 99, 99, 99, 99));
    TestSupport::setLevelMen(*m_map, 99);
    m_unit->setUpgradeLevel(1);
    EXPECT_TRUE(m_unit->isUpgradeAllowed());
    // Three records allow two upgrades, from levels 0 and 1. At level 2 a record still exists and
    // its empty price is covered, yet no further step is allowed.
    m_unit->setUpgradeLevel(2);
    EXPECT_FALSE(m_unit->isUpgradeAllowed());
}

TEST_F(UpgradableUnitTest, ALevelPastTheRecordsOrBeforeThemHasNoStep) {
    m_map->setGlobalCargo(sResourceCargo(9999, 99, 99, 99, 99));
    TestSupport::setLevelMen(*m_map, 99);
    // With three records, 3 is the first index past the end and -1 lies before the start. Goods
    // and men are plentiful, so a refusal can only come from the missing step.
    for (Int level : {3, 50, -1}) {
        m_unit->setUpgradeLevel(level);
        // The pointer can be followed even without a step: it leads to an empty cargo and is not
        // null.
        EXPECT_EQ(*m_unit->getNeededCargo(), sResourceCargo());
        EXPECT_EQ(m_unit->getNeededMen(GT_UPGRADE), 0);
        EXPECT_EQ(m_unit->getUpgradeTime(), 0.0f);
        EXPECT_FALSE(m_unit->isUpgradeAllowed());
        m_unit->updateUpgradeCargoCapacity();
        EXPECT_EQ(m_unit->getDelivered().getCapacity(), 0);
        EXPECT_EQ(m_unit->getNeededResources(2), 0);
    }
    cTestUnit empty(m_map);
    EXPECT_FALSE(empty.isUpgradeAllowed());
    EXPECT_EQ(*empty.getNeededCargo(), sResourceCargo());
    // With no step nothing is missing, so this is true while an upgrade is refused. It cannot
    // stand in for the check that an upgrade is allowed.
    EXPECT_TRUE(empty.isEnoughForUpgrade());
}

TEST_F(UpgradableUnitTest, OnlyMenOfTheSameOrderCountAndAreHired) {
    const Long older = cGoalsList::newTransaction();
    const Long current = cGoalsList::newTransaction();
    auto goal = std::make_unique<TestSupport::cTestGoal>();
    goal->setType(GT_UPGRADE);
    goal->setTransaction(current);
    cFriendMan* old = manWithGoal(GT_UPGRADE, older);
    cFriendMan* carrier = manWithGoal(GT_DELIVERY, current);
    cFriendMan* first = manWithGoal(GT_UPGRADE, current);
    for (cMan* arrived : {static_cast<cMan*>(old), static_cast<cMan*>(carrier), static_cast<cMan*>(first)})
        m_unit->addMan(arrived);
    // Adding a man twice keeps one entry. Otherwise he would count as two and fill the crew of 2
    // alone.
    m_unit->addMan(first);
    EXPECT_EQ(m_unit->getMen().size(), 3u);
    // Three men have arrived, but one belongs to an older order and one is delivering. Only one
    // matches both the type and the transaction, and two are needed.
    EXPECT_FALSE(m_unit->isMenEnough(goal.get()));
    cFriendMan* second = manWithGoal(GT_UPGRADE, current);
    m_unit->addMan(second);
    EXPECT_TRUE(m_unit->isMenEnough(goal.get()));
    m_unit->hireMen(goal.get());
    // The hired men work on the unit; the others do nothing.
    for (cFriendMan* hired : {first, second}) {
        auto* work = dynamic_cast<cManUpgradeTask*>(hired->getTask());
        ASSERT_NE(work, nullptr);
        EXPECT_EQ(work->getUnit(), m_unit);
    }
    EXPECT_EQ(old->getTask(), nullptr);
    EXPECT_EQ(carrier->getTask(), nullptr);
    // A man who died no longer counts.
    delete second;
    EXPECT_FALSE(m_unit->isMenEnough(goal.get()));
    // Four different men were added, and the one who died has left the list by himself, so no
    // dangling pointer is kept.
    EXPECT_EQ(m_unit->getMen().size(), 3u);
}

TEST_F(UpgradableUnitTest, TheBasesGoalsSizeTheDeliveredStoreToTheWholePriceAndRecountTheLevel) {
    // The panel shows a stock the level does not hold until the level counts its stock again.
    cControlPanel* panel = m_map->getControlPanel();
    panel->setGlobalResources(sResourceCargo(1, 2, 3, 4, 5), 0, 0);
    EXPECT_TRUE(m_unit->createUpgradeGoals());
    // The room is the sum over all kinds in the price: 120 money and 3 items.
    EXPECT_EQ(m_unit->getDelivered().getCapacity(), 123);
    EXPECT_EQ(panel->getStock(), m_map->getGlobalCargo(false));
    m_unit->addUpgradeResources(0, 120);
    m_unit->addUpgradeResources(2, 2);
    EXPECT_EQ(m_unit->getNeededResources(2), 1);
    EXPECT_FALSE(m_unit->isEnoughForUpgrade());
    m_unit->addUpgradeResources(2, 1);
    EXPECT_EQ(m_unit->getNeededResources(2), 0);
    EXPECT_TRUE(m_unit->isEnoughForUpgrade());
}

TEST_F(UpgradableUnitTest, FinishingReleasesTheWorkersAndTheFreeMenEmptiesTheGoodsAndHidesTheEffect) {
    m_unit->createUpgradeEffect(m_map);
    cSimpleEffect* effect = m_unit->getUpgradeEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), m_map);
    EXPECT_FALSE(effect->getVisible());
    // The effect is created hidden, so it is shown here to make its hiding at the finish visible.
    effect->show();
    m_unit->createUpgradeGoals();
    m_unit->addUpgradeResources(0, 50);
    m_unit->setUpgradingState();
    m_unit->setWorkCounter(3);
    cFriendMan* worker = manWithGoal(GT_UPGRADE, 1);
    cFriendMan* idle = man(sResourceCargo());
    cFriendMan* carrier = manWithGoal(GT_DELIVERY, 1);
    for (cMan* arrived : {static_cast<cMan*>(worker), static_cast<cMan*>(idle), static_cast<cMan*>(carrier)})
        m_unit->addMan(arrived);
    m_unit->showProgress(2, 8);
    EXPECT_TRUE(m_unit->getProgress()->getVisible());
    EXPECT_EQ(m_unit->getProgress()->m_maxValue, 8.0f);
    m_unit->setProgress(5);
    EXPECT_EQ(m_unit->getProgress()->m_currentValue, 5.0f);

    m_unit->finishUpgrade();
    // The worker on the upgrade and the man without a goal are let go. The carrier stays, because
    // his delivery is not part of the finished work.
    EXPECT_EQ(m_unit->getMen(), (std::vector<cMan*>{carrier}));
    EXPECT_EQ(m_unit->getDelivered().getCargo(), sResourceCargo());
    EXPECT_EQ(m_unit->getUnitState(), 0);
    EXPECT_EQ(m_unit->getWorkCounter(), 0);
    EXPECT_FALSE(effect->getVisible());
    m_unit->hideProgress();
    EXPECT_FALSE(m_unit->getProgress()->getVisible());
}

TEST_F(UpgradableUnitTest, TheGoodsAStepLetsGoAreBookedConsumedWhenItsMenFinishedElseDropped) {
    m_unit->createUpgradeGoals();
    struct sCase {
        const char* name;
        // Put into the work counter before the step ends. The step at level 0 needs 2 men, so 2
        // means the whole crew has done its work.
        Int finished;
        Bool cleared; // emptied by clearing its store rather than by finishing the step
        LongLong consumed, dropped;
    };
    const sCase cases[] = {
        {"a step whose men finished", 2, false, 4, 0},
        {"a step ended without its work", 0, false, 0, 4},
        {"a store cleared before a step", 0, true, 0, 4},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The level's books keep running from case to case, so each case compares against a copy
        // taken before its goods arrive.
        const cTacticMap::GOODS_BOOK consumed = m_map->getConsumedGoods(), dropped = m_map->getDroppedGoods();
        m_unit->addUpgradeResources(2, 3);
        m_unit->addUpgradeResources(0, 1);
        // The counter alone decides where the goods are booked: the 4 delivered are far below the
        // price of 123, and they still count as consumed when it is 2.
        m_unit->setWorkCounter(c.finished);
        if (c.cleared)
            m_unit->getDelivered().clearCargo();
        else
            m_unit->finishUpgrade();
        const auto more = [](const cTacticMap::GOODS_BOOK& _now, const cTacticMap::GOODS_BOOK& _before) {
            // Only the two kinds put in above are summed, 3 items and 1 money, which gives the 4
            // expected in one book or the other.
            return _now[0] - _before[0] + _now[2] - _before[2];
        };
        EXPECT_EQ(more(m_map->getConsumedGoods(), consumed), c.consumed);
        EXPECT_EQ(more(m_map->getDroppedGoods(), dropped), c.dropped);
        EXPECT_EQ(m_unit->getDelivered().getCargo(), sResourceCargo());
    }
}

TEST_F(UpgradableUnitTest, AUnitWithoutBarOrEffectRunsEveryProgressOperationAndFinishes) {
    cTestUnit bare(m_map);
    bare.loadXML(parseXml("<Unit><Progress/></Unit>").get());
    EXPECT_EQ(bare.getProgress(), nullptr);
    EXPECT_EQ(bare.getUpgradeEffect(), nullptr);
    bare.showProgress(1, 2);
    bare.setProgress(1);
    bare.hideProgress();
    // The state changes even though there is no effect to show, and finishing brings it back to 0.
    bare.setUpgradingState();
    EXPECT_EQ(bare.getUnitState(), 2);
    bare.finishUpgrade();
    EXPECT_EQ(bare.getUnitState(), 0);
}

TEST_F(UpgradableUnitTest, TheStateIs28BytesAndRoundTrips) {
    m_unit->createUpgradeGoals();
    m_unit->setUpgradeLevel(1);
    m_unit->setSecondValue(-7);
    m_unit->getDelivered().getCargo() = sResourceCargo(1, 2, 3, 4, 5);
    std::vector<unsigned char> bytes;
    cBufferWriter writer(&bytes);
    // The call names the base so that only the unit's own part is written, without the level
    // object's.
    m_unit->cUpgradableUnit::saveBinState(writer);
    // Seven values of four bytes: the level, the second value and the five amounts of the
    // delivered goods. A change in this size would break the reading of saved states.
    ASSERT_EQ(bytes.size(), 28u);

    // This unit has no records, and loading still restores level 1: the records come from XML and
    // are not part of the state.
    cTestUnit loaded(m_map);
    cBufferReader reader(&bytes);
    loaded.cUpgradableUnit::loadBinState(reader);
    EXPECT_EQ(loaded.getUpgradeLevel(), 1);
    EXPECT_EQ(loaded.getSecondValue(), -7);
    EXPECT_EQ(loaded.getDelivered().getCargo(), sResourceCargo(1, 2, 3, 4, 5));
}

} // namespace
