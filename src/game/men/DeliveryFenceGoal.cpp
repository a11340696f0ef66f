// The fence delivery.
#include "game/men/DeliveryFenceGoal.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/roads/Fence.h"

using namespace Engine;

// Brings a load to a fence by reusing the road delivery with another last leg. Until the goods are
// in the man's hands the destination is the one passed in; onSrc then asks the map for an end of
// the wall and sends him to it.
cDeliveryFenceGoal::cDeliveryFenceGoal(Int _src, Int _dst, Int _cargo_type, cUpgradableUnit* _owner)
    : cDeliveryRoadGoal(_src, _dst, _cargo_type, _owner) {
    setType(GT_FENCE_DELIVERY);
}

Bool cDeliveryFenceGoal::assign(cMan* _man) {
    return guard("Bool cDeliveryFenceGoal::assign(cMan* _man)", [&]() -> Bool {
        if (cTacticMap* map = liveMap()) map->trace("cDeliveryFenceGoal::assign()");
        return cDeliveryRoadGoal::assign(_man);
    });
}

Bool cDeliveryFenceGoal::filter(Long _current_transaction) {
    (void)_current_transaction;
    return false;
}

void cDeliveryFenceGoal::onSrc() {
    guard("void cDeliveryFenceGoal::onSrc()", [&] {
        // The goods are taken before the fence is looked up, so a cancel below happens with the
        // load already in his hands.
        if (isEnded() || !takeGoodsInHand()) return;
        auto* fence = dynamic_cast<cFence*>(getOwner());
        cTacticMap* map = liveMap();
        if (!fence || !map) {
            cancel();
            return;
        }
        // The new destination is stored in the goal, so later steps that read it find the chosen
        // end.
        setDstPoint(map->findClosestFencePoint(getMan(), getSrcPoint(), fence, true));
        carryTo(getDstPoint());
    });
}
