// The market task: its point, its orders and its deliveries.
#include "game/buildings/MarketTask.h"

#include "game/buildings/Market.h"
#include "game/men/DeliveryMarketGoal.h"

#include <algorithm>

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
