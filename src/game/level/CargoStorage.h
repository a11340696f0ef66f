// cCargoStorage: the store of a building and the delivered goods of an upgradable unit: five
// stored amounts (money, food, wood, stone, iron), the part set aside for deliveries already
// ordered, a capacity shared by the goods other than money, and an optional bar showing the stored
// total. Every count it moves or answers is at least 0; a type outside 0 to 4 moves nothing.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/level/graph/ResourceCargo.h"

namespace Engine {
class iArch;
class iXML;
} // namespace Engine

class cProgressFloatExt;

class cCargoStorage {
public:
    // Empty, capacity 0, no bar.
    cCargoStorage() = default;
    cCargoStorage(const cCargoStorage&) = delete;
    cCargoStorage& operator=(const cCargoStorage&) = delete;
    // The bar, when there is one, hidden, disabled and handed to the deferred deletion.
    virtual ~cCargoStorage();

    // With a child "CargoProgress": the bar, made without a parent, read from it and hidden.
    virtual void loadXML(Engine::iXML* _xml_doc);
    // Money: all of it; the other goods: as much as the free room takes. Answers what was added.
    virtual Int addResourceItems(Int _type, Int _amount);
    // At most what is stored leaves the store; the locked goods stay. Answers what was removed.
    virtual Int removeResourceItems(Int _type, Int _amount);
    // Room is left for goods other than money.
    virtual Bool hasFreeSpace();
    // After an unloading of the store has ended; nothing here.
    virtual void finishUnloading() {}
    // After the stored goods changed; nothing here.
    virtual void onResourcesChanged() {}
    // Before clearCargo empties the stored goods, with what it empties; nothing here.
    virtual void onCargoCleared(const sResourceCargo& _cleared) { (void)_cleared; }

    // Goods set aside for a delivery: added to the locked count (a negative amount locks nothing).
    void lockResourceItems(Int _type, Int _amount);
    // At most the locked count leaves it. Answers what was unlocked.
    Int unlockResourceItems(Int _type, Int _amount);
    // Goods that come back into the store they were ordered from: all of them, without the
    // capacity test (the store may have been filled up meanwhile); the store's refresh and bar as
    // for an addition. Answers what was put back.
    Int putBackResourceItems(Int _type, Int _amount);
    // Up to that many single items, money first, then food, wood, stone and iron; "steal_item"
    // plays once when anything was taken. Answers what was taken of each type.
    sResourceCargo stealResourceItems(Int _count);
    // The bar's value becomes the total of all five stored amounts, money included.
    void updateCargoProgress();
    // The capacity, and the bar's maximum.
    void setCapacity(Int _capacity);
    // The stored amounts become 0 (onCargoCleared is told first), the locked counts stay; the bar
    // shows 0.
    void clearCargo();

    // Stored amounts, locked amounts, capacity: 44 bytes.
    void saveBinState(Engine::iArch& _arch);
    void loadBinState(Engine::iArch& _arch);

    sResourceCargo& getCargo() { return m_amounts; }
    sResourceCargo& getLockedCargo() { return m_locked; }
    Int getCapacity() const { return m_capacity; }
    // None without "CargoProgress".
    cProgressFloatExt* getCargoProgress() const;

    static Bool isResourceType(Int _type) { return _type >= 0 && _type < sResourceCargo::COUNT; }

private:
    sResourceCargo m_amounts;
    sResourceCargo m_locked;
    Int m_capacity = 0;
    Engine::cViewHandle<cProgressFloatExt> m_progress;
};
