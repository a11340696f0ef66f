// cLevelGraph: the way-point graph of a level: the point table, the connection maps of the
// player's and the enemy's networks, the waiting-room factors, the breadth-first search with its
// visitors. The level screen owns one and forwards its graph operations to it.
#pragma once

#include "game/level/graph/LevelGraphHost.h"
#include "game/level/graph/PathSearch.h"
#include "game/level/graph/PointInfo.h"

#include <vector>

class cLevelGraph {
public:
    // A path: way-point indices from the start to the end, both included.
    using PATH_HOLDER = std::vector<Int>;
    using POINT_TABLE = std::vector<sPointInfo>;

    // The breadth-first search asks its visitor which points and arcs to follow and where to stop.
    class iBreadthSearchVisitor {
    public:
        virtual ~iBreadthSearchVisitor() = default;
        virtual Bool acceptPoint(const sPointInfo& point) = 0;
        virtual Bool acceptArc(const sArcInfo& arc) = 0;
        // True: the search ends at this point.
        virtual Bool visit(const sPointInfo& point) = 0;
    };

    // The nearest point with free waiting room, over roads, arcs inside buildings and player bridge
    // roads. Construction counts the men on every point into the points' distances; the least
    // crowded building point met with room at all is kept as the fallback.
    class NFP_Visitor : public iBreadthSearchVisitor {
    public:
        explicit NFP_Visitor(cLevelGraph& graph);
        Bool acceptPoint(const sPointInfo& point) override;
        Bool acceptArc(const sArcInfo& arc) override;
        Bool visit(const sPointInfo& point) override;
        Int getFallback() const { return m_fallback; }
        Float getFallbackCount() const { return m_fallbackCount; }

    private:
        cLevelGraph& m_graph;
        Int m_fallback = -1;
        Float m_fallbackCount = 0;
    };

    // The nearest player-connected point where men may wait, over open land, roads, arcs inside
    // buildings, roads under construction and player bridge roads.
    class NCP_Visitor : public iBreadthSearchVisitor {
    public:
        explicit NCP_Visitor(cLevelGraph& graph) : m_graph(graph) {}
        Bool acceptPoint(const sPointInfo& point) override;
        Bool acceptArc(const sArcInfo& arc) override;
        Bool visit(const sPointInfo& point) override;

    private:
        cLevelGraph& m_graph;
    };

    explicit cLevelGraph(iLevelGraphHost& host) : m_host(host) {}

    iLevelGraphHost& getHost() { return m_host; }

    // ---- the point table ----
    // Point i is entry i and its index is i; every arc leads to a point of the table. Loaders keep
    // both rules; the table is not resized while a level runs.
    POINT_TABLE& getPoints() { return m_points; }
    const POINT_TABLE& getPoints() const { return m_points; }
    Int getPointCount() const { return static_cast<Int>(m_points.size()); }
    Bool isPoint(Int point) const { return point >= 0 && point < getPointCount(); }
    sPointInfo& getPoint(Int point) { return m_points[static_cast<std::size_t>(point)]; }

    // The table as the level state holds it: an Int count, then the records in index order.
    void saveTable(Engine::iArch& ar);
    // Reads such a table into a fresh one that replaces the current table only when every record
    // is sound: counts within the bytes left, each record at its own index, every arc to a point
    // of the table with a finite length of 0 or more. Otherwise throws; the table stays as it was.
    void loadTable(Engine::iArch& ar);

    // One way point per point whose reserved value is 0, with the idol and catapult options of "Opt".
    void createWaypoints();

    // ---- connection maps and waiting room ----
    void generateConnectionMap();
    // Marks what the player's network reaches from an already marked point: over roads, arcs inside
    // buildings and player bridge roads, not beyond a point touched by an enemy fence or under a bunker.
    void generatePlayerConnectionMap(Int _base_connected);
    // The same for the enemy's network: over enemy roads, arcs inside buildings and enemy bridge
    // roads, not beyond a point touched by a player fence.
    void generateEnemyConnectionMap(Int _base_connected);

    Int getTotalPoints() const { return m_total; }
    Int getFreePoints() const { return m_free; }
    Int getOccupiedPoints() const { return m_occupied; }
    Float getFreePointFactor() const { return m_freeFactor; }
    Float getOccupiedPointFactor() const { return m_occupiedFactor; }

    // Men who may wait on the point: 0 under a port, player catapult, idol or player fence; the
    // occupied-point factor rounded up under another building; the free-point factor rounded up on
    // an empty point; 0 for an index outside the table.
    Int getPointCapacity(Int point);

    // ---- breadth-first search ----
    // The first point, from the start outwards, that the visitor's visit accepts; -1 when none or
    // when the start is outside the table. Every point's predecessor becomes -1, then 1 once the
    // point has been visited.
    Int breadthSearch(Int start, iBreadthSearchVisitor* visitor);
    // The nearest point with room for one more man; else the least crowded building point met,
    // when its count + 1 is below the count at the start; else -1.
    Int findNearestFreePoint(Int point);
    // The nearest player-connected point not under a port, player catapult, idol or player fence; -1 when none.
    Int findNearestConnectedPoint(Int point);

    // Object types under which no man waits.
    static Bool isBlockingType(Int type) {
        return type == OT_PORT || type == OT_PLAYER_CATAPULT || type == OT_IDOL || type == OT_PLAYER_FENCE;
    }
    // A bunker or an enemy catapult stands on the point.
    Bool isEnemyBuilding(Int point);

    // ---- path searches ----
    // Each search clears the path first and leaves on every point the predecessor and the distance
    // (the cost from the start, 100000 when unreachable) it found, for the operations that read
    // them right after it. Open points are taken by the least (distance, index); only a strictly
    // smaller sum replaces a predecessor; a point whose cost would reach 100000 stays unreachable.
    // An index outside the table finds nothing.

    // Every point gets predecessor -1 and distance 100000; the start is its own predecessor at 0.
    void resetPathInfo(Int start);
    // A pointer to every point, in index order (the vector is replaced).
    void copyPoints(std::vector<sPointInfo*>& points);
    // The cheapest path from src to dst. Roads, player bridge roads, enemy roads and arcs inside
    // buildings cost their length, every other arc its length divided by speed; fences and bridge
    // places are never crossed. for-player: not from or through an enemy building, not over enemy
    // roads. avoid-fences: not through a point touched by a fence of the other side. avoid-idols
    // (enemies only): not through a point with an idol. src = dst gives the two-entry path.
    Bool getBestPath(Int src, Int dst, PATH_HOLDER& path, Float speed, Bool forPlayer, Bool avoidFences, Bool avoidIdols);
    // For every point, the cost getBestPath from it to dst would find with these values (100000
    // when none; the sums may differ in their last bit, as they are added from dst), from one
    // search walked backwards. The point table is not written.
    void getCostsTo(Int dst, Float speed, Bool forPlayer, Bool avoidFences, Bool avoidIdols, std::vector<Float>& costs);
    // getBestPath at the man's "cross_country_speed" (1.0 without a man; a negative or non-finite
    // speed counts as 0, which makes the ways off the roads impassable).
    Bool getBestPathByRoads(const cMan* man, Int src, Int dst, PATH_HOLDER& path, Bool forPlayer, Bool avoidFences,
                            Bool avoidIdols);
    // The path a road dragged from _from to _to would follow: any arc but fence places and player
    // bridge places, at its plain length, never through a point touched by an enemy fence or under
    // an enemy building.
    Bool getBestPathForDraggedRoad(Int _from, Int _to, PATH_HOLDER& _path);
    // The path from src to the nearest player-connected point (the least distance, then the least
    // index), over every arc but enemy roads, fence places and player bridge places; src alone
    // when src itself is connected.
    Bool getBestPathForRoadPlan(Int src, PATH_HOLDER& path);
    // Appends the path from start_point to target that the predecessors of the last search give.
    // False, with nothing appended, when the predecessors do not lead back to the start (a
    // predecessor of -1 or outside the table, or more steps than there are points).
    Bool getPathFromTargetPoint(Int start_point, sPointInfo* target, PATH_HOLDER& path);
    // Follows the ship routes from _from, each time to the lowest-numbered point not yet passed
    // (the start counts as passed); returns the last point, -1 for a start outside the table.
    Int getShipPath(Int _from, PATH_HOLDER& path);
    // The distance the last search left on the path's last point; 100000 for an empty path.
    Float getPathLength(const PATH_HOLDER& path);
    // The cost of the best path from src to dst for a friendly man at speed 1, 100000 when none.
    Float getPathLength(Int src, Int dst);

    // ---- the searches' seam, for tests only ----
    // Searches that replace the library's, process-wide, under getBestPath (and so
    // getBestPathByRoads and getPathLength), getBestPathForDraggedRoad and getBestPathForRoadPlan:
    // each is called with the same arguments once the wrapper's checks of its points have passed,
    // answers as the wrapper does and leaves the predecessors and distances on the table as the
    // library's search does. An entry left null keeps the library's search; getCostsTo always uses
    // it. The default is none.
    struct sPathSearches {
        Bool (*bestPath)(cLevelGraph& graph, Int src, Int dst, PATH_HOLDER& path, Float speed, Bool forPlayer,
            Bool avoidFences, Bool avoidIdols) = nullptr;
        Bool (*draggedRoad)(cLevelGraph& graph, Int from, Int to, PATH_HOLDER& path) = nullptr;
        Bool (*roadPlan)(cLevelGraph& graph, Int src, PATH_HOLDER& path) = nullptr;
    };
    static void setPathSearches(const sPathSearches& _searches) { s_pathSearches = _searches; }
    static const sPathSearches& getPathSearches() { return s_pathSearches; }

private:
    static sPathSearches s_pathSearches;

    static cPathSearch::sRules bestPathRules(Float speed, Bool forPlayer, Bool avoidFences, Bool avoidIdols);
    template <class Spreads, class Stops>
    void flood(Int base, Bool sPointInfo::*flag, Spreads spreads, Stops stops);

    iLevelGraphHost& m_host;
    POINT_TABLE m_points;

    Int m_total = 0;
    Int m_free = 0;
    Int m_occupied = 0;
    Float m_freeFactor = 0;
    Float m_occupiedFactor = 0;

    // Scratch of the searches, kept to avoid allocating per search.
    std::vector<Int> m_queue;
    std::vector<unsigned char> m_marks;
    std::vector<sGraphBuilding> m_buildings;
    std::vector<Int> m_menPoints;
    cPathSearch m_search;
};
