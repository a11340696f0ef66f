// The fence and bridge-road build goals.
#include "game/men/BuildFenceGoal.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/men/BuildBridgeRoadGoal.h"
#include "game/men/FriendMan.h"
#include "game/men/Man.h"
#include "game/roads/BridgeRoad.h"
#include "game/roads/Fence.h"

using namespace Engine;

// Sends a man to a fence or a bridge road and puts him to work there. Each assign gives assignTo
// the kind of unit it needs and a finder for the nearest end, and assignTo stores that point and
// starts the walk. doFinalWork then looks the owner up again, adds the man to it and starts the
// job. The constructors run from the base outwards, so the type set last is the one that stays.
cBuildFenceGoal::cBuildFenceGoal(Int _dst, cUpgradableUnit* _owner) : cBuildRoadGoal(_dst, _owner) {
    setType(GT_BUILD_FENCE);
}

template <class tUnit, class tFind>
Bool cBuildFenceGoal::assignTo(cMan* _man, const char* _trace, tFind _find) {
    cTacticMap* map = liveMap();
    if (map) map->trace("{}", _trace);
    // This calls cGoal's assign and passes over the road goal's, which would choose between the
    // two ends of a road segment.
    cGoal::assign(_man);
    if (isEnded() || !_man) return false;
    auto* unit = dynamic_cast<tUnit*>(getOwner());
    if (!unit || !map) {
        // cancel is the road goal's, so an owner of the wrong kind has its upgrade finished as
        // well.
        cancel();
        return false;
    }
    // The finders use the map, the man and the unit without testing them, so the tests above must
    // come first.
    setDstPoint(_find(*map, _man, unit));
    if (walkMan(_man, getDstPoint())) return true;
    cancel();
    return false;
}

Bool cBuildFenceGoal::assign(cMan* _man) {
    return guard("Bool cBuildFenceGoal::assign(cMan* _man)", [&]() -> Bool {
        return assignTo<cFence>(_man, "cBuildFenceGoal::assign()", [](cTacticMap& _map, cMan* _who, cFence* _fence) {
            return _map.findClosestFencePoint(_who, _who->getCurrentPoint(), _fence, true);
        });
    });
}

Bool cBuildFenceGoal::filter(Long _current_transaction) {
    (void)_current_transaction;
    cUpgradableUnit* owner = getOwner();
    if (!owner) {
        // This only sets the mark; the goal has not ended and is still offered.
        setCancelled(true);
        return false;
    }
    return owner->getUnitState() == 1;
}

void cBuildFenceGoal::doFinalWork() {
    guard("void cBuildFenceGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        auto* man = dynamic_cast<cFriendMan*>(getMan());
        auto* fence = dynamic_cast<cFence*>(getOwner());
        if (!man) {
            cancel();
            return;
        }
        if (!fence) {
            // end() leaves the upgrade of an owner of another kind running, while cancel() would
            // finish it.
            end();
            man->waitTask(true);
            return;
        }
        // The man joins the unit before he starts to build for it.
        fence->addMan(man);
        man->buildFence(fence);
    });
}

cBuildBridgeRoadGoal::cBuildBridgeRoadGoal(Int _dst, cUpgradableUnit* _owner) : cBuildFenceGoal(_dst, _owner) {
    setType(GT_BUILD_BRIDGE_ROAD);
}

Bool cBuildBridgeRoadGoal::assign(cMan* _man) {
    return guard("Bool cBuildBridgeRoadGoal::assign(cMan* _man)", [&]() -> Bool {
        return assignTo<cBridgeRoad>(_man, "cBuildBridgeRoadGoal::assign()",
            [](cTacticMap& _map, cMan* _who, cBridgeRoad* _bridge) {
                return _map.findClosestBridgePoint(_who, _who->getCurrentPoint(), _bridge);
            });
    });
}

void cBuildBridgeRoadGoal::doFinalWork() {
    guard("void cBuildBridgeRoadGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        auto* man = dynamic_cast<cFriendMan*>(getMan());
        auto* bridge = dynamic_cast<cBridgeRoad*>(getOwner());
        if (!man) {
            cancel();
            return;
        }
        if (!bridge) {
            end();
            man->waitTask(true);
            return;
        }
        bridge->addMan(man);
        // Work on a bridge road runs through the man's upgrade, not through buildFence.
        man->upgrade(bridge);
    });
}
