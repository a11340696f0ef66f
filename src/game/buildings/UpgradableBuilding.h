// cUpgradableBuilding: a building that men build up level by level (warehouse, idol, bridge,
// catapults, mills), as far as the level world uses it until the buildings exist: a building with
// an upgradable unit whose bar is a child of the building, its level and lowest level read from the
// level file, its look named after its level. Its store and the unit's delivered goods are separate
// stores.
#pragma once

#include "game/buildings/Building.h"
#include "game/level/UpgradableUnit.h"

class cUpgradableBuilding : public cBuilding, public virtual cUpgradableUnit {
public:
    // The unit's bar, a child of the building.
    explicit cUpgradableBuilding(Engine::cView* _parent = nullptr);
    ~cUpgradableBuilding() noexcept override = default;

    // The building's keys, then the unit's ("Progress" into its bar).
    void loadXML(Engine::iXML* _xml_doc) override;
    // The building's entry, then "Level" and "MinLevel" into the unit (absent: 0).
    void loadXmlState(Engine::iXML* _xml) override;
    // The building's state, then the unit's 28 bytes (level, lowest level, delivered goods).
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    // "wait_state_upgrade_" and the level: level 2 gives wait_state_upgrade_2.
    String getVisualStateName() override;
    // The lowest level a bomb can bring it to: the unit's further number.
    Int getMinLevel() { return getSecondValue(); }

    // The goods are delivered where the building stands.
    Int getUnitUnderPoint() override { return getUnderPointIndex(); }
    // The steps come with the buildings.
    void upgrade() override {}
    void degrade() override {}

    // What the step still needs of each type, ordered from the providers in their order (goods set
    // aside there, delivery goals posted under the transaction) and then from the men being
    // loaded; true when a provider was asked for goods. Goods that neither can cover throw.
    Bool createDeliveryGoals(std::vector<cBuilding*>& _providers, Long _trans_id);
    // The step's goods ordered from the providers nearest the building's point under a new
    // transaction: state 1, or 2 with nothing to fetch; then the unit's part (the level's stock
    // counted again).
    Bool createStepGoals();
};
