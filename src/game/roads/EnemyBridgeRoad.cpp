// The enemy's bridge road: its opening.
#include "game/roads/EnemyBridgeRoad.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/PointInfo.h"

using namespace Engine;

void cEnemyBridgeRoad::upgrade() {
    guard("void cEnemyBridgeRoad::upgrade()", [&] {
        // The level rises before the map is looked up, so it counts even when no arc can be
        // changed.
        setUpgradeLevel(getUpgradeLevel() + 1);
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        cTacticMap::POINT_TABLE& points = map->getPoints();
        const auto count = static_cast<Int>(points.size());
        const Int p0 = getPoint1();
        const Int p1 = getPoint2();
        // Both indices are checked before either write, so the arc is not left changed in one
        // direction only.
        if (p0 < 0 || p1 < 0 || p0 >= count || p1 >= count) return;
        points[static_cast<size_t>(p0)].setArcType(p1, ARC_ENEMY_BRIDGE_ROAD);
        points[static_cast<size_t>(p1)].setArcType(p0, ARC_ENEMY_BRIDGE_ROAD);
    });
}
