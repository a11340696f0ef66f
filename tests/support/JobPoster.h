// Jobs posted as the level's posters post them, for tests of the goals: a site's next step (its goods
// ordered from the providers nearest it under a new transaction, as an upgradable building orders
// them, and an upgrade goal for each man of the step), the segments of a road plan (through the
// plan's own posting: deliveries and build goals) and a market task's order (its payment ordered
// from the providers nearest the market, its market goals and the load goals of what it receives,
// the order queued; what it was paid goes back into the market's store when the level is left). A
// building's step is also posted as the building itself posts it.
#pragma once

#include "game/buildings/Building.h"
#include "game/buildings/Market.h"
#include "game/buildings/MarketTask.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/men/Goal.h"
#include "game/men/LoadGoal.h"
#include "game/men/Man.h"
#include "game/men/MarketGoal.h"
#include "game/men/UpgradeGoal.h"
#include "game/roads/RoadPlan.h"
#include "game/roads/TransRoad.h"

#include <algorithm>
#include <vector>

namespace TestSupport {

class cJobPoster {
public:
    // The site's next step: its goods ordered from its own store, then the providers nearest it,
    // then the men being loaded, under a new transaction (state 1, or 2 with nothing to fetch), an
    // upgrade goal posted for each man of the step. Answers the transaction, -1 with nothing posted
    // when the providers' stock does not cover the step.
    static Long orderSite(cUpgradableBuilding& _site) {
        cTacticMap& map = *cTacticMap::instance();
        std::vector<cBuilding*> providers;
        map.getSortedResourceProviders(providers, _site.getUnderPointIndex());
        if (!covers(_site, providers, &_site)) return -1;
        _site.getDelivered().clearCargo();
        _site.updateUpgradeCargoCapacity();
        const Long transaction = cGoalsList::newTransaction();
        if (_site.createDeliveryGoals(providers, transaction))
            _site.setUnitState(1);
        else
            _site.setUpgradingState();
        _site.cUpgradableUnit::createUpgradeGoals();
        for (Int k = 0; k < _site.getNeededMen(GT_UPGRADE); ++k) {
            auto* goal = new cUpgradeGoal(_site.getUnderPointIndex());
            goal->setTransaction(transaction);
            map.getGoalsList()->addGoal(goal);
        }
        return transaction;
    }

    // The plan committed through its own posting (each segment's deliveries and its build goal).
    // Answers the segments that got goals.
    static std::vector<cTransRoad*> orderSegments(cRoadPlan& _plan) {
        _plan.createBuildGoals();
        std::vector<cTransRoad*> out;
        for (const Engine::cViewHandle<cTransRoad>& handle : _plan.getSegments()) {
            cTransRoad* tile = handle.get();
            if (tile && !tile->getOwnedGoals().empty()) out.push_back(tile);
        }
        return out;
    }

    // A building's next step as the building orders it: its goods and its upgrade goals, one per
    // man of the step. Answers the step's transaction.
    static Long orderBuilding(cUpgradableBuilding& _site) {
        _site.createUpgradeGoals();
        return _site.getStepTransaction();
    }

    // A market order as its task places one: the payment ordered from the providers nearest the
    // market under a new transaction (state 1, or 2 with nothing to fetch), the unit's part, a
    // market goal for each man a deal needs, a load goal of what the market receives (one for all
    // the money, one per item of the other goods), the order queued. Answers the transaction, -1
    // with nothing posted when the providers' stock does not cover the price.
    static Long placeOrder(cMarketTask& _task, const sResourceCargo& _price, const sResourceCargo& _received) {
        cTacticMap& map = *cTacticMap::instance();
        std::vector<cBuilding*> providers;
        map.getSortedResourceProviders(providers, _task.getUnitUnderPoint());
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            Int held = 0;
            for (cBuilding* provider : providers) held += std::max(provider->getCargo()[type], 0);
            if (held < _price[type]) return -1;
        }
        _task.setNeededResources(_price);
        _task.setDstCargo(_received);
        const Long transaction = cGoalsList::newTransaction();
        Bool fromBuilding = false;
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            Int need = _price[type];
            for (cBuilding* provider : providers) {
                if (need <= 0) break;
                if (provider->getCargo()[type] <= 0) continue;
                const Int taken = _task.createDeliveryGoalForBuilding(provider, type, need, transaction);
                fromBuilding = fromBuilding || taken > 0;
                need -= taken;
            }
        }
        if (fromBuilding)
            _task.setUnitState(1);
        else
            _task.setUpgradingState();
        _task.getDelivered().setCapacity(_price.getSum(true));
        map.updateGlobalResources(true);
        cGoalsList& goals = *map.getGoalsList();
        for (Int k = 0; k < _task.getNeededMen(GT_MARKET); ++k) {
            auto* goal = new cMarketGoal(&_task);
            goal->setTransaction(transaction);
            goals.addGoal(goal);
        }
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            const Int count = type == sResourceCargo::MONEY ? (_received[type] > 0 ? 1 : 0) : _received[type];
            for (Int k = 0; k < count; ++k) {
                auto* load = new cLoadGoal(_task.getUnitUnderPoint(), -1, type, &_task);
                load->setTransaction(transaction);
                if (type == sResourceCargo::MONEY) load->setIndex(_received[type]);
                goals.addGoal(load);
            }
        }
        _task.addOrder(transaction);
        return transaction;
    }

    // What the market task's orders were paid, as the level is left: the market keeps no
    // operations across a leave, so the delivered payment goes into its market's store (no room is
    // asked for), where the level's state keeps it. Nothing without a market.
    static void returnPayment(cMarketTask& _task) {
        cMarket* market = _task.getMarket();
        if (!market) return;
        cCargoStorage& delivered = _task.getDelivered();
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            market->getCargo()[type] += delivered.getCargo()[type] + delivered.getLockedCargo()[type];
            delivered.getCargo()[type] = 0;
            delivered.getLockedCargo()[type] = 0;
        }
        market->updateCargoProgress();
    }

private:
    // The providers' stock (and the unit's own store) cover what the step still needs.
    static Bool covers(cUpgradableUnit& _unit, const std::vector<cBuilding*>& _providers, cBuilding* _own) {
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            const Int need = (*_unit.getNeededCargo())[type];
            if (need <= 0) continue;
            Int held = _own ? std::max(_own->getCargo()[type], 0) : 0;
            for (cBuilding* provider : _providers)
                if (provider != _own) held += std::max(provider->getCargo()[type], 0);
            if (held < need) return false;
        }
        return true;
    }
};

} // namespace TestSupport
