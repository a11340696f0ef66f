// The mill's unloading, view, tooltip and level changes, in their first, plain form.
#include "game/buildings/Mill.h"

#include "engine/core/Guard.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/Tips.h"
#include "game/interface/UpgradeButton.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/men/Goal.h"
#include "game/men/LoadGoal.h"

using namespace Engine;

// Turns a click on the unload button into load goals, one per stored unit of the product, and
// carries a change of level into the store's capacity. The pending count ties the unloading
// together: an order sets it, decUnloadGoals lowers it, and isUnloadAllowed refuses a new order
// while it is above 0. A fall of a level or a clearing of the ticks also ends the mining run.
cMill::cUnloadButton* cMill::createUnloadButton() {
    return guard("cMill::cUnloadButton* cMill::createUnloadButton()", [&] { return new cUnloadButton(this); });
}

void cMill::onUnloadClick(cView* _button) {
    guard("void cMill::onUnloadClick(cView* _button)", [&] {
        if (auto* mill = _button ? dynamic_cast<cMill*>(_button->getParent()) : nullptr) mill->unload();
    });
}

void cMill::unload() {
    guard("void cMill::unload()", [&] {
        if (!isUnloadAllowed()) return;
        // The tick goes up only when goals were really posted; the view is refreshed either way.
        if (createUnloadGoals()) m_unloadTicks.addTick();
        updateView(false);
    });
}

Bool cMill::createUnloadGoals() {
    return guard("Bool cMill::createUnloadGoals()", [&] {
        const Int amount = getProductAmount();
        cTacticMap* map = cTacticMap::instance();
        cGoalsList* goals = map ? map->getGoalsList() : nullptr;
        // With nothing to carry or no goals list the count drops to 0, so a failed order cannot
        // block the next one.
        if (amount < 1 || !goals) {
            m_pendingUnloadGoals = 0;
            return false;
        }
        // Taken once before the loop, so that all goals of one order share the same transaction.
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

// With 3 units stored an order sets the count to 3, and further clicks are refused until it is
// back at 0; otherwise the same units would be ordered twice.
Bool cMill::isUnloadAllowed() { return isPlayerConnected() && getProductAmount() != 0 && m_pendingUnloadGoals <= 0; }

void cMill::setUnloadButtonVisualState() {}

void cMill::updateView(Bool _hide) {
    guard("void cMill::updateView(Bool _hide)", [&] {
        cUpgradableBuilding::updateView(_hide);
        if (_hide) {
            if (cUnloadButton* button = m_unloadButton.get()) button->hide();
            hideChildren();
        }
    });
}

void cMill::updateInfoTipCargo(sInfoTipData& _data) {
    guard(
        "void cMill::updateInfoTipCargo(sInfoTipData& _data)", [&] { cUpgradableBuilding::updateInfoTipCargo(_data); });
}

void cMill::upgrade() {
    guard("void cMill::upgrade()", [&] {
        cUpgradableBuilding::upgrade();
        // Read after the base call, because the capacity comes from the record of the level
        // reached by then.
        setCapacity(getMillCapacity());
        if (cTacticMap* map = cTacticMap::instance()) map->updateGlobalResources(true);
    });
}

void cMill::finishUpgrade() {
    guard("void cMill::finishUpgrade()", [&] { cUpgradableBuilding::finishUpgrade(); });
}

Bool cMill::degrade(Int _amount) {
    return guard("Bool cMill::degrade(Int _amount)", [&] {
        // When the base refuses the fall, the capacity and the mining run stay as they are.
        if (!cUpgradableBuilding::degrade(_amount)) return false;
        setCapacity(getMillCapacity());
        finishMining();
        if (cTacticMap* map = cTacticMap::instance()) map->updateGlobalResources(true);
        return true;
    });
}

void cMill::clearAllTicks() {
    guard("void cMill::clearAllTicks()", [&] {
        cTicksHolder::clearAllTicks();
        m_unloadTicks.clearAllTicks();
        finishMining();
        finishUnloading();
    });
}

// A mine goal needs as many men as the mill has levels: 3 at level 3, none at level 0.
Int cMill::getNeededMen(Int _goal_type) {
    return _goal_type == GT_MINE ? getUpgradeLevel() : cUpgradableBuilding::getNeededMen(_goal_type);
}

void cMill::hireMen(cGoal* _goal) {
    guard("void cMill::hireMen(cGoal* _goal)", [&] {
        // A null goal passes this check and goes on to the base class.
        if (_goal && _goal->getType() == GT_MINE) throw "Call of obsolete method cMill::hireMen(cGoal* )";
        cUpgradableBuilding::hireMen(_goal);
    });
}
