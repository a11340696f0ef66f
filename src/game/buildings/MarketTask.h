// cMarketTask: one trade operation of a market, as far as the level world and the goals use it until
// the markets exist: an upgradable unit whose goods are delivered at its market's point, the goods
// the player pays and the market receives per deal, the product the player gets when a deal is
// done (-1 none; 1 to 33 are upgrade plans), whether a deal was done, its queue of orders (their
// transaction ids, oldest first) and the market deliveries it makes. One man does a deal, at once
// (no work time); a deal puts the goods received into the market's store and ends the oldest order.
#pragma once

#include "engine/core/Types.h"
#include "engine/ui/ViewHandle.h"
#include "game/level/UpgradableUnit.h"

#include <list>
#include <map>

class cMarket;

class cMarketTask : public cUpgradableUnit {
public:
    // A market's tasks by their ids.
    using TASKS_MAP = std::map<String, cMarketTask*>;
    // The orders placed and not yet finished, oldest first.
    using ORDER_QUEUE = std::list<Long>;

    // No product, not done, no orders.
    explicit cMarketTask(cMarket* _market = nullptr);
    ~cMarketTask() override;

    // The market while it lives, else none.
    cMarket* getMarket() const;
    virtual Int& getProductId() { return m_productId; }
    virtual void setProductId(const Int& _id) { m_productId = _id; }
    // At least one deal was done, or the product is owned already.
    virtual Bool& isCompleted() { return m_completed; }
    virtual void setCompleted(const Bool& _completed) { m_completed = _completed; }

    // The goods the player pays per order, the goods its deliveries bring.
    void setNeededResources(const sResourceCargo& _cargo) override { m_srcCargo = _cargo; }
    sResourceCargo* getNeededCargo() override { return &m_srcCargo; }
    // The goods the player pays per order, as the upgrade button's plan price reads them. Counted.
    const sResourceCargo& getSrcCargo() {
        ++m_srcCargoReads;
        return m_srcCargo;
    }
    Int getSrcCargoReads() const { return m_srcCargoReads; }
    // The goods the market receives per deal.
    sResourceCargo& getDstCargo() { return m_dstCargo; }
    void setDstCargo(const sResourceCargo& _cargo) { m_dstCargo = _cargo; }

    // The market's way point (-1 without a market).
    Int getUnitUnderPoint() override;
    // A man finished the deal: once the needed men did, it is done (completed), the goods
    // received go into the market's store without the capacity test (booked as gained with the
    // level), the product is the player's, and the order ends.
    void upgrade() override;
    Bool degrade(Int _amount) override {
        (void)_amount;
        return false;
    }
    // The order being worked ends: the unit's end of the step, the oldest order leaves the queue,
    // and while orders remain the unit awaits their goods again (state 1).
    void finishUpgrade() override;
    // The order of the transaction ends: the oldest order, as finishUpgrade ends it.
    virtual void endOrder(Long _transaction);
    // Market goals work on it.
    Int getUpgradeGoalType() override;
    // One man for a deal, whatever the goal type.
    Int getNeededMen(Int _goal_type) override;
    // A deal takes no time.
    Float getUpgradeTime() override { return 0; }
    // A market delivery (type 4) working for this task, without points or cargo type.
    cGoal* getNewDeliveryGoal() override;

    // The order's transaction is queued.
    Bool hasTransaction(Long _transaction) const;
    const ORDER_QUEUE& getOrderQueue() const { return m_orders; }
    // An order placed: its transaction joins the end of the queue.
    void addOrder(Long _transaction) { m_orders.push_back(_transaction); }
    // The oldest order finished: it leaves the queue (nothing when none is queued).
    void removeOldestOrder() {
        if (!m_orders.empty()) m_orders.pop_front();
    }

private:
    Engine::cViewHandle<cMarket> m_market;
    sResourceCargo m_srcCargo;
    sResourceCargo m_dstCargo;
    Int m_productId = -1;
    Int m_srcCargoReads = 0;
    Bool m_completed = false;
    ORDER_QUEUE m_orders;
};
