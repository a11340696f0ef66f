// The player's bridge road: the end of its builders' work.
#include "game/roads/PlayerBridgeRoad.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/Goal.h"
#include "game/roads/BridgesPlan.h"

using namespace Engine;

void cPlayerBridgeRoad::upgrade() {
    guard("void cPlayerBridgeRoad::upgrade()", [&] {
        setWorkCounter(getWorkCounter() + 1);
        // The test is for equality, so the finishing part runs only on the call that reaches the
        // number: with three men needed, counts 1 and 2 return here and count 3 goes on.
        if (getWorkCounter() != getNeededMen(GT_UPGRADE)) return;
        cTacticMap* map = cTacticMap::instance();
        const cBridgesPlan plan(this);
        std::vector<cBridgeRoad*> built;
        for (cBridgeRoad* road : plan.getRoads())
            if (road == this || (road->getUpgradeLevel() == 0 && road->getUnitState() != 0)) built.push_back(road);
        for (cBridgeRoad* road : built) {
            // Both ends are checked before either arc is written, so an arc is never opened in one
            // direction only. Without a map the levels still rise.
            if (map && map->getGraph().isPoint(road->getPoint1()) && map->getGraph().isPoint(road->getPoint2())) {
                map->getGraph().getPoint(road->getPoint1()).setArcType(road->getPoint2(), ARC_PLAYER_BRIDGE_ROAD);
                map->getGraph().getPoint(road->getPoint2()).setArcType(road->getPoint1(), ARC_PLAYER_BRIDGE_ROAD);
            }
            road->setUpgradeLevel(road->getUpgradeLevel() + 1);
        }
        // A separate pass, so that every road of the group has its arcs and level set before the
        // first one finishes its step.
        for (cBridgeRoad* road : built) road->finishUpgrade();
        if (!map) return;
        map->generateConnectionMap();
        map->onFenceBuilt();
    });
}
