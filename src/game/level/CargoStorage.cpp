// The cargo storage.
#include "game/level/CargoStorage.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/services/GameSounds.h"

#include <algorithm>

using namespace Engine;

namespace {

// Food, wood, stone and iron: what takes room.
Int usedRoom(const sResourceCargo& _cargo) { return _cargo.getSum(false); }

} // namespace

// Moves goods in and out of a store with limited room and keeps an optional bar in step. Additions
// are cut to the free room and removals to the stock, and the answer is the count really moved, so
// a caller should go by that and not by what it asked for. Locked goods are a separate tally:
// locking does not take from the stock, and removing does not look at the locks. Derived stores
// react through onResourcesChanged and onCargoCleared.
cCargoStorage::~cCargoStorage() {
    try {
        if (cProgressFloatExt* bar = m_progress.get()) {
            bar->hide();
            bar->disable();
            discard(bar, ENGINE_WHERE);
        }
    } catch (...) {
        // A destructor reports nothing; a bar left behind goes with the views at the end.
    }
}

cProgressFloatExt* cCargoStorage::getCargoProgress() const { return m_progress.get(); }

void cCargoStorage::loadXML(iXML* _xml_doc) {
    guard("void cCargoStorage::loadXML(iXML* _xml_doc)", [&] {
        iXML* element = nullptr;
        if (!_xml_doc->getChild("CargoProgress", element) || !element) return;
        // A second load reads into the bar already held instead of making another.
        cProgressFloatExt* bar = m_progress.get();
        if (!bar) {
            bar = new cProgressFloatExt(nullptr);
            m_progress = bar;
        }
        bar->loadXML(element);
        bar->hide();
    });
}

Int cCargoStorage::addResourceItems(Int _type, Int _amount) {
    return guard("Int cCargoStorage::addResourceItems(Int _type, Int _amount)", [&] {
        Int added = 0;
        if (isResourceType(_type) && _amount > 0) {
            // Money takes no room. For other goods, capacity 20 with 15 used and 8 offered adds 5;
            // an overfilled store, 23 of 20, has room -3, which the clamp turns into 0.
            if (_type == sResourceCargo::MONEY)
                added = _amount;
            else
                added = std::clamp(m_capacity - usedRoom(m_amounts), 0, _amount);
            // The hook runs after the amount is stored, so an override sees the new stock, and it
            // is not called when nothing fitted.
            if (added > 0) {
                m_amounts[_type] += added;
                onResourcesChanged();
            }
        }
        updateCargoProgress();
        return added;
    });
}

Int cCargoStorage::removeResourceItems(Int _type, Int _amount) {
    return guard("Int cCargoStorage::removeResourceItems(Int _type, Int _amount)", [&] {
        Int removed = 0;
        if (isResourceType(_type) && _amount > 0) {
            // The test above keeps _amount over 0, which the clamp needs for its bounds. With 3
            // stored and 5 asked for, 3 leave.
            removed = std::clamp(m_amounts[_type], 0, _amount);
            m_amounts[_type] -= removed;
        }
        updateCargoProgress();
        return removed;
    });
}

Bool cCargoStorage::hasFreeSpace() { return m_capacity - usedRoom(m_amounts) > 0; }

void cCargoStorage::lockResourceItems(Int _type, Int _amount) {
    if (isResourceType(_type) && _amount > 0) m_locked[_type] += _amount;
}

Int cCargoStorage::unlockResourceItems(Int _type, Int _amount) {
    if (!isResourceType(_type) || _amount <= 0) return 0;
    // Unlocking 5 when 3 are locked answers 3 and leaves 0, so the tally does not go below zero.
    const Int unlocked = std::clamp(m_locked[_type], 0, _amount);
    m_locked[_type] -= unlocked;
    return unlocked;
}

Int cCargoStorage::putBackResourceItems(Int _type, Int _amount) {
    return guard("Int cCargoStorage::putBackResourceItems(Int _type, Int _amount)", [&] {
        if (!isResourceType(_type) || _amount <= 0) return 0;
        // May pass the capacity: 20 of 20 food and 4 returned give 24, and further goods are
        // refused until the stock falls below 20.
        m_amounts[_type] += _amount;
        onResourcesChanged();
        updateCargoProgress();
        return _amount;
    });
}

sResourceCargo cCargoStorage::stealResourceItems(Int _count) {
    return guard("sResourceCargo cCargoStorage::stealResourceItems(Int _count)", [&] {
        sResourceCargo stolen;
        Int taken = 0;
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            // Items go one by one through the virtual removal, and the break moves on to the next
            // type if it gives nothing, which would otherwise loop forever. With 2 money and 5
            // food, a count of 4 takes 2 of each.
            while (taken < _count && m_amounts[type] > 0) {
                if (removeResourceItems(type, 1) < 1) break;
                ++stolen[type];
                ++taken;
            }
        }
        if (taken > 0)
            if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("steal_item");
        return stolen;
    });
}

void cCargoStorage::updateCargoProgress() {
    if (cProgressFloatExt* bar = m_progress.get()) {
        bar->m_currentValue = static_cast<Float>(m_amounts.getSum(true));
        bar->progressChanged();
    }
}

void cCargoStorage::setCapacity(Int _capacity) {
    m_capacity = _capacity;
    if (cProgressFloatExt* bar = m_progress.get()) {
        bar->m_maxValue = static_cast<Float>(_capacity);
        bar->progressChanged();
    }
}

void cCargoStorage::clearCargo() {
    // Copied before the hook runs, so it is told the full amounts even if it touches the store;
    // whatever it leaves there is zeroed next.
    const sResourceCargo cleared = m_amounts;
    onCargoCleared(cleared);
    m_amounts = sResourceCargo();
    if (cProgressFloatExt* bar = m_progress.get()) {
        bar->m_currentValue = 0;
        bar->progressChanged();
    }
}

void cCargoStorage::saveBinState(iArch& _arch) {
    guard("void cCargoStorage::saveBinState(iArch& _arch)", [&] { _arch << m_amounts << m_locked << m_capacity; });
}

void cCargoStorage::loadBinState(iArch& _arch) {
    // The same expression as in saving, so the archive decides the direction. The order of the
    // three must match in both methods, or saved states are misread.
    guard("void cCargoStorage::loadBinState(iArch& _arch)", [&] { _arch << m_amounts << m_locked << m_capacity; });
}
