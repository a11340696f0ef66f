// The upgradable unit.
#include "game/level/UpgradableUnit.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/interface/effects/SimpleEffect.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/men/DeliveryGoal.h"
#include "game/men/FriendMan.h"

#include <algorithm>

using namespace Engine;

namespace {

// The level's goal list; posting needs a running level.
cGoalsList& goalsList(const char* _poster) {
    cTacticMap* map = cTacticMap::instance();
    if (!map || !map->getGoalsList()) throw String(_poster) + ": no level runs";
    return *map->getGoalsList();
}

// The man's goal is of that type and transaction.
Bool holdsGoalLike(cMan* _man, cGoal* _goal) {
    // Goals are matched by type and transaction, not by address, so men holding separate goal
    // objects of one transaction count together.
    cGoal* held = _man->getGlobalGoal();
    return held && held->getType() == _goal->getType() && held->getTransaction() == _goal->getTransaction();
}

} // namespace

cUpgradableUnit::~cUpgradableUnit() {
    // Goals are not deleted with the unit, they only lose their owner; the upgrade levels belong
    // to the unit and are deleted.
    releaseOwnedGoals();
    for (cUpgrade* level : m_levels) delete level;
}

void cUpgradableUnit::releaseOwnedGoals() {
    std::vector<cGoal*> goals;
    // The swap empties the member before the loop, so the walk does not depend on m_ownedGoals any
    // more.
    goals.swap(m_ownedGoals);
    for (cGoal* goal : goals) {
        goal->m_owner = nullptr;
        goal->m_ownerView.reset();
    }
}

void cUpgradableUnit::cDeliveredStore::onCargoCleared(const sResourceCargo& _cleared) {
    cTacticMap* map = cTacticMap::instance();
    // Without a level there are no totals to book into, and the goods go unrecorded.
    if (!map) return;
    // A step whose men finished used its goods up; one that ended without them lost them.
    const Bool finished = m_unit.getWorkCounter() > 0;
    for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
        if (finished)
            map->bookConsumedGoods(type, _cleared[type]);
        else
            map->bookDroppedGoods(type, _cleared[type]);
    }
}

cUpgrade* cUpgradableUnit::getCurrentStep() const {
    const Int count = static_cast<Int>(m_levels.size());
    // Both ends are checked, so a negative level, a level past the end and an empty list all
    // answer null; callers treat that as "no step".
    return m_upgradeLevel >= 0 && m_upgradeLevel < count ? m_levels[m_upgradeLevel] : nullptr;
}

void cUpgradableUnit::dropDeadMen() {
    std::erase_if(m_men, [](const cViewHandle<cMan>& man) { return !man.isValid(); });
}

std::vector<cMan*> cUpgradableUnit::getMen() {
    // Dead men are dropped first, so the pointers gathered below are not null. The result is a
    // copy, valid for immediate use and not for keeping across frames.
    dropDeadMen();
    std::vector<cMan*> men;
    for (const cViewHandle<cMan>& man : m_men) men.push_back(man.get());
    return men;
}

cProgressFloatExt* cUpgradableUnit::getProgress() const { return m_progress.get(); }

void cUpgradableUnit::setProgressBar(cProgressFloatExt* _bar) { m_progress = _bar; }

cSimpleEffect* cUpgradableUnit::getUpgradeEffect() const { return m_upgradeEffect.get(); }

// Virtual operations.

Bool cUpgradableUnit::isUpgradeAllowed() {
    return guard("Bool cUpgradableUnit::isUpgradeAllowed()", [&] {
        // The last level has nothing to upgrade to: with three levels, levels 0 and 1 can pass
        // this test and level 2 cannot.
        cUpgrade* step = getCurrentStep();
        // Signed: an empty list allows nothing.
        if (!step || m_upgradeLevel >= static_cast<Int>(m_levels.size()) - 1) return false;
        cTacticMap* map = cTacticMap::instance();
        if (!map) return false;
        // The price is held against the map's global cargo, not against what was delivered here.
        // getNeededCargo() is virtual, so a kind with its own price is judged by that price.
        return map->getGlobalCargo(false) >= *getNeededCargo() && map->getMenAmount() >= step->getMenAmount();
    });
}

Bool cUpgradableUnit::createUpgradeGoals() {
    return guard("Bool cUpgradableUnit::createUpgradeGoals()", [&] {
        // The store's capacity is fitted to the step's price before the map refreshes its
        // resources. This base version posts no goals itself and answers true even without a map.
        updateUpgradeCargoCapacity();
        if (cTacticMap* map = cTacticMap::instance()) map->updateGlobalResources(true);
        return true;
    });
}

void cUpgradableUnit::finishUpgrade() {
    guard("void cUpgradableUnit::finishUpgrade()", [&] {
        // Men who hold the upgrade goal, or no goal at all, leave the list; men busy with a goal
        // of another type stay.
        removeWithGoal(getUpgradeGoalType());
        // The goods are booked by whether men finished the step: before the count goes back.
        consumeUpgradeResources();
        // Reset only after the goods are cleared: onCargoCleared() reads this counter, and a zero
        // would book used goods as dropped.
        m_workCounter = 0;
        m_state = 0;
        if (cSimpleEffect* effect = m_upgradeEffect.get()) effect->hide();
    });
}

Int cUpgradableUnit::getUpgradeGoalType() { return GT_UPGRADE; }

Int cUpgradableUnit::getNeededResources(Int _type) {
    if (!cCargoStorage::isResourceType(_type)) return 0;
    // What is still missing: a price of 10 with 4 delivered gives 6. The type is checked first
    // because it indexes both cargos.
    return (*getNeededCargo())[_type] - m_delivered.getCargo()[_type];
}

sResourceCargo* cUpgradableUnit::getNeededCargo() {
    if (cUpgrade* step = getCurrentStep()) return &step->getPrice();
    // The fallback is made anew on each call, so changes a caller made through an earlier pointer
    // do not persist. With a step, the pointer leads to the step's own price, and writing through
    // it changes that price.
    m_noPrice = sResourceCargo();
    return &m_noPrice;
}

void cUpgradableUnit::addUpgradeResources(Int _type, Int _amount) { m_delivered.addResourceItems(_type, _amount); }

void cUpgradableUnit::addMan(cMan* _man) {
    if (!_man) return;
    dropDeadMen();
    const cViewHandle<cMan> handle(_man);
    // A man is listed once however often he is added; a second entry would make isMenEnough()
    // count him twice.
    if (std::find(m_men.begin(), m_men.end(), handle) == m_men.end()) m_men.push_back(handle);
}

Int cUpgradableUnit::getNeededMen(Int _goal_type) {
    // The base knows only the upgrade goal. The -1 for other types makes isMenEnough() answer true
    // for them, unless a kind overrides this.
    if (_goal_type != GT_UPGRADE) return -1;
    cUpgrade* step = getCurrentStep();
    return step ? step->getMenAmount() : 0;
}

Float cUpgradableUnit::getUpgradeTime() {
    cUpgrade* step = getCurrentStep();
    return step ? step->getUpgradeTime() : 0.0f;
}

Bool cUpgradableUnit::isMenEnough(cGoal* _goal) {
    return guard("Bool cUpgradableUnit::isMenEnough(cGoal* _goal)", [&] {
        if (!_goal) return false;
        // Counts down from the need: with 3 men needed and 2 holding a matching goal, 1 remains
        // and the answer is false. Listed men with other goals do not count.
        Int need = getNeededMen(_goal->getType());
        for (cMan* man : getMen())
            if (holdsGoalLike(man, _goal)) --need;
        return need <= 0;
    });
}

void cUpgradableUnit::hireMen(cGoal* _goal) {
    guard("void cUpgradableUnit::hireMen(cGoal* _goal)", [&] {
        if (!_goal) return;
        // The loop walks the copy from getMen(), so a change to m_men during upgrade() does not
        // upset the iteration.
        for (cMan* man : getMen()) {
            if (!holdsGoalLike(man, _goal)) continue;
            if (auto* friendMan = dynamic_cast<cFriendMan*>(man)) friendMan->upgrade(this);
        }
    });
}

void cUpgradableUnit::showProgress(Float _current, Float _max) {
    if (cProgressFloatExt* bar = m_progress.get()) {
        // Both values are set before progressChanged(), so the bar is not updated with a new value
        // against an old maximum.
        bar->m_maxValue = _max;
        bar->m_currentValue = _current;
        bar->progressChanged();
        bar->show();
    }
}

void cUpgradableUnit::setProgress(Float _value) {
    if (cProgressFloatExt* bar = m_progress.get()) {
        bar->m_currentValue = _value;
        bar->progressChanged();
    }
}

void cUpgradableUnit::hideProgress() {
    if (cProgressFloatExt* bar = m_progress.get()) bar->hide();
}

// The points and the type are placeholders that the callers below fill in. A kind can override
// this to supply its own goal, and the caller owns it until it is handed on.
cGoal* cUpgradableUnit::getNewDeliveryGoal() { return new cDeliveryGoal(-1, -1, -1); }

// Loading and the state.

void cUpgradableUnit::loadXML(iXML* _xml_doc) {
    guard("void cUpgradableUnit::loadXML(iXML* _xml_doc)", [&] {
        iXML* element = nullptr;
        // The bar and its element are both optional, while the delivered store reads from the same
        // node in either case.
        if (cProgressFloatExt* bar = m_progress.get())
            if (_xml_doc->getChild("Progress", element) && element) bar->loadXML(element);
        m_delivered.loadXML(_xml_doc);
    });
}

void cUpgradableUnit::saveBinState(iArch& _arch) {
    // The order must match loadBinState(), or saved values land in the wrong fields. The work
    // counter, the state and the men are not written here.
    guard("void cUpgradableUnit::saveBinState(iArch& _arch)",
        [&] { _arch << m_upgradeLevel << m_secondValue << m_delivered.getCargo(); });
}

void cUpgradableUnit::loadBinState(iArch& _arch) {
    // The same operator serves reading, so a field added here has to be added at the same place in
    // saveBinState().
    guard("void cUpgradableUnit::loadBinState(iArch& _arch)",
        [&] { _arch << m_upgradeLevel << m_secondValue << m_delivered.getCargo(); });
}

// The step's goods and men.

Bool cUpgradableUnit::isEnoughForUpgrade() {
    const sResourceCargo& needed = *getNeededCargo();
    // Each type is compared by itself, so a surplus of one does not make up for a lack of another.
    for (Int type = 0; type < sResourceCargo::COUNT; ++type)
        if (m_delivered.getCargo()[type] < needed[type]) return false;
    return true;
}

void cUpgradableUnit::consumeUpgradeResources() { m_delivered.clearCargo(); }

void cUpgradableUnit::removeMan(cMan* _man) {
    // Only compared: he may be gone.
    dropDeadMen();
    std::erase_if(m_men, [&](const cViewHandle<cMan>& listed) { return listed.get() == _man; });
}

void cUpgradableUnit::removeWithGoal(Int _goal_type) {
    guard("void cUpgradableUnit::removeWithGoal(Int _goal_type)", [&] {
        dropDeadMen();
        std::erase_if(m_men, [&](const cViewHandle<cMan>& man) {
            // Dead men were dropped above, so the handle can be followed without a check.
            cGoal* goal = man->getGlobalGoal();
            return !goal || goal->getType() == _goal_type;
        });
    });
}

void cUpgradableUnit::updateUpgradeCargoCapacity() {
    // What the unit needs, as its kind prices the step (a road or fence prices its own).
    m_delivered.setCapacity(getNeededCargo()->getSum(true));
}

// The progress and the effect.

void cUpgradableUnit::createUpgradeEffect(cView* _parent) {
    guard("void cUpgradableUnit::createUpgradeEffect(cView* _parent)", [&] {
        // The new effect is built before the old one is given up, so a failure while building
        // leaves the old one in place.
        auto* effect = new cSimpleEffect(_parent, UPGRADE_EFFECT);
        effect->hide();
        if (cSimpleEffect* old = m_upgradeEffect.get()) {
            old->hide();
            discard(old, ENGINE_WHERE);
        }
        m_upgradeEffect = effect;
    });
}

// The delivery goals.

Int cUpgradableUnit::createDeliveryGoalForBuilding(cBuilding* _provider, Int _type, Int _amount, Long _trans_id) {
    return guard("Int cUpgradableUnit::createDeliveryGoalForBuilding(cBuilding* _provider, Int _type, Int _amount, "
                 "Long _trans_id)",
        [&] {
            if (_amount < 0) throw "cUpgradableUnit::createDeliveryGoalForBuilding(): needed amount < 0";
            if (!_provider) return 0;
            // Fetched before the provider is touched: if no level runs, this throws while the
            // goods are still in place.
            cGoalsList& list = goalsList("cUpgradableUnit::createDeliveryGoalForBuilding()");
            // The provider may give less than was asked, so the locking, the goals and the result
            // all use the amount really taken.
            const Int taken = _provider->removeResourceItems(_type, _amount);
            _provider->lockResourceItems(_type, taken);
            // Money travels as one load, other goods one item per goal. Taking 5 of money makes
            // one goal with index 5, 5 of another type make five goals with index 1, and taking
            // nothing makes none.
            const Int goals = _type == sResourceCargo::MONEY ? std::min(taken, 1) : taken;
            for (Int k = 0; k < goals; ++k) {
                cGoal* goal = getNewDeliveryGoal();
                goal->setSrcPoint(_provider->getUnderPointIndex());
                goal->setDstPoint(getUnitUnderPoint());
                goal->setCargoType(_type);
                goal->setTransaction(_trans_id);
                goal->setIndex(_type == sResourceCargo::MONEY ? taken : 1);
                list.addGoal(goal);
            }
            return taken;
        });
}

Int cUpgradableUnit::createDeliveryGoalForMan(cFriendMan* _man, Int _type, Long _trans_id) {
    return guard("Int cUpgradableUnit::createDeliveryGoalForMan(cFriendMan* _man, Int _type, Long _trans_id)", [&] {
        if (!_man || !cCargoStorage::isResourceType(_type)) return 0;
        cGoal* goal = getNewDeliveryGoal();
        // The man already carries the goods, so the goal skips the way to a source and no source
        // point is set.
        goal->setHeadingForSource(false);
        goal->setDstPoint(getUnitUnderPoint());
        goal->setCargoType(_type);
        goal->setTransaction(_trans_id);
        goal->setIndex(_man->getCargo()[_type]);
        const Int dst = goal->getDstPoint();
        Bool can = false;
        try {
            can = _man->canDelivery(dst, goal);
        } catch (...) {
            // Until deliveryTo() the goal is known only here, so both a failure and a refusal have
            // to delete it.
            delete goal;
            throw;
        }
        // A refused delivery is of no use to anyone.
        if (!can) {
            delete goal;
            return 0;
        }
        _man->deliveryTo(dst, goal);
        return _man->getCargo()[_type];
    });
}

Int cUpgradableUnit::createDeliveryGoalsForLoadingMen(Int _type, Long _trans_id, Int _amount) {
    // Answers the amount that loaded men could not cover. For 5 items and men carrying 1, 3 and 4,
    // the first is sent if he accepts, leaving 4; the second gives 3, leaving 1; the third gives 1
    // and keeps 3, so the answer is 0.
    return guard("Int cUpgradableUnit::createDeliveryGoalsForLoadingMen(Int _type, Long _trans_id, Int _amount)", [&] {
        if (_amount < 0) throw "cUpgradableUnit::createDeliveryGoalsForLoadingMen(): needed amount < 0";
        if (!cCargoStorage::isResourceType(_type)) return _amount;
        std::vector<cMan*> men;
        if (cTacticMap* map = cTacticMap::instance()) map->getLoadingMen(men);
        for (cMan* man : men) {
            if (_amount <= 0) break;
            const Int carried = man->getCargo()[_type];
            if (carried == 1) {
                if (auto* friendMan = dynamic_cast<cFriendMan*>(man))
                    _amount -= createDeliveryGoalForMan(friendMan, _type, _trans_id);
            } else if (carried > 1) {
                // A man with several items does not walk here: his goods go straight into the
                // unit's store, and he is set waiting only when none of this type remain.
                const Int take = std::min(_amount, carried);
                man->getCargo()[_type] -= take;
                addUpgradeResources(_type, take);
                _amount -= take;
                if (man->getCargo()[_type] == 0) man->waitTask(true);
            }
        }
        return _amount;
    });
}
