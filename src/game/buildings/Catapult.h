// cCatapult: the base of the catapults; it answers the player catapult's id (6), as far as the level
// world uses it until its subsystem builds it: its reach ("DamageRadius" of its prototype), the
// upgrade goals of its proposal, its shots recorded, and a proposal never built can be taken off
// the level.
#pragma once

#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

#include <vector>

class aTarget;

class cCatapult : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_PLAYER_CATAPULT;

    explicit cCatapult(Engine::cView* _parent = nullptr) : cUpgradableBuilding(_parent) {}

    Int getType() override { return TYPE; }
    // No plan is asked for yet.
    Int getUpgradePlanId(Int _level) override {
        (void)_level;
        return -1;
    }
    // The upgradable building's keys, then "DamageRadius" (absent: 0).
    void loadXML(Engine::iXML* _xml_doc) override;

    // The reach of its shots, in map units.
    virtual Float getDamageRadius() { return m_damageRadius; }
    void setDamageRadius(Float _radius) { m_damageRadius = _radius; }
    // A press in target mode hit no target: ready to aim again. Counted.
    virtual void prepareShot() { ++m_prepareShots; }
    // Fires at the target. Recorded (only compared: the target may be gone).
    virtual void shot(aTarget* _target) { m_shots.push_back(_target); }
    Int getPrepareShots() const { return m_prepareShots; }
    const std::vector<aTarget*>& getShots() const { return m_shots; }

    // A proposal the level's stock covers.
    Bool isAffordable() const { return m_affordable; }
    void setAffordable(Bool _affordable) { m_affordable = _affordable; }

    // A proposed catapult that was never built leaves the level, unhovered first.
    void destroyPhantom() {
        unhovered();
        retirePhantom();
    }

private:
    Bool m_affordable = false;
    Float m_damageRadius = 0;
    Int m_prepareShots = 0;
    std::vector<aTarget*> m_shots;
};
