// The road plan.
#include "game/roads/RoadPlan.h"

#include "engine/core/Guard.h"
#include "engine/ui/Scavenger.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/roads/TransRoad.h"

using namespace Engine;

void cRoadPlan::addTile(cTransRoad* _tile) {
    guard("void cRoadPlan::addTile(cTransRoad* _tile)", [&] {
        if (_tile) m_tiles.emplace_back(_tile);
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
