// cUpgradableBuilding: a building that men build and then improve level by level (mills, warehouse,
// idol, bridge, catapults). Level 0 is not built yet: a click on the building orders its first step;
// a built building is improved through its upgrade button. A step is ordered only when everything it
// needs can be had: the goods in the building's own store, the providers and the men being loaded,
// the men of the level and the plan of the next level (a product bought in a market). The order
// takes the building's own goods at once, locks the rest at the providers nearest it and posts the
// delivery goals and one upgrade goal per man of the step under a new transaction; each man who
// finished his work counts, and the last raises the level. The look is named after the level; the
// upgrade button, the tick of a running step and the sparkle of an available step show the state.
// The unit's delivered goods are a store of their own, apart from the building's.
//
// Index: construction and loading; plans and the tip; ordering; the step's end; the view and the
// tooltip; the state, the bomb, the attack and the hit mask (the last block).
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/buildings/Building.h"
#include "game/level/UpgradableUnit.h"

#include <vector>

namespace Engine {
class cPicture;
}
class cBuyButton;
class cMarketTask;
template <class _Button>
class cTips;

class cUpgradableBuilding : public cBuilding, public virtual cUpgradableUnit {
public:
    static constexpr const char* UP_AVAIL_EFFECT = "Effects/UpAvailEffect.xml";
    // The shop's type, whose first building gets the tip of a missing first plan.
    static constexpr Int SHOP_TYPE = 17;
    static constexpr Int TIP_MISSING_PLAN = 23;
    static constexpr Int TIP_MISSING_GOODS = 7;
    // From this wrong click on, the missing first plan's tip is offered at the first shop.
    static constexpr Int WRONG_CLICKS_FOR_TIP = 3;

    // ---- construction and loading -----------------------------------------------------------------

    // Ready, no step available; the click on the building bound to onBuildClick, the unit's bar
    // and its upgrade effect (hidden) as children of the building.
    explicit cUpgradableBuilding(Engine::cView* _parent = nullptr);
    ~cUpgradableBuilding() noexcept override;

    // The building's keys, then the unit's ("Progress" into its bar); "Bomb" and "BombProgress"
    // (hidden); the upgrade button made (a tutorial button when the kind has an upgrade tip), bound
    // to onUpgradeClick, read from "UpgradeButton" when present, hidden and enabled; "UpgradeTick"
    // (hidden); "tooltip_plan_price_offset".
    void loadXML(Engine::iXML* _xml_doc) override;
    // The unit's working men are forgotten with the level.
    void onLevelClear() override;

    // ---- plans and the tip ------------------------------------------------------------------------

    // The plan product needed to reach that level, -1 for none.
    virtual Int getUpgradePlanId(Int _level) = 0;
    // The plan of the next level is owned, or none is needed.
    virtual Bool upgradePlanWasBought();
    // The tutorial tip of the upgrade button; -1: none.
    virtual Int getUpgradeTipId() { return -1; }
    // The market task that sells the next level's plan, none when no market offers it.
    cMarketTask* getUpgradePlan();

    // ---- ordering ---------------------------------------------------------------------------------

    // Men of the unit whose goal is of that type.
    virtual Int getMenInside(Int _goal_type);
    // The goods are delivered where the building stands.
    Int getUnitUnderPoint() override { return getUnderPointIndex(); }
    // Player-connected, a next level, its plan owned, the level's cached stock and men cover the
    // step.
    Bool isUpgradeAllowed() override;
    // The order of the current step: when the building's own store, the providers nearest it and
    // the men being loaded can give everything the step still needs, the cost flies off the
    // building, the goods are ordered under a new transaction (state 1, or 2 with nothing to
    // fetch), the level's stock is counted again, one upgrade goal per man of the step is posted
    // and the tick shown: true. Otherwise nothing is taken or posted, the control panel signals the
    // price and men and the building stays idle: false. Goods delivered for the step before (a
    // restored level) are kept and count toward it.
    Bool createUpgradeGoals() override;
    // What the step still needs of each type: the building's own goods taken at once, the rest
    // ordered from the providers in their order (goods locked there, delivery goals posted under
    // the transaction) and then from the men being loaded; true when a provider was asked for
    // goods. A shortfall throws (createUpgradeGoals counts first, so it never orders one).
    Bool createDeliveryGoals(std::vector<cBuilding*>& _providers, Long _trans_id);
    // What the building's own store, the providers and the men being loaded can give of each type,
    // covers what the step still needs.
    Bool canCoverStep(const std::vector<cBuilding*>& _providers);
    // The build order of a building not built yet (player-connected, level and state 0): ordered
    // when allowed; otherwise the missing first plan (shops pulse, "wrong_action", tip 23 at the
    // first shop from the third such click) or the missing goods or men (tip 7 at the building,
    // the control panel's signal).
    void buildingClicked();
    // The click handler of the building itself.
    static void onBuildClick(Engine::cView* _view);
    // The click handler of the upgrade button, whose parent is the building: the button's tip
    // done; a built, idle building whose step is allowed orders it.
    static void onUpgradeClick(Engine::cView* _button);
    // The transaction of the last step ordered, -1 before any.
    Long getStepTransaction() const { return m_stepTransaction; }

    // ---- the step's end ---------------------------------------------------------------------------

    // A man finished his share: once the step's men all did, the level rises, the step ends and
    // the level's hit mask is loaded.
    void upgrade() override;
    // The unit's end of the step, the look of the level, ready, the tick hidden, the view
    // refreshed; men still counted inside throw.
    void finishUpgrade() override;
    // No step is being ordered or run: true at construction and after a finished step, false once
    // a click has posted the goals of one.
    Bool isReady() const { return m_ready; }
    void setReady(Bool _ready) { m_ready = _ready; }

    // ---- the view and the tooltip -----------------------------------------------------------------

    // "wait_state_upgrade_" and the level: level 2 gives wait_state_upgrade_2.
    String getVisualStateName() override;
    // The building's view; then the upgrade button (shown between level 1 and the last with the
    // next plan owned, its records the plan's price when a market sells it), the sparkle of a
    // newly available step around the building (level 0) or the button.
    void updateView(Bool _hide) override;
    // The building's record; at level 0, connected: "buy_plan" while the first plan is not owned.
    void updateInfoTipCargo(sInfoTipData& _data) override;
    // The building's record (the road price); cleared while a step runs; at level 0, connected:
    // the step's price and men with the plan price offset when the first plan is owned, else the
    // plan's mark when a market sells it.
    void updateInfoTipPrice(sInfoTipData& _data) override;

    // The upgrade button (none before loadXML).
    cTips<cBuyButton>* getUpgradeButton() const;
    Engine::cPicture* getUpgradeTick() const;
    Float getPlanPriceOffset() const { return m_planPriceOffset; }
    // The step was allowed and the unit idle at the last view refresh.
    Bool isUpgradeAvailable() const { return m_upgradeAvailable; }
    // Clicks on the unbuilt building while its first plan was missing.
    Int getWrongClicks() const { return m_wrongClicks; }
    // The lowest level a bomb can bring it to: the unit's further number.
    Int getMinLevel() { return getSecondValue(); }

protected:
    // The price of the step under way as a tooltip record: what it needs, the men of its record,
    // measured against the level's stock.
    void fillStepPrice(sInfoTipData& _data);
    // The unit's levels replaced by the records of the element's "Upgrades" (each an "Upgrade"),
    // when it has them, each made by newUpgrade.
    void loadUpgrades(Engine::iXML* _xml_doc);
    // A level record of the building's kind: a plain one here.
    virtual cUpgrade* newUpgrade();

    // The cost of the step flying off the building, one number per type priced, fanned out.
    void showCost(const sResourceCargo& _price);
    // The refused order: the control panel signals the step's price and men.
    void signalLack();

private:

    Engine::cViewHandle<cTips<cBuyButton>> m_upgradeButton;
    Bool m_ready = true;
    Bool m_upgradeAvailable = false;
    Engine::cViewHandle<Engine::cPicture> m_upgradeTick;
    Float m_planPriceOffset = 0;
    Int m_wrongClicks = 0;
    Long m_stepTransaction = -1;

    // ---- The state, the bomb, the attack and the hit mask (UpgradableBuildingState.cpp,
    // UpgradableBuildingBomb.cpp).
public:
    // The building's entry, then "Level" and "MinLevel" into the unit (absent: 0). A level or
    // lowest level outside the kind's records fails the level with a message naming
    // "LevelMap.lvl", the level and the building (a kind without records, and the enemy
    // catapult, are not checked).
    void loadXmlState(Engine::iXML* _xml) override;
    // The building's state, then the unit's 28 bytes (level, lowest level, delivered goods).
    // Loading throws, the state being damaged, when the level or the lowest level lies outside
    // the kind's records or a delivered amount is negative.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;

    // The level object's step; then, while a bomb burns and the level is not paused, its time
    // runs down by the frame time, its picture pulses and animates, its bar shows the time left,
    // and it explodes once the time is below 0.
    void process() override;
    // The prototype's "Bomb" into the bomb picture and "BombProgress" into its bar, both hidden;
    // run by loadXML.
    void loadBombXML(Engine::iXML* _xml_doc);
    // Refused (false) while a step runs (unit state not 0), at or below the lowest level and for a
    // negative amount;
    // otherwise the level falls by the amount, not below the lowest level, its hit mask is
    // loaded, and true.
    Bool degrade(Int _amount) override;
    // An enemy planted a bomb at the position with that fuse (seconds): the bomb picture there,
    // shown and pulsing, the bar over it full.
    virtual void plantBomb(const Engine::Vector2& _position, Float _fuse);
    // The bomb goes off: when a level can be taken (degrade by 1), the step ends, the level
    // counts one more enemy success, an explosion shows on the map at the bomb and "destroy"
    // plays; in every case the pulse stops and the bomb and its bar hide.
    void explodeBomb();
    // The bomb picture hidden (the building's view hidden).
    void hideBomb();
    // A bullet hit it: the target's part, then one level less and the look of the new level.
    void damage() override;
    // The hit mask of the current level's record ("texture_mask"): loaded, the overlay moved to
    // the view position plus the record's "mask_offset" and sized to the mask; none without one.
    void loadUpgradeMask();
    // With a hit mask: the point lies in the mask's rectangle around the view position on an
    // opaque pixel. Without: the field object's test.
    Bool pointInRect(const Engine::Vector2& _point) override;

    Bool isBombPlanted() const { return m_bombPlanted; }
    // Seconds left before the bomb explodes.
    Float getBombTime() const { return m_bombTime; }
    cScaleOscillator<Engine::cPicture>* getBombPicture() const { return m_bombPicture.get(); }
    cProgressFloatExt* getBombProgress() const;
    // The bombs planted on it, the last one's position and fuse.
    Int getPlantBombCalls() const { return m_plantBombCalls; }
    const Engine::Vector2& getBombPosition() const { return m_bombPosition; }
    Float getBombFuse() const { return m_bombFuse; }
    // The hit mask by column, then row: true where the record's mask is opaque.
    Bool hasUpgradeMask() const { return m_hasUpgradeMask; }
    const Engine::VECTOR_VECTOR_BOOL& getUpgradeMask() const { return m_upgradeMask; }

protected:
    // The field object's rebuild; with a hit mask the overlay then stands at the level's mask
    // offset from the view position again (the overlay button's rebuild puts it at the building).
    void makeTransform() override;

private:
    // The overlay at the view position plus the current record's mask offset.
    void placeOverlay();
    // Why the level or the lowest level indexes none of the kind's records; empty when both do,
    // and for the kinds not checked.
    String levelRangeError();

    // Kept out of the process pass: the building steps it, so it stands still while the level is
    // paused.
    Engine::cViewHandle<cScaleOscillator<Engine::cPicture>> m_bombPicture;
    Engine::cViewHandle<cProgressFloatExt> m_bombProgress;
    Bool m_bombPlanted = false;
    Float m_bombTime = 0;
    Int m_plantBombCalls = 0;
    Engine::Vector2 m_bombPosition;
    Float m_bombFuse = 0;
    Engine::VECTOR_VECTOR_BOOL m_upgradeMask;
    Bool m_hasUpgradeMask = false;
};
