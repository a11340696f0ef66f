// The mill's view, its tooltip and its levels: the look of the unload and upgrade buttons, what the
// tooltip shows, the rise and the fall of a level with the store's capacity and its trims, the
// order ticks, the men a mine goal needs.
#include "game/buildings/Mill.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "game/interface/BuyButton.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/Tips.h"
#include "game/interface/UpgradeButton.h"
#include "game/level/TacticMap.h"
#include "game/men/Goal.h"
#include "game/services/AwardManager.h"
#include "game/services/GameSounds.h"
#include "game/services/GameStrings.h"

using namespace Engine;

// ---- the view ---------------------------------------------------------------------------------------

void cMill::updateView(Bool _hide) {
    guard("void cMill::updateView(Bool _hide)", [&] {
        cUpgradableBuilding::updateView(_hide);
        cUnloadButton* unloadButton = m_unloadButton.get();
        if (_hide) {
            if (unloadButton) unloadButton->hide();
            hideChildren();
            return;
        }
        const Int level = getUpgradeLevel();
        const Int state = getUnitState();
        // The mill answers the pointer as a button only while a click on it can do something.
        setUseStatePictures(level == 0 ? isUpgradeAllowed() && state == 0 : state == 0 && m_miningState == 0);

        cTips<cBuyButton>* upgradeButton = getUpgradeButton();
        if (upgradeButton && upgradePlanWasBought()) {
            sInfoTipData cargo, price;
            if (state == 1 || state == 2) {
                cargo.text = cGameStrings::text("in_progress");
            } else {
                // A blank text: an empty one would leave the text of the step under way shown.
                cargo.text = u" ";
                if (cCargoStorage::isResourceType(getProductType()))
                    cargo.amounts[static_cast<std::size_t>(getProductType())] = 1;
                fillStepPrice(price);
            }
            upgradeButton->setInfoTipCargo(cargo);
            upgradeButton->setInfoTipPrice(price);
        }

        if (isBuilt()) {
            setUnloadButtonVisualState();
            if (unloadButton) {
                unloadButton->show();
                sInfoTipData cargo, price;
                for (Int type = 0; type < sResourceCargo::COUNT; ++type)
                    cargo.amounts[static_cast<std::size_t>(type)] = getCargo()[type];
                price.text = stringToWString(toString(getCargo().getSum(false)) + "/" + toString(getCapacity()));
                unloadButton->setInfoTipCargo(cargo);
                unloadButton->setInfoTipPrice(price);
                unloadButton->setUsable(getProductAmount() >= 1 && m_pendingUnloadGoals <= 0);
                unloadButton->setStatePicture(unloadButton->getState());
            }
            if (getProductAmount() < 1 && m_pendingUnloadGoals > 0) {
                if (cTacticMap* map = cTacticMap::instance())
                    map->trace(
                        "cMill::updateView(): mill hasn't resources but has load warehouse goal. We clear them.");
                m_pendingUnloadGoals = 0;
            }
        } else if (unloadButton && unloadButton->getVisible()) {
            unloadButton->hide();
        }

        if (m_pendingUnloadGoals <= 0) m_unloadTicks.clearAllTicks();

        updateTipData();
        if (unloadButton) unloadButton->updateTipData();
        if (upgradeButton) upgradeButton->updateTipData();
        // Once more, for the state pictures' flag set above.
        cLevelObject::updateView(false);
    });
}

// ---- the tooltip ------------------------------------------------------------------------------------

void cMill::updateInfoTipCargo(sInfoTipData& _data) {
    guard("void cMill::updateInfoTipCargo(sInfoTipData& _data)", [&] {
        cUpgradableBuilding::updateInfoTipCargo(_data);
        const Int product = getProductType();
        const Bool known = cCargoStorage::isResourceType(product);
        const Int level = getUpgradeLevel();
        // What one run yields.
        if (known) _data.amounts[static_cast<std::size_t>(product)] = level;
        if (level == 0 && isPlayerConnected()) {
            cTacticMap* map = cTacticMap::instance();
            if (map && map->getProduct(getUpgradePlanId(1)) > 0) {
                if (known) _data.amounts[static_cast<std::size_t>(product)] = 1;
                _data.showWithPlus = true;
                // A blank text: an empty one would leave "buy_plan" shown.
                _data.text = u" ";
            }
        }
        const Int state = getUnitState();
        if (state == 1 || state == 2) {
            _data.clear();
            _data.men = 0;
            _data.text = cGameStrings::text(level == 0 ? "in_progress_of_building" : "in_progress_of_improvement");
        }
    });
}

// ---- the levels -------------------------------------------------------------------------------------

void cMill::upgrade() {
    guard("void cMill::upgrade()", [&] {
        cUpgradableBuilding::upgrade();
        setCapacity(getMillCapacity());
        if (cTacticMap* map = cTacticMap::instance()) map->updateGlobalResources(true);
    });
}

void cMill::finishUpgrade() {
    guard("void cMill::finishUpgrade()", [&] {
        adjustResourcesToCapacity();
        cUpgradableBuilding::finishUpgrade();
    });
}

Bool cMill::degrade(Int _amount) {
    return guard("Bool cMill::degrade(Int _amount)", [&] {
        if (!cUpgradableBuilding::degrade(_amount)) return false;
        setCapacity(getMillCapacity());
        // At most one tick leaves per tick there is: a row whose ticks died cannot hold it here.
        const Int capacity = getMillCapacity();
        for (std::size_t n = getTicks().size(); n > 0 && static_cast<Int>(getTicks().size()) > capacity; --n)
            deleteTick();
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

// ---- the men ----------------------------------------------------------------------------------------

Int cMill::getNeededMen(Int _goal_type) {
    return _goal_type == GT_MINE ? getUpgradeLevel() : cUpgradableBuilding::getNeededMen(_goal_type);
}

void cMill::hireMen(cGoal* _goal) {
    guard("void cMill::hireMen(cGoal* _goal)", [&] {
        if (_goal && _goal->getType() == GT_MINE) throw "Call of obsolete method cMill::hireMen(cGoal* )";
        cUpgradableBuilding::hireMen(_goal);
    });
}

// ---- the four kinds ---------------------------------------------------------------------------------

Int cMill::planOfLevel(Int _first_plan, Int _level) {
    return _level >= 1 && _level <= PLAN_COUNT ? _first_plan + _level - 1 : -1;
}

void cMill::playMiningSound(const String& _prefix) {
    guard("void cMill::playMiningSound(const String& _prefix)", [&] {
        if (cGameSounds* sounds = cGameSounds::instance())
            sounds->playImmediately(_prefix + "_" + toString(getUpgradeLevel()));
    });
}

void cMill::upgradeWithAward(Int _award) {
    guard("void cMill::upgradeWithAward(Int _award)", [&] {
        const Int before = getUpgradeLevel();
        cMill::upgrade();
        // Given with the step that reaches the last level: again after a fall and a new rise.
        if (getUpgradeLevel() == before || getUpgradeLevel() != static_cast<Int>(getLevels().size()) - 1) return;
        if (cAwardManager* awards = cAwardManager::instance()) awards->giveAward(_award);
    });
}
