// The reference for the level graph's path searches: the specified loop written out literally.
// Its open list holds every point; every pass sorts it by (distance, index), one legal order of
// the unstable sort the loop asks for, takes the first point and finds each neighbour in it by a
// linear scan. Shared by the tests and the benchmark; nothing else uses it.
#pragma once

#include "game/level/graph/LevelGraph.h"

#include <algorithm>
#include <vector>

namespace reference {

using PATH_HOLDER = cLevelGraph::PATH_HOLDER;

// Looks at each arc of the point, not only the one being crossed. That is how a fence beside the
// road can close a point.
inline Bool hasArcOfType(const sPointInfo& point, Int type) {
    for (const auto& [n, arc] : point.getArcs()) {
        if (arc.type == type) return true;
    }
    return false;
}

// Types 15 and 7 are the two that close a point.
inline Bool isEnemyBuilding(cLevelGraph& graph, Int point) {
    const Int type = graph.getHost().getBuildingType(point);
    return type == 15 || type == 7;
}

// The start becomes its own predecessor, so -1 is left to mean "not reached". The start must lie
// in the table.
inline void resetPathInfo(cLevelGraph& graph, Int start) {
    for (sPointInfo& point : graph.getPoints()) {
        point.predecessor = -1;
        point.distance = 100000.0f;
    }
    graph.getPoint(start).predecessor = start;
    graph.getPoint(start).distance = 0;
}

// Walks back from the target and turns the list round. The whole path is reversed, so it has to be
// empty on entry, which the callers ensure. The walk ends because the loop gives a predecessor
// only to points that have a chain to the start.
inline Bool getPathFromTargetPoint(cLevelGraph& graph, Int start, sPointInfo* target, PATH_HOLDER& path) {
    if (target->predecessor == -1) return false;
    path.push_back(target->index);
    while (path.back() != start) path.push_back(graph.getPoint(path.back()).predecessor);
    std::reverse(path.begin(), path.end());
    return true;
}

// The index settles equal distances, so the order is total and a repeated run takes the points in
// the same sequence.
inline Bool byDistanceThenIndex(const sPointInfo* a, const sPointInfo* b) {
    return a->distance < b->distance || (a->distance == b->distance && a->index < b->index);
}

// The rules of the three searches: which arcs are skipped and what an arc costs.
struct sBestPathRules {
    cLevelGraph& graph;
    Float speed;
    Bool forPlayer;
    Bool avoidFences;
    Bool avoidIdols;

    // The point n is the one about to be entered. The start is never tested here, so the searches
    // check it themselves before the loop.
    Bool skip(const sPointInfo& n, const sArcInfo& arc) const {
        const Int t = arc.type;
        if (avoidFences && hasArcOfType(n, forPlayer ? 4 : 3)) return true;
        if (forPlayer && isEnemyBuilding(graph, n.index)) return true;
        if (!forPlayer && avoidIdols && graph.getHost().hasIdol(n.index)) return true;
        if (t == 10 || t == 12 || t == 3 || t == 4) return true;
        return forPlayer && t == 2;
    }
    // Four types cost their plain length, the others length / speed. At speed 0 that is infinity,
    // or NaN for length 0, and neither is less than a distance, so such an arc is never used.
    Float cost(const sArcInfo& arc) const {
        const Int t = arc.type;
        return t == 1 || t == 11 || t == 2 || t == 7 ? arc.length : arc.length / speed;
    }
};

struct sDraggedRoadRules {
    cLevelGraph& graph;

    // Type 2, the enemy road, is missing from this list on purpose of the rule: a dragged road may
    // follow it, a road plan may not.
    Bool skip(const sPointInfo& n, const sArcInfo& arc) const {
        const Int t = arc.type;
        return hasArcOfType(n, 4) || isEnemyBuilding(graph, n.index) || t == 5 || t == 6 || t == 10;
    }
    Float cost(const sArcInfo& arc) const { return arc.length; }
};

struct sRoadPlanRules {
    cLevelGraph& graph;

    Bool skip(const sPointInfo& n, const sArcInfo& arc) const {
        const Int t = arc.type;
        return t == 2 || t == 5 || t == 6 || t == 10 || hasArcOfType(n, 4) || isEnemyBuilding(graph, n.index);
    }
    Float cost(const sArcInfo& arc) const { return arc.length; }
};

// The loop from src, until dst is taken (never for -1).
template <class Rules>
void loop(cLevelGraph& graph, Int src, Int dst, const Rules& rules) {
    resetPathInfo(graph, src);
    std::vector<sPointInfo*> open;
    // The list holds addresses of the table's points, so the table must not grow or be replaced
    // while the loop runs.
    for (sPointInfo& point : graph.getPoints()) open.push_back(&point);
    while (!open.empty()) {
        // Distances change in each pass, so the order has to be made anew before the front is the
        // nearest point.
        std::sort(open.begin(), open.end(), byDistanceThenIndex);
        sPointInfo* cur = open.front();
        open.erase(open.begin());
        // The target is taken but its arcs are not followed, so points behind it keep the values
        // they had.
        if (cur->index == dst) break;
        for (const auto& [neighbour, arc] : cur->getArcs()) {
            sPointInfo* n = &graph.getPoint(neighbour);
            // A point that was taken is final and is not given a new distance.
            if (std::find(open.begin(), open.end(), n) == open.end()) continue;
            if (rules.skip(*n, arc)) continue;
            const Float sum = cur->distance + rules.cost(arc);
            // With equal sums the first predecessor stays. Unreached points are taken as well, but
            // 100000 plus a length is not below 100000, so they pass nothing on.
            if (sum < n->distance) {
                n->distance = sum;
                n->predecessor = cur->index;
            }
        }
    }
}

inline Bool getBestPath(cLevelGraph& graph, Int src, Int dst, PATH_HOLDER& path, Float speed, Bool forPlayer,
                        Bool avoidFences, Bool avoidIdols) {
    path.clear();
    if (forPlayer && isEnemyBuilding(graph, src)) return false;
    // This returns before any reset, so predecessors from an earlier search remain in the points.
    if (src == dst) {
        path = {src, dst};
        graph.getPoint(dst).distance = 0;
        return true;
    }
    loop(graph, src, dst, sBestPathRules {graph, speed, forPlayer, avoidFences, avoidIdols});
    return getPathFromTargetPoint(graph, src, &graph.getPoint(dst), path);
}

inline Bool getBestPathForDraggedRoad(cLevelGraph& graph, Int from, Int to, PATH_HOLDER& path) {
    path.clear();
    // The rules test only points being entered, so the start needs the same two checks here.
    if (isEnemyBuilding(graph, from) || hasArcOfType(graph.getPoint(from), 4)) return false;
    if (from == to) {
        path = {from, to};
        graph.getPoint(to).distance = 0;
        return true;
    }
    loop(graph, from, to, sDraggedRoadRules {graph});
    return getPathFromTargetPoint(graph, from, &graph.getPoint(to), path);
}

inline Bool getBestPathForRoadPlan(cLevelGraph& graph, Int src, PATH_HOLDER& path) {
    path.clear();
    if (isEnemyBuilding(graph, src)) return false;
    // No point has the index -1, so the loop runs until the open list is empty and the distances
    // are complete.
    loop(graph, src, -1, sRoadPlanRules {graph});
    std::vector<sPointInfo*> all;
    for (sPointInfo& point : graph.getPoints()) all.push_back(&point);
    std::sort(all.begin(), all.end(), byDistanceThenIndex);
    for (sPointInfo* point : all) {
        // The first connected point in this order is the nearest. If it was not reached, its
        // predecessor is -1 and the result is false; the connected points after it are no nearer.
        // If src itself is connected, it comes first at distance 0 and forms the path alone.
        if (point->playerConnected) return getPathFromTargetPoint(graph, src, point, path);
    }
    return false;
}

} // namespace reference
