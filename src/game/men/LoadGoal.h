// cLoadGoal: carries goods a mill or a market produced away to a store (type 9), as far as the level
// world uses it until the goals exist: its kind, heading for its source; it keeps no transaction
// bookkeeping and is never held back.
#pragma once

#include "game/men/Goal.h"

class cLoadGoal : public cGoal {
public:
    // Type 9, the given points and cargo type.
    cLoadGoal(Int _src = -1, Int _dst = -1, Int _cargo_type = -1) {
        setType(GT_LOAD);
        setSrcPoint(_src);
        setDstPoint(_dst);
        setCargoType(_cargo_type);
        setHeadingForSource(true);
    }
    Bool isIndependent() override { return true; }
    Bool filter(Long _current_transaction) override {
        (void)_current_transaction;
        return false;
    }
};
