// The player's man.
#include "game/men/FriendMan.h"

#include "engine/core/Guard.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"

using namespace Engine;

cFriendMan::cFriendMan() : cMan(cTacticMap::instance()) {}

Bool cFriendMan::isWalking() {
    const cTask* task = getTask();
    return task && task->getType() == WALK_TASK;
}

Bool cFriendMan::isBuildingRoad() {
    const cTask* task = getTask();
    return task && task->getType() == BUILD_ROAD_TASK;
}

void cFriendMan::setGlobalGoal(cGoal* _goal) {
    guard("void cFriendMan::setGlobalGoal(cGoal* _goal)", [&] {
        cMan::setGlobalGoal(_goal);
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        if (_goal)
            map->setBusyMan(this);
        else
            map->setFreeMan(this);
    });
}

void cFriendMan::startPushOff(Float _time) {
    if (isColliding() || (getTask() && !isWalking())) return;
    m_pushOffs.push_back(_time);
}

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
