// cDeliveryBridgeGoal: carries one load to a player bridge road (type 16) whose places are ordered
// together: at the provider its destination becomes the end of the bridge road nearer to the man.
#pragma once

#include "game/men/DeliveryRoadGoal.h"

class cDeliveryBridgeGoal : public cDeliveryRoadGoal {
public:
    // A road delivery of type 16 working for the bridge road's unit.
    cDeliveryBridgeGoal(Int _src, Int _dst, Int _cargo_type, cUpgradableUnit* _owner);

    // Traced, then the road delivery's.
    Bool assign(cMan* _man) override;
    // Never held back.
    Bool filter(Long _current_transaction) override;
    // At the provider as every delivery up to the take; no goods found, or an owner that is no
    // bridge road, cancels. Then the destination becomes the bridge road's nearer end and the man
    // walks there; a walk that cannot start cancels.
    void onSrc() override;
};
