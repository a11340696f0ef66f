// The mill's unloading: the unload button and its look, the unload order with its load goals, the
// warehouse hint when no store has room, and the count of load goals not yet taken up.
#include "game/buildings/Mill.h"

#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/core/Strings.h"
#include "engine/ui/State.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/Tips.h"
#include "game/interface/UpgradeButton.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/men/LoadGoal.h"
#include "game/services/GameSounds.h"
#include "game/services/TutorialManager.h"

#include <algorithm>

using namespace Engine;

cMill::cUnloadButton* cMill::createUnloadButton() {
    return guard("cMill::cUnloadButton* cMill::createUnloadButton()", [&] { return new cUnloadButton(this); });
}

void cMill::onUnloadClick(cView* _button) {
    guard("void cMill::onUnloadClick(cView* _button)", [&] {
        if (cTutorialManager* tutorial = cTutorialManager::instance()) {
            if (tutorial->isPointedNowAt(_button)) tutorial->stopCurrentTip();
            tutorial->setDone(TIP_UNLOAD);
        }
        if (auto* mill = _button ? dynamic_cast<cMill*>(_button->getParent()) : nullptr) mill->unload();
    });
}

void cMill::unload() {
    guard("void cMill::unload()", [&] {
        if (isUnloadAllowed()) {
            if (createUnloadGoals()) m_unloadTicks.addTick();
            updateView(false);
            return;
        }
        // Refused for want of room: the stores that could take the goods are shown.
        if (cUtils::levelHasFreeStorages(this)) return;
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("warehouse_full");
        cUtils::oscillateWarehouses();
        if (profileValues["CurrentLevel"] == TIP_NO_ROOM_LEVEL)
            if (cTutorialManager* tutorial = cTutorialManager::instance()) tutorial->setDone(TIP_NO_ROOM);
    });
}

Bool cMill::isUnloadAllowed() {
    return guard("Bool cMill::isUnloadAllowed()", [&] {
        return isPlayerConnected() && getProductAmount() != 0 && cUtils::levelHasFreeStorages(this) &&
            m_pendingUnloadGoals <= 0;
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

void cMill::setUnloadButtonVisualState() {
    guard("void cMill::setUnloadButtonVisualState()", [&] {
        cUnloadButton* button = m_unloadButton.get();
        if (!button) return;
        // What it holds and what deliveries still take from it, as far as its looks go.
        const Int records = static_cast<Int>(getLevels().size());
        const Int held = getProductAmount() + getLockedCargo().getSum(false);
        const Int n = std::max(0, std::min(held, records - 1));
        const cState* state = findVisualState("unload_button_" + toString(n));
        if (!state) return;
        static_cast<cControl&>(*button) = *state;
        // The look's picture stays the normal one: the button's state pictures would otherwise
        // put back the picture it was loaded with at its next state change.
        if (iResource* picture = const_cast<cState&>(*state).getPicture()) button->setNormalTexture(picture);
        button->setStatePicture(button->getState());
    });
}
