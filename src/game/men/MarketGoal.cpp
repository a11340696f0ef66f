// The market goal.
#include "game/men/MarketGoal.h"

#include "engine/core/Guard.h"
#include "game/buildings/MarketTask.h"
#include "game/buildings/Ship.h"
#include "game/level/TacticMap.h"
#include "game/men/FriendMan.h"
#include "game/men/Man.h"

using namespace Engine;

// Ties one man to one order of a market task, matched by the goal's transaction. The owner
// supplies the destination point and is also what the man works on, and each step casts it again.
// filter decides whether the goal must wait, assign starts the upgrade goal's walk, and
// doFinalWork joins the man to the task.
cMarketGoal::cMarketGoal(cMarketTask* _owner) : cUpgradeGoal(_owner ? _owner->getUnitUnderPoint() : -1) {
    setType(GT_MARKET);
    setOwner(_owner);
}

cMarketTask* cMarketGoal::getMarketTask() const { return dynamic_cast<cMarketTask*>(getOwner()); }

Bool cMarketGoal::assign(cMan* _man) {
    return guard("Bool cMarketGoal::assign(cMan* _man)", [&]() -> Bool {
        if (cTacticMap* map = liveMap()) map->trace("cMarketGoal::assign()");
        if (isEnded()) return false;
        if (!getMarketTask()) {
            cancel();
            return false;
        }
        return cUpgradeGoal::assign(_man);
    });
}

Bool cMarketGoal::filter(Long _current_transaction) {
    (void)_current_transaction;
    cMarketTask* task = getMarketTask();
    if (!task) return false;
    if (task->getUnitState() == 1) return true;
    // No order queued: none is the oldest.
    const cMarketTask::ORDER_QUEUE& orders = task->getOrderQueue();
    // With orders 7 and 8 queued, the goal of transaction 8 is held until 7 has left the front.
    if (orders.empty() || orders.front() != getTransaction()) return true;
    auto* ship = dynamic_cast<cShip*>(task);
    return ship && !ship->isTurning();
}

void cMarketGoal::doFinalWork() {
    guard("void cMarketGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cMarketTask* task = getMarketTask();
        auto* man = dynamic_cast<cFriendMan*>(getMan());
        if (!task || !man) {
            cancel();
            return;
        }
        task->addMan(man);
        man->upgrade(task);
    });
}

void cMarketGoal::cancel() {
    guard("void cMarketGoal::cancel()", [&] {
        if (isEnded()) return;
        // The base called next is cGoal, so the upgrade goal's finishUpgrade is not run on the
        // site.
        if (cMarketTask* task = getMarketTask()) task->endOrder(getTransaction());
        cGoal::cancel();
    });
}
