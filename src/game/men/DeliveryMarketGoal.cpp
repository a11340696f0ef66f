// The market delivery.
#include "game/men/DeliveryMarketGoal.h"

#include "engine/core/Guard.h"
#include "game/buildings/MarketTask.h"
#include "game/level/TacticMap.h"
#include "game/men/Man.h"

using namespace Engine;

// Brings the payment for a market order to the market task that owns the goal. Route, pick-up and
// cancelling come from cDeliveryGoal; the market part adds the turn in the order queue and the
// hand-over. The base starts with -1 as source, site and cargo type, so the constructor leaves
// these three unset.
cDeliveryMarketGoal::cDeliveryMarketGoal(cMarketTask* _owner) : cDeliveryGoal(-1, -1, -1) {
    setType(GT_MARKET_DELIVERY);
    setOwner(_owner);
}

cMarketTask* cDeliveryMarketGoal::getMarketTask() const { return dynamic_cast<cMarketTask*>(getOwner()); }

Bool cDeliveryMarketGoal::assign(cMan* _man) {
    return guard("Bool cDeliveryMarketGoal::assign(cMan* _man)", [&]() -> Bool {
        if (cTacticMap* map = liveMap()) map->trace("cDeliveryMarketGoal::assign()");
        if (!cDeliveryGoal::assign(_man)) return false;
        // Reached after the base has accepted the man, so a refused delivery leaves the task's
        // state alone.
        if (cMarketTask* task = getMarketTask()) task->setUnitState(1);
        return true;
    });
}

Bool cDeliveryMarketGoal::filter(Long _current_transaction) {
    (void)_current_transaction;
    cMarketTask* task = getMarketTask();
    if (!task) return false;
    // No order queued: none is the oldest.
    const cMarketTask::ORDER_QUEUE& orders = task->getOrderQueue();
    // True holds the goal back. With transaction 7 at the front, a goal of 7 is offered and one of
    // 9 waits.
    return orders.empty() || orders.front() != getTransaction();
}

void cDeliveryMarketGoal::doFinalWork() {
    guard("void cDeliveryMarketGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cMarketTask* task = getMarketTask();
        cMan* man = getMan();
        if (!task || !man) {
            cancel();
            return;
        }
        man->unloadUpgradeResourcesTo(getCargoType(), task);
        end();
        man->setGlobalGoal(nullptr);
        man->arrange();
    });
}
