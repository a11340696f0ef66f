// The bridge-road plan.
#include "game/roads/BridgesPlan.h"

#include "engine/core/Guard.h"
#include "engine/ui/Storage.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/roads/ConnectedSegments.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/PlayerBridgeRoad.h"

using namespace Engine;

namespace {

// The live bridge roads of one side, in creation order.
template <class T>
std::vector<cBridgeRoad*> sideOf() {
    std::vector<cBridgeRoad*> out;
    // Each road is stored as a base pointer, so both sides give the same vector type and a caller
    // can pick one with a conditional expression.
    for (T* road : cStorage<T, 0>::snapshot()) out.push_back(road);
    return out;
}

} // namespace

cBridgesPlan::cBridgesPlan(cBridgeRoad* _road) {
    guard("cBridgesPlan::cBridgesPlan(cBridgeRoad* _road)", [&] {
        // Without a road both the list and the point set stay empty.
        if (!_road) return;
        // Only one side is searched, so a player's and an enemy's bridge road meeting at the same
        // way point are not joined.
        const std::vector<cBridgeRoad*> side = _road->getType() == cEnemyBridgeRoad::TYPE
                                                   ? sideOf<cEnemyBridgeRoad>()
                                                   : sideOf<cPlayerBridgeRoad>();
        // From road 3-5, with 5-8 and 9-10 on the same side, this collects 3-5 and 5-8 and the
        // points 3, 5 and 8.
        collectConnected(_road, side, m_roads, m_points);
    });
}

cBridgeRoad* findBridgeRoadByPoints(Int _p0, Int _p1, Bool _enemy) {
    return guard("cBridgeRoad* findBridgeRoadByPoints(Int _p0, Int _p1, Bool _enemy)", [&]() -> cBridgeRoad* {
        const std::vector<cBridgeRoad*> side = _enemy ? sideOf<cEnemyBridgeRoad>() : sideOf<cPlayerBridgeRoad>();
        for (cBridgeRoad* road : side) {
            const Int a = road->getPoint1();
            const Int b = road->getPoint2();
            if ((a == _p0 && b == _p1) || (a == _p1 && b == _p0)) return road;
            // Roads are tested in creation order, so the oldest one touching p0 wins.
            if (!_enemy && _p1 == -1 && (a == _p0 || b == _p0)) return road;
        }
        return nullptr;
    });
}
