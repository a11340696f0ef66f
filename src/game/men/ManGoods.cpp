// The man's goods: loads taken from stores and from the goods a building locked for deliveries,
// unloads into stores and into a unit being upgraded. A goal's cargo type is -1 for none, so every
// transfer checks its type before it touches his cargo.
#include "game/men/Man.h"

#include "engine/core/Guard.h"
#include "game/buildings/Building.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/CargoStorage.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"

using namespace Engine;

void cMan::replaceCargo(Int _type, Int _amount) {
    // The goals never load a man twice with one type; what he carried of it is gone all the same.
    if (m_cargo[_type] > 0)
        if (cTacticMap* map = liveMap()) map->bookDroppedGoods(_type, m_cargo[_type]);
    m_cargo[_type] = _amount;
}

Int cMan::loadResourcesFrom(Int _type, cCargoStorage* _provider) {
    return guard("Int cMan::loadResourcesFrom(Int _type, cCargoStorage* _provider)", [&]() -> Int {
        if (!cCargoStorage::isResourceType(_type) || !_provider) return 0;
        const Int taken = _provider->removeResourceItems(_type, m_capacity);
        const Int before = m_cargo[_type];
        replaceCargo(_type, taken);
        if (taken != before) updateView(false);
        return taken;
    });
}

void cMan::unloadResourcesTo(Int _type, cCargoStorage* _store) {
    guard("void cMan::unloadResourcesTo(Int _type, cCargoStorage* _store)", [&] {
        if (!cCargoStorage::isResourceType(_type) || !_store) return;
        const Int given = _store->addResourceItems(_type, m_cargo[_type]);
        m_cargo[_type] -= given;
        if (given != 0) updateView(false);
    });
}

Int cMan::getLockedResourcesFrom(Int _type, cBuilding* _provider) {
    return guard("Int cMan::getLockedResourcesFrom(Int _type, cBuilding* _provider)", [&]() -> Int {
        if (!cCargoStorage::isResourceType(_type) || !_provider) return 0;
        const Int taken = _provider->unlockResourceItems(_type, m_capacity);
        const Int before = m_cargo[_type];
        replaceCargo(_type, taken);
        if (taken > 0) _provider->updateView(false);
        if (taken != before) updateView(false);
        return taken;
    });
}

void cMan::unloadUpgradeResourcesTo(Int _type, cUpgradableUnit* _unit) {
    guard("void cMan::unloadUpgradeResourcesTo(Int _type, cUpgradableUnit* _unit)", [&] {
        cTacticMap* map = liveMap();
        if (map) map->trace("cMan::unloadUpgradeResourcesTo()");
        if (!cCargoStorage::isResourceType(_type) || !_unit) return;
        const Int carried = m_cargo[_type];
        const Int before = _unit->getDelivered().getCargo()[_type];
        _unit->addUpgradeResources(_type, carried);
        // What the unit's store had no room for is dropped with the rest of his cargo.
        const Int taken = _unit->getDelivered().getCargo()[_type] - before;
        if (map && carried > taken) map->bookDroppedGoods(_type, carried - taken);
        if (_unit->getUnitState() == 1 && _unit->isEnoughForUpgrade()) {
            if (map)
                map->trace("cMan::unloadUpgradeResourcesTo(): all resources were delivered to upgraded unit. Change "
                           "its state to UPGRADE_STATE.");
            _unit->setUpgradingState();
        }
        m_cargo[_type] = 0;
        if (carried != 0) updateView(false);
    });
}
