// A man's speed on an arc of a small level (roads, fences, built bridge roads, open land, what he
// carries, his speed factor) with the animation factor it gives, the name of what he carries, and
// the goods he takes from and gives to the level's stores and a unit being upgraded, the level's
// goods ledger holding after every transfer.
#include "game/men/Man.h"

#include "game/men/FriendMan.h"
#include "game/roads/PlayerFence.h"
#include "support/ManLevel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Engine;

namespace {

// The fixture lays out a chain a-b-c-d-e with a different kind of arc on each stretch, a separate
// pair f-g holding a fence place, a stocked warehouse at a, and one man standing there. No arc
// links the chain with f-g, so a to f serves the tests as the off-road pair.
class ManSpeedAndGoodsTest : public TestSupport::cManLevel {
protected:
    void SetUp() override {
        cManLevel::SetUp();
        point("a", Vector2(100, 300));
        point("b", Vector2(300, 300));
        point("c", Vector2(500, 300));
        point("d", Vector2(700, 300));
        point("e", Vector2(900, 300));
        point("f", Vector2(100, 500));
        point("g", Vector2(300, 500));
        arc("a", "b");
        arc("b", "c", ARC_PLAYER_FENCE);
        arc("c", "d", ARC_PLAYER_BRIDGE_ROAD);
        arc("d", "e", ARC_ENEMY_BRIDGE_ROAD);
        // The five amounts run money, food, wood, stone, iron. This cost of 2 wood and 1 stone is
        // what the fence unit later reports as needed, so the transfer rows depend on it.
        arc("f", "g", ARC_PLAYER_FENCE_PLACE, sResourceCargo(0, 0, 2, 1, 0));
        // The transfer test asserts this exact stock and restores it before each row, so a change
        // here means changing the expected amounts there as well.
        store("wh", OT_WAREHOUSE, "a", sResourceCargo(50, 4, 6, 2, 0));
        enterQuiet();
        m_man = man("man", "a");
    }
    cFriendMan* m_man = nullptr;
};

// Speed is 10 × speed factor, × 0.5 without an arc, × 0.8 with any cargo. With factor 2 and goods
// off the road that is 10 × 2 × 0.5 × 0.8 = 8. In each row the animation factor is the speed
// divided by the road speed of 10, here 0.8.
TEST_F(ManSpeedAndGoodsTest, TheSpeedOnAnArcAndItsAnimationFactorFollowTheArcTheCargoAndTheSpeedFactor) {
    // The prototype: speed by road 10, off the roads × 0.5, carrying anything × 0.8.
    struct sCase {
        const char* name;
        const char* src;
        const char* dst;
        sResourceCargo cargo;
        Float speedFactor;
        Float speed;
        Float animationFactor;
        Bool onRoad;
    };
    // Rows with src equal to dst count as on the road although no arc joins a point to itself.
    // Money slows him as goods do: 3 money on a road gives 8, not 10.
    const sCase cases[] = {
        {"src = dst", "f", "f", {}, 1, 10, 1, true},
        {"a road", "a", "b", {}, 1, 10, 1, true},
        {"a fence", "c", "b", {}, 1, 10, 1, true},
        {"a built player bridge road, no road object", "c", "d", {}, 1, 10, 1, true},
        {"a built enemy bridge road, no road object", "e", "d", {}, 1, 10, 1, true},
        {"no arc at all: off road", "a", "f", {}, 1, 5, 0.5f, false},
        {"money only", "a", "b", sResourceCargo(3, 0, 0, 0, 0), 1, 8, 0.8f, true},
        {"goods off road", "a", "f", sResourceCargo(0, 0, 1, 0, 0), 1, 4, 0.4f, false},
        {"speed factor 2", "b", "a", {}, 2, 20, 2, true},
        {"speed factor 2, goods off road", "f", "a", sResourceCargo(0, 1, 0, 0, 0), 2, 8, 0.8f, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_man->getCargo() = c.cargo;
        m_man->setSpeedFactor(c.speedFactor);
        // This call must come before the next two checks. They take no points, and the man himself
        // never leaves a, so what they answer comes from the arc last asked about here.
        EXPECT_FLOAT_EQ(m_man->getMovingSpeed(index(c.src), index(c.dst)), c.speed);
        EXPECT_FLOAT_EQ(m_man->getAnimationFactor(), c.animationFactor);
        EXPECT_EQ(m_man->isOnRoad(), c.onRoad);
    }
    // An end outside the level's table joins nothing.
    m_man->getCargo() = sResourceCargo();
    // The last row leaves factor 2 and a unit of food behind; without this reset and the emptied
    // cargo the next two speeds would be 8 instead of 5.
    m_man->setSpeedFactor(1);
    EXPECT_FLOAT_EQ(m_man->getMovingSpeed(-1, index("a")), 5);
    // The level has seven points, so 99 lies past the end as -1 lies before the start; either way
    // he gets the off-road speed, 10 × 0.5.
    EXPECT_FLOAT_EQ(m_man->getMovingSpeed(index("a"), 99), 5);
}

// The order is that of the resource types, not of the amounts: 2 money with 1 iron is money, and 3
// wood with 1 stone is wood.
TEST_F(ManSpeedAndGoodsTest, WhatHeCarriesIsNamedByTheFirstResourceHeHas) {
    m_man->setCargo(0, 0, 3, 1, 0);
    EXPECT_EQ(m_man->getCargoId(), "wood");
    m_man->setCargo(2, 0, 0, 0, 1);
    EXPECT_EQ(m_man->getCargoId(), "money");
    m_man->setCargo(0, 0, 0, 0, 1);
    EXPECT_EQ(m_man->getCargoId(), "iron");
    m_man->setCargo(0, 0, 0, 0, 0);
    EXPECT_EQ(m_man->getCargoId(), "no_cargo");
}

// Each row prepares the goods, rebases the ledger, runs one transfer and compares the man, the
// store, its locked goods, the unit and the dropped wood. The man's capacity is his default of 2,
// which is why loads from a larger stock stop at 2.
TEST_F(ManSpeedAndGoodsTest, TransfersMoveTheGoodsTheyShouldAndTheLedgerHolds) {
    cBuilding* store = building("wh");
    ASSERT_NE(store, nullptr);
    auto* unit = dynamic_cast<cPlayerFence*>(m_map->findFenceByPoints(index("f"), index("g"), false));
    ASSERT_NE(unit, nullptr);
    // The fence needs 2 wood and 1 stone; its store takes 3 items.
    ASSERT_EQ(unit->getNeededResources(sResourceCargo::WOOD), 2);
    ASSERT_EQ(unit->getNeededResources(sResourceCargo::STONE), 1);
    // Three items are just enough for the 2 wood and 1 stone needed, and small enough for the
    // overflow row to exceed.
    unit->getDelivered().setCapacity(3);

    struct sCase {
        const char* name;
        // Goods given or moved behind the ledger's back before the transfer.
        std::function<void()> setUp;
        std::function<void()> transfer;
        sResourceCargo carried;
        sResourceCargo stored;
        sResourceCargo locked;
        sResourceCargo delivered;
        // The rows use 0 for a unit that is idle, 1 for one collecting goods and 2 for one
        // upgrading.
        Int unitState;
        LongLong woodDropped;
        // What the transfer answered; -1 for one that answers nothing.
        Int answered;
    };
    const Int wood = sResourceCargo::WOOD;
    const Int stone = sResourceCargo::STONE;
    // The transfers capture this variable by reference and write their result into it, so it has
    // to be declared before the table and outlive the loop.
    Int answer = 0;
    const sCase cases[] = {
        {"a load takes up to his capacity", [] {}, [&] { answer = m_man->loadResourcesFrom(wood, store); },
            sResourceCargo(0, 0, 2, 0, 0), sResourceCargo(50, 4, 4, 2, 0), {}, {}, 0, 0, 2},
        {"a load replaces what he carried of the type, which is dropped", [&] { m_man->getCargo()[wood] = 1; },
            [&] { answer = m_man->loadResourcesFrom(wood, store); }, sResourceCargo(0, 0, 2, 0, 0),
            sResourceCargo(50, 4, 4, 2, 0), {}, {}, 0, 1, 2},
        {"a load of money takes his capacity of it", [] {},
            [&] { answer = m_man->loadResourcesFrom(sResourceCargo::MONEY, store); }, sResourceCargo(2, 0, 0, 0, 0),
            sResourceCargo(48, 4, 6, 2, 0), {}, {}, 0, 0, 2},
        {"an unload into a store with room for 2 of 3 leaves 1 with him",
            [&] {
                m_man->getCargo()[wood] = 3;
                // The limit is set relative to what the store holds now, leaving room for two:
                // wood goes from 6 to 8 and the third piece stays with him.
                store->setCapacity(store->getCargo().getSum(false) + 2);
            },
            [&] { m_man->unloadResourcesTo(wood, store); }, sResourceCargo(0, 0, 1, 0, 0),
            sResourceCargo(50, 4, 8, 2, 0), {}, {}, 0, 0, -1},
        {"the locked take unlocks up to his capacity",
            [&] {
                // Locking does not lower the free stock by itself, so the same 3 wood are removed
                // first. Free wood is then 6 - 3 = 3, and taking 2 of the 3 locked leaves 1
                // locked.
                store->removeResourceItems(wood, 3);
                store->lockResourceItems(wood, 3);
            },
            [&] { answer = m_man->getLockedResourcesFrom(wood, store); }, sResourceCargo(0, 0, 2, 0, 0),
            sResourceCargo(50, 4, 3, 2, 0), sResourceCargo(0, 0, 1, 0, 0), {}, 0, 0, 2},
        {"type -1 moves nothing", [&] { m_man->getCargo()[wood] = 1; },
            [&] {
                // The two answers are added so that one number covers both calls. The piece of
                // wood he holds shows that the unloads below leave him alone too.
                answer = m_man->loadResourcesFrom(-1, store) + m_man->getLockedResourcesFrom(-1, store);
                m_man->unloadResourcesTo(-1, store);
                m_man->unloadUpgradeResourcesTo(-1, unit);
            },
            sResourceCargo(0, 0, 1, 0, 0), sResourceCargo(50, 4, 6, 2, 0), {}, {}, 0, 0, 0},
        {"type 5 moves nothing", [&] { m_man->getCargo()[wood] = 1; },
            [&] {
                // Types count from 0 to 4, so 5 is the first value past the end.
                answer = m_man->loadResourcesFrom(5, store) + m_man->getLockedResourcesFrom(5, store);
                m_man->unloadResourcesTo(5, store);
                m_man->unloadUpgradeResourcesTo(5, unit);
            },
            sResourceCargo(0, 0, 1, 0, 0), sResourceCargo(50, 4, 6, 2, 0), {}, {}, 0, 0, 0},
        {"an upgrade unload before all goods are there keeps the unit collecting",
            [&] {
                // Two wood meet the need for wood, but the stone is still missing, so the state
                // stays at 1.
                m_man->getCargo()[wood] = 2;
                unit->setUnitState(1);
            },
            [&] { m_man->unloadUpgradeResourcesTo(wood, unit); }, {}, sResourceCargo(50, 4, 6, 2, 0), {},
            sResourceCargo(0, 0, 2, 0, 0), 1, 0, -1},
        {"the upgrade unload that brings the last goods turns the unit to upgrading",
            [&] {
                // With the wood already there, his single stone completes the 2 and 1 needed, and
                // the state goes from 1 to 2.
                unit->getDelivered().addResourceItems(wood, 2);
                m_man->getCargo()[stone] = 1;
                unit->setUnitState(1);
            },
            [&] { m_man->unloadUpgradeResourcesTo(stone, unit); }, {}, sResourceCargo(50, 4, 6, 2, 0), {},
            sResourceCargo(0, 0, 2, 1, 0), 2, 0, -1},
        {"an upgrade unload beyond the unit's room empties him and the overflow is dropped",
            [&] {
                unit->getDelivered().addResourceItems(wood, 2);
                // Two delivered and 3 carried make 5 against room for 3: one piece fits and 2 are
                // dropped. The state stays at 1 because the unit is full of wood and has no stone.
                m_man->getCargo()[wood] = 3;
                unit->setUnitState(1);
            },
            [&] { m_man->unloadUpgradeResourcesTo(wood, unit); }, {}, sResourceCargo(50, 4, 6, 2, 0), {},
            sResourceCargo(0, 0, 3, 0, 0), 1, 2, -1},
        {"a unit not collecting stays as it is",
            [&] {
                unit->getDelivered().addResourceItems(wood, 2);
                // The same last stone as in the upgrading row, but the state was reset to 0 and is
                // not set to 1 here; the goods are accepted and the state does not move.
                m_man->getCargo()[stone] = 1;
            },
            [&] { m_man->unloadUpgradeResourcesTo(stone, unit); }, {}, sResourceCargo(50, 4, 6, 2, 0), {},
            sResourceCargo(0, 0, 2, 1, 0), 0, 0, -1},
    };
    // This must precede the reading of the capacity below, since that value is the one restored
    // for each row. It leaves ample room for putting the whole stock back.
    store->setCapacity(100);
    // A copy, not a reference: the rows change the store's cargo, and the refill needs the amounts
    // as they were.
    const sResourceCargo stock = store->getCargo();
    ASSERT_EQ(stock, sResourceCargo(50, 4, 6, 2, 0));
    const Int capacity = store->getCapacity();
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row from the same start: the store's stock, the man empty, the unit empty and idle.
        store->setCapacity(capacity);
        store->clearCargo();
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            store->addResourceItems(type, stock[type]);
            // The locked-take row ends with 1 wood still locked. Unlocking takes it off the locked
            // count without adding it to the free stock, so the next row again starts from 6 wood.
            store->unlockResourceItems(type, store->getLockedCargo()[type]);
        }
        unit->getDelivered().clearCargo();
        unit->setUnitState(0);
        m_man->getCargo() = sResourceCargo();
        c.setUp();
        // Rebasing comes after the row's preparation and before its transfer. Earlier, the goods
        // just handed out would count as a mismatch; later, an error made by the transfer would be
        // absorbed.
        rebaseLedger();
        // The dropped count runs on from row to row, so each row compares the difference: 1 for
        // the replaced load, 2 for the overflow.
        const LongLong dropped = m_map->getDroppedGoods()[static_cast<std::size_t>(wood)];
        answer = -1;
        c.transfer();
        EXPECT_EQ(m_man->getCargo(), c.carried);
        EXPECT_EQ(store->getCargo(), c.stored);
        EXPECT_EQ(store->getLockedCargo(), c.locked);
        EXPECT_EQ(unit->getDelivered().getCargo(), c.delivered);
        EXPECT_EQ(unit->getUnitState(), c.unitState);
        EXPECT_EQ(m_map->getDroppedGoods()[static_cast<std::size_t>(wood)] - dropped, c.woodDropped);
        EXPECT_EQ(answer, c.answered);
        EXPECT_EQ(checkLedger(), "");
    }
}

// Visibility stands in for the refresh: the store is hidden first, and being visible again shows
// that the take refreshed it.
TEST_F(ManSpeedAndGoodsTest, TheLockedTakeRefreshesTheBuildingThatGaveIt) {
    cBuilding* store = building("wh");
    store->removeResourceItems(sResourceCargo::FOOD, 2);
    // Two food leave the free stock and two are locked, so the store's total is unchanged and the
    // ledger can be checked at the end without a rebase.
    store->lockResourceItems(sResourceCargo::FOOD, 2);
    store->hide();
    // Nothing locked of that type: nothing moves and the building is not refreshed.
    EXPECT_EQ(m_man->getLockedResourcesFrom(sResourceCargo::IRON, store), 0);
    EXPECT_FALSE(store->getVisible());
    EXPECT_EQ(m_man->getLockedResourcesFrom(sResourceCargo::FOOD, store), 2);
    EXPECT_TRUE(store->getVisible());
    // Two locked food fit his capacity of 2, so nothing stays locked.
    EXPECT_EQ(store->getLockedCargo(), sResourceCargo());
    EXPECT_EQ(checkLedger(), "");
}

} // namespace
