// The load goal.
#include "game/men/LoadGoal.h"

#include "engine/core/Guard.h"
#include "game/buildings/Building.h"
#include "game/buildings/MarketTask.h"
#include "game/buildings/Mill.h"
#include "game/buildings/StartPoint.h"
#include "game/level/CargoStorage.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/Man.h"
#include "game/men/tasks/ManWalkToLoadingBay.h"
#include "game/services/GameSounds.h"

using namespace Engine;

// Takes goods from a building to a store in two legs, with the heading flag telling which leg is
// running. assign() starts the walk to the source, onSrc() loads there or sends the man to a
// mill's loading bay for loadAtBay(), and doFinalWork() unloads, going on to further stores
// through carryOn() while a rest remains. The flag turns only after a successful load, and
// cancel() relies on it to decide what has to be undone.
cLoadGoal::cLoadGoal(Int _src, Int _dst, Int _cargo_type, cUpgradableUnit* _owner) {
    setType(GT_LOAD);
    setSrcPoint(_src);
    setDstPoint(_dst);
    setCargoType(_cargo_type);
    setHeadingForSource(true);
    setOwner(_owner);
}

cBuilding* cLoadGoal::getSource() { return dynamic_cast<cBuilding*>(getLevelObject(getSrcPoint())); }

Bool cLoadGoal::assign(cMan* _man) {
    return guard("Bool cLoadGoal::assign(cMan* _man)", [&]() -> Bool {
        if (cTacticMap* map = liveMap()) map->trace("cLoadGoal::assign()");
        cGoal::assign(_man);
        if (isEnded() || !_man) return false;
        // The goal needs its man before the walk starts; a failed walk restores the previous
        // holder first, so that cancel() does not act on the man who could not go.
        cMan* previous = getMan();
        setMan(_man);
        if (!_man->walkTo(getSrcPoint(), isHeadingForSource())) {
            setMan(previous);
            cancel();
            return false;
        }
        // Releasing the goal later sets the capacity back to the man's default, in
        // cMan::setGlobalGoal().
        if (getCargoType() == sResourceCargo::MONEY) _man->setCapacity(getIndex());
        return true;
    });
}

Bool cLoadGoal::filter(Long _current_transaction) {
    (void)_current_transaction;
    auto* task = dynamic_cast<cMarketTask*>(getOwner());
    return task && task->hasTransaction(getTransaction());
}

void cLoadGoal::onSrc() {
    guard("void cLoadGoal::onSrc()", [&] {
        if (isEnded()) return;
        cGoal::onSrc();
        cTacticMap* map = liveMap();
        cMan* man = getMan();
        cBuilding* source = getSource();
        if (!source || !man || !map) {
            cancel();
            return;
        }
        if (auto* mill = dynamic_cast<cMill*>(source)) {
            // Nothing is loaded yet: the heading stays on the source until loadAtBay() has filled
            // the man's hands.
            if (mill->getPendingUnloadGoals() > 0)
                man->setTask(new cManWalkToLoadingBay(man, mill->getLoadingBayAngle()));
            else
                cancel();
            return;
        }
        cBuilding* target = map->getClosestWarehouse(man, getSrcPoint(), getCargoType() != sResourceCargo::MONEY);
        if (!target) {
            // Only a shop or a port may fall back to the start point; the flag set below lets
            // doFinalWork() unload there without asking for free space.
            const Int type = source->getType();
            target = type == OT_SHOP || type == OT_PORT ? map->getStartPoint() : nullptr;
            if (!target) {
                cancel();
                cUtils::oscillateWarehouses();
                return;
            }
            m_toStartPoint = true;
        }
        setDstPoint(target->getUnderPointIndex());
        // A failed load cancels while the goal still heads for its source, so cancel() does not
        // try to put goods back.
        if (man->loadResourcesFrom(getCargoType(), source) <= 0) {
            cancel();
            return;
        }
        // Turned before the walk is tried: if the walk fails, cancel() sees a loaded man and
        // returns the goods to the source.
        setHeadingForSource(false);
        if (!man->walkTo(target, false)) {
            cancel();
            return;
        }
        map->updateGlobalResources(true);
    });
}

void cLoadGoal::loadAtBay() {
    guard("void cLoadGoal::loadAtBay()", [&] {
        if (isEnded()) return;
        cTacticMap* map = liveMap();
        cMan* man = getMan();
        cBuilding* source = map && man ? map->getPointObjects(man->getCurrentPoint(), nullptr) : nullptr;
        auto* mill = dynamic_cast<cMill*>(source);
        if (!source || (mill && mill->getPendingUnloadGoals() <= 0)) {
            cancel();
            return;
        }
        cBuilding* target = map->getClosestWarehouse(man, man->getCurrentPoint(), true);
        if (!target) {
            cancel();
            return;
        }
        setDstPoint(target->getUnderPointIndex());
        if (man->loadResourcesFrom(getCargoType(), source) <= 0) {
            cancel();
            return;
        }
        // The load is taken up, so the count drops here; with the heading turned next, a later
        // cancel() does not lower it again.
        if (mill) mill->decUnloadGoals();
        setHeadingForSource(false);
        if (!man->walkTo(target, false)) cancel();
        source->updateView(false);
    });
}

void cLoadGoal::carryOn() {
    cTacticMap* map = liveMap();
    cMan* man = getMan();
    // The search starts from the store he has just reached, which is still the destination point.
    cBuilding* next = map && man ? map->getClosestWarehouse(man, getDstPoint(), true) : nullptr;
    if (!next) {
        cancel();
        return;
    }
    setDstPoint(next->getUnderPointIndex());
    if (!man->walkTo(next, false)) cancel();
}

void cLoadGoal::doFinalWork() {
    guard("void cLoadGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cTacticMap* map = liveMap();
        cMan* man = getMan();
        auto* target = dynamic_cast<cBuilding*>(getLevelObject(getDstPoint()));
        if (!target || !man) {
            cancel();
            return;
        }
        const Int type = getCargoType();
        const Bool startPoint = m_toStartPoint && target->getType() == OT_START_POINT;
        if (!target->hasFreeSpace() && type != sResourceCargo::MONEY && !startPoint) {
            // The store filled up while he walked.
            carryOn();
            return;
        }
        man->unloadResourcesTo(type, target);
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("new_resource");
        // The type test comes first because the type, -1 for none, is used as an index. With 5
        // wood carried and room for 3, 2 remain and he carries on.
        const Bool rest = cCargoStorage::isResourceType(type) && man->getCargo()[type] > 0;
        if (rest && !startPoint && type != sResourceCargo::MONEY) {
            // The store took part of his load: he keeps the rest for the next store with room.
            target->hasFreeSpace();
            carryOn();
            return;
        }
        end();
        sResourceCargo& cargo = man->getCargo();
        // Whatever is still in his hands, of any kind, is booked as dropped and cleared, so he
        // starts his next job empty.
        for (Int kind = 0; kind < sResourceCargo::COUNT; ++kind) {
            if (map && cargo[kind] > 0) map->bookDroppedGoods(kind, cargo[kind]);
            cargo[kind] = 0;
        }
        // This releases the goal to the level's graveyard, which deletes it after the frame, so
        // the rest of this method can still run.
        man->setGlobalGoal(nullptr);
        man->arrange();
        target->hasFreeSpace();
    });
}

void cLoadGoal::cancel() {
    guard("void cLoadGoal::cancel()", [&] {
        if (isEnded()) return;
        cBuilding* source = getSource();
        auto* mill = dynamic_cast<cMill*>(source);
        cMan* man = isHeld() ? getMan() : nullptr;
        const Int type = getCargoType();
        if (!isHeadingForSource()) {
            // He carries the goods: they go back into their source's store.
            if (man && source && cCargoStorage::isResourceType(type) && man->getCargo()[type] > 0) {
                // Only what the source accepts leaves his hands: with 10 carried and 7 accepted,
                // he keeps 3.
                man->getCargo()[type] -= source->putBackResourceItems(type, man->getCargo()[type]);
                man->updateView(false);
            }
        } else if (mill) {
            // Reached only before loading; afterwards loadAtBay() has already taken this goal off
            // the count.
            mill->decUnloadGoals();
            mill->updateView(false);
        }
        cGoal::cancel();
    });
}
