// The player's fence: the end of its builders' work.
#include "game/roads/PlayerFence.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/Goal.h"
#include "game/roads/FencePlan.h"

using namespace Engine;

void cPlayerFence::upgrade() {
    guard("void cPlayerFence::upgrade()", [&] {
        setWorkCounter(getWorkCounter() + 1);
        // Only the call that brings the counter exactly to the needed men completes the wall;
        // earlier ones just leave their count behind.
        if (getWorkCounter() != getNeededMen(GT_UPGRADE)) return;
        cTacticMap* map = cTacticMap::instance();
        const cFencePlan plan(this);
        // This fence is taken whatever its level or state; the others must still be at level 0
        // with a state other than 0, so finished neighbours are not raised a second time.
        std::vector<cFence*> built;
        for (cFence* fence : plan.getFences())
            if (fence == this || (fence->getUpgradeLevel() == 0 && fence->getUnitState() != 0)) built.push_back(fence);
        for (cFence* fence : built) {
            if (map && map->getGraph().isPoint(fence->getPoint1()) && map->getGraph().isPoint(fence->getPoint2())) {
                map->getGraph().getPoint(fence->getPoint1()).setArcType(fence->getPoint2(), ARC_PLAYER_FENCE);
                map->getGraph().getPoint(fence->getPoint2()).setArcType(fence->getPoint1(), ARC_PLAYER_FENCE);
            }
            fence->setUpgradeLevel(fence->getUpgradeLevel() + 1);
        }
        for (cFence* fence : built) fence->finishUpgrade();
        if (!map) return;
        // Must come after the loop that writes the arcs, so that the connection maps are made with
        // the whole wall closed; the level is told last.
        map->generateConnectionMap();
        map->onFenceBuilt();
    });
}
