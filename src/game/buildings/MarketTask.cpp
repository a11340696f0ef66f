// The market task: its point, its orders and its deliveries.
#include "game/buildings/MarketTask.h"

#include "engine/core/Guard.h"
#include "game/buildings/Market.h"
#include "game/level/TacticMap.h"
#include "game/men/DeliveryMarketGoal.h"
#include "game/men/Goal.h"
#include "game/services/GameSounds.h"

#include <algorithm>

using namespace Engine;

// Treats each trade order as an upgrade step of the unit: men deliver the paid goods, a man's
// upgrade call settles the deal, and finishUpgrade then drops the oldest order and waits again
// while others are queued. The market is held by a view handle, so methods that use it test for a
// market that is gone.
cMarketTask::cMarketTask(cMarket* _market) : m_market(_market) {}

cMarketTask::~cMarketTask() = default;

cMarket* cMarketTask::getMarket() const { return m_market.get(); }

Int cMarketTask::getUnitUnderPoint() {
    const cMarket* market = m_market.get();
    return market ? market->getUnderPointIndex() : -1;
}

cGoal* cMarketTask::getNewDeliveryGoal() { return new cDeliveryMarketGoal(this); }

Bool cMarketTask::hasTransaction(Long _transaction) const {
    return std::find(m_orders.begin(), m_orders.end(), _transaction) != m_orders.end();
}

Int cMarketTask::getUpgradeGoalType() { return GT_MARKET; }

Int cMarketTask::getNeededMen(Int _goal_type) {
    (void)_goal_type;
    return 1;
}

void cMarketTask::upgrade() {
    guard("void cMarketTask::upgrade()", [&] {
        setWorkCounter(getWorkCounter() + 1);
        // Equality lets the deal be settled once: with one man needed, the call that brings the
        // counter to 1 pays out, and a call that finds it higher returns.
        if (getWorkCounter() != getNeededMen(GT_MARKET)) return;
        m_completed = true;
        cTacticMap* map = cTacticMap::instance();
        if (cMarket* market = m_market.get())
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
                const Int got = market->putBackResourceItems(type, m_dstCargo[type]);
                // Books what the store reports as put back, not the amount offered.
                if (map && got > 0) map->bookGainedGoods(type, got);
            }
        if (map && m_productId != -1) {
            map->addProduct(m_productId, 1);
            map->updateGlobalResources(true);
        }
        finishUpgrade();
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("market_action");
    });
}

void cMarketTask::finishUpgrade() {
    guard("void cMarketTask::finishUpgrade()", [&] {
        // The base ends the step first, so the state 1 set below for a remaining order is not
        // undone by it.
        cUpgradableUnit::finishUpgrade();
        removeOldestOrder();
        if (!m_orders.empty()) setUnitState(1);
    });
}

void cMarketTask::endOrder(Long _transaction) {
    guard("void cMarketTask::endOrder(Long _transaction)", [&] {
        (void)_transaction;
        finishUpgrade();
    });
}
