// cDeliveryFenceGoal: carries one load to a player fence (type 2) whose wall is ordered together:
// at the provider its destination becomes the end of the fence's wall nearer to the man.
#pragma once

#include "game/men/DeliveryRoadGoal.h"

class cDeliveryFenceGoal : public cDeliveryRoadGoal {
public:
    // A road delivery of type 2 working for the fence's unit.
    cDeliveryFenceGoal(Int _src, Int _dst, Int _cargo_type, cUpgradableUnit* _owner);

    // Traced, then the road delivery's.
    Bool assign(cMan* _man) override;
    // Never held back.
    Bool filter(Long _current_transaction) override;
    // At the provider as every delivery up to the take; no goods found, or an owner that is no
    // fence, cancels. Then the destination becomes the fence's nearer end and the man walks there;
    // a walk that cannot start cancels.
    void onSrc() override;
};
