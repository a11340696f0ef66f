// The enemy's fence: its raising.
#include "game/roads/EnemyFence.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/PointInfo.h"

using namespace Engine;

namespace {

// The arc between the two points becomes that type both ways; points outside the table are left.
void setArcBothWays(Int _p0, Int _p1, Int _type) {
    cTacticMap* map = cTacticMap::instance();
    if (!map) return;
    cTacticMap::POINT_TABLE& points = map->getPoints();
    const auto count = static_cast<Int>(points.size());
    if (_p0 < 0 || _p1 < 0 || _p0 >= count || _p1 >= count) return;
    points[static_cast<size_t>(_p0)].setArcType(_p1, _type);
    points[static_cast<size_t>(_p1)].setArcType(_p0, _type);
}

} // namespace

void cEnemyFence::upgrade() {
    guard("void cEnemyFence::upgrade()", [&] {
        if (getUpgradeLevel() != 0) return;
        setUpgradeLevel(1);
        setArcBothWays(getPoint1(), getPoint2(), ARC_ENEMY_FENCE);
    });
}
