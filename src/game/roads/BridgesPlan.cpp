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
    for (T* road : cStorage<T, 0>::snapshot()) out.push_back(road);
    return out;
}

} // namespace

cBridgesPlan::cBridgesPlan(cBridgeRoad* _road) {
    guard("cBridgesPlan::cBridgesPlan(cBridgeRoad* _road)", [&] {
        if (!_road) return;
        const std::vector<cBridgeRoad*> side = _road->getType() == cEnemyBridgeRoad::TYPE
                                                   ? sideOf<cEnemyBridgeRoad>()
                                                   : sideOf<cPlayerBridgeRoad>();
        collectConnected(_road, side, m_roads, m_points);
    });
}
