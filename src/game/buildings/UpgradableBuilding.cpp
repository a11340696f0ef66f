// The upgradable building.
#include "game/buildings/UpgradableBuilding.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/men/Man.h"
#include "game/men/UpgradeGoal.h"
#include "game/services/ClickBinding.h"

using namespace Engine;

cUpgradableBuilding::cUpgradableBuilding(cView* _parent) : cBuilding(_parent) {
    guard("cUpgradableBuilding::cUpgradableBuilding(cView* _parent)", [&] {
        setProgressBar(new cProgressFloatExt(this));
        bindClickHandler(&cUpgradableBuilding::onBuildClick, this);
    });
}

void cUpgradableBuilding::loadXML(iXML* _xml_doc) {
    guard("void cUpgradableBuilding::loadXML(iXML* _xml_doc)", [&] {
        cBuilding::loadXML(_xml_doc);
        cUpgradableUnit::loadXML(_xml_doc);
    });
}

String cUpgradableBuilding::getVisualStateName() { return "wait_state_upgrade_" + toString(getUpgradeLevel()); }

Bool cUpgradableBuilding::createDeliveryGoals(std::vector<cBuilding*>& _providers, Long _trans_id) {
    return guard(
        "Bool cUpgradableBuilding::createDeliveryGoals(std::vector<cBuilding*>& _providers, Long _trans_id)", [&] {
            Bool ordered = false;
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
                Int need = getNeededResources(type);
                if (need <= 0) continue;
                // What the building holds itself needs no carrying.
                if (getCargo()[type] > 0) {
                    const Int taken = removeResourceItems(type, need);
                    addUpgradeResources(type, taken);
                    need -= taken;
                }
                for (cBuilding* provider : _providers) {
                    if (need <= 0) break;
                    if (!provider || provider->getCargo()[type] <= 0) continue;
                    const Int covered = createDeliveryGoalForBuilding(provider, type, need, _trans_id);
                    if (covered > 0) ordered = true;
                    need -= covered;
                }
                if (need > 0) need = createDeliveryGoalsForLoadingMen(type, _trans_id, need);
                if (need > 0)
                    throw "cUpgradableBuilding::createUpgradeGoals(): there are not enough resources on the level to "
                          "upgrade unit";
            }
            return ordered;
        });
}

Bool cUpgradableBuilding::createStepGoals() {
    return guard("Bool cUpgradableBuilding::createStepGoals()", [&] {
        getDelivered().clearCargo();
        updateUpgradeCargoCapacity();
        std::vector<cBuilding*> providers;
        if (cTacticMap* map = cTacticMap::instance()) map->getSortedResourceProviders(providers, getUnderPointIndex());
        m_stepTransaction = cGoalsList::newTransaction();
        if (createDeliveryGoals(providers, m_stepTransaction)) {
            setUnitState(1);
        } else {
            setUpgradingState();
        }
        return cUpgradableUnit::createUpgradeGoals();
    });
}

Bool cUpgradableBuilding::createUpgradeGoals() {
    return guard("Bool cUpgradableBuilding::createUpgradeGoals()", [&] {
        createStepGoals();
        cTacticMap* map = cTacticMap::instance();
        cGoalsList* goals = map ? map->getGoalsList() : nullptr;
        cUpgrade* step = getCurrentStep();
        if (!goals || !step) return true;
        for (Int k = 0; k < step->getMenAmount(); ++k) {
            auto* goal = new cUpgradeGoal(getUnderPointIndex());
            goal->setTransaction(m_stepTransaction);
            goals->addGoal(goal);
        }
        return true;
    });
}

void cUpgradableBuilding::upgrade() {
    guard("void cUpgradableBuilding::upgrade()", [&] {
        setWorkCounter(getWorkCounter() + 1);
        if (getWorkCounter() != getNeededMen(GT_UPGRADE)) return;
        setUpgradeLevel(getUpgradeLevel() + 1);
        finishUpgrade();
    });
}

void cUpgradableBuilding::finishUpgrade() {
    guard("void cUpgradableBuilding::finishUpgrade()", [&] {
        cUpgradableUnit::finishUpgrade();
        updateVisualState();
        updateView(false);
    });
}

Int cUpgradableBuilding::getMenInside(Int _goal_type) {
    Int count = 0;
    for (cMan* man : cUpgradableUnit::getMen())
        if (cGoal* goal = man->getGlobalGoal(); goal && goal->getType() == _goal_type) ++count;
    return count;
}

void cUpgradableBuilding::buildingClicked() {
    guard("void cUpgradableBuilding::buildingClicked()", [&] {
        if (!isPlayerConnected() || getUpgradeLevel() != 0 || getUnitState() != 0 || !isUpgradeAllowed()) return;
        unhovered();
        createUpgradeGoals();
    });
}

void cUpgradableBuilding::onBuildClick(cView* _view) {
    guard("void cUpgradableBuilding::onBuildClick(cView* _view)", [&] {
        if (auto* building = dynamic_cast<cUpgradableBuilding*>(_view)) building->buildingClicked();
    });
}

cUpgrade* cUpgradableBuilding::newUpgrade() { return new cUpgrade(); }

void cUpgradableBuilding::loadUpgrades(iXML* _xml_doc) {
    guard("void cUpgradableBuilding::loadUpgrades(iXML* _xml_doc)", [&] {
        iXML* list = nullptr;
        if (!_xml_doc->getChild("Upgrades", list) || !list) return;
        TAG_LIST records;
        list->get("Upgrade", records);
        std::vector<cUpgrade*>& levels = getLevels();
        for (cUpgrade* level : levels) delete level;
        levels.clear();
        for (iXML* record : records) {
            cUpgrade* level = newUpgrade();
            levels.push_back(level);
            level->loadXML(record);
        }
    });
}

