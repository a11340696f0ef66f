// cDeliveryGoal: carries one load from a provider to a site; here only its kind and fields.
#pragma once

#include "game/men/Goal.h"

class cDeliveryGoal : public cGoal {
public:
    // Type 3 (delivery), heading for the source, index 0.
    cDeliveryGoal(Int _src, Int _dst, Int _cargo_type);
    // Keeps the transaction's bookkeeping.
    Bool isIndependent() override { return false; }
};
