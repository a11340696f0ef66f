// The player's man going idle: where he waits, and whether a road leads him somewhere.
#include "game/men/FriendMan.h"

#include "engine/core/Guard.h"
#include "game/buildings/Building.h"
#include "game/level/TacticMap.h"

using namespace Engine;

void cFriendMan::waitTask(Bool _rearrange) {
    guard("void cFriendMan::waitTask(Bool _rearrange)", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (map) map->trace("cFriendMan::waitTask(): man {} goes to wait state", this);
        // The speed-up earned by exchanging goals ends.
        setSpeedFactor(1.0f);
        setAnimationFactor(1.0f);
        cMan::waitTask(_rearrange);
        if (!map) return;
        if (_rearrange) map->rearrangeGoals(this);
        if (getTask()) return;
        chooseWaitingPlace();
    });
}

void cFriendMan::chooseWaitingPlace() {
    cTacticMap* map = cTacticMap::instance();
    const Int point = getCurrentPoint();
    Int target = -1;
    if (point >= 0 && static_cast<std::size_t>(point) < map->getPoints().size() &&
        map->getPoints()[static_cast<std::size_t>(point)].getPlayerConnected()) {
        cBuilding* building = map->getPointObjects(point, nullptr);
        if (building && !cTacticMap::canWaitAtObjectType(building->getType())) {
            target = map->findNearestConnectedPoint(point);
        } else if (map->getIdleMenAmountAtPoint(point) <= map->getPointCapacity(point)) {
            arrange();
            return;
        } else {
            target = map->findNearestFreePoint(point);
        }
    } else {
        target = map->findNearestConnectedPoint(point);
    }
    // A place the road search cannot reach (the breadth-first search crossed what it refuses)
    // leaves him where he stands, among the men waiting there.
    if (target == -1 || !walkTo(target, false)) arrange();
}

Bool cFriendMan::canDelivery(Int _dst, cGoal* _goal) {
    return guard("Bool cFriendMan::canDelivery(Int _dst, cGoal* _goal)", [&]() -> Bool {
        (void)_goal;
        cTacticMap* map = cTacticMap::instance();
        if (!map) return false;
        cTacticMap::PATH_HOLDER path;
        return map->getBestPathByRoads(this, getCurrentPoint(), _dst, path, true, true, false) && !path.empty();
    });
}
