// cShip: a port's trade operation that sails (a market task), as far as the goals use it until the
// ports exist: whether it lies docked and turning about, the time its order's man may come to it.
#pragma once

#include "game/buildings/MarketTask.h"

class cShip : public cMarketTask {
public:
    explicit cShip(cMarket* _market = nullptr) : cMarketTask(_market) {}

    // Docked and turning about: false until it docks, false again once it left.
    virtual Bool& isTurning() { return m_turning; }
    virtual void setTurning(const Bool& _turning) { m_turning = _turning; }
    // After a deal it leaves: the order ends and it no longer turns.
    void finishUpgrade() override {
        cMarketTask::finishUpgrade();
        m_turning = false;
    }

private:
    Bool m_turning = false;
};
