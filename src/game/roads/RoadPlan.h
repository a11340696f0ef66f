// cRoadPlan: a proposed road along a path of way points, as far as the level world uses it until
// the road plans exist: the roads under construction it proposes (none until plans are made), which
// its hiding destroys.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "platform/Types.h"

#include <vector>

class cTransRoad;

class cRoadPlan {
public:
    using TILES = std::vector<Engine::cViewHandle<cTransRoad>>;

    cRoadPlan() = default;
    cRoadPlan(const cRoadPlan&) = delete;
    cRoadPlan& operator=(const cRoadPlan&) = delete;
    // Releases the tile list; the tiles themselves go with hide or with the level.
    ~cRoadPlan() = default;

    // A segment of the plan, kept weakly (the level owns it as a view).
    void addTile(cTransRoad* _tile);
    const TILES& getTiles() const { return m_tiles; }
    // Every tile still alive is hidden and handed to the deferred deletion; the list is emptied.
    void hide();

private:
    TILES m_tiles;
};
