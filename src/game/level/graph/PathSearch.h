// cPathSearch: the least-cost search under the level graph's path searches. It runs on compact
// copies of the point table's arcs, one per set of rules, each filtered and costed by its rules,
// and writes every point's predecessor and distance when it ends.
#pragma once

#include "game/level/graph/LevelGraphHost.h"
#include "game/level/graph/PointInfo.h"

#include <initializer_list>
#include <vector>

class cPathSearch {
public:
    // The rules of one search, arc types as bits; a type below 0 or from 31 on has bit 31, which
    // no rule names.
    struct sRules {
        UInt refusedArcs = 0;     // never followed
        UInt slowArcs = 0;        // cost their length divided by the speed, the others their length
        Float speed = 1;
        UInt refusedPoints = 0;   // a point with an arc of one of these types is not entered
        Bool noEnemyBuildings = false;
        Bool noIdols = false;     // no point with an idol is entered
    };
    static constexpr UInt typeBits(std::initializer_list<Int> types) {
        UInt bits = 0;
        for (const Int t : types) bits |= typeBit(t);
        return bits;
    }
    static constexpr UInt typeBit(Int type) { return 1u << (type >= 0 && type < 31 ? type : 31); }

    // From src over the whole table, or until dst (-1 for none) is taken. Open points are taken by
    // the least (distance, index); only a strictly smaller sum replaces a predecessor; a point
    // whose cost would reach 100000 stays unreachable. Afterwards every point holds the
    // predecessor and distance that resetting from src and the loop would have left on it.
    void run(std::vector<sPointInfo>& points, iLevelGraphHost& host, Int src, Int dst, const sRules& rules);
    // The same rules walked backwards from dst over the whole table: costs[p] becomes the cost of
    // the cheapest path from p to dst (100000 when none, 0 at dst), as run from p would find it up
    // to the rounding of the sums, which are added from the other end. A point the level's objects
    // keep the search out of gets no cost unless it is a start whose first arc leads out of it
    // (an idol); for the player, a start under an enemy building finds nothing. The point table
    // is not written.
    void runTo(std::vector<sPointInfo>& points, iLevelGraphHost& host, Int dst, const sRules& rules,
               std::vector<Float>& costs);

private:
    struct sCostArc {
        Int neighbour;
        Float cost;
    };
    // The arcs of the table that a set of rules lets a search follow, with their costs: point p's
    // are entries start[p] to start[p + 1], in neighbour order.
    struct sView {
        sRules rules;
        unsigned long long arcsVersion = 0;
        const sPointInfo* table = nullptr;
        std::size_t points = 0;
        unsigned long long lastUse = 0;
        std::vector<UInt> start;
        std::vector<sCostArc> arcs;
    };
    struct sNode {
        Float distance;
        Int predecessor;
        Int place;   // in the heap; kUnseen before the point is reached, kTaken once it has left,
                     // kRefused when the level's objects keep the search out of it
    };
    static constexpr Int kUnseen = -1;
    static constexpr Int kTaken = -2;
    static constexpr Int kRefused = -3;
    static constexpr std::size_t kViews = 8;

    // The open points sit in a four-ary heap ordered by (distance, index): the key holds the
    // distance's bits, turned so that they order as the numbers do (a distance is never NaN nor
    // -0), above the index.
    using OPEN_KEY = unsigned long long;
    static OPEN_KEY openKey(Float distance, Int point);
    static Int openPoint(OPEN_KEY key) { return static_cast<Int>(static_cast<UInt>(key)); }

    // The slot of these rules in a list of copies (used last now).
    sView& chooseView(std::vector<sView>& views, const sRules& rules);
    const sView& view(const std::vector<sPointInfo>& points, const sRules& rules);
    // The same arcs listed at the point they lead to: point q's entries are the arcs p -> q, each
    // naming p.
    const sView& reverseView(const std::vector<sPointInfo>& points, const sRules& rules);
    // The point enters the heap at that distance (it was unseen), or its place there is lowered to it.
    void open(Int place, Float distance, Int point);
    // Takes the nearest open point out of the heap, marked taken.
    Int takeNearest();
    void siftUp(std::size_t place);
    void siftDown(std::size_t place);

    std::vector<sView> m_views;
    std::vector<sView> m_reverseViews;
    unsigned long long m_uses = 0;
    std::vector<sNode> m_nodes;
    std::vector<OPEN_KEY> m_heap;
};
