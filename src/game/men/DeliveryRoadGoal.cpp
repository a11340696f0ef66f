// The road delivery.
#include "game/men/DeliveryRoadGoal.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/men/Man.h"
#include "game/roads/TransRoad.h"

using namespace Engine;

// Brings a load to the road unit that owns the goal, using the walk and pick-up of cDeliveryGoal.
// The filter decides when the goal may be offered, and the final work unloads into the owner
// instead of looking up a unit at the site.
cDeliveryRoadGoal::cDeliveryRoadGoal(Int _src, Int _dst, Int _cargo_type, cUpgradableUnit* _owner)
    : cDeliveryGoal(_src, _dst, _cargo_type) {
    setType(GT_ROAD_DELIVERY);
    setOwner(_owner);
}

Bool cDeliveryRoadGoal::assign(cMan* _man) {
    return guard("Bool cDeliveryRoadGoal::assign(cMan* _man)", [&]() -> Bool {
        if (cTacticMap* map = liveMap()) map->trace("cDeliveryRoadGoal::assign()");
        return cDeliveryGoal::assign(_man);
    });
}

Bool cDeliveryRoadGoal::filter(Long _current_transaction) {
    (void)_current_transaction;
    auto* road = dynamic_cast<cTransRoad*>(getOwner());
    // True holds the goal back, so an owner that is missing or no cTransRoad blocks it as well.
    return !road || !road->mayBuild();
}

void cDeliveryRoadGoal::doFinalWork() {
    guard("void cDeliveryRoadGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cUpgradableUnit* owner = getOwner();
        cMan* man = getMan();
        if (!owner || !man) {
            cancel();
            return;
        }
        // The goods change hands before the goal ends; waitTask comes last because it detaches the
        // man from the goal.
        man->unloadUpgradeResourcesTo(getCargoType(), owner);
        end();
        man->waitTask(true);
    });
}
