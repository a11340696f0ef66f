// The level screen's global resources: the stock of the stores joined to the player's network,
// the control panel's figures, payments from the nearest stores, buying men and the products.
#include "game/level/TacticMap.h"

#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/core/Strings.h"
#include "game/buildings/Building.h"
#include "game/buildings/MarketTask.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMapInternal.h"
#include "game/level/WayPoint.h"
#include "game/men/Man.h"
#include "game/services/GameSounds.h"
#include "game/shell/Game.h"

#include <algorithm>

using namespace Engine;
using namespace TacticMapInternal;

namespace {

// The upgrade plans among the products; the idol's and the catapult's plans make their buttons
// available.
enum : Int { FIRST_PLAN = 1, IDOL_PLAN = 26, CATAPULT_PLAN = 31, LAST_PLAN = 33 };

} // namespace

// ---- global resources, products and buying men -----------------------------------------------------

void cTacticMap::updateGlobalResources(Bool _force) {
    guard("void cTacticMap::updateGlobalResources(Bool _force)", [&] {
        const sResourceCargo cargo = getGlobalCargo(_force);
        const cStartPoint* start = getStartPoint();
        const Int men = start && start->getMenBorn() < 1 ? start->getMenAmount() : static_cast<Int>(m_men.size());
        if (cControlPanel* panel = getControlPanel()) panel->setGlobalResources(cargo, men, getTotalCapacity());
        updateControlPanel();
        updateUpgradableUnits();
        forEachOf<cWayPoint>([](cWayPoint& _point) { _point.updateRoadPlan(); });
    });
}

void cTacticMap::updateControlPanel() {
    guard("void cTacticMap::updateControlPanel()", [&] {
        if (m_graphOnly) return;
        cControlPanel* panel = getControlPanel();
        if (!panel) return;
        // The way back to the previous level is the start point's bridge, never the panel's.
        if (cControlPanel::cGoBackButton* back = panel->getGoBackButton()) back->hide();
        const cStartPoint* start = getStartPoint();
        panel->setManCost(start ? start->getManCost() : sResourceCargo());
        panel->setCanBuyMan(canBuyMan());
        panel->setMaxMen(start ? start->getMaxAmount() : 0);
        // The idol and catapult plans, once owned, make their buttons available.
        panel->setIdolAllowed(getProduct(IDOL_PLAN) > 0);
        panel->setCatapultAllowed(getProduct(CATAPULT_PLAN) > 0);
        panel->updateView();
    });
}

Bool cTacticMap::consumeGlobalResources(const sResourceCargo& _price, Int _under_point) {
    return guard("Bool cTacticMap::consumeGlobalResources(const sResourceCargo& _price, Int _under_point)", [&] {
        std::vector<cBuilding*> providers;
        getSortedResourceProviders(providers, _under_point);
        std::vector<cMan*> loading;
        getLoadingMen(loading);
        // The cached stock counts every store joined to the player's network, but only those a
        // path reaches can pay: what they and the loading men hold is added up first, so that a
        // price they cannot cover takes nothing.
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            const Int need = _price[type];
            if (need <= 0) continue;
            LongLong available = 0;
            for (cBuilding* provider : providers) available += std::max(0, provider->getCargo()[type]);
            for (cMan* man : loading) available += std::max(0, man->getCargo()[type]);
            if (available < need) return false;
        }
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            Int need = _price[type];
            if (need <= 0) continue;
            for (cBuilding* provider : providers) {
                if (need <= 0) break;
                if (provider->getCargo()[type] > 0) need -= provider->removeResourceItems(type, need);
            }
            if (need > 0) need = consumeResourcesFromLoadingMen(type, need);
            if (need > 0) throw "cTacticMap::consumeGlobalResources(): there is not enough global resources on the level";
            bookConsumedGoods(type, _price[type]);
        }
        updateGlobalResources(true);
        return true;
    });
}

void cTacticMap::buyMan() {
    guard("void cTacticMap::buyMan()", [&] {
        if (m_graphOnly) return;
        cStartPoint* start = getStartPoint();
        // The man is paid first: one whose price the reachable stores cannot cover is not made.
        if (start && canBuyMan() && consumeGlobalResources(start->getManCost(), start->getUnderPointIndex())) {
            setUpInitMan(start->getUnderPointIndex());
            ++m_statistics[STAT_MEN_BOUGHT];
            if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("market_action");
        }
        updateControlPanel();
    });
}

void cTacticMap::bookConsumedGoods(Int _type, Int _amount) {
    if (_type >= 0 && _type < sResourceCargo::COUNT) m_consumedGoods[static_cast<std::size_t>(_type)] += _amount;
}

void cTacticMap::bookDroppedGoods(Int _type, Int _amount) {
    if (_type >= 0 && _type < sResourceCargo::COUNT) m_droppedGoods[static_cast<std::size_t>(_type)] += _amount;
}

void cTacticMap::bookGainedGoods(Int _type, Int _amount) {
    if (_type >= 0 && _type < sResourceCargo::COUNT) m_gainedGoods[static_cast<std::size_t>(_type)] += _amount;
}

void cTacticMap::bookTakenGoods(Int _type, Int _amount) {
    if (_type >= 0 && _type < sResourceCargo::COUNT) m_takenGoods[static_cast<std::size_t>(_type)] += _amount;
}

void cTacticMap::clearTasks() {
    guard("void cTacticMap::clearTasks()", [&] {
        clearGoalList();
        freeBusyMen();
        updateGlobalResources(true);
    });
}

void cTacticMap::addProduct(Int _product_id, Int _amount) {
    guard("void cTacticMap::addProduct(Int _product_id, Int _amount)", [&] {
        if (_product_id < 0) return;
        profileValues[getStaticString("Product", _product_id)] += _amount;
        if (_product_id >= FIRST_PLAN && _product_id <= LAST_PLAN) removeUpgrade(_product_id);
    });
}

void cTacticMap::setProduct(Int _product_id, Int _value) {
    guard("void cTacticMap::setProduct(Int _product_id, Int _value)", [&] {
        if (_product_id < 0) return;
        profileValues[getStaticString("Product", _product_id)] = _value;
    });
}

Int cTacticMap::getProduct(Int _product_id) {
    return guard("Int cTacticMap::getProduct(Int _product_id)", [&]() -> Int {
        if (_product_id < 0) return 0;
        return profileValues[getStaticString("Product", _product_id)];
    });
}

void cTacticMap::saveUpgrades(const std::map<String, cMarketTask*>& _schedule) {
    guard("void cTacticMap::saveUpgrades(const std::map<String, cMarketTask*>& _schedule)", [&] {
        for (const auto& [id, task] : _schedule) {
            (void)id;
            if (!task) continue;
            const Int product = task->getProductId();
            if (product < FIRST_PLAN || product > LAST_PLAN || task->isCompleted()) continue;
            setProduct(product, 0);
            m_planMap[product] = task;
        }
    });
}
