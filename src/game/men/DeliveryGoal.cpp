// The delivery goal: its trip from the provider to the site, its cancel and what the kinds share.
#include "game/men/DeliveryGoal.h"

#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/buildings/Mill.h"
#include "game/buildings/PlayerCatapult.h"
#include "game/buildings/StartPoint.h"
#include "game/level/CargoStorage.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/Man.h"
#include "game/men/tasks/ManWalkToLoadingBay.h"

using namespace Engine;

namespace {

// A way point of the level's table.
Bool inTable(cTacticMap& _map, Int _point) {
    return _point >= 0 && static_cast<std::size_t>(_point) < _map.getPoints().size();
}

// A road path for the man between the two points, as deliveries ask for it.
Bool roadPathExists(cTacticMap& _map, cMan* _man, Int _from, Int _to) {
    // Both points are checked first, so the search gets only points of the table.
    if (!inTable(_map, _from) || !inTable(_map, _to)) return false;
    cTacticMap::PATH_HOLDER path;
    return _map.getBestPathByRoads(_man, _from, _to, path, true, true, false) && !path.empty();
}

// This relies on the mill types being numbered without a gap from OT_IRON_MILL to OT_FOOD_MILL.
Bool isMillType(Int _type) { return _type >= OT_IRON_MILL && _type <= OT_FOOD_MILL; }

} // namespace

// The goal starts out heading for its source, and that flag tells where the goods are. While it is
// set they are locked in the provider; once it is cleared they are in the man's cargo. cancel
// relies on it to choose which of the two to give back, so it must change together with the take.
cDeliveryGoal::cDeliveryGoal(Int _src, Int _dst, Int _cargo_type) {
    setType(GT_DELIVERY);
    setSrcPoint(_src);
    setDstPoint(_dst);
    setCargoType(_cargo_type);
    setHeadingForSource(true);
}

// For money the index holds the amount: index 250 means 250 coins, while a wood delivery with
// index 250 still carries 1 item.
Int cDeliveryGoal::getAmount() { return getCargoType() == sResourceCargo::MONEY ? getIndex() : 1; }

void cDeliveryGoal::reportError(const String& _text) {
    // The text goes in as an argument of "%s", so a percent sign inside it is not read as a
    // format.
    if (cLogManager* logs = logManager()) logs->getLog("error", false)->printf("%s", _text.c_str());
}

cBuilding* cDeliveryGoal::getProvider() { return dynamic_cast<cBuilding*>(getLevelObject(getSrcPoint())); }

void cDeliveryGoal::giveUp() {
    cancel();
    endJob();
}

Bool cDeliveryGoal::assign(cMan* _man) {
    return guard("Bool cDeliveryGoal::assign(cMan* _man)", [&]() -> Bool {
        cTacticMap* map = liveMap();
        if (map) map->trace("cDeliveryGoal::assign()");
        cGoal::assign(_man);
        if (isEnded() || !_man || !map) return false;
        // Both legs are tested before the man is booked, so he does not fetch goods that he cannot
        // bring to the site.
        if (!roadPathExists(*map, _man, _man->getCurrentPoint(), getSrcPoint()) ||
            !roadPathExists(*map, _man, getSrcPoint(), getDstPoint())) {
            giveUp();
            return false;
        }
        // The man who held it before (when another takes it over) keeps it should the walk fail.
        cMan* previous = getMan();
        setMan(_man);
        // He takes the goal's own amount: for money the whole amount locked for it, else one item.
        _man->setCapacity(getAmount());
        if (!_man->walkTo(getSrcPoint(), isHeadingForSource())) {
            // The earlier holder is put back before giveUp, because once goods were taken cancel
            // reads the cargo of the man the goal names.
            setMan(previous);
            giveUp();
            return false;
        }
        return true;
    });
}

Bool cDeliveryGoal::takeGoodsInHand() {
    const Int taken = takeLockedGoods();
    // A negative answer means the case is already dealt with: the goal was cancelled or the man is
    // on his way to a loading bay. Zero means the provider had nothing locked, which cancels here
    // without an error report, unlike onSrc.
    if (taken < 0) return false;
    if (taken < 1) {
        cancel();
        return false;
    }
    setHeadingForSource(false);
    return true;
}

Int cDeliveryGoal::takeLockedGoods() {
    cGoal::onSrc();
    cMan* man = getMan();
    cBuilding* provider = getProvider();
    if (!man || !provider) {
        cancel();
        return -1;
    }
    // At a mill the man first walks to the loading bay. The -1 stops the caller without ending the
    // goal, and the goods are taken on a later call, once isLoadingBayPassed answers true. A
    // provider with a mill's type that is no cMill is served at once.
    if (isMillType(provider->getType()) && !isLoadingBayPassed()) {
        if (auto* mill = dynamic_cast<cMill*>(provider)) {
            man->setTask(new cManWalkToLoadingBay(man, mill->getLoadingBayAngle()));
            return -1;
        }
    }
    // At most the goal's own amount, whatever his capacity: the rest is other jobs' reservation.
    if (man->getCapacity() != getAmount()) man->setCapacity(getAmount());
    const Int taken = man->getLockedResourcesFrom(getCargoType(), provider);
    if (cTacticMap* map = liveMap()) map->trace("cDeliveryGoal::onSrc(): man get {} items from locked cargo", taken);
    return taken;
}

void cDeliveryGoal::carryTo(Int _point) {
    // The flag is cleared before the walk is tried. If the walk fails, cancel then returns the
    // goods from the man's cargo and does not unlock them at the provider a second time.
    setHeadingForSource(false);
    cMan* man = getMan();
    if (!man || !man->walkTo(_point, false)) cancel();
}

void cDeliveryGoal::onSrc() {
    guard("void cDeliveryGoal::onSrc()", [&] {
        if (isEnded()) return;
        const Int taken = takeLockedGoods();
        // No cancel here: the man may be walking to the loading bay, and the goal has to live on
        // for the take.
        if (taken < 0) return;
        if (taken < 1) {
            reportError(
                "cDeliveryGoal::onSrc() - provider must have locked resources for this delivery but it hasn't.");
            cancel();
            return;
        }
        carryTo(getDstPoint());
    });
}

Bool cDeliveryGoal::filter(Long _current_transaction) {
    (void)_current_transaction;
    return false;
}

void cDeliveryGoal::doFinalWork() {
    guard("void cDeliveryGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cTacticMap* map = liveMap();
        if (map) map->trace("cDeliveryGoal::doFinalWork()");
        traceGoalInfo();
        cLevelObject* site = getLevelObject(getDstPoint());
        cMan* man = getMan();
        if (!site) {
            if (map)
                map->trace("cDeliveryGoal::doFinalWork(): maybe upgrading level object was destroyed. So we are going "
                           "to cancel this goal.");
            cancel();
            return;
        }
        // The destination may now hold an object that takes no deliveries. The cancel below then
        // brings back what the man still carries.
        auto* unit = dynamic_cast<cUpgradableUnit*>(site);
        if (!unit || !man) {
            if (map)
                map->trace(
                    "cDeliveryGoal::doFinalWork(): upgrading unit was destroyed. So we are going to cancel this goal.");
            cancel();
            return;
        }
        // The load is handed over before end(), while the goal still names its cargo type. arrange
        // comes last, when he has let go of the goal and is free for other work.
        man->unloadUpgradeResourcesTo(getCargoType(), unit);
        if (map) map->trace("cDeliveryGoal::doFinalWork(): resource item was delivered. Man goes to free list.");
        end();
        man->setGlobalGoal(nullptr);
        man->arrange();
    });
}

void cDeliveryGoal::storeElsewhere(cMan* _man, Int _amount) {
    cTacticMap* map = liveMap();
    if (!map || _amount <= 0) return;
    const Int type = getCargoType();
    // What is left passes from store to store. Of 5 items a warehouse may take 3 and the start
    // point 1; the last one is booked as dropped and reported.
    Int left = _amount;
    if (cBuilding* warehouse = map->getClosestWarehouse(_man, _man->getCurrentPoint(), true))
        left -= warehouse->addResourceItems(type, left);
    // The start point stores without the capacity test.
    if (cStartPoint* start = map->getStartPoint(); left > 0 && start && !cScavenger::isDiscarded(start))
        left -= start->putBackResourceItems(type, left);
    if (left > 0) {
        map->bookDroppedGoods(type, left);
        reportError(
            format("cDeliveryGoal::cancel(): no store takes {} items of type {} back: they are dropped", left, type));
    }
}

void cDeliveryGoal::cancel() {
    guard("void cDeliveryGoal::cancel()", [&] {
        // A second cancel stops here, so goods are not given back twice.
        if (isEnded()) return;
        cTacticMap* map = liveMap();
        if (map) map->trace("cDeliveryGoal::cancel()");
        cBuilding* provider = getProvider();
        const Int type = getCargoType();
        const Int amount = getAmount();
        if (isHeadingForSource()) {
            // Still locked: what the provider still has locked for the goal goes back into its store.
            // A provider that is gone took its locked goods with it.
            if (provider && cCargoStorage::isResourceType(type)) {
                if (map)
                    map->trace("cDeliveryGoal::cancel(): unlock resources in src resource provider: type = {}, "
                               "amount = {}",
                        type, amount);
                // Only what was really unlocked goes back. If 1 is asked for and 0 was still
                // locked, 0 is added and no goods appear from nothing.
                provider->putBackResourceItems(type, provider->unlockResourceItems(type, amount));
            }
        } else if (cMan* man = isHeld() ? getMan() : nullptr) {
            // The man took them: what he carries goes back at once, he does not walk back.
            const Bool known = cCargoStorage::isResourceType(type);
            // The type is checked before it indexes the cargo; an unknown type counts as nothing
            // carried.
            const Int back = known ? man->getCargo()[type] : 0;
            if (map)
                map->trace("cDeliveryGoal::cancel(): return resources in src resource provider: type = {}, amount = {}",
                    type, back);
            // The provider is whatever building stands at the source point now. Without one, the
            // load goes to another store.
            if (provider)
                provider->putBackResourceItems(type, back);
            else
                storeElsewhere(man, back);
            if (back > 0) {
                // His cargo is emptied once the goods have been handed back, so they do not exist
                // twice, and his look is updated to match.
                man->getCargo()[type] = 0;
                man->updateView(false);
            }
        } else {
            reportError("cDeliveryGoal::cancel(): man was destroyed.");
        }
        // This runs whichever branch dealt with the goods: a catapult at the destination is reset
        // when a delivery to it is cancelled.
        if (cLevelObject* site = getLevelObject(getDstPoint()); site && site->getType() == OT_PLAYER_CATAPULT)
            if (auto* catapult = dynamic_cast<cPlayerCatapult*>(site)) catapult->reset();
        // The base cancel comes last, because the steps above still need the goal's man, points
        // and heading flag.
        cGoal::cancel();
    });
}
