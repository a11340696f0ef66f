// cIdol: the idol (object type 5), as far as the level world uses it until its subsystem builds it:
// an upgradable building whose proposal, once paid for, orders the goods of its first step, and a
// proposal never built can be taken off the level.
#pragma once

#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

class cIdol : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_IDOL;

    explicit cIdol(Engine::cView* _parent = nullptr) : cUpgradableBuilding(_parent) {}

    Int getType() override { return TYPE; }
    // As the unit answers it: a next level exists and the level's stock and men cover the step.
    Bool isUpgradeAllowed() override { return cUpgradableUnit::isUpgradeAllowed(); }
    // The step's goods ordered from the providers nearest its point: state 1, or 2 with nothing to
    // fetch; the level's stock counted again. Always true.
    Bool createUpgradeGoals() override;
    // A proposal the level's stock covers.
    Bool isAffordable() const { return m_affordable; }
    void setAffordable(Bool _affordable) { m_affordable = _affordable; }

    // A proposed idol that was never built leaves the level.
    void destroyPhantom() { retirePhantom(); }

private:
    Bool m_affordable = false;
};
