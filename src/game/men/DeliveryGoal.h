// cDeliveryGoal: carries one load from a provider to a site (type 3); here its kind, its fields and
// whether the man has walked around the provider to its loading bay.
#pragma once

#include "game/men/Goal.h"

class cDeliveryGoal : public cGoal {
public:
    // Type 3 (delivery), heading for the source, index 0, the loading bay not passed.
    cDeliveryGoal(Int _src, Int _dst, Int _cargo_type);
    // Keeps the transaction's bookkeeping.
    Bool isIndependent() override { return false; }

    // The man has walked around a mill to its loading bay.
    virtual Bool& isLoadingBayPassed() { return m_loadingBayPassed; }
    virtual void setLoadingBayPassed(const Bool& _passed) { m_loadingBayPassed = _passed; }

private:
    Bool m_loadingBayPassed = false;
};
