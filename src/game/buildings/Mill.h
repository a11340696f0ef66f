// cMill: the producing building the four mills derive from (the mill id 21 here). A click on it
// orders its first step while it is not built, else a mining run: one mine goal per level, whose
// men walk inside to their places ("MenOffsets"); once the whole crew is inside, the run puts one
// unit of the product into the mill's store every mining time ÷ crew seconds until it has made as
// many units as men, the store is full or the mill is cut off. Its unload button posts one load
// goal per stored unit of its product, which men carry from the loading bay to the warehouses.
// The level's record gives the run's duration ("MiningTime") and the store's capacity.
//
// Index: the level record; construction and loading; the mining run (Mill.cpp); unloading, the
// view, the tooltip and the levels (the unloading and levels files).
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/effects/TicksHolder.h"
#include "game/level/graph/ObjectType.h"

#include <map>
#include <set>
#include <vector>

namespace Engine {
class cPicture;
}
class cUpgradeButton;
template <class _Button>
class cScaleOscillator;

class cMill : public cUpgradableBuilding, public cTicksHolder {
public:
    static constexpr Int TYPE = OT_MILL;
    // The tutorial tip of every mill's upgrade button.
    static constexpr Int UPGRADE_TIP = 57;
    // The tip offered at the unload button when a mining click finds the store full, and its
    // point's distance left of the mill.
    static constexpr Int TIP_UNLOAD = 13;
    static constexpr Float TIP_UNLOAD_DX = 70;
    // The tip marked done by an unload with no room anywhere, on that "CurrentLevel" only.
    static constexpr Int TIP_NO_ROOM = 14;
    static constexpr Int TIP_NO_ROOM_LEVEL = 2;

    using cUnloadButton = cScaleOscillator<cTips<cUpgradeButton>>;

    // ---- the level record ---------------------------------------------------------------------------

    // A mill's level: the upgrade record and the seconds one mining run lasts ("MiningTime").
    class cMillUpgrade : public cUpgrade {
    public:
        cMillUpgrade() = default;
        // The record's keys, then "MiningTime" (absent: kept).
        void loadXML(Engine::iXML* _xml_doc) override;
        virtual Float getMiningTime() const { return m_miningTime; }
        virtual void setMiningTime(Float _time) { m_miningTime = _time; }

    private:
        Float m_miningTime = 0;
    };

    // ---- construction and loading -------------------------------------------------------------------

    // Idle, nothing inside, no records, empty unload ticks; no unload button before loadXML.
    explicit cMill(Engine::cView* _parent = nullptr);
    ~cMill() noexcept override;

    Int getType() override { return TYPE; }
    // No plan here; the concrete mills name theirs.
    Int getUpgradePlanId(Int _level) override {
        (void)_level;
        return -1;
    }

    // In seven steps: the upgradable building's keys and the mill's tick row ("TickProto",
    // "tick_offset") under the mill; "Upgrades" as mill records; the unload button from
    // "UnloadButton", hidden with its tip; the unload ticks from "UnloadTick" under the mill; one
    // hidden mining man ("MiningManProto") and tool ("MiningManTool") picture per level above 0;
    // "loading_bay_angle" (degrees) in radians; the crew's places: each child of "MenOffsets", its
    // "id" to its "offset" from the mill's view position.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The upgradable building's entry, then the store's capacity of the read level's record.
    void loadXmlState(Engine::iXML* _xml) override;
    // The upgradable building's start; the mining click bound to the mill and the unload click to
    // the unload button, the unload button's look, no unload goals pending, the level's hit mask.
    void setInitState() override;

    // ---- the mill's own operations ------------------------------------------------------------------

    // The unload button, a child of the mill.
    virtual cUnloadButton* createUnloadButton();
    // The resource it produces (0 money to 4 iron): -1 here.
    virtual Int getProductType() { return -1; }
    // Its stored amount of the product.
    virtual Int getProductAmount();
    // The angle on its waiting ellipse at which men take and bring goods, in radians.
    virtual Float getLoadingBayAngle() const { return m_loadingBayAngle; }
    virtual void setLoadingBayAngle(Float _angle) { m_loadingBayAngle = _angle; }
    // Mining state 2.
    virtual void setMiningInProgress() { m_miningState = 2; }
    // One mine goal per level at its way point under a new transaction. True.
    virtual Bool createMiningGoal();
    // One load goal per stored unit of the product under a new transaction, counted as pending;
    // false (none pending) with nothing stored.
    virtual Bool createUnloadGoals();
    // The sound of a starting run; the concrete mills play theirs.
    virtual void startMiningSound() {}

    // ---- the mining run -----------------------------------------------------------------------------

    // The mining time of the current level's record; 0 past the records.
    Float getMiningTime() const;
    // The capacity of the current level's record; 0 past the records.
    Int getMillCapacity() const;
    // Its product's amount is below the level's capacity.
    Bool hasFreeSpace() override;
    Bool isBuilt() { return getUpgradeLevel() > 0; }
    // The click handler of the mill: mineClicked.
    static void onMiningClick(Engine::cView* _view);
    // Player-connected only: the build order at level 0; else, idle, a run ordered (its mine goals,
    // state 1, a tick); then, with the store full, the unload button pulses, "wrong_action" plays
    // and tip 13 is offered at the button.
    void mineClicked();
    // A crew man reached the mill: he walks inside to his place ("upgrade_<level>_man_<n>", or the
    // mill's view position when the mill has no such place); one man too many leaves the unit,
    // empty-handed, and waits.
    void incMiningMen(cMan* _man);
    // A crew man is inside: counted and shown working; with the whole crew inside the run starts.
    void manWantsToStartWorking();
    // The run starts: state 2, the bar from 0 to the mining time, a unit every time ÷ crew
    // seconds, the mill's sound.
    void startMining();
    // The upgradable building's step; then, while the level is not paused, the run's step (a unit
    // at most per frame, the run ends after the crew's number of units, on a full store or when
    // cut off) and the unload hint's countdown.
    void process() override;
    // The run over: the crew released, the mining job cleared, the view refreshed.
    void finishMining();
    // The mine-goal men leave the unit's list; those still on a mine goal are shown and wait.
    void releaseWorkers();
    // The mining job ends: idle, its bar hidden, its tick removed, nobody inside, the crew off the
    // unit's list.
    void clearTask();
    // The pictures of the men inside take their places' looks; the others hide.
    void setMiningVisualState();
    // "upgrade_" + level + "_man_" + number ("upgrade_2_man_1").
    String getMiningVisualStateId(Int _number);
    // Every mining man and tool picture hidden.
    void hideChildren();

    // ---- unloading, the view, the tooltip and the levels ---------------------------------------------

    // The click handler of the unload button, whose parent is the mill.
    static void onUnloadClick(Engine::cView* _button);
    // The unload order: the load goals and a tick when allowed; with no room anywhere the
    // warehouse hint.
    void unload();
    // One pending load goal fewer, not below 0.
    void decUnloadGoals();
    // The unloading ended: none pending.
    void finishUnloading() override;
    // Player-connected, something stored, room elsewhere and no load goal pending.
    Bool isUnloadAllowed();
    // The unload button's look of the stored and locked amount ("unload_button_<n>").
    void setUnloadButtonVisualState();
    void updateView(Bool _hide) override;
    void updateInfoTipCargo(sInfoTipData& _data) override;
    void upgrade() override;
    void finishUpgrade() override;
    Bool degrade(Int _amount) override;
    // Both tick rows cleared, the run and the unloading ended.
    void clearAllTicks() override;
    // For mine goals its level (the crew), else the unit's answer.
    Int getNeededMen(Int _goal_type) override;
    // A mine goal's men are not hired: that fails; others go to the unit.
    void hireMen(cGoal* _goal) override;
    Int getUpgradeTipId() override { return UPGRADE_TIP; }

    // ---- accessors -----------------------------------------------------------------------------------

    // 0 idle, 1 a run ordered (mine goals posted), 2 the run in progress.
    Int getMiningState() const { return m_miningState; }
    // Crew men inside.
    Int getMenInside() const { return m_menInside; }
    using cUpgradableBuilding::getMenInside;
    Bool isMining() const { return m_mining; }
    Float getElapsed() const { return m_elapsed; }
    Float getInterval() const { return m_interval; }
    Float getNextUnit() const { return m_nextUnit; }
    // Units the current run has made.
    Int getUnitsMade() const { return m_unitsMade; }
    Int getPendingUnloadGoals() const { return m_pendingUnloadGoals; }
    cUnloadButton* getUnloadButton() const;
    cTicksHolder& getUnloadTicks() { return m_unloadTicks; }
    std::vector<Engine::cPicture*> getMiningMen() const;
    std::vector<Engine::cPicture*> getMiningTools() const;
    const std::map<String, Engine::Vector2>& getMenOffsets() const { return m_menOffsets; }
    Bool isUnloadHint() const { return m_unloadHint; }
    Float getUnloadHintTime() const { return m_unloadHintTime; }

protected:
    // A mill record.
    cUpgrade* newUpgrade() override { return new cMillUpgrade; }

    // ---- for the four kinds ---------------------------------------------------------------------------

    // The levels whose plans a kind counts from its first plan product.
    static constexpr Int PLAN_COUNT = 5;
    // Levels 1 to PLAN_COUNT: the first plan + level - 1; any other level: -1.
    static Int planOfLevel(Int _first_plan, Int _level);
    // The prefix, "_" and the current level, played once.
    void playMiningSound(const String& _prefix);
    // The mill's rise; then, when this step raised it to the last level, the award.
    void upgradeWithAward(Int _award);

private:
    // The current level's record as a mill record; none past the records.
    cMillUpgrade* getMillStep() const;
    // One unit of the product into the store, booked as gained; "new_resource", the button's look,
    // +1 flying from the button, the global resources refreshed; the next unit's time.
    void produceUnit();
    // The unload hint over: the pulse ends at the button's next step, its size given back.
    void endUnloadHint();

    Int m_miningState = 0;
    Engine::cViewHandle<cUnloadButton> m_unloadButton;
    cTicksHolder m_unloadTicks;
    Int m_pendingUnloadGoals = 0;
    Float m_loadingBayAngle = 0;
    Int m_menInside = 0;
    Bool m_mining = false;
    Float m_elapsed = 0;
    Float m_interval = 0;
    Float m_nextUnit = 0;
    // Units made in the current run: the run ends after the crew's number of them.
    Int m_unitsMade = 0;
    std::vector<Engine::cViewHandle<Engine::cPicture>> m_miningMen;
    std::vector<Engine::cViewHandle<Engine::cPicture>> m_miningTools;
    std::map<String, Engine::Vector2> m_menOffsets;
    // The places "MenOffsets" lacks that were already logged.
    std::set<String> m_loggedMissingOffsets;
    Bool m_unloadHint = false;
    Float m_unloadHintTime = 0;
    // The button's pulse time while its pulse is cut short, given back once it ended; -1: none.
    Float m_savedPulseTime = -1;
};
