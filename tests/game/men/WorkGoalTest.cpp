// The work goals on a small level, the goods ledger checked after every frame: an upgrade's men
// held while its goods are awaited, lined up and waiting for each other, one upgrade's men before
// another's; market orders held until their turn, their cancel ending their own order, the deal's
// goods and their load goals; a mill's crew walking inside for its run, a cancelled run, its
// product carried round to the bay and on to the warehouses; the builder's start end; goals whose
// owner went.
#include "game/men/BuildBridgeRoadGoal.h"
#include "game/men/BuildFenceGoal.h"
#include "game/men/BuildRoadGoal.h"
#include "game/men/LoadGoal.h"
#include "game/men/MarketGoal.h"
#include "game/men/MineGoal.h"
#include "game/men/UpgradeGoal.h"

#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Market.h"
#include "game/buildings/MarketTask.h"
#include "game/buildings/Mill.h"
#include "game/buildings/Ship.h"
#include "game/buildings/StartPoint.h"
#include "game/buildings/Upgrade.h"
#include "game/level/GoalsList.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/tasks/ManBuildRoadTask.h"
#include "game/men/tasks/ManUpgradeTask.h"
#include "game/men/tasks/ManWaitForUpgrade.h"
#include "game/men/tasks/ManWalkToLoadingBay.h"
#include "game/roads/RoadPlan.h"
#include "game/roads/TransRoad.h"
#include "support/JobPoster.h"
#include "support/ManLevel.h"
#include "support/TempDir.h"
#include "support/TestGoal.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>

using namespace Engine;
using TestSupport::cJobPoster;

namespace {

constexpr Int MONEY = sResourceCargo::MONEY;
constexpr Int WOOD = sResourceCargo::WOOD;
constexpr Int STONE = sResourceCargo::STONE;

// ---- without a level ---------------------------------------------------------------------------

TEST(WorkGoalKindsTest, EachKindAnswersItsTypeBookkeepingHeadingAndArrangement) {
    struct sCase {
        const char* name;
        std::unique_ptr<cGoal> goal;
        Int type;
        Bool independent;
        Bool heading;
        Bool arranged;
    };
    sCase cases[] = {
        {"upgrade", std::make_unique<cUpgradeGoal>(4), GT_UPGRADE, false, false, true},
        {"market", std::make_unique<cMarketGoal>(nullptr), GT_MARKET, false, false, false},
        {"road", std::make_unique<cBuildRoadGoal>(4, nullptr), GT_BUILD_ROAD, false, false, false},
        {"fence", std::make_unique<cBuildFenceGoal>(4, nullptr), GT_BUILD_FENCE, false, false, false},
        {"bridge road", std::make_unique<cBuildBridgeRoadGoal>(4, nullptr), GT_BUILD_BRIDGE_ROAD, false, false, false},
        {"mine", std::make_unique<cMineGoal>(4, STONE), GT_MINE, true, false, false},
        {"load", std::make_unique<cLoadGoal>(4, -1, STONE), GT_LOAD, true, true, false},
    };
    for (sCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.goal->getType(), c.type);
        EXPECT_EQ(c.goal->isIndependent(), c.independent);
        EXPECT_EQ(c.goal->isHeadingForSource(), c.heading);
        EXPECT_EQ(c.goal->mustBeArranged(), c.arranged);
        EXPECT_EQ(c.goal->getIndex(), 0);
        EXPECT_FALSE(c.goal->assign(nullptr));
    }
    EXPECT_FALSE(static_cast<cLoadGoal&>(*cases[6].goal).isToStartPoint());
}

// A market task that records the orders its goals end.
class cRecordingTask : public cShip {
public:
    void endOrder(Long _transaction) override {
        ended.push_back(_transaction);
        cShip::endOrder(_transaction);
    }
    std::vector<Long> ended;
};

TEST(WorkGoalKindsTest, AMarketGoalIsHeldWhileItsGoodsAreAwaitedItsOrderIsNotTheOldestOrItsShipHasNotDocked) {
    struct sCase {
        const char* name;
        Int state;
        std::vector<Long> orders;
        Bool ship;
        Bool turning;
        Bool held;
    };
    const sCase cases[] = {
        {"goods awaited", 1, {7}, false, false, true},
        {"the oldest order", 2, {7, 8}, false, false, false},
        {"not the oldest", 2, {6, 7}, false, false, true},
        {"no order queued", 2, {}, false, false, true},
        {"a ship sailing in", 2, {7}, true, false, true},
        {"a ship docked", 2, {7}, true, true, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cShip ship;
        cMarketTask market;
        cMarketTask& task = c.ship ? ship : market;
        ship.setTurning(c.turning);
        for (Long order : c.orders) task.addOrder(order);
        task.setUnitState(c.state);
        cMarketGoal goal(&task);
        goal.setTransaction(7);
        EXPECT_EQ(goal.filter(-1), c.held);
        // The dispatcher's current transaction is not asked.
        EXPECT_EQ(goal.filter(99), c.held);
    }
}

TEST(WorkGoalKindsTest, AMarketGoalsCancelEndsItsOwnOrderAndAShipLeavesAfterItsDeal) {
    cRecordingTask task;
    task.addOrder(5);
    task.addOrder(6);
    task.setTurning(true);
    auto goal = std::make_unique<cMarketGoal>(&task);
    goal->setTransaction(6);
    goal->cancel();
    EXPECT_EQ(task.ended, std::vector<Long>{6});
    EXPECT_TRUE(goal->isEnded());
    // The order ended leaves the queue; the one left awaits its goods again.
    EXPECT_EQ(task.getOrderQueue().size(), 1u);
    EXPECT_EQ(task.getUnitState(), 1);
    EXPECT_FALSE(task.isTurning());
    // Ended once: a second cancel ends nothing more.
    goal->cancel();
    EXPECT_EQ(task.ended.size(), 1u);
}

TEST(WorkGoalKindsTest, ALoadGoalIsHeldOnlyWhileItsMarketOrderIsQueued) {
    cMarketTask task;
    task.addOrder(3);
    cLoadGoal market(1, -1, WOOD, &task), mill(1, -1, WOOD);
    market.setTransaction(3);
    mill.setTransaction(3);
    EXPECT_TRUE(market.filter(-1));
    EXPECT_FALSE(mill.filter(-1));
    task.removeOldestOrder();
    EXPECT_FALSE(market.filter(-1));
}

// ---- on a small level ---------------------------------------------------------------------------

class cWorkLevel : public TestSupport::cManLevel {
protected:
    // start - w (warehouse) - m (stone mill) - s (a site) - t (a second site) - v (a far warehouse)
    // on roads; a shop at k beside the warehouse; a mill at level 3 at n beyond the far warehouse;
    // open land beyond the site.
    void build(Int _capacity = 1) {
        writePrototype(prototype({{"default_capacity", std::to_string(_capacity)}, {"speed_by_road", "100"}}));
        point("start", Vector2(100, 300));
        point("w", Vector2(300, 300));
        point("m", Vector2(500, 300));
        point("s", Vector2(700, 300));
        point("t", Vector2(900, 300));
        point("v", Vector2(1100, 300));
        point("n", Vector2(1300, 300));
        point("k", Vector2(300, 450));
        arc("start", "w");
        arc("w", "m");
        arc("m", "s");
        arc("s", "t");
        arc("t", "v");
        arc("v", "n");
        arc("w", "k");
        // x1 - x2 - x3 off the roads beyond the site, where a road may be planned.
        point("x1", Vector2(700, 150));
        point("x2", Vector2(900, 150));
        point("x3", Vector2(1100, 150));
        arc("s", "x1", ARC_OPEN_LAND);
        arc("x1", "x2", ARC_OPEN_LAND);
        arc("x2", "x3", ARC_OPEN_LAND);
        startPoint("start", sResourceCargo(500, 20, 20, 20, 20));
        store("wh", OT_WAREHOUSE, "w", sResourceCargo(100, 0, 10, 5, 0));
        mill("mill", OT_STONE_MILL, "m");
        store("site", OT_WAREHOUSE, "s", {}, Vector2(0, 0), 0);
        store("site2", OT_WAREHOUSE, "t", {}, Vector2(0, 0), 0);
        store("far", OT_WAREHOUSE, "v");
        mill("mill3", OT_STONE_MILL, "n", 3);
        store("shop", OT_SHOP, "k");
        enterQuiet();
        building("wh")->setCapacity(50);
        building("far")->setCapacity(50);
        building("mill")->setCapacity(20);
        building("mill3")->setCapacity(20);
        // The sites take the steps each test gives them in place of the warehouse's own levels,
        // store nothing, and their plans are owned.
        for (Int plan = 21; plan <= 25; ++plan) profileValues["Product" + std::to_string(plan)] = 1;
        for (const char* name : {"site", "site2"}) {
            std::vector<cUpgrade*>& levels = upgradable(name)->getLevels();
            for (cUpgrade* level : levels) delete level;
            levels.clear();
            building(name)->setCapacity(0);
        }
        rebaseLedger();
        m_map->setTasksProcessDelay(0);
        addCheck("watch", [this] {
            for (const auto& handle : m_map->getMen())
                if (cMan* man = handle.get()) {
                    if (dynamic_cast<cManWalkToLoadingBay*>(man->getTask())) m_sawBayWalk = true;
                    if (!man->getVisible()) m_sawHidden = true;
                }
            if (auto* mill = dynamic_cast<cMill*>(building("mill3")))
                m_mostInside = std::max(m_mostInside, mill->getMenInside());
            return std::string();
        });
    }

    static void addStep(cUpgradableUnit& _unit, const std::string& _xml) {
        auto* step = new cUpgrade();
        step->loadXML(TestSupport::parseXml(_xml).get());
        _unit.getLevels().push_back(step);
    }
    cUpgradableBuilding* upgradable(const std::string& _name) {
        return dynamic_cast<cUpgradableBuilding*>(building(_name));
    }
    cMill* millOf(const std::string& _name) { return dynamic_cast<cMill*>(building(_name)); }
    static Bool waits(cMan* _man) { return dynamic_cast<cManWaitForUpgrade*>(_man->getTask()) != nullptr; }
    Bool runUntil(const std::function<Bool()>& _done, Int _frames = 4000) {
        for (Int k = 0; k < _frames; ++k) {
            if (_done()) return true;
            if (!frame()) return false;
        }
        return _done();
    }
    // The goals of the list of that type.
    std::vector<cGoal*> listed(Int _type) {
        std::vector<cGoal*> out;
        for (cGoal* goal : m_map->getGoalsList()->getGoals())
            if (goal->getType() == _type) out.push_back(goal);
        return out;
    }
    // Every other store full of goods other than money.
    void fillWarehouses() {
        for (const char* name : {"wh", "far", "start"}) {
            cBuilding* store = building(name);
            store->setCapacity(store->getCargo().getSum(false) + store->getLockedCargo().getSum(false));
        }
    }

    Bool m_sawBayWalk = false;
    Bool m_sawHidden = false;
    Int m_mostInside = 0;
};

// ---- upgrades ----------------------------------------------------------------------------------

class UpgradeGoalTest : public cWorkLevel {};

TEST_F(UpgradeGoalTest, ThreeMenAreSentOnlyOnceTheGoodsAreInThenEachJoinsTheSiteAndWaitsForTheOthers) {
    build();
    for (const char* name : {"a", "b", "c"}) man(name, "start");
    cUpgradableBuilding& site = *upgradable("site");
    addStep(site, "<Upgrade UpgradeNumber='1' MenAmount='3' Wood='2' UpgradeTime='3'/>");
    ASSERT_TRUE(site.createUpgradeGoals());
    EXPECT_EQ(site.getUnitState(), 1);
    const std::vector<cGoal*> goals = listed(GT_UPGRADE);
    ASSERT_EQ(goals.size(), 3u);
    for (cGoal* goal : goals) {
        EXPECT_EQ(goal->getDstPoint(), index("s"));
        EXPECT_EQ(goal->getTransaction(), site.getStepTransaction());
        EXPECT_EQ(goal->getOwner(), nullptr);
    }
    addCheck("no man works before the goods are in", [&] {
        if (site.getUnitState() != 1) return std::string();
        for (const auto& handle : m_map->getMen())
            if (cMan* man = handle.get(); man && man->getGlobalGoal() && man->getGlobalGoal()->getType() == GT_UPGRADE)
                return std::string("an upgrade goal was handed out while the goods were awaited");
        return std::string();
    });
    // The frame each man was first seen waiting at the site, and working on it.
    std::map<std::string, Int> waitedFrom, workedFrom;
    addCheck("watch the work", [&] {
        for (const char* name : {"a", "b", "c"}) {
            cTaskDealer::cTask* task = man(name)->getTask();
            if (auto* wait = dynamic_cast<cManWaitForUpgrade*>(task); wait && wait->getUnitPoint() == index("s"))
                waitedFrom.emplace(name, frameCount());
            if (auto* work = dynamic_cast<cManUpgradeTask*>(task); work && work->getUnit() == &site)
                workedFrom.emplace(name, frameCount());
        }
        return std::string();
    });
    ASSERT_TRUE(runUntil([&] { return workedFrom.size() == 3; }));
    EXPECT_EQ(site.getUnitState(), 2);
    EXPECT_EQ(site.getDelivered().getCargo()[WOOD], 2);
    EXPECT_EQ(site.getMenInside(GT_UPGRADE), 3);
    EXPECT_EQ(site.getUpgradeLevel(), 0);
    const Int started = workedFrom["a"];
    for (const char* name : {"a", "b", "c"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(workedFrom[name], started);
        EXPECT_EQ(man(name)->getCurrentPoint(), index("s"));
    }
    // Two of them stood waiting for the last one before all three started.
    Int waitedBefore = 0;
    for (const auto& [name, from] : waitedFrom)
        if (from < started) ++waitedBefore;
    EXPECT_GE(waitedBefore, 2);
    // Each man's share: the last raises the level after the upgrade time and the step ends.
    ASSERT_TRUE(runUntil([&] { return site.getUpgradeLevel() == 1; }, 1000));
    EXPECT_NEAR(static_cast<Float>(frameCount() - started) * step(), 3.0f, step() * 1.01f);
    EXPECT_EQ(site.getUnitState(), 0);
    EXPECT_TRUE(site.cUpgradableUnit::getMen().empty());
    EXPECT_EQ(site.getVisualStateName(), "wait_state_upgrade_1");
    ASSERT_TRUE(frames(3));
    for (const char* name : {"a", "b", "c"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(man(name)->getGlobalGoal(), nullptr);
        EXPECT_EQ(man(name)->getCurrentPoint(), index("s"));
    }
}

TEST_F(UpgradeGoalTest, ACancelEndsTheWholeStepAndFreesItsMan) {
    build();
    man("a", "start");
    man("b", "start");
    cUpgradableBuilding& site = *upgradable("site");
    // A step of three men: the two stand waiting for the third.
    addStep(site, "<Upgrade UpgradeNumber='1' MenAmount='3'/>");
    ASSERT_TRUE(site.createUpgradeGoals());
    EXPECT_EQ(site.getUnitState(), 2);
    ASSERT_TRUE(runUntil([&] { return waits(man("a")) && waits(man("b")); }));
    cGoal* goal = man("a")->getGlobalGoal();
    ASSERT_NE(goal, nullptr);
    goal->cancel();
    EXPECT_EQ(site.getUnitState(), 0);
    EXPECT_EQ(site.getUpgradeLevel(), 0);
    EXPECT_TRUE(site.cUpgradableUnit::getMen().empty());
    EXPECT_EQ(man("a")->getGlobalGoal(), nullptr);
    EXPECT_TRUE(frames(3));
}

TEST_F(UpgradeGoalTest, AStepResetWhileTwoWaitCancelsBothGoalsWithoutTheBuildingsUpgrade) {
    build();
    man("a", "start");
    man("b", "start");
    cUpgradableBuilding& site = *upgradable("site");
    addStep(site, "<Upgrade UpgradeNumber='1' MenAmount='3'/>");
    ASSERT_TRUE(site.createUpgradeGoals());
    addCheck("no share of the work counted", [&] {
        if (site.getWorkCounter() != 0 || site.getUpgradeLevel() != 0) return std::string("the building was upgraded");
        return std::string();
    });
    ASSERT_TRUE(runUntil([&] { return waits(man("a")) && waits(man("b")); }));
    const std::vector<cGoal*> held = {man("a")->getGlobalGoal(), man("b")->getGlobalGoal()};
    for (cGoal* goal : held) ASSERT_NE(goal, nullptr);
    site.finishUpgrade();
    EXPECT_EQ(site.getUnitState(), 0);
    // In the next frame each sees the step ended and lets his goal go.
    ASSERT_TRUE(frame());
    for (std::size_t k = 0; k < held.size(); ++k) {
        cFriendMan* waiter = man(k == 0 ? "a" : "b");
        EXPECT_NE(waiter->getGlobalGoal(), held[k]);
        EXPECT_EQ(dynamic_cast<cManUpgradeTask*>(waiter->getTask()), nullptr);
    }
    // The step's goal still listed is let go by the man who takes it, as he finds the step ended.
    ASSERT_TRUE(runUntil(
        [&] { return listed(GT_UPGRADE).empty() && !man("a")->getGlobalGoal() && !man("b")->getGlobalGoal(); }, 300));
    EXPECT_EQ(site.getUpgradeLevel(), 0);
    EXPECT_TRUE(frames(30));
}

TEST_F(UpgradeGoalTest, NoManGoesToASecondBuildingWhileAGoalOfTheFirstIsListed) {
    build();
    for (const char* name : {"a", "b", "c", "d"}) man(name, "start");
    cUpgradableBuilding& first = *upgradable("site");
    cUpgradableBuilding& second = *upgradable("site2");
    addStep(first, "<Upgrade UpgradeNumber='1' MenAmount='2'/>");
    addStep(second, "<Upgrade UpgradeNumber='1' MenAmount='2'/>");
    ASSERT_TRUE(first.createUpgradeGoals());
    ASSERT_TRUE(second.createUpgradeGoals());
    const Long firstJob = first.getStepTransaction(), secondJob = second.getStepTransaction();
    addCheck("one upgrade at a time", [&] {
        if (!m_map->getGoalsList()->contains(firstJob)) return std::string();
        for (const auto& handle : m_map->getMen())
            if (cMan* man = handle.get();
                man && man->getGlobalGoal() && man->getGlobalGoal()->getTransaction() == secondJob)
                return std::string("a man went to the second building while the first had goals listed");
        return std::string();
    });
    // Each building had its two men at once, and each was built.
    std::size_t firstMost = 0, secondMost = 0;
    addCheck("the men at each building", [&] {
        firstMost = std::max(firstMost, first.cUpgradableUnit::getMen().size());
        secondMost = std::max(secondMost, second.cUpgradableUnit::getMen().size());
        return std::string();
    });
    ASSERT_TRUE(runUntil([&] { return first.getUpgradeLevel() == 1 && second.getUpgradeLevel() == 1; }));
    EXPECT_EQ(firstMost, 2u);
    EXPECT_EQ(secondMost, 2u);
}

// ---- market orders -----------------------------------------------------------------------------

class MarketGoalTest : public cWorkLevel {};

TEST_F(MarketGoalTest, TheDealPutsTheGoodsIntoTheMarketAndTheirLoadsCarryThemToTheClosestWarehouse) {
    build();
    man("trader", "w");
    man("carrier", "w");
    cMarketTask task(dynamic_cast<cMarket*>(building("shop")));
    ledgerUnit("task", &task);
    cBuilding& shop = *building("shop");
    cBuilding& warehouse = *building("wh");
    const Int wood = warehouse.getCargo()[WOOD];
    const Long job = cJobPoster::placeOrder(task, sResourceCargo(10, 0, 0, 0, 0), sResourceCargo(7, 0, 2, 0, 0));
    ASSERT_NE(job, -1);
    EXPECT_EQ(task.getUnitState(), 1);
    EXPECT_EQ(listed(GT_MARKET).size(), 1u);
    addCheck("no deal before the payment is in", [&] {
        if (task.getUnitState() != 1) return std::string();
        for (const char* name : {"trader", "carrier"})
            if (cGoal* goal = man(name)->getGlobalGoal(); goal && goal->getType() == GT_MARKET)
                return std::string("the market goal was handed out while the payment was awaited");
        return std::string();
    });
    // The payment is carried, then a man is sent to the market and works on the task; the loads
    // wait for the deal.
    cFriendMan* trader = nullptr;
    Int paid = -1;
    std::size_t loads = 0;
    addCheck("the worker and the loads", [&] {
        for (const char* name : {"trader", "carrier"})
            if (auto* work = dynamic_cast<cManUpgradeTask*>(man(name)->getTask());
                work && work->getUnit() == &task && !trader) {
                trader = man(name);
                paid = task.getDelivered().getCargo()[MONEY];
                loads = listed(GT_LOAD).size();
            }
        if (m_map->getGainedGoods()[WOOD] != 0) return std::string();
        for (const char* name : {"trader", "carrier"})
            if (cGoal* goal = man(name)->getGlobalGoal(); goal && goal->getType() == GT_LOAD)
                return std::string("a load goal was handed out before the deal");
        return std::string();
    });
    // The deal, as his work ends: the payment consumed, the goods into the market's store, booked
    // as gained.
    ASSERT_TRUE(runUntil([&] { return m_map->getGainedGoods()[WOOD] != 0; }));
    ASSERT_NE(trader, nullptr);
    EXPECT_EQ(paid, 10);
    EXPECT_EQ(loads, 3u);
    EXPECT_EQ(m_map->getConsumedGoods()[MONEY], 10);
    EXPECT_FALSE(task.hasTransaction(job));
    EXPECT_TRUE(task.isCompleted());
    EXPECT_EQ(shop.getCargo()[WOOD], 2);
    EXPECT_EQ(shop.getCargo()[MONEY], 7);
    EXPECT_EQ(m_map->getGainedGoods()[WOOD], 2);
    // The money goes to the nearest store with room as well.
    ASSERT_TRUE(runUntil([&] { return warehouse.getCargo()[WOOD] == wood + 2 && shop.getCargo()[MONEY] == 0; }));
    EXPECT_EQ(shop.getCargo(), sResourceCargo());
    ASSERT_TRUE(runUntil([&] { return m_map->getGoalsList()->getGoals().empty(); }));
    ledgerUnit("task", nullptr);
}

TEST_F(MarketGoalTest, WithNoRoomAShopsGoodsGoToTheStartPointAndAnotherSourcesAreNotCarried) {
    build();
    TestSupport::cTempDir logs(true);
    cFriendMan* carrier = man("carrier", "w");
    fillWarehouses();
    cBuilding& shop = *building("shop");
    cStartPoint& start = *m_map->getStartPoint();
    shop.putBackResourceItems(WOOD, 1);
    rebaseLedger();
    const Int atStart = start.getCargo()[WOOD];
    auto* load = new cLoadGoal(index("k"), -1, WOOD);
    m_map->getGoalsList()->addGoal(load);
    // Loaded, he carries it to the start point.
    ASSERT_TRUE(runUntil([&] { return carrier->getGlobalGoal() == load && !load->isHeadingForSource(); }));
    EXPECT_TRUE(load->isToStartPoint());
    EXPECT_EQ(load->getDstPoint(), index("start"));
    ASSERT_TRUE(runUntil([&] { return start.getCargo()[WOOD] == atStart + 1; }));
    EXPECT_EQ(shop.getCargo()[WOOD], 0);
    ASSERT_TRUE(runUntil([&] { return !carrier->getGlobalGoal(); }));

    // A warehouse as the source: nothing is carried, the goal is cancelled.
    cBuilding& far = *building("far");
    far.setCapacity(60);
    far.putBackResourceItems(STONE, 1);
    fillWarehouses();
    rebaseLedger();
    const Int stone = far.getCargo()[STONE];
    auto* other = new cLoadGoal(index("v"), -1, STONE);
    m_map->getGoalsList()->addGoal(other);
    Bool pulsed = false;
    addCheck("the warehouses pulse", [&] {
        pulsed = pulsed || building("wh")->isOscillating();
        return std::string();
    });
    ASSERT_TRUE(runUntil([&] { return m_map->getGoalsList()->getGoals().empty() && !carrier->getGlobalGoal(); }));
    EXPECT_EQ(far.getCargo()[STONE], stone);
    EXPECT_EQ(carrier->getCargo(), sResourceCargo());
    EXPECT_TRUE(pulsed);
}

TEST_F(MarketGoalTest, ALoadCancelledAfterPickupPutsTheGoodsBackIntoTheMarketsStore) {
    build();
    cFriendMan* carrier = man("carrier", "w");
    cBuilding& shop = *building("shop");
    shop.putBackResourceItems(WOOD, 1);
    rebaseLedger();
    auto* load = new cLoadGoal(index("k"), -1, WOOD);
    m_map->getGoalsList()->addGoal(load);
    ASSERT_TRUE(runUntil([&] { return carrier->getCargo()[WOOD] == 1; }));
    // The market is full meanwhile: its own goods come back all the same.
    shop.setCapacity(0);
    load->cancel();
    EXPECT_EQ(shop.getCargo()[WOOD], 1);
    EXPECT_EQ(carrier->getCargo()[WOOD], 0);
    EXPECT_EQ(carrier->getGlobalGoal(), nullptr);
    EXPECT_TRUE(frames(3));
}

// ---- mills -------------------------------------------------------------------------------------

class MillGoalTest : public cWorkLevel {};

TEST_F(MillGoalTest, AMineGoalIsHeldWhileTheMillIsFull) {
    build();
    cMill& mill = *millOf("mill3");
    cMineGoal goal(index("n"), STONE);
    EXPECT_FALSE(goal.filter(-1));
    mill.addResourceItems(STONE, 20);
    EXPECT_TRUE(goal.filter(-1));
    cMineGoal nowhere(index("s"), STONE);
    EXPECT_FALSE(nowhere.filter(-1));
    mill.removeResourceItems(STONE, 20);
}

TEST_F(MillGoalTest, ThreeMineGoalsTakeThreeMenInsideAndTheRunAddsThreeUnits) {
    build();
    for (const char* name : {"a", "b", "c"}) man(name, "v");
    cMill& mill = *millOf("mill3");
    mill.mineClicked();
    EXPECT_EQ(mill.getMiningState(), 1);
    EXPECT_EQ(listed(GT_MINE).size(), 3u);
    ASSERT_TRUE(runUntil([&] { return mill.getProductAmount() == 3; }));
    // The three were inside together while the run went.
    EXPECT_EQ(m_mostInside, 3);
    EXPECT_TRUE(m_sawHidden);
    EXPECT_EQ(mill.getMiningState(), 0);
    EXPECT_TRUE(mill.cUpgradableUnit::getMen().empty());
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_TRUE(man(name)->getVisible());
        EXPECT_EQ(man(name)->getGlobalGoal(), nullptr);
    }
    EXPECT_EQ(m_map->getGainedGoods()[STONE], 3);
}

TEST_F(MillGoalTest, CancellingAMineGoalClearsTheMillsTaskAndShowsItsHiddenMan) {
    build();
    cFriendMan* miner = man("a", "v");
    cMill& mill = *millOf("mill3");
    mill.mineClicked();
    ASSERT_TRUE(runUntil([&] { return mill.getMenInside() == 1 && !miner->getVisible(); }));
    cGoal* goal = miner->getGlobalGoal();
    ASSERT_NE(goal, nullptr);
    goal->cancel();
    EXPECT_EQ(mill.getMiningState(), 0);
    EXPECT_EQ(mill.getMenInside(), 0);
    EXPECT_TRUE(miner->getVisible());
    EXPECT_EQ(miner->getGlobalGoal(), nullptr);
    // The run's other goals went with it.
    EXPECT_TRUE(listed(GT_MINE).empty());
    EXPECT_TRUE(frames(3));
}

TEST_F(MillGoalTest, AMillGoneBeforeTheCancelLogsTheTextAndRaisesNothing) {
    build();
    TestSupport::cTempDir logs(true);
    cFriendMan* miner = man("a", "v");
    cMill& mill = *millOf("mill3");
    mill.mineClicked();
    ASSERT_TRUE(runUntil([&] { return miner->getGlobalGoal() != nullptr; }));
    cGoal* goal = miner->getGlobalGoal();
    mill.destroyMe();
    EXPECT_NO_THROW(goal->cancel());
    EXPECT_EQ(miner->getGlobalGoal(), nullptr);
    ASSERT_TRUE(frames(3));
    EXPECT_NE(
        TestSupport::readFile(logs.path() / "error.log").find("cMineGoal::cancel(): mill cannot be destroyed be enemy"),
        std::string::npos);
}

struct sUnload {
    const char* name;
    Int capacity;
    Int stored;
    // The near warehouse's room for stone before the trip; -1 full once the man loaded.
    Int room;
    Bool pending;
    Bool warehouses;
    // At the end: stone in the mill, the near and the far warehouse.
    Int mill;
    Int nearAdded;
    Int farAdded;
};

class MillUnloadTest : public cWorkLevel, public testing::WithParamInterface<sUnload> {};

TEST_P(MillUnloadTest, LoadsGoRoundTheMillToItsBayAndOnToTheClosestWarehouseWithRoom) {
    const sUnload& c = GetParam();
    build(c.capacity);
    cFriendMan* carrier = man("carrier", "s");
    cMill& mill = *millOf("mill");
    cBuilding& nearStore = *building("wh");
    cBuilding& farStore = *building("far");
    mill.addResourceItems(STONE, c.stored);
    if (c.room >= 0) nearStore.setCapacity(nearStore.getCargo().getSum(false) + c.room);
    // The start point is full: the warehouses are the stores with room.
    cBuilding& start = *building("start");
    start.setCapacity(start.getCargo().getSum(false));
    if (!c.warehouses) fillWarehouses();
    rebaseLedger();
    const Int nearStone = nearStore.getCargo()[STONE], farStone = farStore.getCargo()[STONE];
    if (c.pending) {
        ASSERT_TRUE(mill.createUnloadGoals());
        EXPECT_EQ(mill.getPendingUnloadGoals(), c.stored);
    } else {
        m_map->getGoalsList()->addGoal(new cLoadGoal(index("m"), -1, STONE));
    }
    if (c.room < 0) {
        ASSERT_TRUE(runUntil([&] { return carrier->getCargo()[STONE] > 0; }));
        nearStore.setCapacity(nearStore.getCargo().getSum(false));
    }
    ASSERT_TRUE(runUntil([&] { return m_map->getGoalsList()->getGoals().empty() && !carrier->getGlobalGoal(); }));
    // A load with no pending unload goal is cancelled before the walk round.
    EXPECT_EQ(m_sawBayWalk, c.pending);
    EXPECT_EQ(mill.getProductAmount(), c.mill);
    EXPECT_EQ(nearStore.getCargo()[STONE] - nearStone, c.nearAdded);
    EXPECT_EQ(farStore.getCargo()[STONE] - farStone, c.farAdded);
    EXPECT_EQ(mill.getPendingUnloadGoals(), 0);
    EXPECT_EQ(carrier->getCargo(), sResourceCargo());
}

const sUnload kUnloads[] = {
    {"TwoUnitsToTheClosestWarehouse", 1, 2, 10, true, true, 0, 2, 0},
    {"NoPendingUnloadGoalLoadsNothing", 1, 2, 10, false, true, 2, 0, 0},
    {"NoWarehouseWithRoomLoadsNothing", 1, 2, 10, true, false, 2, 0, 0},
    {"AWarehouseFilledMeanwhileSendsHimOn", 1, 1, -1, true, true, 0, 0, 1},
    {"CapacityThreeAndRoomForOneCarriesTwoOn", 3, 3, 1, true, true, 0, 1, 2},
};
INSTANTIATE_TEST_SUITE_P(Unloads, MillUnloadTest, testing::ValuesIn(kUnloads),
    [](const testing::TestParamInfo<sUnload>& _info) { return std::string(_info.param.name); });

// ---- building roads, fences and bridge roads ----------------------------------------------------

struct sStartEnd {
    const char* name;
    const char* at;
    const char* src;
    const char* dst;
    Bool taken;
    // Where he walks, and the goal's ends afterwards.
    const char* to;
    const char* newSrc;
    const char* newDst;
};

class BuilderStartTest : public TestSupport::cManLevel, public testing::WithParamInterface<sStartEnd> {};

TEST_P(BuilderStartTest, TheStrictlyNearerEndIsTheStartOnEqualLengthsTheSecond) {
    const sStartEnd& c = GetParam();
    writePrototype(prototype({{"speed_by_road", "100"}}));
    // a - b - c - d - e on roads; f and g beside them, joined to nothing.
    point("a", Vector2(100, 300));
    point("b", Vector2(300, 300));
    point("c", Vector2(500, 300));
    point("d", Vector2(700, 300));
    point("e", Vector2(900, 300));
    point("f", Vector2(300, 500));
    point("g", Vector2(700, 500));
    arc("a", "b");
    arc("b", "c");
    arc("c", "d");
    arc("d", "e");
    enterQuiet();
    m_map->setDispatching(false);
    cFriendMan* builder = man("builder", c.at);
    auto* segment = dynamic_cast<cTransRoad*>(cLevelObject::create(cTransRoad::TYPE, m_map));
    ASSERT_NE(segment, nullptr);
    segment->setPoints(index(c.src), index(c.dst));
    auto* goal = new cBuildRoadGoal(index(c.dst), segment);
    EXPECT_EQ(goal->getSrcPoint(), index(c.src));
    m_map->getGoalsList()->addGoal(goal);
    EXPECT_EQ(goal->assign(builder), c.taken);
    EXPECT_FALSE(goal->isEnded());
    if (!c.taken) {
        EXPECT_TRUE(m_map->getGoalsList()->isListed(goal));
        EXPECT_EQ(goal->getSrcPoint(), index(c.src));
        segment->destroyMe();
        return;
    }
    EXPECT_EQ(goal->getMan(), builder);
    EXPECT_EQ(goal->getSrcPoint(), index(c.newSrc));
    EXPECT_EQ(goal->getDstPoint(), index(c.newDst));
    EXPECT_EQ(segment->getPoint1(), index(c.newSrc));
    EXPECT_EQ(segment->getPoint2(), index(c.newDst));
    m_map->getGoalsList()->removeGoal(goal);
    builder->setGlobalGoal(goal);
    for (Int k = 0; k < 2000 && builder->isWalking(); ++k) ASSERT_TRUE(frame());
    EXPECT_EQ(builder->getCurrentPoint(), index(c.to));
    segment->destroyMe();
    builder->setGlobalGoal(nullptr);
}

const sStartEnd kStartEnds[] = {
    {"TheFirstEndNearerKeepsTheEnds", "a", "b", "d", true, "b", "b", "d"},
    {"EqualLengthsSwapThem", "c", "b", "d", true, "d", "d", "b"},
    {"TheSecondEndNearerSwapsThem", "e", "b", "d", true, "d", "d", "b"},
    {"NoPathToTheFirstEndGoesToTheSecondWithoutASwap", "a", "f", "d", true, "d", "f", "d"},
    {"NoPathToEitherIsNotTakenAndStaysListed", "a", "f", "g", false, "", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Ends, BuilderStartTest, testing::ValuesIn(kStartEnds),
    [](const testing::TestParamInfo<sStartEnd>& _info) { return std::string(_info.param.name); });

class RoadPlanGoalTest : public cWorkLevel {};

TEST_F(RoadPlanGoalTest, ARoadOfThreeSegmentsGetsABuildGoalEachChainedFromTheNetworkOutwards) {
    build();
    cFriendMan* builder = man("builder", "w");
    cRoadPlan plan({index("x3"), index("x2"), index("x1"), index("s")}, sResourceCargo(0, 0, 1, 0, 0), 50);
    ASSERT_TRUE(plan.createBuildGoals());
    std::vector<cTransRoad*> tiles;
    for (const cViewHandle<cTransRoad>& handle : plan.getSegments()) tiles.push_back(handle.get());
    ASSERT_EQ(tiles.size(), 3u);
    std::vector<cBuildRoadGoal*> builds;
    for (cTransRoad* tile : tiles) {
        ASSERT_NE(tile, nullptr);
        cBuildRoadGoal* build = nullptr;
        std::set<Long> transactions;
        for (cGoal* goal : tile->getOwnedGoals()) {
            transactions.insert(goal->getTransaction());
            if (goal->getType() != GT_BUILD_ROAD) continue;
            EXPECT_EQ(build, nullptr) << "a second build goal";
            build = dynamic_cast<cBuildRoadGoal*>(goal);
        }
        ASSERT_NE(build, nullptr);
        EXPECT_EQ(transactions.size(), 1u);
        EXPECT_EQ(build->getSrcPoint(), tile->getPoint1());
        EXPECT_EQ(build->getDstPoint(), tile->getPoint2());
        builds.push_back(build);
    }
    // The segment next to the network first; each one leads to the next outwards.
    EXPECT_TRUE(tiles[2]->mayBuild());
    EXPECT_FALSE(tiles[1]->mayBuild());
    EXPECT_FALSE(tiles[0]->mayBuild());
    EXPECT_EQ(tiles[2]->getNextSegment(), tiles[1]);
    EXPECT_EQ(tiles[1]->getNextSegment(), tiles[0]);
    EXPECT_EQ(tiles[0]->getNextSegment(), nullptr);
    EXPECT_EQ(tiles[2]->getPreviousSegment(), nullptr);
    EXPECT_EQ(tiles[1]->getPreviousSegment(), tiles[2]);
    EXPECT_EQ(tiles[0]->getPreviousSegment(), tiles[1]);
    // Held: the first while its wood is awaited, the others until their turn.
    for (cBuildRoadGoal* build : builds) EXPECT_TRUE(build->filter(-1));
    // Its wood delivered, the first segment's builder comes and builds it.
    ASSERT_TRUE(runUntil([&] { return dynamic_cast<cManBuildRoadTask*>(builder->getTask()) != nullptr; }));
    EXPECT_EQ(dynamic_cast<cManBuildRoadTask*>(builder->getTask())->getRoad(), tiles[2]);
    EXPECT_EQ(builder->getGlobalGoal(), builds[2]);
    EXPECT_EQ(tiles[2]->cUpgradableUnit::getMen().size(), 1u);
    EXPECT_TRUE(builds[1]->filter(-1));
    // Then the next one out, and the last: each only once the one nearer the network is a road.
    const std::vector<Int> road = {index("s"), index("x1"), index("x2"), index("x3")};
    std::vector<Int> builtOrder;
    addCheck("built outwards", [&] {
        for (std::size_t k = 0; k + 1 < road.size(); ++k)
            if (m_map->isRoadBetween(road[k], road[k + 1], true) &&
                std::find(builtOrder.begin(), builtOrder.end(), static_cast<Int>(k)) == builtOrder.end())
                builtOrder.push_back(static_cast<Int>(k));
        return std::string();
    });
    ASSERT_TRUE(runUntil([&] { return builtOrder.size() == 3; }));
    EXPECT_EQ(builtOrder, (std::vector<Int>{0, 1, 2}));
    ASSERT_TRUE(runUntil([&] { return m_map->getGoalsList()->getGoals().empty() && !builder->getGlobalGoal(); }));
    ASSERT_TRUE(frames(3));
    for (const cViewHandle<cTransRoad>& handle : plan.getSegments()) EXPECT_FALSE(handle.isValid());
}

class OwnerlessBuildGoalTest : public cWorkLevel {};

TEST_F(OwnerlessBuildGoalTest, ARoadGoalWithoutItsSegmentRaisesNothingAndItsManIsFreeAfterArrival) {
    build();
    TestSupport::cTempDir logs(true);
    cFriendMan* builder = man("builder", "start");
    auto* goal = new cBuildRoadGoal(index("s"), nullptr);
    m_map->getGoalsList()->addGoal(goal);
    EXPECT_FALSE(goal->filter(-1));
    EXPECT_TRUE(goal->isCancelled());
    ASSERT_TRUE(runUntil([&] { return builder->getGlobalGoal() == goal; }));
    // His walk stops at the next point for a goal marked cancelled, and his decision lets it go.
    ASSERT_TRUE(runUntil([&] { return builder->getGlobalGoal() == nullptr; }));
    EXPECT_TRUE(m_map->getGoalsList()->getGoals().empty());
    ASSERT_TRUE(frames(3));
    EXPECT_TRUE(TestSupport::readFile(logs.path() / "error.log").empty());
}

TEST_F(OwnerlessBuildGoalTest, AFenceOrBridgeRoadGoalWithoutItsOwnerLeavesTheListAndANewerGoalIsHandedOut) {
    build();
    cFriendMan* worker = man("worker", "start");
    for (const Bool fence : {true, false}) {
        SCOPED_TRACE(fence ? "fence" : "bridge road");
        cGoal* ownerless = fence ? static_cast<cGoal*>(new cBuildFenceGoal(index("s"), nullptr))
                                 : static_cast<cGoal*>(new cBuildBridgeRoadGoal(index("s"), nullptr));
        m_map->getGoalsList()->addGoal(ownerless);
        auto* newer = new TestSupport::cTestGoal();
        newer->setSrcPoint(index("w"));
        newer->setAssignScript([](TestSupport::cTestGoal& _goal, cMan* _man) {
            _goal.setMan(_man);
            return true;
        });
        m_map->getGoalsList()->addGoal(newer);
        // The pass that tries it lets it go; a later one hands out the newer goal.
        ASSERT_TRUE(runUntil([&] { return !m_map->getGoalsList()->isListed(ownerless); }, 300));
        EXPECT_EQ(newer->getAssignCount(), 0);
        EXPECT_EQ(worker->getGlobalGoal(), nullptr);
        ASSERT_TRUE(runUntil([&] { return worker->getGlobalGoal() == newer; }, 3));
        newer->cancelForReal();
        ASSERT_TRUE(frame());
    }
}

// ---- a simulation ------------------------------------------------------------------------------

class WorkSimulationTest : public cWorkLevel {
protected:
    // The arc between the points takes the type at both ends and the level is told.
    void setArc(const std::string& _a, const std::string& _b, Int _type) {
        m_map->getPoints()[static_cast<std::size_t>(index(_a))].setArcType(index(_b), _type);
        m_map->getPoints()[static_cast<std::size_t>(index(_b))].setArcType(index(_a), _type);
        m_map->generateConnectionMap();
        m_map->onFenceBuilt();
    }
};

// Building steps, a road of three segments, mill runs and unloads, market orders with their loads, a
// route cut now and then and right clicks, for 10,000 frames, the men doing the work themselves; the
// ledger and the goals' own checks after every frame, with the road built one segment after another
// from the network outwards and never more than one man at work on a segment.
TEST_F(WorkSimulationTest, JobsOfEveryKindRunForTenThousandFramesKeepingTheLedgerAndTheGoalsSound) {
    build(2);
    for (Int k = 0; k < 6; ++k) man("m" + std::to_string(k), k % 2 ? "w" : "start");
    cMarketTask task(dynamic_cast<cMarket*>(building("shop")));
    ledgerUnit("task", &task);
    cUpgradableBuilding& site = *upgradable("site");
    cUpgradableBuilding& site2 = *upgradable("site2");
    for (cUpgradableBuilding* unit : {&site, &site2})
        for (Int level = 0; level < 40; ++level)
            addStep(*unit,
                "<Upgrade UpgradeNumber='" + std::to_string(level) +
                    "' MenAmount='2' Wood='1' Money='3' UpgradeTime='1'/>");
    cMill& mill = *millOf("mill3");
    std::mt19937 random(7);
    Int steps = 0, unloads = 0;
    addCheck("goals", [&]() -> std::string {
        for (cGoal* goal : m_map->getGoalsList()->getGoals())
            if (goal->isEnded()) return "an ended goal is listed";
        for (const auto& handle : m_map->getMen())
            if (cMan* man = handle.get(); man && man->getGlobalGoal() && man->getGlobalGoal()->isEnded())
                return "a man holds an ended goal";
        return "";
    });
    // The road's points from the network outwards; its segments are numbered from the network.
    const std::vector<Int> road = {index("s"), index("x1"), index("x2"), index("x3")};
    const auto segmentOf = [&](Int _a, Int _b) -> Int {
        for (std::size_t k = 0; k + 1 < road.size(); ++k)
            if ((road[k] == _a && road[k + 1] == _b) || (road[k] == _b && road[k + 1] == _a))
                return static_cast<Int>(k);
        return -1;
    };
    const auto built = [&](std::size_t _segment) {
        return m_map->isRoadBetween(road[_segment], road[_segment + 1], true);
    };
    std::vector<Int> builtOrder;
    addCheck("the road", [&]() -> std::string {
        std::map<Int, Int> builders;
        for (const auto& handle : m_map->getMen())
            if (cMan* man = handle.get())
                if (auto* work = dynamic_cast<cManBuildRoadTask*>(man->getTask())) {
                    const Int segment = segmentOf(work->getP0(), work->getP1());
                    if (segment < 0) return "a man builds a road that was not planned";
                    if (++builders[segment] > 1) return "two men build one segment";
                    if (segment > 0 && !built(static_cast<std::size_t>(segment) - 1))
                        return "a segment is built before the one nearer the network";
                }
        for (std::size_t k = 0; k + 1 < road.size(); ++k)
            if (built(k) && std::find(builtOrder.begin(), builtOrder.end(), static_cast<Int>(k)) == builtOrder.end())
                builtOrder.push_back(static_cast<Int>(k));
        return "";
    });
    // The plan of what is left of the road, from its far end to the first segment not built;
    // committed again whenever no segment of it is left (a right click ends them all).
    std::unique_ptr<cRoadPlan> plan;
    Int plans = 0;
    const auto planLeft = [&] {
        if (plan)
            for (const cViewHandle<cTransRoad>& tile : plan->getSegments())
                if (tile.get() && !cScavenger::isDiscarded(tile.get())) return;
        std::size_t first = 0;
        while (first + 1 < road.size() && built(first)) ++first;
        if (first + 1 >= road.size()) return;
        std::vector<Int> path(road.rbegin(), road.rend() - static_cast<std::ptrdiff_t>(first));
        plan = std::make_unique<cRoadPlan>(path, sResourceCargo(0, 0, 1, 0, 0), 50);
        if (plan->createBuildGoals()) ++plans;
    };
    for (Int frameNo = 0; frameNo < 10000; ++frameNo) {
        const Int roll = static_cast<Int>(random() % 600);
        if (roll == 0 && site.getUnitState() == 0 && site.isUpgradeAllowed()) site.createUpgradeGoals();
        if (roll == 1 && site2.getUnitState() == 0 && site2.isUpgradeAllowed()) site2.createUpgradeGoals();
        if (roll == 2 && mill.getMiningState() == 0) mill.mineClicked();
        if (roll == 3 && mill.getPendingUnloadGoals() == 0 && mill.createUnloadGoals()) ++unloads;
        if (roll == 4 && task.getOrderQueue().size() < 2)
            cJobPoster::placeOrder(task, sResourceCargo(4, 0, 0, 0, 0), sResourceCargo(0, 0, 1, 1, 0));
        if (roll == 5) setArc("m", "s", ARC_OPEN_LAND);
        if (roll == 6) setArc("m", "s", ARC_PLAYER_ROAD);
        if (roll == 7) m_map->clearTasks();
        if (frameNo >= 100) planLeft();
        const Int levels = site.getUpgradeLevel() + site2.getUpgradeLevel();
        ASSERT_TRUE(frame()) << "frame " << frameNo;
        steps += site.getUpgradeLevel() + site2.getUpgradeLevel() - levels;
        // Goods the level is short of come back, so that jobs go on being ordered.
        if (frameNo % 1000 == 999) {
            cBuilding& start = *building("start");
            for (Int type = 0; type < sResourceCargo::COUNT; ++type)
                if (start.getCargo()[type] < 10) {
                    start.putBackResourceItems(type, 10);
                    rebaseLedger();
                }
        }
    }
    EXPECT_GT(steps, 0);
    // Each deal brought one unit of wood.
    EXPECT_GT(m_map->getGainedGoods()[WOOD], 0);
    EXPECT_GT(unloads, 0);
    // The mill's runs yielded.
    EXPECT_GT(m_map->getGainedGoods()[STONE], 0);
    // The road was built whole, from the network outwards.
    EXPECT_GT(plans, 0);
    EXPECT_EQ(builtOrder, (std::vector<Int>{0, 1, 2}));
    task.setUnitState(0);
    ledgerUnit("task", nullptr);
}

} // namespace
