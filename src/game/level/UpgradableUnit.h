// cUpgradableUnit: everything men build up level by level with delivered goods (upgradable
// buildings, idols and catapults, fences and bridge roads, roads under construction, market tasks,
// ships): its upgrade levels, the current level, the goods delivered for the current step in a
// store of its own, the men who came to work on it, the bar its owner gives and the upgrade
// effect; it posts the delivery goals that bring the goods and says when enough goods and men are
// there. A level past the end of the list has no step: nothing to pay, no men, no time. The goals
// that work for it (their owner) are known to it and lose it when it goes. The goods its delivered
// store lets go are booked with the level: consumed when men finished the step's work, dropped
// when the step ended without it.
//
// Index: the virtual operations; loading and the state; the step's goods and men; the progress
// and the effect; the delivery goals.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/level/CargoStorage.h"
#include "game/level/graph/ResourceCargo.h"

#include <memory>
#include <vector>

namespace Engine {
class cView;
class iArch;
class iXML;
} // namespace Engine

class cBuilding;
class cFriendMan;
class cGoal;
class cMan;
class cProgressFloatExt;
class cSimpleEffect;
class cUpgrade;

class cUpgradableUnit {
public:
    static constexpr const char* UPGRADE_EFFECT = "Effects/MakeUpgradeEffect.xml";

    // Level 0, no levels, no men, no bar, no effect.
    cUpgradableUnit() = default;
    cUpgradableUnit(const cUpgradableUnit&) = delete;
    cUpgradableUnit& operator=(const cUpgradableUnit&) = delete;
    // Deletes its levels; its goals lose it as their owner; the bar is its owner's, the effect its
    // parent's.
    virtual ~cUpgradableUnit();

    virtual Int& getUpgradeLevel() { return m_upgradeLevel; }
    virtual void setUpgradeLevel(Int _level) { m_upgradeLevel = _level; }
    // A further number of the derived classes, saved with the level.
    virtual Int& getSecondValue() { return m_secondValue; }
    virtual void setSecondValue(Int _value) { m_secondValue = _value; }
    // The way point at which the goods are delivered and the men gather.
    virtual Int getUnitUnderPoint() = 0;
    // A next level exists, and the level's goods and men cover the step.
    virtual Bool isUpgradeAllowed();
    // The delivered store made as large as the step's price, the level's resources recounted.
    // Derived classes post their goals here.
    virtual Bool createUpgradeGoals();
    // One working man has finished.
    virtual void upgrade() = 0;
    // The level lowered by the amount, not below the lowest level; false when nothing changed.
    virtual Bool degrade(Int _amount) = 0;
    // The men of the upgrade and those without a goal leave, the delivered goods go (booked as
    // consumed when men finished the step's work, else as dropped), the count of men who finished
    // goes back to 0, state 0, the effect is hidden.
    virtual void finishUpgrade();
    // The goal type of the men who work on the unit.
    virtual Int getUpgradeGoalType();
    virtual void setNeededResources(const sResourceCargo& _cargo) { (void)_cargo; }
    // What is still missing of that type.
    virtual Int getNeededResources(Int _type);
    // The price of the current step (zero when there is none).
    virtual sResourceCargo* getNeededCargo();
    // Into the delivered store.
    virtual void addUpgradeResources(Int _type, Int _amount);
    // Appended unless he is listed.
    virtual void addMan(cMan* _man);
    // For upgrade goals the men of the current step, else -1.
    virtual Int getNeededMen(Int _goal_type);
    // The time of the current step.
    virtual Float getUpgradeTime();
    // Enough men of that goal's type and transaction have arrived.
    virtual Bool isMenEnough(cGoal* _goal);
    // Those men start working on the unit.
    virtual void hireMen(cGoal* _goal);
    virtual void setUpgradingState() { m_state = 2; }
    // The owner's bar shows the value of the maximum.
    virtual void showProgress(Float _current, Float _max);
    virtual void setProgress(Float _value);
    virtual void hideProgress();
    // A new delivery goal without points or cargo type.
    virtual cGoal* getNewDeliveryGoal();

    // With a bar from the owner and a child "Progress": the bar reads it; then the delivered store
    // reads the element.
    void loadXML(Engine::iXML* _xml_doc);
    // Level, second value, delivered amounts: 28 bytes.
    void saveBinState(Engine::iArch& _arch);
    void loadBinState(Engine::iArch& _arch);

    Bool isEnoughForUpgrade();
    // The delivered goods go, booked as consumed when men finished the step's work (the count of
    // men who finished is above 0), else as dropped.
    void consumeUpgradeResources();
    void removeMan(cMan* _man);
    // The men whose goal is of that type, and those without a goal, leave.
    void removeWithGoal(Int _goal_type);
    // A hidden upgrade effect under the parent.
    void createUpgradeEffect(Engine::cView* _parent);
    // The delivered store's capacity: the whole of what the step needs (getNeededCargo: the
    // current step's price unless the kind prices its steps itself), money included.
    void updateUpgradeCargoCapacity();

    // Orders goods of a provider: what it holds of the amount is set aside there and one goal per
    // item (one for money) posted. Answers the amount ordered.
    Int createDeliveryGoalForBuilding(cBuilding* _provider, Int _type, Int _amount, Long _trans_id);
    // Hands a delivery of what the man carries straight to him (its index what he carries of the
    // type), when he can reach the unit. Answers what he carries of the type, 0 when he cannot
    // deliver.
    Int createDeliveryGoalForMan(cFriendMan* _man, Int _type, Long _trans_id);
    // Covers the amount from the men being loaded. Answers what is still missing.
    Int createDeliveryGoalsForLoadingMen(Int _type, Long _trans_id, Int _amount);

    Int getUnitState() const { return m_state; }
    void setUnitState(Int _state) { m_state = _state; }
    Int getWorkCounter() const { return m_workCounter; }
    void setWorkCounter(Int _count) { m_workCounter = _count; }
    std::vector<cUpgrade*>& getLevels() { return m_levels; }
    // The men still alive, in order of arrival.
    std::vector<cMan*> getMen();
    cCargoStorage& getDelivered() { return m_delivered; }
    // The owner's bar; the unit makes none.
    cProgressFloatExt* getProgress() const;
    void setProgressBar(cProgressFloatExt* _bar);
    cSimpleEffect* getUpgradeEffect() const;

    // The goals that work for the unit, in the order they took it as their owner.
    const std::vector<cGoal*>& getOwnedGoals() const { return m_ownedGoals; }
    // Every goal working for the unit loses it as its owner.
    void releaseOwnedGoals();
    // Expires when the unit is deleted: what a checked reference to the unit holds.
    std::weak_ptr<const void> getLifeToken() const { return m_life; }

protected:
    // The step from the current level, none past the list.
    cUpgrade* getCurrentStep() const;

private:
    friend class cGoal;

    // The delivered goods' store: what clearing it empties is booked by the unit.
    class cDeliveredStore : public cCargoStorage {
    public:
        explicit cDeliveredStore(cUpgradableUnit& _unit) : m_unit(_unit) {}
        void onCargoCleared(const sResourceCargo& _cleared) override;

    private:
        cUpgradableUnit& m_unit;
    };

    void dropDeadMen();

    Int m_state = 0;
    Int m_upgradeLevel = 0;
    Int m_secondValue = 0;
    std::vector<cUpgrade*> m_levels;
    std::vector<Engine::cViewHandle<cMan>> m_men;
    Int m_workCounter = 0;
    cDeliveredStore m_delivered{*this};
    Engine::cViewHandle<cProgressFloatExt> m_progress;
    Engine::cViewHandle<cSimpleEffect> m_upgradeEffect;
    // The price of a level without a step.
    sResourceCargo m_noPrice;
    std::vector<cGoal*> m_ownedGoals;
    std::shared_ptr<const void> m_life = std::make_shared<Int>(0);
};
