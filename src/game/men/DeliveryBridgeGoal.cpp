// The bridge-road delivery.
#include "game/men/DeliveryBridgeGoal.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/roads/BridgeRoad.h"

using namespace Engine;

// Brings a load to a bridge road by reusing the road delivery and changing only where the load
// goes. The destination passed in serves until the goods are taken; onSrc then replaces it with an
// end of the bridge road and sends the man there.
cDeliveryBridgeGoal::cDeliveryBridgeGoal(Int _src, Int _dst, Int _cargo_type, cUpgradableUnit* _owner)
    : cDeliveryRoadGoal(_src, _dst, _cargo_type, _owner) {
    setType(GT_BRIDGE_DELIVERY);
}

Bool cDeliveryBridgeGoal::assign(cMan* _man) {
    return guard("Bool cDeliveryBridgeGoal::assign(cMan* _man)", [&]() -> Bool {
        if (cTacticMap* map = liveMap()) map->trace("cDeliveryBridgeGoal::assign()");
        return cDeliveryRoadGoal::assign(_man);
    });
}

Bool cDeliveryBridgeGoal::filter(Long _current_transaction) {
    (void)_current_transaction;
    return false;
}

void cDeliveryBridgeGoal::onSrc() {
    guard("void cDeliveryBridgeGoal::onSrc()", [&] {
        // On false the man has been sent to a loading bay or the goal was cancelled, so nothing is
        // left to do here.
        if (isEnded() || !takeGoodsInHand()) return;
        auto* bridge = dynamic_cast<cBridgeRoad*>(getOwner());
        cTacticMap* map = liveMap();
        if (!bridge || !map) {
            cancel();
            return;
        }
        // The search starts at the source point, where he has just loaded.
        setDstPoint(map->findClosestBridgePoint(getMan(), getSrcPoint(), bridge));
        carryTo(getDstPoint());
    });
}
