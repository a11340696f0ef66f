// The player's man.
#include "game/men/FriendMan.h"

#include "engine/core/Guard.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"

using namespace Engine;

cFriendMan::cFriendMan() : cMan(cTacticMap::instance()) {}

void cFriendMan::upgrade(cUpgradableUnit* _unit) { m_upgrades.push_back(_unit); }

Bool cFriendMan::canDelivery(Int _dst, cGoal* _goal) {
    (void)_dst;
    (void)_goal;
    return m_canDelivery;
}

void cFriendMan::deliveryTo(Int _dst, cGoal* _goal) {
    guard("void cFriendMan::deliveryTo(Int _dst, cGoal* _goal)", [&] {
        setGlobalGoal(_goal);
        cTacticMap* map = cTacticMap::instance();
        if (map && map->getGoalsList()) map->getGoalsList()->manageTransation(_goal);
        m_deliveryPoint = _dst;
    });
}
