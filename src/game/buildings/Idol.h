// cIdol: the idol (object type 5): an upgradable building whose proposal, once paid for, orders the
// goods of its first step, and a proposal never built can be taken off the level. A built idol
// turns the enemies that come near to pray at it; once as many pray as its level holds it is taken
// off: the first of them ("Prey") become the player's men on its point, the others carry it away
// to their bunker, one after another, and it is gone when they arrive.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/buildings/Upgrade.h"
#include "game/level/graph/ObjectType.h"

#include <vector>

class cEnemyMan;

class cIdol : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_IDOL;

    // One level of the idol: the unit's record, its capture radius ("DamageRadius", 10 when absent)
    // and how many praying enemies become the player's men at the take-off ("Prey").
    class cIdolUpgrade : public cUpgrade {
    public:
        void loadXML(Engine::iXML* _xml_doc) override;
        virtual Float& getDamageRadius() { return m_damageRadius; }
        virtual void setDamageRadius(const Float& _radius) { m_damageRadius = _radius; }
        virtual Int& getPrey() { return m_prey; }
        virtual void setPrey(const Int& _prey) { m_prey = _prey; }

    private:
        Float m_damageRadius = 10.0f;
        Int m_prey = 0;
    };

    explicit cIdol(Engine::cView* _parent = nullptr) : cUpgradableBuilding(_parent) {}

    Int getType() override { return TYPE; }
    // No plan is asked for yet.
    Int getUpgradePlanId(Int _level) override {
        (void)_level;
        return -1;
    }
    // The upgradable building's keys with the levels read as idol levels, then "delta_start" and
    // "pray_sound_time".
    void loadXML(Engine::iXML* _xml_doc) override;
    cUpgrade* newUpgrade() override { return new cIdolUpgrade(); }
    // The upgradable building's; a built idol starts capturing.
    void setInitState() override;
    // As the unit answers it: a next level exists and the level's stock and men cover the step.
    Bool isUpgradeAllowed() override { return cUpgradableUnit::isUpgradeAllowed(); }
    // A proposal the level's stock covers.
    Bool isAffordable() const { return m_affordable; }
    void setAffordable(Bool _affordable) { m_affordable = _affordable; }

    // A proposed idol that was never built leaves the level.
    void destroyPhantom() { retirePhantom(); }

    // The figures of the current level: enemies that must pray at once, prey, capture radius.
    Int getMaxEnemiesAmount();
    Int getPreyCount();
    Float getDamageRadius();
    // Men of the unit whose goal is a pray goal; an emptied entry throws.
    Int getCurEnemiesAmount();

    // Turns the man to pray here when he is within the radius (by his distance), not caught or
    // captured already, not on his way home, not destroying a road and carrying nothing: he is
    // caught, stands on the idol's point with a pray goal to it. True when he was captured.
    Bool captureEnemy(cEnemyMan* _man, Float _radius);
    void startCapture();
    Bool isCapturing() const { return m_capturing; }
    Int getCaptured() const { return m_captured; }

    // A pray goal has enough men once as many pray as the level holds; it hires them by taking
    // the idol off. Other goals as the unit answers them.
    Bool isMenEnough(cGoal* _goal) override;
    void hireMen(cGoal* _goal) override;
    void takeOff();

    // Every carrier's captured flag cleared, then the carriers forgotten; a carrier gone throws.
    void freeCarriers();
    // The carried idol is gone: carriers freed, destroyed as a target, hidden, out of the map's
    // scrolling and handed to the deferred deletion.
    void destroyInBunker();

    Bool isCarried() const { return m_carried; }
    cEnemyMan* getLeader() const;
    const std::vector<Engine::cViewHandle<cEnemyMan>>& getCarriers() const { return m_carriers; }
    // Seconds between the starts of two carriers ("delta_start").
    Float getCarrierDelay() const { return m_carrierDelay; }
    void setCarrierDelay(Float _delay) { m_carrierDelay = _delay; }
    // How long the praying sound plays ("pray_sound_time").
    Float getPraySoundTime() const { return m_praySoundTime; }
    // "_carried" follows the building's name while it is carried.
    String getVisualStateName() override;

private:
    cIdolUpgrade* currentRecord();
    // The man's goal is a pray goal.
    static Bool isPraying(cMan* _man);
    // Destroyed as a target, disabled, hidden, off its point and the map's scrolling, discarded.
    void removeFromLevel();

    Bool m_affordable = false;
    Bool m_capturing = false;
    Int m_captured = 0;
    Engine::cViewHandle<cEnemyMan> m_leader;
    std::vector<Engine::cViewHandle<cEnemyMan>> m_carriers;
    Bool m_carried = false;
    Float m_carrierDelay = 0;
    Float m_praySoundTime = 0;
    Bool m_gone = false;
};
