// The road plan.
#include "game/roads/RoadPlan.h"

#include "engine/core/Guard.h"
#include "game/buildings/Building.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/BuildRoadGoal.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/roads/BridgesPlan.h"
#include "game/roads/TransRoad.h"

#include <algorithm>
#include <map>
#include <memory>

using namespace Engine;

namespace {

// A segment that will get goals, with the providers nearest its second point, nearest first.
struct sOrder {
    cTransRoad* segment = nullptr;
    std::vector<cBuilding*> providers;
};

// Whether the providers' stores and the men being loaded can give what every ordered segment needs,
// each taking from its own providers in their order and then from the men, as the commit takes it:
// the goods one segment is counted to take are not counted again for the next.
Bool canCoverAll(const std::vector<sOrder>& _orders) {
    std::vector<cMan*> loading;
    if (cTacticMap* map = cTacticMap::instance()) map->getLoadingMen(loading);
    std::map<cBuilding*, sResourceCargo> stock;
    for (const sOrder& order : _orders)
        for (cBuilding* provider : order.providers)
            if (provider && !stock.count(provider)) stock[provider] = provider->getCargo();
    std::map<cMan*, sResourceCargo> carried;
    for (cMan* man : loading) carried[man] = man->getCargo();
    for (const sOrder& order : _orders) {
        const Int site = order.segment->getUnitUnderPoint();
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            Int need = order.segment->getNeededResources(type);
            for (cBuilding* provider : order.providers) {
                if (need <= 0) break;
                if (!provider) continue;
                Int& held = stock[provider][type];
                const Int taken = std::min(std::max(held, 0), need);
                held -= taken;
                need -= taken;
            }
            for (cMan* man : loading) {
                if (need <= 0) break;
                Int& load = carried[man][type];
                // One item goes with its man, who must reach the site; more are handed over.
                if (load == 1) {
                    auto* friendMan = dynamic_cast<cFriendMan*>(man);
                    if (friendMan && friendMan->canDelivery(site, nullptr)) {
                        load = 0;
                        need -= 1;
                    }
                } else if (load > 1) {
                    const Int taken = std::min(load, need);
                    load -= taken;
                    need -= taken;
                }
            }
            if (need > 0) return false;
        }
    }
    return true;
}

// A segment that gets no work leaves the level, not drawn again meanwhile.
void dropSegment(cTransRoad& _segment) {
    _segment.hide();
    _segment.destroyMe();
}

// The numbers of one segment's cost fan out from its midpoint: +1, -50, +51, -100, +101...
void showCost(cTransRoad& _segment, const Vector2& _midpoint, Int _type, Int _need, Float& _dx) {
    new cFlyingNumber(&_segment, Vector2(_midpoint.x + _dx, _midpoint.y), -_need, _type, false);
    _dx = _dx > 0 ? -(_dx + 49) : -_dx + 1;
}

// The goods of one type reserved at the provider for the segment: up to the amount taken off its
// stored goods and locked there, then one delivery for money or one per item, each with the amount
// locked there as its index. Answers what was taken.
Int orderFrom(
    cTransRoad& _segment, cBuilding& _provider, Int _type, Int _amount, Long _transaction, cGoalsList& _goals) {
    const Int taken = _provider.removeResourceItems(_type, _amount);
    _provider.lockResourceItems(_type, taken);
    const Int count = _type == sResourceCargo::MONEY ? std::min(taken, 1) : taken;
    for (Int k = 0; k < count; ++k) {
        cGoal* goal = _segment.getNewDeliveryGoal();
        goal->setSrcPoint(_provider.getUnderPointIndex());
        goal->setDstPoint(_segment.getUnitUnderPoint());
        goal->setCargoType(_type);
        goal->setTransaction(_transaction);
        goal->setIndex(taken);
        _goals.addGoal(goal);
    }
    return taken;
}

} // namespace

cRoadPlan::cRoadPlan(const PATH_HOLDER& _path, const sResourceCargo& _price, Float _speed)
    : m_price(_price), m_speed(_speed) {
    guard("cRoadPlan::cRoadPlan(PATH_HOLDER _path, const sResourceCargo& _price, Float _speed)", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        for (size_t i = 0; i + 1 < _path.size(); ++i) {
            const Int a = _path[i];
            const Int b = _path[i + 1];
            if (map->isRoadBetween(a, b, false) || map->isFenceBetween(a, b, false) ||
                findBridgeRoadByPoints(a, b, false))
                continue;
            auto* segment = dynamic_cast<cTransRoad*>(cLevelObject::create(cTransRoad::TYPE, map));
            if (!segment) throw "cRoadPlan::cRoadPlan(): the factory made no road under construction";
            segment->setConnectionPoint(a, b);
            segment->setBuildingSpeed(_speed);
            segment->setNeededResources(_price);
            m_segments.emplace_back(segment);
        }
    });
}

void cRoadPlan::addSegment(cTransRoad* _segment) {
    guard("void cRoadPlan::addSegment(cTransRoad* _segment)", [&] {
        if (_segment) m_segments.emplace_back(_segment);
    });
}

sResourceCargo cRoadPlan::getPrice() const {
    Int count = 0;
    for (const cViewHandle<cTransRoad>& handle : m_segments)
        if (handle.get()) ++count;
    return m_price * count;
}

Bool cRoadPlan::canBeBuilt() const {
    cTacticMap* map = cTacticMap::instance();
    return map && map->getGlobalCargo(false) >= getPrice();
}

void cRoadPlan::setAllowed(Bool _allowed) {
    guard("void cRoadPlan::setAllowed(Bool _allowed)", [&] {
        for (const cViewHandle<cTransRoad>& handle : m_segments)
            if (cTransRoad* segment = handle.get()) {
                segment->setAllowed(_allowed);
                segment->updateView(false);
            }
    });
}

void cRoadPlan::show() {
    guard("void cRoadPlan::show()", [&] {
        for (const cViewHandle<cTransRoad>& handle : m_segments)
            if (cTransRoad* segment = handle.get()) {
                segment->enable();
                segment->show();
            }
    });
}

void cRoadPlan::hide() {
    guard("void cRoadPlan::hide()", [&] {
        for (const cViewHandle<cTransRoad>& handle : m_segments)
            if (cTransRoad* segment = handle.get()) dropSegment(*segment);
        m_segments.clear();
    });
}

Bool cRoadPlan::createBuildGoals() {
    return guard("Bool cRoadPlan::createBuildGoals()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map || !map->getGoalsList()) return false;
        cGoalsList& goals = *map->getGoalsList();
        cLevelGraph& graph = map->getGraph();

        // From the network end outwards: the segments that are joined already, already under
        // construction or out of every provider's reach go; the others are ordered.
        std::vector<sOrder> orders;
        for (auto it = m_segments.rbegin(); it != m_segments.rend(); ++it) {
            cTransRoad* segment = it->get();
            if (!segment) continue;
            const Int p0 = segment->getPoint1();
            const Int p1 = segment->getPoint2();
            if (map->isRoadBetween(p0, p1, true) || cUtils::isRoadInProgress(p1, p0)) {
                dropSegment(*segment);
                continue;
            }
            segment->getDelivered().clearCargo();
            segment->updateUpgradeCargoCapacity();
            sOrder order;
            order.segment = segment;
            map->getSortedResourceProviders(order.providers, p1);
            if (order.providers.empty()) {
                dropSegment(*segment);
                continue;
            }
            orders.push_back(std::move(order));
        }

        // Counted before anything is reserved: a plan the level cannot give is not begun.
        if (!canCoverAll(orders)) {
            const sResourceCargo price = m_price * static_cast<Int>(orders.size());
            for (const sOrder& order : orders) dropSegment(*order.segment);
            m_segments.clear();
            if (cControlPanel* panel = map->getControlPanel()) panel->wrongAction(price, 1);
            map->updateGlobalResources(true);
            return false;
        }

        Bool posted = false;
        // The segment committed before this one, one step nearer the network.
        cTransRoad* nearer = nullptr;
        for (std::size_t i = 0; i < orders.size(); ++i) {
            cTransRoad& segment = *orders[i].segment;
            const Int p0 = segment.getPoint1();
            const Int p1 = segment.getPoint2();
            if (graph.isPoint(p0)) graph.getPoint(p0).setArcType(p1, ARC_ROAD_UNDER_CONSTRUCTION);
            if (graph.isPoint(p1)) graph.getPoint(p1).setArcType(p0, ARC_ROAD_UNDER_CONSTRUCTION);
            const Long transaction = cGoalsList::newTransaction();
            segment.setTransaction(transaction);
            Vector2 midpoint;
            if (graph.isPoint(p0) && graph.isPoint(p1)) {
                const Vector2& a = graph.getPoint(p0).Pos;
                const Vector2& b = graph.getPoint(p1).Pos;
                midpoint = Vector2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
            }
            Float dx = 1;
            Bool covered = true;
            for (Int type = 0; type < sResourceCargo::COUNT && covered; ++type) {
                const Int need = segment.getNeededResources(type);
                if (need <= 0) continue;
                showCost(segment, midpoint, type, need, dx);
                Int remaining = need;
                for (cBuilding* provider : orders[i].providers) {
                    if (remaining <= 0) break;
                    if (!provider || provider->getCargo()[type] <= 0) continue;
                    remaining -= orderFrom(segment, *provider, type, remaining, transaction, goals);
                }
                if (remaining > 0) remaining = segment.createDeliveryGoalsForLoadingMen(type, transaction, remaining);
                covered = remaining <= 0;
            }
            if (!covered) {
                // Goods gone since the count: this segment ends unbuilt (its goals cancelled, what
                // was set aside for it stored again), and those beyond it with it.
                segment.endUnbuilt();
                for (std::size_t k = i + 1; k < orders.size(); ++k) dropSegment(*orders[k].segment);
                break;
            }
            segment.setUnitState(1);
            segment.updateUpgradeCargoCapacity();
            for (Int k = 0; k < segment.getNeededMen(GT_BUILD_ROAD); ++k) {
                auto goal = std::make_unique<cBuildRoadGoal>(p1, &segment);
                goal->setTransaction(transaction);
                goals.addGoal(goal.release());
            }
            posted = true;
            setCommitted(true);
            // Chained behind the segment nearer the network; only the nearest may be built now.
            map->registerControl(&segment);
            if (nearer) nearer->setNextSegment(&segment);
            segment.setPreviousSegment(nearer);
            segment.setMayBuild(!nearer);
            nearer = &segment;
        }
        map->updateGlobalResources(true);
        return posted;
    });
}
