// cFriendMan: the player's man (object type 19), a child of the level screen, as far as the
// upgradable unit uses him: his work on a unit (recorded), whether he can deliver (as the test
// says) and the delivery handed to him straight.
#pragma once

#include "game/men/Man.h"

#include <vector>

class cUpgradableUnit;

class cFriendMan : public cMan {
public:
    static constexpr Int TYPE = 19;

    // A child of the level screen, when there is one.
    cFriendMan();

    Int getType() override { return TYPE; }

    // Starts his work on the unit: recorded.
    virtual void upgrade(cUpgradableUnit* _unit);
    const std::vector<cUpgradableUnit*>& getUpgrades() const { return m_upgrades; }

    // Whether a road leads him to the destination: as set, true at first.
    Bool canDelivery(Int _dst, cGoal* _goal);
    void setCanDelivery(Bool _can) { m_canDelivery = _can; }
    // The goal becomes his, its transaction is registered with the level's goal list, and he is
    // sent to the destination (recorded).
    void deliveryTo(Int _dst, cGoal* _goal);
    Int getDeliveryPoint() const { return m_deliveryPoint; }

private:
    std::vector<cUpgradableUnit*> m_upgrades;
    Bool m_canDelivery = true;
    Int m_deliveryPoint = -1;
};
