// cUpgradableBuilding: a building that men build up level by level (warehouse, idol, bridge,
// catapults, mills), as far as the level world uses it until the buildings exist: a building with
// an upgradable unit whose bar is a child of the building, its level and lowest level read from the
// level file, its look named after its level; a click on it while it is not built orders its first
// step, whose goods and men its upgrade goals bring; each man who finished counts, and the last
// raises the level. Its store and the unit's delivered goods are separate stores.
#pragma once

#include "game/buildings/Building.h"
#include "game/level/UpgradableUnit.h"

class cUpgradableBuilding : public cBuilding, public virtual cUpgradableUnit {
public:
    // The unit's bar, a child of the building.
    explicit cUpgradableBuilding(Engine::cView* _parent = nullptr);
    ~cUpgradableBuilding() noexcept override = default;

    // The building's keys, then the unit's ("Progress" into its bar). The click on the building
    // runs buildingClicked.
    void loadXML(Engine::iXML* _xml_doc) override;
    // "wait_state_upgrade_" and the level: level 2 gives wait_state_upgrade_2.
    String getVisualStateName() override;
    // The lowest level a bomb can bring it to: the unit's further number.
    Int getMinLevel() { return getSecondValue(); }

    // The goods are delivered where the building stands.
    Int getUnitUnderPoint() override { return getUnderPointIndex(); }
    // The step's goods ordered (createStepGoals), then one upgrade goal for each man of the step,
    // at the building's point under the step's transaction. True.
    Bool createUpgradeGoals() override;
    // A man finished his share: once the step's men all did, the level rises and the step ends.
    void upgrade() override;
    // The unit's end of the step, then the look of its level.
    void finishUpgrade() override;
    // Men of the unit whose goal is of the type.
    Int getMenInside(Int _goal_type);

    // The build order of a building not built yet: player-connected, level and state 0 and the
    // step allowed: the proposed road plan withdrawn and the step's goals posted.
    void buildingClicked();
    // The click handler of the building itself.
    static void onBuildClick(Engine::cView* _view);

    // What the step still needs of each type, ordered from the providers in their order (goods set
    // aside there, delivery goals posted under the transaction) and then from the men being
    // loaded; true when a provider was asked for goods. Goods that neither can cover throw.
    Bool createDeliveryGoals(std::vector<cBuilding*>& _providers, Long _trans_id);
    // The step's goods ordered from the providers nearest the building's point under a new
    // transaction: state 1, or 2 with nothing to fetch; then the unit's part (the level's stock
    // counted again).
    Bool createStepGoals();
    // The transaction of the last step ordered, -1 before any.
    Long getStepTransaction() const { return m_stepTransaction; }

protected:
    // The unit's levels replaced by the records of the element's "Upgrades" (each an "Upgrade"),
    // when it has them, each made by newUpgrade.
    void loadUpgrades(Engine::iXML* _xml_doc);
    // A level record of the building's kind: a plain one here.
    virtual cUpgrade* newUpgrade();

private:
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
    // Refused (false) while a step runs (unit state not 0) or at or below the lowest level;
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

private:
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
