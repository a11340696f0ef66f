// cRoadPlan: a proposed road along a path of way points, as far as the level world uses it until
// the road plans exist: one road under construction (a tile) for each pair of consecutive points of
// the path not yet joined, with the tile price and the building speed; the plan's price, whether
// the level's stock covers it, the tiles' affordable look, showing them and hiding (destroying)
// them.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/level/graph/ResourceCargo.h"
#include "platform/Types.h"

#include <vector>

class cTransRoad;

class cRoadPlan {
public:
    using TILES = std::vector<Engine::cViewHandle<cTransRoad>>;
    using PATH_HOLDER = std::vector<Int>;

    // No tiles.
    cRoadPlan() = default;
    // A tile (a child of the level screen, hidden until show) for every pair of consecutive points
    // of the path that no road, fence or bridge road joins yet, each given the two points, the
    // speed and the price. Without a level screen no tile is made.
    cRoadPlan(const PATH_HOLDER& _path, const sResourceCargo& _tile_price, Float _speed);
    cRoadPlan(const cRoadPlan&) = delete;
    cRoadPlan& operator=(const cRoadPlan&) = delete;
    // Releases the tile list; the tiles themselves go with hide or with the level.
    ~cRoadPlan() = default;

    // A segment of the plan, kept weakly (the level owns it as a view).
    void addTile(cTransRoad* _tile);
    const TILES& getTiles() const { return m_tiles; }
    // The tile price times the tiles still alive.
    sResourceCargo getPrice() const;
    const sResourceCargo& getTilePrice() const { return m_tilePrice; }
    Float getSpeed() const { return m_speed; }
    // The level's cached stock covers the price in all five amounts (false without a level).
    Bool canBeBuilt() const;
    // Every tile shows itself affordable or not.
    void setAllowed(Bool _allowed);
    // Every tile shown and enabled.
    void show();
    // Every tile still alive is hidden and handed to the deferred deletion; the list is emptied.
    void hide();
    Bool isBuildingStarted() const { return m_buildingStarted; }
    // The plan becomes work, from the last tile (next to the network) to the first: a tile whose
    // points a player road already joins, or whose arc is already under construction, is destroyed;
    // otherwise its arc becomes a road under construction both ways, it gets a new transaction, its
    // price is ordered from the providers nearest its second point and then from the men being
    // loaded, and a build-road goal working for the tile is posted for each man it needs (held
    // back until the road's builders exist). A tile that cannot be covered
    // posts nothing and is destroyed. True (and the building-started flag) when goals were posted;
    // the level's stock is counted again at the end.
    Bool createBuildGoals();

private:
    TILES m_tiles;
    sResourceCargo m_tilePrice;
    Float m_speed = 0;
    Bool m_buildingStarted = false;
};
