// The enemy's road: its damage.
#include "game/roads/RoadEnemy.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"

using namespace Engine;

// A hit runs the base target's damage first; then the level map, when there is one, deletes the
// road.
void cRoadEnemy::damage() {
    guard("void cRoadEnemy::damage()", [&] {
        aTarget::damage();
        if (cTacticMap* map = cTacticMap::instance()) map->deleteRoad(getPoint1(), getPoint2(), true, true);
    });
}
