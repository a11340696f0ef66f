// The road plan.
#include "game/roads/RoadPlan.h"

#include "engine/core/Guard.h"
#include "engine/ui/Scavenger.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/PointInfo.h"
#include "game/roads/TransRoad.h"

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
