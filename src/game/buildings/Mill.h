// cMill: the base of the four mills; it answers the mill id (21), which no made object has, as far
// as the level world uses it until its subsystem builds it: where its loading bay lies on its
// waiting ellipse; a click on it orders its first step while it is not built, else a mining run:
// one mine goal per level, whose men walk inside to their places ("MenOffsets"); with the whole
// crew inside the run yields the level's units of its product at once (as far as its store has
// room) and the crew is released. Its unloading posts one load goal per stored unit of its product
// and counts those not yet taken up.
#pragma once

#include "engine/math/Vector2.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

#include <map>

class cMill : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_MILL;

    // The click on it runs onMillClick.
    explicit cMill(Engine::cView* _parent = nullptr);

    Int getType() override { return TYPE; }
    // No plan is asked for yet.
    Int getUpgradePlanId(Int _level) override {
        (void)_level;
        return -1;
    }

    // The upgradable building's keys, its "Upgrades" when it has them, then "loading_bay_angle"
    // (degrees; absent: 0) and the crew's places: each child of "MenOffsets", its "id" to its
    // "offset" from the mill's position.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The angle on its waiting ellipse at which men take and bring goods, in radians.
    Float getLoadingBayAngle() const { return m_loadingBayAngle; }

    // The resource it produces: -1 here.
    virtual Int getProductType() { return -1; }
    // Its stored amount of the product.
    Int getProductAmount();
    // Room is left for its product below its store's capacity.
    Bool hasFreeSpace() override;
    // For mine goals its level (the crew), else the unit's answer.
    Int getNeededMen(Int _goal_type) override;

    // 0 idle, 1 a run ordered (mine goals posted), 2 the run in progress.
    Int getMiningState() const { return m_miningState; }
    // A run ordered, when it is idle: its mine goals posted, state 1.
    void mineClicked();
    // One mine goal per level at its point under a new transaction. True.
    Bool createMiningGoal();
    // A crew man reached the mill: he walks inside to his place ("upgrade_<level>_man_<n>"); one
    // man too many leaves the unit, empty-handed, and waits.
    void incMiningMen(cMan* _man);
    // A crew man is inside: counted; with the whole crew of an ordered run inside, the run yields
    // and ends.
    void manWantsToStartWorking();
    // Crew men inside.
    Int getMenInside() const { return m_menInside; }
    using cUpgradableBuilding::getMenInside;
    // The mining job ends: idle, its bar hidden, nobody inside, the crew off the unit's list.
    void clearTask();

    // One load goal per stored unit of the product under a new transaction, counted as pending;
    // false (none pending) with nothing stored.
    Bool createUnloadGoals();
    // Load goals not yet taken up at the loading bay.
    Int getPendingUnloadGoals() const { return m_pendingUnloadGoals; }
    // One pending load goal fewer, not below 0.
    void decUnloadGoals();
    // The unloading ended: none pending.
    void finishUnloading() override;

    // The click handler of the mill: the build order while it is not built, else a run.
    static void onMillClick(Engine::cView* _view);

private:
    // The run over: the crew shown again and waiting, the mining job cleared.
    void finishMining();

    Float m_loadingBayAngle = 0;
    Int m_menInside = 0;
    Int m_miningState = 0;
    Int m_pendingUnloadGoals = 0;
    std::map<String, Engine::Vector2> m_menOffsets;
};
