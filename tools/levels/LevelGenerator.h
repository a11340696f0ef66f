// The level generator: levels of the level file ("LevelMap.lvl") made from a seed, the same text
// for the same seed on every build, and the checks a level must pass before the game builds it.
// The build writes the shipped levels after the hand-made level 0; tests and benchmarks make
// levels of any size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Levels {

// What one generated level is made from.
struct sLevelSpec {
    int id = 1; // its place in the level file, named in its comment
    int points = 14; // number of way points
    std::uint64_t seed = 1; // the jitter, the mills' places, the options and the trees
    int prevLevel = 0; // the start point's "PrevLevel"
    int nextLevel = 2; // the bridge's "NextLevel"
    bool bunker = true; // a bunker with its enemy roads
    int mills = -1; // the mills besides the wood mill by the road; below 0, one for every ten points
    // The wood mill's side branch for the bunker's men: a player road from the mill's point to the
    // point beside it in its column, an enemy fence place from there to the next column, and the
    // bunker's tasks: cut that road at 20 s, steal 3 from the warehouse at 40 s, raise the fence at
    // 60 s. It draws none of the random numbers, so the rest of the level stays as it was.
    bool enemyTasks = false;
    // The warehouse in every look: the one beside the road joined to it by a road and holding 35
    // (10 food, 15 wood, 10 stone) of its 60, one at level 0 joined to the start point by a road,
    // one at level 1 away from the roads, and one at level 2 with "MinLevel" 1 near the far end.
    // It draws none of the random numbers either.
    bool warehouseLooks = false;
    // A mill of every kind: besides the wood mill at the road's end (level 0) and the mills laid at
    // random, a stone mill at level 2 on the road's middle point (joined through the road) and an
    // iron mill at level 1 on the start point's row three columns from the far end, away from the
    // roads. It draws none of the random numbers.
    bool millLooks = false;

    // The soak's levels. Every field below is off for the shipped levels; what they draw comes from
    // a random sequence of their own, seeded from the seed, so the fields above draw as they did.
    int warehouses = 0; // more warehouses, on free points, each at level 1 with goods of every kind
    bool shop = false; // a shop on a free point
    int bridgePlaces = 0; // open-land arcs made player bridge places (type 10), with their price
    int enemyFencePlaces = 0; // open-land arcs made enemy fence places (type 6)
    // Bunker tasks of every goal type: destroy a road, plant a bomb at a building, steal from a
    // store, build an enemy fence on an enemy fence place, pray at an idol's place. Their start times
    // are spread over the first minutes. Needs the bunker.
    bool everyEnemyTask = false;
    int builtMills = 0; // the first mills laid (the wood mill on the road first) stand built, at level 1
};

// A soak level: the spec's points and seed with several stocked warehouses, a shop, bridge places,
// enemy fence places, bunker tasks of every goal type and the wood mill on the road built.
sLevelSpec soakLevel(int _points, std::uint64_t _seed);

// The shipped levels 1 to 4.
const std::vector<sLevelSpec>& shippedLevels();

// One "Level" element, indented for its place under the root: a jittered grid of points joined by
// open land, a road chain from the start point to a wood mill, a warehouse beside it, more mills,
// fence places across the grid, the bridge at the far end, a bunker with enemy roads when the spec
// asks for one, and the background (deep water over the level, a band of land tiles under the
// points, trees). At least 8 points (fewer are raised to 8).
std::string generateLevel(const sLevelSpec& _spec);

// A whole level file: the first "Level" element of the hand-made document, then the generated
// levels in order. Throws a std::runtime_error when the document does not parse or has no level.
std::string writeLevelMap(const std::string& _hand_made, const std::vector<sLevelSpec>& _levels);

// A whole level file of generated levels only (for tests and benchmarks: level i is _levels[i]).
std::string writeLevelMap(const std::vector<sLevelSpec>& _levels);

// The faults that keep the level of that index of a level file from being built, one message each
// (empty when it may be built): no such level, an arc's "p1" or "p2" outside the point list, a
// building whose "Type" is no building (5 to 17), a building without "Points", an entry of it
// without an "index" in the point list, a building whose points all have a ship route, no start
// point, a point with more than two player-fence (3, 5) or enemy-fence (4, 6) arcs, a bridge (14) with
// fewer than three "Upgrades" records.
std::vector<std::string> levelFaults(const std::string& _document, int _level);

} // namespace Levels
