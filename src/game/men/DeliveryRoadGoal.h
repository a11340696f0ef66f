// cDeliveryRoadGoal: carries one load to a road under construction (type 5), the base of the fence
// and bridge-road deliveries. Its owner is the unit of the segment (fence, bridge road) it works
// for; the man hands the goods over to that unit and waits at the site.
#pragma once

#include "game/men/DeliveryGoal.h"

class cUpgradableUnit;

class cDeliveryRoadGoal : public cDeliveryGoal {
public:
    // A delivery of type 5 working for the unit (its owner).
    cDeliveryRoadGoal(Int _src, Int _dst, Int _cargo_type, cUpgradableUnit* _owner);

    // Traced, then the delivery's.
    Bool assign(cMan* _man) override;
    // Offered only while its owner is a road under construction whose segment may be built.
    Bool filter(Long _current_transaction) override;
    // The goods into the owner, then the man waits at the site (his waiting lets the goal go);
    // without an owner the delivery's cancel puts the goods back.
    void doFinalWork() override;
};
