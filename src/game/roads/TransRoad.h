// cTransRoad: a road under construction (object type 22), as far as the level world uses it until
// the roads exist: a road with an upgradable unit whose bar is a child of the road, the price of
// its building, its building speed and whether the level can afford it. The roads under
// construction keep a registry of their own.
#pragma once

#include "game/level/UpgradableUnit.h"
#include "game/roads/Road.h"

#include <map>
#include <vector>

class cTransRoad : public cRoad, public virtual cUpgradableUnit {
public:
    static constexpr Int TYPE = OT_TRANS_ROAD;

    using REGISTRY = std::map<LongLong, cTransRoad*>;

    // The unit's bar, a child of the road. The road enters the registry.
    cTransRoad(Engine::cView* _parent = nullptr, Int _point1 = -1, Int _point2 = -1);
    // The road leaves the registry.
    ~cTransRoad() noexcept override;

    // The live roads under construction by creation serial, and a copy of them for a walk that
    // may create or destroy roads.
    static REGISTRY& registry();
    static std::vector<cTransRoad*> snapshot();

    Int getType() override { return TYPE; }
    // The road's keys, then the unit's.
    void loadXML(Engine::iXML* _xml_doc) override;

    // The goods its building needs.
    void setNeededResources(const sResourceCargo& _cargo) override { m_needed = _cargo; }
    sResourceCargo* getNeededCargo() override { return &m_needed; }
    Float getBuildingSpeed() const { return m_buildingSpeed; }
    void setBuildingSpeed(Float _speed) { m_buildingSpeed = _speed; }
    // Affordable or not: kept, and the tile refreshed.
    void setAllowed(Bool _allowed);
    Bool isAllowed() const { return m_allowed; }

    // The goods are delivered at its second point, the end on the network's side.
    Int getUnitUnderPoint() override { return getPoint2(); }
    void upgrade() override {}
    void degrade() override {}

private:
    sResourceCargo m_needed;
    Float m_buildingSpeed = 0;
    Bool m_allowed = true;
};
