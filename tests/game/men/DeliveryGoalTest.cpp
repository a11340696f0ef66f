// Deliveries on a small level, the goods ledger checked after every frame: the trips from a
// warehouse and round a mill to a site, money in one trip, cancels before and after the goods were
// taken, a site destroyed on the way, a catapult site reset; road deliveries waiting for their
// segment, market deliveries for their task's oldest order, a delivery handed straight to a man
// who carries goods; and the faults mended: a delivery cut off before dispatch, a fence gone while
// its goods are carried, a segment destroyed under its deliveries, a man of larger capacity.
#include "game/men/DeliveryGoal.h"

#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Market.h"
#include "game/buildings/MarketTask.h"
#include "game/buildings/Mill.h"
#include "game/buildings/PlayerCatapult.h"
#include "game/buildings/Upgrade.h"
#include "game/level/GoalsList.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/DeliveryFenceGoal.h"
#include "game/men/DeliveryRoadGoal.h"
#include "game/men/LoadGoal.h"
#include "game/men/tasks/ManWalkToLoadingBay.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/RoadPlan.h"
#include "game/roads/TransRoad.h"
#include "support/JobPoster.h"
#include "support/ManLevel.h"
#include "support/TempDir.h"

#include <functional>
#include <memory>

using namespace Engine;
using TestSupport::cJobPoster;

namespace {

constexpr Int MONEY = sResourceCargo::MONEY;
constexpr Int WOOD = sResourceCargo::WOOD;
constexpr Int STONE = sResourceCargo::STONE;

class cDeliveryLevel : public TestSupport::cManLevel {
protected:
    // start - w (warehouse) - m (stone mill) - s (player catapult, the site) - t on roads, u off
    // them beyond t, a shop at k beside the warehouse; the men read a prototype of that default
    // capacity, and walk fast enough that a trip takes a few hundred frames.
    void build(Int _capacity = 2) {
        writePrototype(prototype({{"default_capacity", std::to_string(_capacity)}, {"speed_by_road", "100"}}));
        point("start", Vector2(100, 300));
        point("w", Vector2(300, 300));
        point("m", Vector2(500, 300));
        point("s", Vector2(700, 300));
        point("t", Vector2(900, 300));
        point("u", Vector2(1100, 300));
        point("k", Vector2(300, 450));
        arc("start", "w");
        arc("w", "m");
        arc("m", "s");
        arc("s", "t");
        arc("t", "u", ARC_OPEN_LAND);
        arc("w", "k");
        startPoint("start", sResourceCargo(500, 20, 20, 20, 20));
        store("wh", OT_WAREHOUSE, "w", sResourceCargo(100, 0, 10, 5, 0));
        mill("mill", OT_STONE_MILL, "m");
        store("cat", OT_PLAYER_CATAPULT, "s");
        store("shop", OT_SHOP, "k");
        extraPoints();
        enterQuiet();
        building("wh")->setCapacity(50);
        building("mill")->setCapacity(20);
        building("mill")->getCargo()[STONE] = 8;
        rebaseLedger();
        // The site's first step: what it may be given.
        site()->setUpgradeLevel(0);
        addStep(*site(), "<Upgrade UpgradeNumber='1' MenAmount='1' Money='40' Wood='3' Stone='2'/>");
        site()->updateUpgradeCargoCapacity();
        // Whether a man walked round to a loading bay, and the most he carried of each type.
        addCheck("watch", [this] {
            for (const auto& handle : m_map->getMen())
                if (cMan* man = handle.get()) {
                    if (dynamic_cast<cManWalkToLoadingBay*>(man->getTask())) m_sawBayWalk = true;
                    for (Int type = 0; type < sResourceCargo::COUNT; ++type)
                        m_mostCarried[type] = std::max(m_mostCarried[type], man->getCargo()[type]);
                }
            return std::string();
        });
    }
    virtual void extraPoints() {}

    static void addStep(cUpgradableUnit& _unit, const std::string& _xml) {
        auto* step = new cUpgrade();
        step->loadXML(TestSupport::parseXml(_xml).get());
        _unit.getLevels().push_back(step);
    }
    cUpgradableBuilding* site() { return dynamic_cast<cUpgradableBuilding*>(building("cat")); }
    cBuilding* provider(const std::string& _name) { return building(_name); }
    // Goods of the provider ordered for the site under a new transaction: the newest goal posted.
    cGoal* order(cBuilding& _provider, Int _type, Int _amount) {
        const Long id = cGoalsList::newTransaction();
        EXPECT_EQ(site()->createDeliveryGoalForBuilding(&_provider, _type, _amount, id), _amount);
        return m_map->getGoalsList()->getGoals().front();
    }
    // Frames until the test's condition holds (or a check fails, or the frames run out).
    Bool runUntil(const std::function<Bool()>& _done, Int _frames = 3000) {
        for (Int k = 0; k < _frames; ++k) {
            if (_done()) return true;
            if (!frame()) return false;
        }
        return _done();
    }

    Bool m_sawBayWalk = false;
    Int m_mostCarried[sResourceCargo::COUNT] = {};
};

// ---- trips -------------------------------------------------------------------------------------

enum eMoment { ARRIVES, CANCEL_BEFORE_PICKUP, CANCEL_AFTER_PICKUP, REFILL_AND_CANCEL, SITE_DESTROYED };

struct sTrip {
    const char* name;
    const char* provider;
    Int type;
    Int amount;
    eMoment moment;
    Bool viaBay;
    // At the end: what the site was given, and how the provider's store changed.
    Int delivered;
    Int storeChange;
    Int resets;
};

class DeliveryTripTest : public cDeliveryLevel, public testing::WithParamInterface<sTrip> {};

TEST_P(DeliveryTripTest, TheManFetchesTheGoalsOwnGoodsAndTheyEndInTheSiteOrBackInTheirStore) {
    const sTrip& c = GetParam();
    build();
    cFriendMan* carrier = man("carrier", "start");
    cBuilding& from = *provider(c.provider);
    cUpgradableBuilding& unit = *site();
    const Int stored = from.getCargo()[c.type];
    const Int live = cGoal::getLiveCount();
    cGoal* goal = order(from, c.type, c.amount);
    EXPECT_EQ(from.getLockedCargo()[c.type], c.amount);
    EXPECT_EQ(static_cast<cDeliveryGoal*>(goal)->getAmount(), c.amount);

    const auto held = [&] { return carrier->getGlobalGoal() == goal; };
    if (c.moment == ARRIVES) {
        ASSERT_TRUE(runUntil([&] { return unit.getDelivered().getCargo()[c.type] == c.amount; }));
    } else if (c.moment == CANCEL_BEFORE_PICKUP) {
        ASSERT_TRUE(runUntil([&] { return held() && carrier->getCargo()[c.type] == 0; }));
        EXPECT_TRUE(goal->isHeadingForSource());
        goal->cancel();
        EXPECT_EQ(from.getLockedCargo()[c.type], 0);
        EXPECT_EQ(from.getCargo()[c.type], stored);
    } else {
        ASSERT_TRUE(runUntil([&] { return held() && carrier->getCargo()[c.type] == c.amount; }));
        EXPECT_FALSE(goal->isHeadingForSource());
        EXPECT_EQ(from.getLockedCargo()[c.type], 0);
        Int expected = stored;
        if (c.moment == REFILL_AND_CANCEL) {
            from.addResourceItems(c.type, 1000);
            rebaseLedger();
            expected = from.getCargo()[c.type] + c.amount;
            ASSERT_FALSE(from.hasFreeSpace());
        }
        if (c.moment == SITE_DESTROYED) {
            unit.destroyMe();
            ASSERT_TRUE(runUntil([&] { return !held(); }));
        } else {
            goal->cancel();
            // At once, he does not walk back; into a full store as well.
            EXPECT_EQ(from.getCargo()[c.type], expected);
            EXPECT_EQ(carrier->getCargo()[c.type], 0);
        }
    }
    if (c.moment != ARRIVES) {
        EXPECT_EQ(carrier->getGlobalGoal(), nullptr);
        EXPECT_EQ(carrier->getCapacity(), carrier->getDefaultCapacity());
    }
    ASSERT_TRUE(runUntil([&] { return carrier->getGlobalGoal() == nullptr; }));
    ASSERT_TRUE(frame());
    // Every goal is freed; nothing is left locked; the man is free with his own capacity.
    EXPECT_EQ(cGoal::getLiveCount(), live);
    EXPECT_EQ(from.getLockedCargo()[c.type], 0);
    EXPECT_EQ(m_sawBayWalk, c.viaBay);
    EXPECT_EQ(m_mostCarried[c.type], c.moment == CANCEL_BEFORE_PICKUP ? 0 : c.amount);
    EXPECT_EQ(carrier->getCapacity(), carrier->getDefaultCapacity());
    EXPECT_EQ(m_map->getFreeMen().count(carrier->getSerial()), 1u);
    EXPECT_EQ(carrier->getCargo(), sResourceCargo());
    if (c.moment != REFILL_AND_CANCEL) {
        EXPECT_EQ(from.getCargo()[c.type], stored + c.storeChange);
    }
    if (c.moment != SITE_DESTROYED) {
        EXPECT_EQ(unit.getDelivered().getCargo()[c.type], c.delivered);
        EXPECT_EQ(dynamic_cast<cPlayerCatapult&>(unit).getResetCount(), c.resets);
    }
}

const sTrip kTrips[] = {
    {"FromTheWarehouseStraightToTheSite", "wh", WOOD, 1, ARRIVES, false, 1, -1, 0},
    {"FromTheMillRoundItsEllipseToTheBayFirst", "mill", STONE, 1, ARRIVES, true, 1, -1, 0},
    {"ThirtySevenCoinsInOneTrip", "wh", MONEY, 37, ARRIVES, false, 37, -37, 0},
    {"CancelledBeforePickupUnlocksAndStoresBack", "wh", WOOD, 1, CANCEL_BEFORE_PICKUP, false, 0, 0, 1},
    {"CancelledAtTheMillBeforePickup", "mill", STONE, 1, CANCEL_BEFORE_PICKUP, false, 0, 0, 1},
    {"CancelledAfterPickupPutsTheAmountBackAtOnce", "wh", WOOD, 1, CANCEL_AFTER_PICKUP, false, 0, 0, 1},
    {"CancelledMoneyAfterPickup", "wh", MONEY, 37, CANCEL_AFTER_PICKUP, false, 0, 0, 1},
    {"CancelledAfterPickupIntoAStoreRefilledMeanwhile", "wh", WOOD, 1, REFILL_AND_CANCEL, false, 0, 0, 1},
    {"ASiteDestroyedBeforeArrivalGetsNothing", "wh", WOOD, 1, SITE_DESTROYED, false, 0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Trips, DeliveryTripTest, testing::ValuesIn(kTrips),
    [](const testing::TestParamInfo<sTrip>& _info) { return std::string(_info.param.name); });

class DeliveryGoalTest : public cDeliveryLevel {};

TEST_F(DeliveryGoalTest, ARoadDeliveryWaitsForItsSegmentWhileIdleMenStandBy) {
    build();
    cFriendMan* idle = man("idle", "w");
    // A plan from t past the site: one segment t - u, its goods from the nearest stores.
    cRoadPlan plan({index("u"), index("t")}, sResourceCargo(0, 0, 2, 0, 0), 10);
    const std::vector<cTransRoad*> segments = cJobPoster::orderSegments(plan);
    ASSERT_EQ(segments.size(), 1u);
    cTransRoad& segment = *segments[0];
    // Held back as a segment further from the network is.
    segment.setMayBuild(false);
    Int deliveries = 0;
    for (cGoal* goal : segment.getOwnedGoals())
        if (goal->getType() == GT_ROAD_DELIVERY) ++deliveries;
    EXPECT_EQ(deliveries, 2);
    ASSERT_TRUE(frames(120));
    EXPECT_EQ(idle->getGlobalGoal(), nullptr);
    EXPECT_EQ(segment.getDelivered().getCargo()[WOOD], 0);
    // Its turn has come: both loads are carried, the man waits at the segment's end.
    segment.setMayBuild(true);
    ASSERT_TRUE(runUntil([&] { return segment.getDelivered().getCargo()[WOOD] == 2; }));
    EXPECT_EQ(segment.getUnitState(), 2);
}

TEST_F(DeliveryGoalTest, AMarketTasksSecondOrderGetsNoDeliveryWhileTheFirstIsQueued) {
    build();
    man("trader", "w");
    cMarketTask task(dynamic_cast<cMarket*>(building("shop")));
    ledgerUnit("task", &task);
    const sResourceCargo price(10, 0, 1, 0, 0);
    const Long first = cJobPoster::placeOrder(task, price, sResourceCargo());
    const Long second = cJobPoster::placeOrder(task, price, sResourceCargo());
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    EXPECT_TRUE(task.hasTransaction(first) && task.hasTransaction(second));
    // The first order's goods arrive and its deal completes it; only then are the second's carried.
    addCheck("the second order waits", [&] {
        if (!task.hasTransaction(first)) return std::string();
        if (cGoal* goal = man("trader")->getGlobalGoal(); goal && goal->getTransaction() == second)
            return std::string("a goal of the second order was handed out while the first was queued");
        if (task.getDelivered().getCargo()[WOOD] > 1 || task.getDelivered().getCargo()[MONEY] > 10)
            return std::string("more than one order's goods came in while the first was queued");
        return std::string();
    });
    ASSERT_TRUE(runUntil([&] { return !task.hasTransaction(second); }));
    // Both deals were done: both payments are consumed.
    EXPECT_EQ(m_map->getConsumedGoods()[MONEY], 20);
    EXPECT_EQ(m_map->getConsumedGoods()[WOOD], 2);
    ledgerUnit("task", nullptr);
}

TEST_F(DeliveryGoalTest, ADeliveryHandedToALoadingManThenCancelledRaisesNothingAndItsGoodsAreInAStore) {
    build();
    TestSupport::cTempDir logs(true);
    cFriendMan* loader = man("loader", "m");
    auto* load = new cLoadGoal(index("m"), index("w"), WOOD);
    load->setHeadingForSource(false);
    loader->setGlobalGoal(load);
    loader->getCargo()[WOOD] = 1;
    rebaseLedger();
    cBuilding& warehouse = *provider("wh");
    const Int stored = warehouse.getCargo()[WOOD];
    const Long id = cGoalsList::newTransaction();
    EXPECT_EQ(site()->createDeliveryGoalForMan(loader, WOOD, id), 1);
    cGoal* delivery = loader->getGlobalGoal();
    ASSERT_NE(delivery, nullptr);
    EXPECT_EQ(delivery->getType(), GT_DELIVERY);
    EXPECT_EQ(delivery->getSrcPoint(), -1);
    delivery->cancel();
    EXPECT_EQ(loader->getGlobalGoal(), nullptr);
    EXPECT_EQ(loader->getCargo()[WOOD], 0);
    // No provider to take it back: the closest warehouse with room has it.
    EXPECT_EQ(warehouse.getCargo()[WOOD], stored + 1);
    ASSERT_TRUE(frames(3));
    EXPECT_TRUE(TestSupport::readFile(logs.path() / "error.log").empty());
}

// ---- regressions -------------------------------------------------------------------------------

TEST_F(DeliveryGoalTest, ADeliveryCutOffBeforeDispatchReturnsItsGoodsOnceLeavesTheListAndEndsItsJob) {
    build();
    for (const char* name : {"a", "b", "c", "d", "e"}) man(name, "start");
    m_map->setDispatching(false);
    cUpgradableBuilding& unit = *site();
    const sResourceCargo warehouse = provider("wh")->getCargo(), mill = provider("mill")->getCargo(),
                         start = provider("start")->getCargo();
    const Long job = cJobPoster::orderSite(unit);
    ASSERT_NE(job, -1);
    EXPECT_EQ(unit.getUnitState(), 1);
    ASSERT_TRUE(m_map->getGoalsList()->contains(job));
    // The site is cut off from every provider.
    m_map->getGraph().getPoint(index("m")).setArcType(index("s"), ARC_ENEMY_FENCE);
    m_map->getGraph().getPoint(index("s")).setArcType(index("m"), ARC_ENEMY_FENCE);
    m_map->updateView(false);
    m_map->setDispatching(true);
    ASSERT_TRUE(frames(200));
    EXPECT_FALSE(m_map->getGoalsList()->contains(job));
    EXPECT_EQ(unit.getUnitState(), 0);
    EXPECT_EQ(provider("wh")->getCargo(), warehouse);
    EXPECT_EQ(provider("mill")->getCargo(), mill);
    EXPECT_EQ(provider("start")->getCargo(), start);
    for (const char* name : {"wh", "mill", "start"})
        EXPECT_EQ(provider(name)->getLockedCargo(), sResourceCargo()) << name;
    for (const char* name : {"a", "b", "c", "d", "e"}) EXPECT_EQ(man(name)->getGlobalGoal(), nullptr) << name;
    EXPECT_TRUE(m_map->getGoalGraveyard().empty());
}

class DeliveryFenceLevel : public cDeliveryLevel {
protected:
    void extraPoints() override {
        point("f", Vector2(500, 450));
        arc("w", "f", ARC_PLAYER_FENCE_PLACE, sResourceCargo(0, 0, 3, 0, 0));
    }
};

TEST_F(DeliveryFenceLevel, AFenceGoneWhileItsGoodsAreFetchedReturnsOneUnitAndLeavesTheOtherReservations) {
    build();
    cFriendMan* carrier = man("carrier", "start");
    cPlayerFence* fence = nullptr;
    for (cPlayerFence* made : cStorage<cPlayerFence, 0>::snapshot()) fence = made;
    ASSERT_NE(fence, nullptr);
    cBuilding& warehouse = *provider("wh");
    const Int stored = warehouse.getCargo()[WOOD];
    const Long id = cGoalsList::newTransaction();
    ASSERT_EQ(warehouse.removeResourceItems(WOOD, 3), 3);
    warehouse.lockResourceItems(WOOD, 3);
    for (Int k = 0; k < 3; ++k) {
        auto* goal = new cDeliveryFenceGoal(index("w"), fence->getUnitUnderPoint(), WOOD, fence);
        goal->setTransaction(id);
        goal->setIndex(1);
        m_map->getGoalsList()->addGoal(goal);
    }
    ASSERT_TRUE(runUntil([&] { return carrier->getGlobalGoal() != nullptr; }));
    // The fence goes while he walks to the goods; the other two wait in the list meanwhile.
    m_map->setDispatching(false);
    fence->hide();
    discard(fence, ENGINE_WHERE);
    ASSERT_TRUE(runUntil([&] { return carrier->getGlobalGoal() == nullptr; }));
    EXPECT_EQ(warehouse.getCargo()[WOOD], stored - 2);
    EXPECT_EQ(warehouse.getLockedCargo()[WOOD], 2);
    EXPECT_EQ(carrier->getCargo()[WOOD], 0);
    // Each of the others, when he takes it, gives back its own unit and no more.
    m_map->setDispatching(true);
    ASSERT_TRUE(runUntil([&] { return warehouse.getLockedCargo()[WOOD] == 1; }));
    EXPECT_EQ(warehouse.getCargo()[WOOD], stored - 1);
    ASSERT_TRUE(runUntil([&] { return m_map->getGoalsList()->getGoals().empty() && !carrier->getGlobalGoal(); }));
    EXPECT_EQ(warehouse.getCargo()[WOOD], stored);
    EXPECT_EQ(warehouse.getLockedCargo()[WOOD], 0);
    EXPECT_EQ(carrier->getCargo()[WOOD], 0);
}

TEST_F(DeliveryGoalTest, ASegmentDestroyedUnderThreeDeliveriesLeavesNoneNamingIt) {
    build();
    man("a", "start");
    man("b", "start");
    cRoadPlan plan({index("u"), index("t")}, sResourceCargo(0, 0, 3, 0, 0), 10);
    const std::vector<cTransRoad*> segments = cJobPoster::orderSegments(plan);
    ASSERT_EQ(segments.size(), 1u);
    cTransRoad* segment = segments[0];
    segment->setMayBuild(true);
    std::vector<cGoal*> deliveries;
    for (cGoal* goal : segment->getOwnedGoals())
        if (goal->getType() == GT_ROAD_DELIVERY) deliveries.push_back(goal);
    ASSERT_EQ(deliveries.size(), 3u);
    // Two are being carried, one waits.
    m_map->setTasksProcessDelay(0);
    ASSERT_TRUE(runUntil([&] { return man("a")->getGlobalGoal() && man("b")->getGlobalGoal(); }));
    segment->destroyMe();
    for (cGoal* goal : deliveries) EXPECT_EQ(goal->getOwner(), nullptr);
    EXPECT_TRUE(segment->getOwnedGoals().empty());
    // Both men end their trips without a goal.
    ASSERT_TRUE(runUntil([&] { return !man("a")->getGlobalGoal() && !man("b")->getGlobalGoal(); }));
    EXPECT_EQ(man("a")->getGlobalGoal(), nullptr);
    EXPECT_EQ(man("b")->getGlobalGoal(), nullptr);
}

TEST_F(DeliveryGoalTest, AManOfCapacityThreeCarriesOneUnitADelivery) {
    build(3);
    cFriendMan* carrier = man("carrier", "start");
    ASSERT_EQ(carrier->getDefaultCapacity(), 3);
    cBuilding& warehouse = *provider("wh");
    order(warehouse, WOOD, 3);
    ASSERT_TRUE(runUntil([&] { return carrier->getCargo()[WOOD] > 0; }));
    EXPECT_EQ(carrier->getCargo()[WOOD], 1);
    EXPECT_EQ(warehouse.getLockedCargo()[WOOD], 2);
    ASSERT_TRUE(runUntil([&] { return site()->getDelivered().getCargo()[WOOD] == 3; }));
    EXPECT_EQ(m_mostCarried[WOOD], 1);
}

} // namespace
