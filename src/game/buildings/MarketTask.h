// cMarketTask: one trade operation of a market, as far as the level world uses it until the markets
// exist: the product the player gets when a deal is done (-1 none; 1 to 33 are upgrade plans) and
// whether a deal was done.
#pragma once

#include "engine/core/Types.h"

#include <map>

class cMarket;

class cMarketTask {
public:
    // A market's tasks by their ids.
    using TASKS_MAP = std::map<String, cMarketTask*>;

    // No product, not done.
    explicit cMarketTask(cMarket* _market = nullptr) : m_market(_market) {}
    cMarketTask(const cMarketTask&) = delete;
    cMarketTask& operator=(const cMarketTask&) = delete;
    virtual ~cMarketTask() = default;

    cMarket* getMarket() const { return m_market; }
    virtual Int& getProductId() { return m_productId; }
    virtual void setProductId(const Int& _id) { m_productId = _id; }
    // At least one deal was done, or the product is owned already.
    virtual Bool& isCompleted() { return m_completed; }
    virtual void setCompleted(const Bool& _completed) { m_completed = _completed; }

private:
    cMarket* m_market;
    Int m_productId = -1;
    Bool m_completed = false;
};
