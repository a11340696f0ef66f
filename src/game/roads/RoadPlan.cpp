// The road plan.
#include "game/roads/RoadPlan.h"

#include "engine/core/Guard.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/BuildRoadGoal.h"
#include "game/men/Man.h"
#include "game/roads/TransRoad.h"

#include <algorithm>
#include <memory>

using namespace Engine;

namespace {

// Whether a road, a fence or a bridge road already joins the two points, or one building stands on
// both, as the arc between them says.
Bool isJoined(cTacticMap& _map, Int _p1, Int _p2) {
    cTacticMap::POINT_TABLE& points = _map.getPoints();
    const Int count = static_cast<Int>(points.size());
    if (_p1 < 0 || _p2 < 0 || _p1 >= count || _p2 >= count) return false;
    const sPointInfo& first = points[static_cast<size_t>(_p1)];
    const sPointInfo& second = points[static_cast<size_t>(_p2)];
    if (first.building && first.building == second.building) return true;
    switch (first.getArcType(_p2)) {
    case ARC_PLAYER_ROAD:
    case ARC_ENEMY_ROAD:
    case ARC_PLAYER_FENCE:
    case ARC_ENEMY_FENCE:
    case ARC_PLAYER_FENCE_PLACE:
    case ARC_ENEMY_FENCE_PLACE:
    case ARC_INSIDE_BUILDING:
    case ARC_PLAYER_BRIDGE_PLACE:
    case ARC_PLAYER_BRIDGE_ROAD:
    case ARC_ENEMY_BRIDGE_PLACE:
    case ARC_ENEMY_BRIDGE_ROAD:
        return true;
    default:
        return false;
    }
}

// A tile that gets no work leaves the level.
void dropTile(cTransRoad* _tile) {
    _tile->hide();
    if (!cScavenger::isDiscarded(_tile)) discard(_tile, ENGINE_WHERE);
}

// Whether the providers' stores and the loading men's loads hold all the tile still needs.
Bool canCover(cTransRoad& _tile, const std::vector<cBuilding*>& _providers, const std::vector<cMan*>& _loading) {
    for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
        const Int need = _tile.getNeededResources(type);
        if (need <= 0) continue;
        LongLong held = 0;
        for (cBuilding* provider : _providers) held += std::max(provider->getCargo()[type], 0);
        for (cMan* man : _loading) held += std::max(man->getCargo()[type], 0);
        if (held < need) return false;
    }
    return true;
}

} // namespace

cRoadPlan::cRoadPlan(const PATH_HOLDER& _path, const sResourceCargo& _tile_price, Float _speed)
    : m_tilePrice(_tile_price), m_speed(_speed) {
    guard("cRoadPlan::cRoadPlan(PATH_HOLDER _path, sResourceCargo _tile_price, Float _speed)", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        for (size_t i = 0; i + 1 < _path.size(); ++i) {
            const Int p1 = _path[i];
            const Int p2 = _path[i + 1];
            if (isJoined(*map, p1, p2)) continue;
            auto* tile = dynamic_cast<cTransRoad*>(cLevelObject::create(cTransRoad::TYPE, map));
            if (!tile) throw "cRoadPlan::cRoadPlan(): the factory made no road under construction";
            tile->setPoints(p1, p2);
            tile->setBuildingSpeed(_speed);
            tile->setNeededResources(_tile_price);
            m_tiles.emplace_back(tile);
        }
    });
}

void cRoadPlan::addTile(cTransRoad* _tile) {
    guard("void cRoadPlan::addTile(cTransRoad* _tile)", [&] {
        if (_tile) m_tiles.emplace_back(_tile);
    });
}

sResourceCargo cRoadPlan::getPrice() const {
    Int tiles = 0;
    for (const cViewHandle<cTransRoad>& handle : m_tiles)
        if (handle.get()) ++tiles;
    return m_tilePrice * tiles;
}

Bool cRoadPlan::canBeBuilt() const {
    cTacticMap* map = cTacticMap::instance();
    return map && map->getGlobalCargo(false) >= getPrice();
}

void cRoadPlan::setAllowed(Bool _allowed) {
    guard("void cRoadPlan::setAllowed(Bool _allowed)", [&] {
        for (const cViewHandle<cTransRoad>& handle : m_tiles)
            if (cTransRoad* tile = handle.get()) tile->setAllowed(_allowed);
    });
}

void cRoadPlan::show() {
    guard("void cRoadPlan::show()", [&] {
        for (const cViewHandle<cTransRoad>& handle : m_tiles)
            if (cTransRoad* tile = handle.get()) {
                tile->show();
                tile->enable();
            }
    });
}

void cRoadPlan::hide() {
    guard("void cRoadPlan::hide()", [&] {
        for (const cViewHandle<cTransRoad>& handle : m_tiles)
            if (cTransRoad* tile = handle.get()) {
                tile->hide();
                // A tile already handed over goes with its first hand-over.
                if (!cScavenger::isDiscarded(tile)) discard(tile, ENGINE_WHERE);
            }
        m_tiles.clear();
    });
}

Bool cRoadPlan::createBuildGoals() {
    return guard("Bool cRoadPlan::createBuildGoals()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map || !map->getGoalsList()) return false;
        cGoalsList& goals = *map->getGoalsList();
        // The segment that got goals before this one, one step nearer the network.
        cTransRoad* nearer = nullptr;
        for (auto it = m_tiles.rbegin(); it != m_tiles.rend(); ++it) {
            cTransRoad* tile = it->get();
            if (!tile) continue;
            const Int p0 = tile->getPoint1();
            const Int p1 = tile->getPoint2();
            if (map->isRoadBetween(p0, p1, true) || cUtils::isRoadInProgress(p1, p0)) {
                dropTile(tile);
                continue;
            }
            tile->getDelivered().clearCargo();
            tile->updateUpgradeCargoCapacity();
            std::vector<cBuilding*> providers;
            map->getSortedResourceProviders(providers, p1);
            std::vector<cMan*> loading;
            map->getLoadingMen(loading);
            // A tile the level cannot supply is given up before anything is set aside for it.
            if (providers.empty() || !canCover(*tile, providers, loading)) {
                dropTile(tile);
                continue;
            }
            map->getGraph().getPoint(p0).setArcType(p1, ARC_ROAD_UNDER_CONSTRUCTION);
            map->getGraph().getPoint(p1).setArcType(p0, ARC_ROAD_UNDER_CONSTRUCTION);
            const Long transaction = cGoalsList::newTransaction();
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
                Int remaining = tile->getNeededResources(type);
                if (remaining <= 0) continue;
                for (cBuilding* provider : providers) {
                    if (provider->getCargo()[type] <= 0) continue;
                    remaining -= tile->createDeliveryGoalForBuilding(provider, type, remaining, transaction);
                    if (remaining <= 0) break;
                }
                if (remaining > 0) remaining = tile->createDeliveryGoalsForLoadingMen(type, transaction, remaining);
                if (remaining > 0)
                    throw "cRoadPlan::createBuildGoals(): there are not enough resources on the level to build road";
            }
            tile->setUnitState(1);
            m_buildingStarted = true;
            tile->updateUpgradeCargoCapacity();
            const Int men = std::max(tile->getNeededMen(GT_BUILD_ROAD), 1);
            for (Int k = 0; k < men; ++k) {
                auto goal = std::make_unique<cBuildRoadGoal>(p1, tile);
                goal->setTransaction(transaction);
                goals.addGoal(goal.release());
            }
            // Chained behind the segment nearer the network; only the nearest may be built now.
            map->registerControl(tile);
            if (nearer) nearer->setNextSegment(tile);
            tile->setPreviousSegment(nearer);
            tile->setMayBuild(!nearer);
            nearer = tile;
        }
        map->updateGlobalResources(true);
        return m_buildingStarted;
    });
}
