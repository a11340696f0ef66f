// The least-cost search and its compact copies of the arcs.
#include "game/level/graph/PathSearch.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

constexpr Float kUnreachable = 100000.0f;

Bool sameRules(const cPathSearch::sRules& a, const cPathSearch::sRules& b) {
    return a.refusedArcs == b.refusedArcs && a.slowArcs == b.slowArcs && std::bit_cast<UInt>(a.speed) == std::bit_cast<UInt>(b.speed) &&
           a.refusedPoints == b.refusedPoints;
}

} // namespace

cPathSearch::OPEN_KEY cPathSearch::openKey(Float distance, Int point) {
    UInt bits = std::bit_cast<UInt>(distance);
    bits ^= (bits >> 31) != 0 ? 0xFFFFFFFFu : 0x80000000u;
    return static_cast<OPEN_KEY>(bits) << 32 | static_cast<UInt>(point);
}

// The slot of these rules among the copies: its own, else a new one while there is room, else the
// least recently used, emptied.
cPathSearch::sView& cPathSearch::chooseView(std::vector<sView>& views, const sRules& rules) {
    sView* chosen = nullptr;
    for (sView& v : views) {
        if (sameRules(v.rules, rules)) chosen = &v;
    }
    if (!chosen) {
        if (views.size() < kViews) {
            chosen = &views.emplace_back();
        } else {
            chosen = &*std::min_element(
                views.begin(), views.end(), [](const sView& a, const sView& b) { return a.lastUse < b.lastUse; });
        }
        chosen->rules = rules;
        chosen->table = nullptr;
    }
    chosen->lastUse = ++m_uses;
    return *chosen;
}

// The copy for these rules, made again when any arc or the table has changed since it was made;
// the least recently used copy makes room for a new set of rules.
const cPathSearch::sView& cPathSearch::view(const std::vector<sPointInfo>& points, const sRules& rules) {
    sView& v = chooseView(m_views, rules);
    if (v.table == points.data() && v.points == points.size() && v.arcsVersion == sPointInfo::getArcsVersion()) return v;

    v.start.clear();
    v.arcs.clear();
    for (const sPointInfo& point : points) {
        v.start.push_back(static_cast<UInt>(v.arcs.size()));
        for (const auto& [neighbour, arc] : point.getArcs()) {
            const UInt bit = typeBit(arc.type);
            if ((bit & rules.refusedArcs) != 0) continue;
            if ((points[static_cast<std::size_t>(neighbour)].getArcTypes() & rules.refusedPoints) != 0) continue;
            v.arcs.push_back({neighbour, (bit & rules.slowArcs) != 0 ? arc.length / rules.speed : arc.length});
        }
    }
    v.start.push_back(static_cast<UInt>(v.arcs.size()));
    v.table = points.data();
    v.points = points.size();
    v.arcsVersion = sPointInfo::getArcsVersion();
    return v;
}

const cPathSearch::sView& cPathSearch::reverseView(const std::vector<sPointInfo>& points, const sRules& rules) {
    sView& v = chooseView(m_reverseViews, rules);
    if (v.table == points.data() && v.points == points.size() && v.arcsVersion == sPointInfo::getArcsVersion()) return v;

    // The forward copy's arcs, counted per point they lead to, then placed there in the order of
    // their tails.
    const sView& forward = view(points, rules);
    const std::size_t count = points.size();
    v.start.assign(count + 1, 0);
    for (const sCostArc& arc : forward.arcs) ++v.start[static_cast<std::size_t>(arc.neighbour) + 1];
    for (std::size_t p = 0; p < count; ++p) v.start[p + 1] += v.start[p];
    v.arcs.assign(forward.arcs.size(), sCostArc {0, 0});
    std::vector<UInt> fill(v.start.begin(), v.start.end() - 1);
    for (std::size_t p = 0; p < count; ++p) {
        for (UInt a = forward.start[p], end = forward.start[p + 1]; a < end; ++a) {
            const sCostArc& arc = forward.arcs[a];
            v.arcs[fill[static_cast<std::size_t>(arc.neighbour)]++] = {static_cast<Int>(p), arc.cost};
        }
    }
    v.table = points.data();
    v.points = points.size();
    v.arcsVersion = sPointInfo::getArcsVersion();
    return v;
}

inline void cPathSearch::open(Int _place, Float _distance, Int _point) {
    if (_place == kUnseen) {
        m_heap.push_back(openKey(_distance, _point));
        siftUp(m_heap.size() - 1);
    } else {
        m_heap[static_cast<std::size_t>(_place)] = openKey(_distance, _point);
        siftUp(static_cast<std::size_t>(_place));
    }
}

inline Int cPathSearch::takeNearest() {
    const Int point = openPoint(m_heap.front());
    m_nodes[static_cast<std::size_t>(point)].place = kTaken;
    const OPEN_KEY last = m_heap.back();
    m_heap.pop_back();
    if (!m_heap.empty()) {
        m_heap.front() = last;
        siftDown(0);
    }
    return point;
}

inline void cPathSearch::siftUp(std::size_t place) {
    const OPEN_KEY moving = m_heap[place];
    while (place > 0) {
        const std::size_t parent = (place - 1) / 4;
        if (moving >= m_heap[parent]) break;
        m_heap[place] = m_heap[parent];
        m_nodes[static_cast<std::size_t>(openPoint(m_heap[place]))].place = static_cast<Int>(place);
        place = parent;
    }
    m_heap[place] = moving;
    m_nodes[static_cast<std::size_t>(openPoint(moving))].place = static_cast<Int>(place);
}

inline void cPathSearch::siftDown(std::size_t place) {
    const OPEN_KEY moving = m_heap[place];
    const std::size_t size = m_heap.size();
    for (;;) {
        const std::size_t first = place * 4 + 1;
        if (first >= size) break;
        // The least child, chosen without jumps.
        std::size_t least = first;
        OPEN_KEY leastKey = m_heap[first];
        const std::size_t last = std::min(first + 4, size);
        for (std::size_t child = first + 1; child < last; ++child) {
            const OPEN_KEY key = m_heap[child];
            const Bool less = key < leastKey;
            least = less ? child : least;
            leastKey = less ? key : leastKey;
        }
        if (leastKey >= moving) break;
        m_heap[place] = leastKey;
        m_nodes[static_cast<std::size_t>(openPoint(leastKey))].place = static_cast<Int>(place);
        place = least;
    }
    m_heap[place] = moving;
    m_nodes[static_cast<std::size_t>(openPoint(moving))].place = static_cast<Int>(place);
}

// Points still at 100000 when the heap runs dry are those a full sort of the open points would
// take last without improving anything. Every rule depends on the arc and the point it leads to
// alone, so the order they are tried in changes nothing: the arc's type and the point's arcs
// come with the copy, the level's objects are asked once per point, when an arc would first
// improve it (a point in the heap has passed already).
void cPathSearch::run(std::vector<sPointInfo>& points, iLevelGraphHost& host, Int src, Int dst, const sRules& rules) {
    const sView& v = view(points, rules);
    const UInt* start = v.start.data();
    const sCostArc* arcs = v.arcs.data();
    m_nodes.assign(points.size(), sNode {kUnreachable, -1, kUnseen});
    sNode* nodes = m_nodes.data();
    nodes[src] = {0.0f, src, 0};
    m_heap.clear();
    m_heap.push_back(openKey(0.0f, src));
    while (!m_heap.empty()) {
        const Int c = takeNearest();
        sNode& cur = nodes[c];
        if (c == dst) break;
        for (UInt a = start[c], end = start[c + 1]; a < end; ++a) {
            const sCostArc& arc = arcs[a];
            sNode& next = nodes[arc.neighbour];
            const Float sum = cur.distance + arc.cost;
            if (!(sum < next.distance)) continue;
            // Rarely reached: a taken point is never improved by arcs of a cost of 0 or more.
            if (next.place < kUnseen) continue;
            if (next.place == kUnseen &&
                ((rules.noEnemyBuildings && iLevelGraphHost::isEnemyBuilding(host.getBuildingType(arc.neighbour))) ||
                 (rules.noIdols && host.hasIdol(arc.neighbour)))) {
                next.place = kRefused;
                continue;
            }
            next.distance = sum;
            next.predecessor = c;
            open(next.place, sum, arc.neighbour);
        }
    }
    for (std::size_t p = 0; p < points.size(); ++p) {
        points[p].distance = nodes[p].distance;
        points[p].predecessor = nodes[p].predecessor;
    }
}

void cPathSearch::runTo(std::vector<sPointInfo>& points, iLevelGraphHost& host, Int dst, const sRules& rules,
                        std::vector<Float>& costs) {
    costs.assign(points.size(), kUnreachable);
    if (dst < 0 || static_cast<std::size_t>(dst) >= points.size()) return;
    const sView& v = reverseView(points, rules);
    const UInt* start = v.start.data();
    const sCostArc* arcs = v.arcs.data();
    m_nodes.assign(points.size(), sNode {kUnreachable, -1, kUnseen});
    sNode* nodes = m_nodes.data();
    // Whether the level's objects let a path pass through (or end at) the point.
    const auto passable = [&](Int _point) {
        return !(rules.noEnemyBuildings && iLevelGraphHost::isEnemyBuilding(host.getBuildingType(_point))) &&
               !(rules.noIdols && host.hasIdol(_point));
    };
    const auto underEnemy = [&](Int _point) {
        return rules.noEnemyBuildings && iLevelGraphHost::isEnemyBuilding(host.getBuildingType(_point));
    };
    m_heap.clear();
    if (underEnemy(dst)) return;
    nodes[dst] = {0.0f, dst, 0};
    costs[static_cast<std::size_t>(dst)] = 0;
    if (passable(dst)) m_heap.push_back(openKey(0.0f, dst));
    while (!m_heap.empty()) {
        const Int c = takeNearest();
        sNode& cur = nodes[c];
        costs[static_cast<std::size_t>(c)] = cur.distance;
        for (UInt a = start[c], end = start[c + 1]; a < end; ++a) {
            const sCostArc& arc = arcs[a];
            sNode& next = nodes[arc.neighbour];
            const Float sum = cur.distance + arc.cost;
            if (!(sum < next.distance) || next.place == kTaken) continue;
            if (next.place == kUnseen && !passable(arc.neighbour)) {
                next.place = kRefused;
                // A start under an enemy building finds nothing: no sum is ever below this one.
                if (underEnemy(arc.neighbour)) {
                    next.distance = -std::numeric_limits<Float>::infinity();
                    continue;
                }
            }
            // A start the search may not pass through (an idol) still leaves by its first arc.
            if (next.place == kRefused) {
                next.distance = sum;
                costs[static_cast<std::size_t>(arc.neighbour)] = sum;
                continue;
            }
            next.distance = sum;
            next.predecessor = c;
            open(next.place, sum, arc.neighbour);
        }
    }
}
