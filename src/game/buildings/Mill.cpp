// The mill base: its loading bay, its mining run and its unloading.
#include "game/buildings/Mill.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/men/LoadGoal.h"
#include "game/men/Man.h"
#include "game/men/MineGoal.h"
#include "game/men/tasks/MoveInsideMill.h"
#include "game/services/ClickBinding.h"

using namespace Engine;

cMill::cMill(cView* _parent) : cUpgradableBuilding(_parent) {
    guard("cMill::cMill(cView* _parent)", [&] { bindClickHandler(&cMill::onMillClick, this); });
}

void cMill::loadXML(iXML* _xml_doc) {
    guard("void cMill::loadXML(iXML* _xml_doc)", [&] {
        cUpgradableBuilding::loadXML(_xml_doc);
        loadUpgrades(_xml_doc);
        Float degrees = 0;
        fromString(degrees, (*_xml_doc)[u"loading_bay_angle"]);
        m_loadingBayAngle = degrees * 0.017453292f;
        m_menOffsets.clear();
        iXML* offsets = nullptr;
        if (_xml_doc->getChild("MenOffsets", offsets) && offsets) {
            iXML* entry = nullptr;
            for (UInt k = 0; offsets->get(k, entry); ++k) {
                Vector2 offset;
                fromString(offset, (*entry)[u"offset"]);
                String id;
                fromString(id, (*entry)[u"id"]);
                m_menOffsets[id] = offset;
            }
        }
    });
}

Int cMill::getProductAmount() {
    const Int type = getProductType();
    return cCargoStorage::isResourceType(type) ? getCargo()[type] : 0;
}

Bool cMill::hasFreeSpace() { return getProductAmount() < getCapacity(); }

Int cMill::getNeededMen(Int _goal_type) {
    return _goal_type == GT_MINE ? getUpgradeLevel() : cUpgradableBuilding::getNeededMen(_goal_type);
}

void cMill::onMillClick(cView* _view) {
    guard("void cMill::onMillClick(cView* _view)", [&] {
        auto* mill = dynamic_cast<cMill*>(_view);
        if (!mill) return;
        if (mill->getUpgradeLevel() == 0)
            mill->buildingClicked();
        else
            mill->mineClicked();
    });
}

void cMill::mineClicked() {
    guard("void cMill::mineClicked()", [&] {
        if (!isPlayerConnected() || m_miningState != 0 || getUnitState() != 0) return;
        if (createMiningGoal()) m_miningState = 1;
        updateView(false);
    });
}

Bool cMill::createMiningGoal() {
    return guard("Bool cMill::createMiningGoal()", [&] {
        cTacticMap* map = cTacticMap::instance();
        cGoalsList* goals = map ? map->getGoalsList() : nullptr;
        if (!goals) return false;
        const Long transaction = cGoalsList::newTransaction();
        for (Int k = 0; k < getUpgradeLevel(); ++k) {
            auto* goal = new cMineGoal(getUnderPointIndex(), getProductType());
            goal->setTransaction(transaction);
            goals->addGoal(goal);
        }
        return true;
    });
}

void cMill::incMiningMen(cMan* _man) {
    guard("void cMill::incMiningMen(cMan* _man)", [&] {
        if (!_man) return;
        const Int count = getMenInside(GT_MINE);
        if (count <= getUpgradeLevel()) {
            const String id = "upgrade_" + toString(getUpgradeLevel()) + "_man_" + toString(count);
            const auto place = m_menOffsets.find(id);
            if (place == m_menOffsets.end()) return;
            Vector2 to = getPosition();
            to.x += place->second.x;
            to.y += place->second.y;
            _man->setTask(new cMoveInsideMill(this, _man, _man->getPosition(), to, false));
            return;
        }
        if (cTacticMap* map = cTacticMap::instance()) map->trace("cMill::incMiningMen(): man {} is unnecessary", _man);
        removeMan(_man);
        _man->setCargo(0, 0, 0, 0, 0);
        _man->waitTask(true);
    });
}

void cMill::manWantsToStartWorking() {
    guard("void cMill::manWantsToStartWorking()", [&] {
        ++m_menInside;
        if (m_miningState != 1 || m_menInside != getNeededMen(GT_MINE)) return;
        m_miningState = 2;
        const Int type = getProductType();
        const Int made = addResourceItems(type, getUpgradeLevel());
        cTacticMap* map = cTacticMap::instance();
        if (map && made > 0) {
            map->bookGainedGoods(type, made);
            map->updateGlobalResources(true);
        }
        finishMining();
    });
}

void cMill::finishMining() {
    // The crew as it stands: the men leave the unit's list before they are let go.
    const std::vector<cMan*> crew = cUpgradableUnit::getMen();
    std::vector<cViewHandle<cMan>> handles(crew.begin(), crew.end());
    removeWithGoal(GT_MINE);
    for (const cViewHandle<cMan>& handle : handles) {
        cMan* man = handle.get();
        if (!man || !man->getGlobalGoal() || man->getGlobalGoal()->getType() != GT_MINE) continue;
        man->show();
        man->waitTask(true);
    }
    clearTask();
    updateView(false);
}

void cMill::clearTask() {
    guard("void cMill::clearTask()", [&] {
        m_miningState = 0;
        hideProgress();
        m_menInside = 0;
        removeWithGoal(GT_MINE);
    });
}

Bool cMill::createUnloadGoals() {
    return guard("Bool cMill::createUnloadGoals()", [&] {
        const Int amount = getProductAmount();
        cTacticMap* map = cTacticMap::instance();
        cGoalsList* goals = map ? map->getGoalsList() : nullptr;
        if (amount < 1 || !goals) {
            m_pendingUnloadGoals = 0;
            return false;
        }
        const Long transaction = cGoalsList::newTransaction();
        for (Int k = 0; k < amount; ++k) {
            auto* goal = new cLoadGoal(getUnderPointIndex(), -1, getProductType());
            goal->setTransaction(transaction);
            goals->addGoal(goal);
        }
        m_pendingUnloadGoals = amount;
        return true;
    });
}

void cMill::decUnloadGoals() {
    if (m_pendingUnloadGoals > 0) --m_pendingUnloadGoals;
}

void cMill::finishUnloading() {
    guard("void cMill::finishUnloading()", [&] {
        m_pendingUnloadGoals = 0;
        updateView(false);
    });
}
