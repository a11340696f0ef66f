// The walk to a building's loading bay.
#include "game/men/tasks/ManWalkToLoadingBay.h"

#include "engine/core/Guard.h"
#include "game/men/DeliveryGoal.h"
#include "game/men/LoadGoal.h"
#include "game/men/Man.h"

using namespace Engine;

// Hands control back to the man's goal once the walk is over: the goal's type picks the branch,
// and the cast must agree before the goal is called.
void cManWalkToLoadingBay::onEnd() {
    guard("void cManWalkToLoadingBay::onEnd()", [&] {
        cGoal* goal = m_man ? m_man->getGlobalGoal() : nullptr;
        if (!goal) return;
        const Int type = goal->getType();
        const Bool delivery = type == GT_FENCE_DELIVERY || type == GT_DELIVERY || type == GT_MARKET_DELIVERY ||
            type == GT_ROAD_DELIVERY || type == GT_BRIDGE_DELIVERY;
        if (type == GT_LOAD) {
            if (auto* load = dynamic_cast<cLoadGoal*>(goal)) load->loadAtBay();
            return;
        }
        auto* deliveryGoal = delivery ? dynamic_cast<cDeliveryGoal*>(goal) : nullptr;
        if (!deliveryGoal) return;
        // Set before onSrc(), so the flag already stands when the goal handles its source again.
        deliveryGoal->setLoadingBayPassed(true);
        deliveryGoal->onSrc();
    });
}
