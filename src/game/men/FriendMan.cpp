// The player's man.
#include "game/men/FriendMan.h"

#include "engine/core/Guard.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"

using namespace Engine;

cFriendMan::cFriendMan() : cMan(cTacticMap::instance()) {}

void cFriendMan::process() { cMan::process(); }

void cFriendMan::absoluteProcess() { cMan::absoluteProcess(); }

void cFriendMan::loadXML(iXML* _xml_doc) {
    guard("void cFriendMan::loadXML(iXML* _xml_doc)", [&] { cMan::loadXML(_xml_doc); });
}

void cFriendMan::updateView(Bool _hide) { cMan::updateView(_hide); }

Bool cFriendMan::isWalking() {
    const cTask* task = getTask();
    return task && task->getType() == WALK_TASK;
}

Bool cFriendMan::isBuildingRoad() {
    const cTask* task = getTask();
    return task && task->getType() == BUILD_ROAD_TASK;
}

void cFriendMan::setWalkVisualState() { cMan::setWalkVisualState(); }

void cFriendMan::setGlobalGoal(cGoal* _goal) {
    guard("void cFriendMan::setGlobalGoal(cGoal* _goal)", [&] {
        cMan::setGlobalGoal(_goal);
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        map->trace("cFriendMan::setGlobalGoal(): man = {}", this);
        map->trace("cFriendMan::setGlobalGoal(): goal address = {}", _goal);
        if (_goal) {
            map->setBusyMan(this);
            m_idleAnimationTimeLeft = 0;
            map->trace("cFriendMan::setGlobalGoal(): man goes in busy list");
        } else {
            map->setFreeMan(this);
            map->trace("cFriendMan::setGlobalGoal(): man goes in free list");
        }
    });
}

void cFriendMan::startPushOff(Float _time) {
    if (isColliding() || (getTask() && !isWalking())) return;
    m_pushOffs.push_back(_time);
}

void cFriendMan::upgrade(cUpgradableUnit* _unit) { m_upgrades.push_back(_unit); }

void cFriendMan::waitForUpgradingColleagues(cUpgradableUnit* _unit) { (void)_unit; }

void cFriendMan::deliveryTo(Int _dst, cGoal* _goal) {
    guard("void cFriendMan::deliveryTo(Int _dst, cGoal* _goal)", [&] {
        setGlobalGoal(_goal);
        cTacticMap* map = cTacticMap::instance();
        if (map && map->getGoalsList()) map->getGoalsList()->manageTransation(_goal);
        m_deliveryPoint = _dst;
    });
}
