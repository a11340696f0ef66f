// cUpgrade: one level of an upgradable object: what the step to the next level costs (price, men,
// time) and what the object is at this level (capacity, hit mask).
#pragma once

#include "engine/core/String.h"
#include "engine/math/Vector2.h"
#include "game/level/graph/ResourceCargo.h"

namespace Engine {
class iArch;
class iXML;
}

class cUpgrade {
public:
    // Every number 0, no mask, a zero price.
    cUpgrade() = default;
    virtual ~cUpgrade() = default;

    // "UpgradeNumber", "UpgradeTime", "MenAmount", "Capacity", "texture_mask", "mask_offset", then
    // the price from the same element; an absent attribute keeps its value.
    virtual void loadXML(Engine::iXML* _xml_doc);
    virtual Int& getCapacity() { return m_capacity; }
    virtual void setCapacity(const Int& _capacity) { m_capacity = _capacity; }

    Int getUpgradeNumber() const { return m_upgradeNumber; }
    Float getUpgradeTime() const { return m_upgradeTime; }
    Int getMenAmount() const { return m_menAmount; }
    // A copy of the path of the hit mask's texture; empty for none.
    String getTextureMask() const { return m_textureMask; }
    const Engine::Vector2& getMaskOffset() const { return m_maskOffset; }
    sResourceCargo& getPrice() { return m_price; }

    // Number, time, men, capacity and the price's five amounts, 36 bytes, each a little-endian
    // value; the mask and its offset are not saved. Loading needs the 36 bytes left, else throws.
    void saveBinState(Engine::iArch& _arch);
    void loadBinState(Engine::iArch& _arch);

private:
    Int m_upgradeNumber = 0;
    Float m_upgradeTime = 0;
    Int m_menAmount = 0;
    Int m_capacity = 0;
    String m_textureMask;
    Engine::Vector2 m_maskOffset;
    sResourceCargo m_price;
};
