// The upgradable building: construction and loading, plans, ordering a step, the step's end, the
// view and the tooltip.
#include "game/buildings/UpgradableBuilding.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Picture.h"
#include "game/buildings/MarketTask.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/BuyButton.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/Tips.h"
#include "game/interface/TutuorialUpgradeButton.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/interface/effects/NewControlEffect.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/men/FriendMan.h"
#include "game/men/Man.h"
#include "game/men/UpgradeGoal.h"
#include "game/services/ClickBinding.h"
#include "game/services/GameSounds.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"

#include <algorithm>

using namespace Engine;

namespace {

// An arrow tip pointing at a control of the level, without an offset.
void offerTip(Int _tip, cView* _control) {
    // Without a tutorial manager the tip is silently dropped, so callers may offer tips without
    // checking for one first.
    if (cTutorialManager* tutorial = cTutorialManager::instance()) {
        const Vector2 offset(0, 0);
        tutorial->checkAndShow(_tip, 1, _control, true, &offset, 0);
    }
}

} // namespace

// ---- construction and loading ---------------------------------------------------------------------

cUpgradableBuilding::cUpgradableBuilding(cView* _parent) : cBuilding(_parent) {
    guard("cUpgradableBuilding::cUpgradableBuilding(cView* _parent)", [&] {
        bindClickHandler(&cUpgradableBuilding::onBuildClick, this);
        setProgressBar(new cProgressFloatExt(this));
        createUpgradeEffect(this);
        // The tick is made here and the upgrade button only in loadXML: the button's class depends
        // on getUpgradeTipId, and a virtual call from this constructor would not reach an override
        // in a derived kind.
        auto* tick = new cPicture(this);
        tick->hide();
        m_upgradeTick = tick;
    });
}

// Defined here because the header only forward-declares the button and picture types its handles
// refer to; this file includes their full definitions.
cUpgradableBuilding::~cUpgradableBuilding() noexcept = default;

void cUpgradableBuilding::loadXML(iXML* _xml_doc) {
    guard("void cUpgradableBuilding::loadXML(iXML* _xml_doc)", [&] {
        cBuilding::loadXML(_xml_doc);
        cUpgradableUnit::loadXML(_xml_doc);
        loadBombXML(_xml_doc);
        iXML* element = nullptr;
        // The button of the kind: a tutorial one when the kind has a tip for it.
        if (cTips<cBuyButton>* old = m_upgradeButton.get()) {
            // A repeated load replaces the button, so the former one is hidden and discarded
            // before the handle is pointed at the new one.
            old->hide();
            discard(old, ENGINE_WHERE);
        }
        cTips<cBuyButton>* button = nullptr;
        if (const Int tip = getUpgradeTipId(); tip != -1) {
            auto* tutorial = new cTutuorialUpgradeButton(this);
            tutorial->setTipIndex(tip);
            button = tutorial;
        } else {
            button = new cTips<cBuyButton>(this);
        }
        m_upgradeButton = button;
        bindClickHandler(&cUpgradableBuilding::onUpgradeClick, button);
        if (_xml_doc->getChild("UpgradeButton", element) && element) button->loadXML(element);
        // Hidden after its own XML is read, so that nothing read there decides its visibility;
        // updateView shows it once the level and the plan allow it.
        button->hide();
        button->enable();
        if (cPicture* tick = m_upgradeTick.get()) {
            // The variable may still point at the button's element from the lookup above, so the
            // result of getChild must be tested as well as the pointer.
            if (_xml_doc->getChild("UpgradeTick", element) && element) tick->loadXML(element);
            tick->hide();
        }
        fromString(m_planPriceOffset, (*_xml_doc)[u"tooltip_plan_price_offset"]);
    });
}

void cUpgradableBuilding::onLevelClear() {
    guard("void cUpgradableBuilding::onLevelClear()", [&] {
        cBuilding::onLevelClear();
        for (cMan* man : cUpgradableUnit::getMen()) removeMan(man);
    });
}

cTips<cBuyButton>* cUpgradableBuilding::getUpgradeButton() const { return m_upgradeButton.get(); }

cPicture* cUpgradableBuilding::getUpgradeTick() const { return m_upgradeTick.get(); }

cUpgrade* cUpgradableBuilding::newUpgrade() { return new cUpgrade(); }

// The position of a record in the list is its level, so six records give levels 0 to 5. An element
// without "Upgrades" leaves the present list untouched, while an "Upgrades" with no records
// empties it.
void cUpgradableBuilding::loadUpgrades(iXML* _xml_doc) {
    guard("void cUpgradableBuilding::loadUpgrades(iXML* _xml_doc)", [&] {
        iXML* list = nullptr;
        if (!_xml_doc->getChild("Upgrades", list) || !list) return;
        TAG_LIST records;
        list->get("Upgrade", records);
        std::vector<cUpgrade*>& levels = getLevels();
        // The list owns its records. Deleting them invalidates each pointer taken earlier from
        // getLevels, so callers must not keep one across a reload.
        for (cUpgrade* level : levels) delete level;
        levels.clear();
        for (iXML* record : records) {
            cUpgrade* level = newUpgrade();
            // Stored before it is read, so a record whose loading throws already belongs to the
            // list and is not lost.
            levels.push_back(level);
            level->loadXML(record);
        }
    });
}

// ---- plans and the tip ----------------------------------------------------------------------------

Bool cUpgradableBuilding::upgradePlanWasBought() {
    return guard("Bool cUpgradableBuilding::upgradePlanWasBought()", [&] {
        // The plan is that of the level after the current one: a stone mill at level 0 asks for
        // plan 1, at level 4 for plan 5. At level 5 it asks for level 6, gets -1 and counts as
        // bought, so callers must test separately whether a next level exists.
        const Int plan = getUpgradePlanId(getUpgradeLevel() + 1);
        if (plan == -1) return true;
        cTacticMap* map = cTacticMap::instance();
        // Without a map a needed plan counts as missing, whereas a kind that needs none has
        // already returned true.
        return map && map->getProduct(plan) > 0;
    });
}

cMarketTask* cUpgradableBuilding::getUpgradePlan() {
    return guard("cMarketTask* cUpgradableBuilding::getUpgradePlan()", [&]() -> cMarketTask* {
        cTacticMap* map = cTacticMap::instance();
        return map ? map->getUpgradeTask(getUpgradePlanId(getUpgradeLevel() + 1)) : nullptr;
    });
}

// ---- ordering -------------------------------------------------------------------------------------

Int cUpgradableBuilding::getMenInside(Int _goal_type) {
    // Men without a global goal are skipped. finishUpgrade relies on this count to find men who
    // still hold an upgrade goal after the step has ended.
    Int count = 0;
    for (cMan* man : cUpgradableUnit::getMen())
        if (cGoal* goal = man->getGlobalGoal(); goal && goal->getType() == _goal_type) ++count;
    return count;
}

Bool cUpgradableBuilding::isUpgradeAllowed() {
    return guard("Bool cUpgradableBuilding::isUpgradeAllowed()", [&] {
        if (!isPlayerConnected()) return false;
        // Signed: an empty list allows nothing.
        if (getUpgradeLevel() >= static_cast<Int>(getLevels().size()) - 1) return false;
        cUpgrade* step = getCurrentStep();
        // A missing record must be ruled out before the price and the men are read from it below.
        if (!step || !upgradePlanWasBought()) return false;
        cTacticMap* map = cTacticMap::instance();
        if (!map) return false;
        // This compares totals for the whole level and does not ask where the goods lie or whether
        // a carrier can get here. createUpgradeGoals can therefore still refuse a step that passes
        // this test, once canCoverStep has looked at the sources one by one.
        return map->getGlobalCargo(false) >= step->getPrice() && map->getMenAmount() >= step->getMenAmount();
    });
}

// A dry run of createDeliveryGoals: it goes through the same sources in the same order but takes
// and posts nothing. The two must stay in step, because a source counted here and not used there
// would end in the throw after goods were already taken.
Bool cUpgradableBuilding::canCoverStep(const std::vector<cBuilding*>& _providers) {
    return guard("Bool cUpgradableBuilding::canCoverStep(const std::vector<cBuilding*>& _providers)", [&] {
        std::vector<cMan*> loading;
        if (cTacticMap* map = cTacticMap::instance()) map->getLoadingMen(loading);
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            // With 10 needed, 4 in the own store and 5 at a provider, 1 is left; a loading man who
            // carries one item and can deliver it brings that to 0, and the type is covered.
            Int need = getNeededResources(type);
            if (need <= 0) continue;
            need -= getCargo()[type];
            for (cBuilding* provider : _providers) {
                // A provider with a negative amount counts as 0, otherwise it would raise the
                // need.
                if (need <= 0) break;
                // The building's own store was counted first.
                if (provider && provider != this) need -= std::max(provider->getCargo()[type], 0);
            }
            for (cMan* man : loading) {
                if (need <= 0) break;
                const Int carried = man->getCargo()[type];
                // One item goes with its man, who must reach the building; more are handed over.
                if (carried == 1) {
                    if (auto* friendMan = dynamic_cast<cFriendMan*>(man);
                        friendMan && friendMan->canDelivery(getUnitUnderPoint(), nullptr))
                        need -= 1;
                } else if (carried > 1) {
                    need -= carried;
                }
            }
            // One uncovered type refuses the whole step, since a step is never ordered in part.
            if (need > 0) return false;
        }
        return true;
    });
}

Bool cUpgradableBuilding::createDeliveryGoals(std::vector<cBuilding*>& _providers, Long _trans_id) {
    return guard(
        "Bool cUpgradableBuilding::createDeliveryGoals(std::vector<cBuilding*>& _providers, Long _trans_id)", [&] {
            // Becomes true only through a provider; goods from the own store leave it false. The
            // caller picks the unit's next state by it.
            Bool ordered = false;
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
                // What was delivered for the step already is subtracted here, once.
                Int need = getNeededResources(type);
                if (need <= 0) continue;
                // What the building holds itself needs no carrying.
                if (getCargo()[type] > 0) {
                    // Fewer items than asked may come out, so only the number really removed is
                    // credited to the step and subtracted from the need.
                    const Int taken = removeResourceItems(type, need);
                    addUpgradeResources(type, taken);
                    need -= taken;
                }
                for (cBuilding* provider : _providers) {
                    if (need <= 0) break;
                    if (!provider || provider == this || provider->getCargo()[type] <= 0) continue;
                    // A provider may cover only part: with 8 needed and 5 covered by the first,
                    // the next is asked for 3. The order of the list thus decides who gives first.
                    const Int covered = createDeliveryGoalForBuilding(provider, type, need, _trans_id);
                    if (covered > 0) ordered = true;
                    need -= covered;
                }
                // Unlike the call for a provider, which returns what it covered, this one returns
                // what is still needed, so its result replaces the need and is not subtracted from
                // it.
                if (need > 0) need = createDeliveryGoalsForLoadingMen(type, _trans_id, need);
                if (need > 0)
                    throw "cUpgradableBuilding::createUpgradeGoals(): there are not enough resources on the level to "
                          "upgrade unit";
            }
            return ordered;
        });
}

void cUpgradableBuilding::showCost(const sResourceCargo& _price) {
    guard("void cUpgradableBuilding::showCost(const sResourceCargo& _price)", [&] {
        // The numbers fan out to both sides, each pair 50 further: 1, -50, 51, -100, 101...
        Float dx = 1;
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            // Types without a price are skipped before the offset moves on, so the numbers stay
            // evenly spaced: if only types 0 and 3 are priced, they start at 1 and -50.
            if (_price[type] == 0) continue;
            const Vector2 at(getPosition().x + dx, getPosition().y);
            new cFlyingNumber(this, at, -_price[type], type, false);
            dx = dx > 0 ? -(dx + 49) : -dx + 1;
        }
    });
}

void cUpgradableBuilding::signalLack() {
    guard("void cUpgradableBuilding::signalLack()", [&] {
        cTacticMap* map = cTacticMap::instance();
        cControlPanel* panel = map ? map->getControlPanel() : nullptr;
        cUpgrade* step = getCurrentStep();
        // Shows the full price and men of the step, not just the part that is short.
        if (panel && step) panel->wrongAction(step->getPrice(), step->getMenAmount());
    });
}

Bool cUpgradableBuilding::createUpgradeGoals() {
    return guard("Bool cUpgradableBuilding::createUpgradeGoals()", [&] {
        cTacticMap* map = cTacticMap::instance();
        cGoalsList* goals = map ? map->getGoalsList() : nullptr;
        cUpgrade* step = getCurrentStep();
        if (!goals || !step) return false;
        // Goods delivered for this step before (a restored level) stay and count toward it.
        updateUpgradeCargoCapacity();
        std::vector<cBuilding*> providers;
        map->getSortedResourceProviders(providers, getUnderPointIndex());
        // Counted before anything is taken: an order never fails half done.
        if (!canCoverStep(providers)) {
            signalLack();
            return false;
        }
        showCost(step->getPrice());
        // Drawn before any goal is posted, because the delivery goals and the upgrade goals of one
        // order must carry the same transaction.
        m_stepTransaction = cGoalsList::newTransaction();
        if (createDeliveryGoals(providers, m_stepTransaction))
            setUnitState(1);
        else
            setUpgradingState();
        // The qualified name calls the unit's part of the order; a plain call would come back to
        // this override and recurse without end.
        cUpgradableUnit::createUpgradeGoals();
        for (Int k = 0; k < step->getMenAmount(); ++k) {
            auto* goal = new cUpgradeGoal(getUnderPointIndex());
            goal->setTransaction(m_stepTransaction);
            goals->addGoal(goal);
        }
        if (cPicture* tick = m_upgradeTick.get()) tick->show();
        return true;
    });
}

void cUpgradableBuilding::buildingClicked() {
    guard("void cUpgradableBuilding::buildingClicked()", [&] {
        // Only the first step is ordered by clicking the building itself. Built ones go through
        // onUpgradeClick, and a state other than 0 means a step is already under way.
        if (!isPlayerConnected() || getUpgradeLevel() != 0 || getUnitState() != 0) return;
        cTacticMap* map = cTacticMap::instance();
        if (isUpgradeAllowed()) {
            unhovered();
            if (createUpgradeGoals()) {
                m_ready = false;
                if (map) {
                    map->showIdols(false);
                    map->showCatapults(false);
                }
            }
            // Returns even when the order failed, because createUpgradeGoals has then signalled
            // the lack itself and the branches below would report it again.
            return;
        }
        // The plan comes before the goods: when both are missing, the player is told only about
        // the plan.
        if (!upgradePlanWasBought()) {
            cUtils::oscillateShops();
            if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("wrong_action");
            ++m_wrongClicks;
            // Clicks 1 and 2 only pulse the shops and play the sound; click 3 and those after it
            // also ask for the tip. The count is not reset here.
            if (m_wrongClicks >= WRONG_CLICKS_FOR_TIP && map)
                for (const auto& [serial, building] : map->getBuildingSet()) {
                    (void)serial;
                    if (building && building->getType() == SHOP_TYPE) {
                        offerTip(TIP_MISSING_PLAN, building);
                        break;
                    }
                }
            return;
        }
        cUpgrade* step = getCurrentStep();
        if (!map || !step) return;
        // The same stock and men conditions as in isUpgradeAllowed, negated. A building refused
        // for another reason, such as having no next level, gets neither the tip nor the signal.
        if (!(map->getGlobalCargo(false) >= step->getPrice()) || map->getMenAmount() < step->getMenAmount()) {
            offerTip(TIP_MISSING_GOODS, this);
            signalLack();
        }
    });
}

void cUpgradableBuilding::onBuildClick(cView* _view) {
    guard("void cUpgradableBuilding::onBuildClick(cView* _view)", [&] {
        if (auto* building = dynamic_cast<cUpgradableBuilding*>(_view)) building->buildingClicked();
    });
}

void cUpgradableBuilding::onUpgradeClick(cView* _button) {
    guard("void cUpgradableBuilding::onUpgradeClick(cView* _button)", [&] {
        auto* building = _button ? dynamic_cast<cUpgradableBuilding*>(_button->getParent()) : nullptr;
        if (!building) return;
        // The tip is done as soon as the button is clicked, even if the step is then refused.
        if (const Int tip = building->getUpgradeTipId(); tip != -1)
            if (cTutorialManager* tutorial = cTutorialManager::instance()) tutorial->setDone(tip);
        // The order of the tests matters: createUpgradeGoals takes goods and posts goals, so it
        // runs only after the level, the state and the permission have passed.
        if (building->getUpgradeLevel() > 0 && building->getUnitState() == 0 && building->isUpgradeAllowed() &&
            building->createUpgradeGoals()) {
            building->m_ready = false;
            // The unit state has left 0 by now, so this refresh makes the button not buyable at
            // once.
            building->updateView(false);
        }
    });
}

// ---- the step's end -------------------------------------------------------------------------------

void cUpgradableBuilding::upgrade() {
    guard("void cUpgradableBuilding::upgrade()", [&] {
        setWorkCounter(getWorkCounter() + 1);
        // Tested for equality so that the step ends exactly once: with three men needed, the first
        // two calls return here and the third raises the level.
        if (getWorkCounter() != getNeededMen(GT_UPGRADE)) return;
        // The level must rise before the two calls below, since the visual state's name and the
        // hit mask are both taken from the current level.
        setUpgradeLevel(getUpgradeLevel() + 1);
        finishUpgrade();
        loadUpgradeMask();
    });
}

void cUpgradableBuilding::finishUpgrade() {
    guard("void cUpgradableBuilding::finishUpgrade()", [&] {
        // The unit's part runs first because updateView further down reads the unit state to
        // decide whether the next step is available.
        cUpgradableUnit::finishUpgrade();
        updateVisualState();
        m_ready = true;
        if (cPicture* tick = m_upgradeTick.get()) tick->hide();
        updateView(false);
        // Checked last, so when this throws the new level, the look and the view are already in
        // place.
        if (getMenInside(GT_UPGRADE) > 0)
            throw "cUpgradableBuilding::finishUpgrade(): set of working men is not cleared";
    });
}

// ---- the view and the tooltip ---------------------------------------------------------------------

String cUpgradableBuilding::getVisualStateName() { return "wait_state_upgrade_" + toString(getUpgradeLevel()); }

void cUpgradableBuilding::updateView(Bool _hide) {
    guard("void cUpgradableBuilding::updateView(Bool _hide)", [&] {
        cBuilding::updateView(_hide);
        cTips<cBuyButton>* button = m_upgradeButton.get();
        // Hiding walks the whole tip panel: only a shown button is hidden.
        if (_hide) {
            if (button && button->getVisible()) button->hide();
            hideBomb();
            return;
        }
        cMarketTask* task = getUpgradePlan();
        const Int level = getUpgradeLevel();
        if (button) {
            // With six records the button can show at levels 1 to 4: level 0 is built by clicking
            // the building, and level 5 has nothing above it. The signed cast keeps an empty list
            // at -1 instead of a huge unsigned number.
            if (level >= 1 && level < static_cast<Int>(getLevels().size()) - 1 && upgradePlanWasBought()) {
                button->show();
                if (task) {
                    sInfoTipData cargo;
                    cargo.text = cGameStrings::text("buy_plan");
                    button->setInfoTipCargo(cargo);
                    sInfoTipData price;
                    const sResourceCargo& goods = task->getSrcCargo();
                    for (Int type = 0; type < sResourceCargo::COUNT; ++type)
                        price.amounts[static_cast<std::size_t>(type)] = goods[type];
                    price.men = 0;
                    price.useLevelStock = true;
                    button->setInfoTipPrice(price);
                }
            } else if (button->getVisible()) {
                button->hide();
            }
        }
        const Bool available = isUpgradeAllowed() && getUnitState() == 0;
        // The sparkles are the building's children: they go with it when the level is left. A
        // level being built or zooming in shows none, whether its screen is shown yet or not.
        cTacticMap* map = cTacticMap::instance();
        const Bool running = map && !map->getNotRunning() && !map->isNewLevelEffectRunning();
        // The sparkle marks the change from unavailable to available, so it needs the flag of the
        // previous refresh and does not repeat while the step stays available.
        if (level == 0 && available && !m_upgradeAvailable && running && isVisible()) {
            Rect rect;
            getRect(rect);
            new cNewControlEffect(this, rect, getDeep() + 1, UP_AVAIL_EFFECT);
        }
        // Set only after the comparison above. It is also set while the level is not running, so a
        // first step already available then gets no sparkle later unless it becomes unavailable in
        // between. It stands before the return so that it is kept even without a button.
        m_upgradeAvailable = available;
        if (!button) return;
        // The button's own buyable mark serves as its previous state here, which is why setBuyable
        // has to follow this test.
        if (available && !button->getBuyable() && running && button->isVisible()) {
            Rect rect;
            button->getRect(rect);
            new cNewControlEffect(this, rect, button->getDeep() + 1, UP_AVAIL_EFFECT);
        }
        button->setBuyable(available);
        button->refreshStatePicture();
    });
}

void cUpgradableBuilding::updateInfoTipCargo(sInfoTipData& _data) {
    guard("void cUpgradableBuilding::updateInfoTipCargo(sInfoTipData& _data)", [&] {
        cBuilding::updateInfoTipCargo(_data);
        if (getUpgradeLevel() != 0 || !isPlayerConnected()) return;
        cTacticMap* map = cTacticMap::instance();
        const Int plan = getUpgradePlanId(1);
        // A kind without a plan owns what it needs.
        const Bool owned = plan == -1 || (map && map->getProduct(plan) != 0);
        // Replaces whatever text the base record had, also with an empty one when the plan is
        // owned.
        _data.text = owned ? WString() : cGameStrings::text("buy_plan");
    });
}

void cUpgradableBuilding::fillStepPrice(sInfoTipData& _data) {
    // Without a needed cargo the amounts already in the record stay as they are; the men and the
    // stock flag are set in either case.
    if (const sResourceCargo* needed = getNeededCargo())
        for (Int type = 0; type < sResourceCargo::COUNT; ++type)
            _data.amounts[static_cast<std::size_t>(type)] = (*needed)[type];
    cUpgrade* step = getCurrentStep();
    _data.men = step ? step->getMenAmount() : 0;
    _data.useLevelStock = true;
}

void cUpgradableBuilding::updateInfoTipPrice(sInfoTipData& _data) {
    guard("void cUpgradableBuilding::updateInfoTipPrice(sInfoTipData& _data)", [&] {
        cBuilding::updateInfoTipPrice(_data);
        if (getUnitState() == 1 || getUnitState() == 2) {
            // While goods are on their way or men are at work there is nothing to buy, so the base
            // price goes too.
            _data.clear();
            return;
        }
        // Buildings past level 0 keep the base record, as the price of their next step belongs to
        // the upgrade button.
        if (getUpgradeLevel() != 0 || !isPlayerConnected()) return;
        // Also true for a kind that needs no plan, which therefore shows its step price from the
        // start.
        if (upgradePlanWasBought()) {
            fillStepPrice(_data);
            _data.base = Vector2(m_planPriceOffset, 0);
        } else if (getUpgradePlan()) {
            cTacticMap* map = cTacticMap::instance();
            if (map && map->getProduct(getUpgradePlanId(1)) == 0) {
                _data.extValues = {1};
                _data.showExt = true;
            }
        }
        _data.text = WString();
    });
}
