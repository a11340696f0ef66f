// The level graph, in sections: the point table and its binary form with way-point creation; the
// connection maps and waiting-room factors; the breadth-first search and its two visitors; the
// shortest-path searches.
#include "game/level/graph/LevelGraph.h"

#include "engine/core/BufferReader.h"
#include "engine/core/Guard.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The distance of a point no search has reached, and the length getPathLength() returns when there
// is no path. It is finite, so it can be compared like any other length.
constexpr Float kUnreachable = 100000.0f;
// The smallest binary point record: index, Pos, Opt, reserved and an arc count of 0.
constexpr unsigned long long kSmallestRecordBytes = 24;

} // namespace

// ---- the point table ----------------------------------------------------------------------------

void cLevelGraph::saveTable(Engine::iArch& ar) {
    Engine::guard("void cLevelGraph::saveTable(iArch& ar)", [&] {
        // The count goes first and the records follow in table order; loadTable() reads them in
        // this order and insists that each record's index equals its place.
        Int count = getPointCount();
        ar << count;
        for (sPointInfo& point : m_points) point.saveBin(ar);
    });
}

void cLevelGraph::loadTable(Engine::iArch& ar) {
    Engine::guard("void cLevelGraph::loadTable(iArch& ar)", [&] {
        // The size is tested before the read, so a cut-off count is reported as such and not read
        // as a number.
        if (ar.bytesLeft() < 4) throw String("Damaged point table: the point count is cut short.");
        Int count = 0;
        ar << count;
        if (count < 0) throw String("Damaged point table: negative point count ") + std::to_string(count) + ".";
        // The product is taken in 64 bits, where even the largest Int count cannot overflow. A
        // count of 100 needs at least 2400 bytes; with 2399 left it is refused before a table of
        // that size is allocated.
        if (static_cast<unsigned long long>(count) * kSmallestRecordBytes > ar.bytesLeft()) {
            throw String("Damaged point table: ") + std::to_string(count) + " points exceed the " +
                  std::to_string(ar.bytesLeft()) + " bytes left.";
        }
        // Records are read into a local table, so an exception at any later check leaves the
        // current points as they were.
        POINT_TABLE table(static_cast<std::size_t>(count));
        for (Int i = 0; i < count; ++i) {
            sPointInfo& point = table[static_cast<std::size_t>(i)];
            point.loadBin(ar);
            // Elsewhere an index is used as a place in the table, for example in m_marks, so a
            // record out of place would lead searches to the wrong point.
            if (point.index != i) {
                throw String("Damaged point table: the record at position ") + std::to_string(i) + " has the index " +
                      std::to_string(point.index) + ".";
            }
            for (const auto& [neighbour, arc] : point.getArcs()) {
                // An arc may lead to a record that has not been read yet, so it is compared with
                // the full count and not with i.
                if (neighbour >= count) {
                    throw String("Damaged point table: point ") + std::to_string(i) + " has an arc to point " +
                          std::to_string(neighbour) + " outside the table of " + std::to_string(count) + " points.";
                }
            }
        }
        // Only a buffer reader can report a short read; for other archives the cast gives null and
        // this test is passed over.
        if (const auto* reader = dynamic_cast<const Engine::cBufferReader*>(&ar); reader && reader->isShortRead()) {
            throw String("Damaged point table: the records are cut short.");
        }
        // The old points go with their way-point pointers, so createWaypoints() has to run again
        // for the new table.
        m_points = std::move(table);
    });
}

void cLevelGraph::createWaypoints() {
    Engine::guard("void cLevelGraph::createWaypoints()", [&] {
        for (sPointInfo& point : m_points) {
            // A point with a nonzero reserved value gets no way point from this method.
            if (point.reserved != 0) continue;
            // Bit 2 of Opt becomes the second argument and bit 1 the third: Opt 2 passes true and
            // false, Opt 3 passes true twice.
            point.wayPoint = m_host.createWayPoint(point.index, (point.Opt & 2) != 0, (point.Opt & 1) != 0);
        }
    });
}

// ---- connection maps and waiting room -------------------------------------------------------------

// Marks every point the network reaches from base (already marked by the caller). An explicit
// stack rather than recursion, so a long chain of roads cannot overflow the call stack; which
// points end up marked does not depend on the order they are reached in.
template <class Spreads, class Stops>
void cLevelGraph::flood(Int base, Bool sPointInfo::*flag, Spreads spreads, Stops stops) {
    if (!isPoint(base)) return;
    // The buffer is shared with breadthSearch(), so neither of the two may be started while the
    // other is still running.
    m_queue.clear();
    m_queue.push_back(base);
    while (!m_queue.empty()) {
        const Int p = m_queue.back();
        m_queue.pop_back();
        const sPointInfo& point = getPoint(p);
        // A stopping point has been marked already but passes nothing on, so the network includes
        // it and ends there. If base itself stops, nothing beyond it is marked.
        if (stops(point)) continue;
        for (const auto& [neighbour, arc] : point.getArcs()) {
            if (!spreads(arc.type)) continue;
            sPointInfo& next = getPoint(neighbour);
            // A marked point is not pushed again, which ends the flood on circular roads. It also
            // means that marks left from an earlier run would block the way, so the flags must be
            // cleared first.
            if (next.*flag) continue;
            next.*flag = true;
            m_queue.push_back(neighbour);
        }
    }
}

void cLevelGraph::generatePlayerConnectionMap(Int _base_connected) {
    Engine::guard("void cLevelGraph::generatePlayerConnectionMap(Int _base_connected)", [&] {
        // Roads, bridge roads and arcs inside buildings carry the player's network. A bunker is
        // reached and marked, but the network does not go on through it.
        flood(
            _base_connected, &sPointInfo::playerConnected,
            [](Int type) { return type == ARC_PLAYER_ROAD || type == ARC_INSIDE_BUILDING || type == ARC_PLAYER_BRIDGE_ROAD; },
            [&](const sPointInfo& p) { return p.hasFenceArc(false, true) || m_host.getBuildingType(p.index) == OT_BUNKER; });
    });
}

void cLevelGraph::generateEnemyConnectionMap(Int _base_connected) {
    Engine::guard("void cLevelGraph::generateEnemyConnectionMap(Int _base_connected)", [&] {
        // Only fence arcs stop the enemy's network; there is no building test like the one for
        // bunkers in the player's map.
        flood(
            _base_connected, &sPointInfo::enemyConnected,
            [](Int type) { return type == ARC_ENEMY_ROAD || type == ARC_INSIDE_BUILDING || type == ARC_ENEMY_BRIDGE_ROAD; },
            [](const sPointInfo& p) { return p.hasFenceArc(true, false); });
    });
}

void cLevelGraph::generateConnectionMap() {
    Engine::guard("void cLevelGraph::generateConnectionMap()", [&] {
        m_host.getBuildings(m_buildings);
        // Every under-point entry is checked before anything changes.
        for (const sGraphBuilding& building : m_buildings) {
            // An exception thrown from this pass leaves the flags, arc types and counts of the
            // last run untouched.
            for (const Int p : building.underPoints) {
                if (!isPoint(p)) {
                    throw String("cTacticMap::generateConnectionMap(): a building of type ") + std::to_string(building.type) +
                          " stands on point " + std::to_string(p) + ", which is not in the table of " +
                          std::to_string(getPointCount()) + " points";
                }
            }
        }

        // 1. Both networks start empty.
        for (sPointInfo& point : m_points) {
            // The floods below skip points already marked, so without this reset a lost connection
            // would stay and hide what lies behind it.
            point.playerConnected = false;
            point.enemyConnected = false;
        }
        // 2. Neighbouring points under one building are joined inside it.
        for (const sGraphBuilding& building : m_buildings) {
            const std::vector<Int>& under = building.underPoints;
            for (std::size_t i = 0; i < under.size(); ++i) {
                // Each pair is looked at once. With points 4, 5 and 6 under a building and arcs
                // 4-5 and 5-6, those two pairs are joined and 4-6 is skipped for want of an arc.
                for (std::size_t j = i + 1; j < under.size(); ++j) {
                    sPointInfo& a = getPoint(under[i]);
                    if (!a.getArc(under[j])) continue;
                    a.setArcType(under[j], ARC_INSIDE_BUILDING);
                    // The type is set in both directions, and before step 3, because the floods
                    // follow inside-building arcs from whichever end they reach.
                    getPoint(under[j]).setArcType(under[i], ARC_INSIDE_BUILDING);
                }
            }
        }
        // 3. The player's network from the start point, the enemy's from each bunker.
        for (const sGraphBuilding& building : m_buildings) {
            if (building.type == OT_START_POINT) {
                if (building.underPoints.empty()) throw "cTacticMap::generateConnectionMap(): there is no point under StartPoint";
                // The flood expects its base to be marked by the caller. Starting at the first
                // point is enough, since the others under the building are reached through the
                // arcs joined in step 2.
                getPoint(building.underPoints.front()).playerConnected = true;
                generatePlayerConnectionMap(building.underPoints.front());
            } else if (building.type == OT_BUNKER) {
                if (building.underPoints.empty()) throw "cTacticMap::generateConnectionMap(): there is no point under Bunker";
                // With several bunkers each flood adds to the same flags, so the enemy's network
                // is the union of what they reach.
                getPoint(building.underPoints.front()).enemyConnected = true;
                generateEnemyConnectionMap(building.underPoints.front());
            }
        }
        // 4. The way points take their flags; the player-connected ones are counted.
        m_host.updateWayPointConnections();
        m_total = m_free = m_occupied = 0;
        for (const sPointInfo& point : m_points) {
            // Points without a way point offer no room and are left out, even when the network
            // runs through them.
            if (!point.wayPoint || !point.playerConnected) continue;
            ++m_total;
            const Int type = m_host.getBuildingType(point.index);
            if (type == -1) {
                ++m_free;
            } else if (!isBlockingType(type)) {
                ++m_occupied;
            }
        }
        // 5. Men per point; without a connected way point there is no room at all.
        const Int men = m_host.getMenAmount();
        // This case comes first because the last one divides by m_total + m_free, which is 0 when
        // there are no connected way points.
        if (m_total == 0) {
            m_freeFactor = m_occupiedFactor = 0;
        } else if (men > m_total + m_free) {
            // With 10 points, 6 of them free, and 20 men, 20 is more than 16: free points get 1
            // and the rest (20 - 6) / 10 + 1 = 2.4, which getPointCapacity() rounds up to 3.
            m_freeFactor = 1.0f;
            m_occupiedFactor = static_cast<Float>(men - m_free) / static_cast<Float>(m_total) + 1.0f;
        } else {
            // With the same points and 8 men both factors are 8 / 16 = 0.5, so each point takes
            // one man after rounding up. With no men the factors, and so the capacities, are 0.
            m_freeFactor = m_occupiedFactor = static_cast<Float>(men) / static_cast<Float>(m_total + m_free);
        }
        // 6. The buildings take their flags.
        m_host.updateBuildingConnections();
    });
}

Int cLevelGraph::getPointCapacity(Int point) {
    return Engine::guard("Int cLevelGraph::getPointCapacity(Int point)", [&] {
        if (!isPoint(point)) return 0;
        const Int type = m_host.getBuildingType(point);
        // Blocking types are turned away before the factors are read; otherwise they would be
        // given the room of an occupied point.
        if (isBlockingType(type)) return 0;
        return static_cast<Int>(std::ceil(type != -1 ? m_occupiedFactor : m_freeFactor));
    });
}

// ---- breadth-first search -----------------------------------------------------------------------

// Each point is queued at most once (the queued mark is kept apart from the predecessor) and
// taken once; taken points are marked with predecessor 1 as before, and the first visits come in
// the order of a search that queues a point once per route to it.
Int cLevelGraph::breadthSearch(Int start, iBreadthSearchVisitor* visitor) {
    return Engine::guard("Int cLevelGraph::breadthSearch(Int start, iBreadthSearchVisitor* visitor)", [&]() -> Int {
        // Predecessors are reset even for an invalid start, so the path left by an earlier search
        // can no longer be walked back after this call.
        for (sPointInfo& point : m_points) point.predecessor = -1;
        if (!isPoint(start)) return -1;
        m_marks.assign(m_points.size(), 0);
        m_queue.clear();
        m_queue.push_back(start);
        m_marks[static_cast<std::size_t>(start)] = 1;
        // The queue grows inside the loop, so it is walked by index: push_back may move its
        // storage, which would break an iterator. The point reference stays good because it lies
        // in m_points.
        for (std::size_t head = 0; head < m_queue.size(); ++head) {
            sPointInfo& point = getPoint(m_queue[head]);
            // The visitor judges a point as it is taken, start included, so the start can be the
            // answer. A point that ends the search keeps predecessor -1.
            if (visitor->visit(point)) return point.index;
            point.predecessor = 1;
            for (const auto& [neighbour, arc] : point.getArcs()) {
                unsigned char& queued = m_marks[static_cast<std::size_t>(neighbour)];
                // A refused neighbour is not marked as queued, so it can still be reached later
                // over another arc that the visitor accepts.
                if (queued || !visitor->acceptPoint(getPoint(neighbour)) || !visitor->acceptArc(arc)) continue;
                queued = 1;
                m_queue.push_back(neighbour);
            }
        }
        return -1;
    });
}

cLevelGraph::NFP_Visitor::NFP_Visitor(cLevelGraph& graph) : m_graph(graph) {
    // distance serves here as the number of men waiting at a point. This overwrites the path
    // lengths of an earlier search, so those must be read before a visitor is made.
    for (sPointInfo& point : graph.m_points) point.distance = 0;
    graph.m_host.getWaitingMenPoints(graph.m_menPoints);
    for (const Int p : graph.m_menPoints) {
        // Each entry adds one man, so a point listed twice counts 2; entries outside the table are
        // skipped.
        if (graph.isPoint(p)) graph.getPoint(p).distance += 1;
    }
}

Bool cLevelGraph::NFP_Visitor::acceptPoint(const sPointInfo&) { return true; }

Bool cLevelGraph::NFP_Visitor::acceptArc(const sArcInfo& arc) {
    return arc.type == ARC_PLAYER_ROAD || arc.type == ARC_INSIDE_BUILDING || arc.type == ARC_PLAYER_BRIDGE_ROAD;
}

Bool cLevelGraph::NFP_Visitor::visit(const sPointInfo& point) {
    const Int capacity = m_graph.getPointCapacity(point.index);
    const Float count = point.distance;
    if (capacity != 0 && m_graph.m_host.getBuildingType(point.index) != -1) {
        // Among points that have a building and some capacity, the one with the fewest men is
        // remembered. The strict comparison keeps the first on a tie, which is the one nearest to
        // the start in arcs.
        if (m_fallback == -1 || count < m_fallbackCount) {
            m_fallback = point.index;
            m_fallbackCount = count;
        }
    }
    // There must be room for one more man: at capacity 3 a point with 2 waiting is taken and one
    // with 3 is not. Capacity 0 never passes.
    return count + 1 <= static_cast<Float>(capacity);
}

Bool cLevelGraph::NCP_Visitor::acceptPoint(const sPointInfo&) { return true; }

Bool cLevelGraph::NCP_Visitor::acceptArc(const sArcInfo& arc) {
    // Open land and roads under construction are allowed as well, because the search may begin at
    // a point the network does not reach yet.
    return arc.type == ARC_OPEN_LAND || arc.type == ARC_PLAYER_ROAD || arc.type == ARC_INSIDE_BUILDING ||
           arc.type == ARC_ROAD_UNDER_CONSTRUCTION || arc.type == ARC_PLAYER_BRIDGE_ROAD;
}

Bool cLevelGraph::NCP_Visitor::visit(const sPointInfo& point) {
    // A blocking building is not accepted as the answer, but false only lets the search go on, so
    // points behind it can still be found.
    if (isBlockingType(m_graph.m_host.getBuildingType(point.index))) return false;
    // The flag is as fresh as the last generateConnectionMap(); this search does not recompute it.
    return point.playerConnected;
}

Int cLevelGraph::findNearestFreePoint(Int point) {
    return Engine::guard("Int cLevelGraph::findNearestFreePoint(Int point)", [&]() -> Int {
        if (!isPoint(point)) return -1;
        // Making the visitor fills the men counts, so it must come before the search.
        // breadthSearch() resets predecessors but leaves distance alone, so the counts are still
        // there for the comparison below.
        NFP_Visitor visitor(*this);
        const Int found = breadthSearch(point, &visitor);
        if (found != -1) return found;
        // The fallback is used only if the move leaves fewer men there than at the start now. With
        // 5 men here, a point with 3 is chosen (4 < 5) and one with 4 is not (5 < 5 fails).
        if (visitor.getFallback() != -1 && visitor.getFallbackCount() + 1 < getPoint(point).distance) return visitor.getFallback();
        return -1;
    });
}

Int cLevelGraph::findNearestConnectedPoint(Int point) {
    return Engine::guard("Int cLevelGraph::findNearestConnectedPoint(Int point)", [&] {
        NCP_Visitor visitor(*this);
        return breadthSearch(point, &visitor);
    });
}

// ---- path searches ------------------------------------------------------------------------------

cLevelGraph::sPathSearches cLevelGraph::s_pathSearches;

Bool cLevelGraph::isEnemyBuilding(Int point) { return iLevelGraphHost::isEnemyBuilding(m_host.getBuildingType(point)); }

void cLevelGraph::resetPathInfo(Int start) {
    for (sPointInfo& point : m_points) {
        point.predecessor = -1;
        point.distance = kUnreachable;
    }
    if (isPoint(start)) {
        // The start is its own predecessor, so it counts as reached and getShipPath() cannot
        // return to it.
        getPoint(start).predecessor = start;
        getPoint(start).distance = 0;
    }
}

void cLevelGraph::copyPoints(std::vector<sPointInfo*>& points) {
    points.clear();
    points.reserve(m_points.size());
    // These pointers lead into m_points and hold only until loadTable() replaces the table.
    for (sPointInfo& point : m_points) points.push_back(&point);
}

Bool cLevelGraph::getBestPath(Int src, Int dst, PATH_HOLDER& path, Float speed, Bool forPlayer, Bool avoidFences,
                              Bool avoidIdols) {
    return Engine::guard("Bool cLevelGraph::getBestPath(Int src, Int dst, PATH_HOLDER& path, Float speed, Bool for_player, "
                         "Bool avoid_fences, Bool avoid_idols)",
                         [&]() -> Bool {
        // The path is emptied before the checks, so a failed check leaves no earlier path behind.
        path.clear();
        if (!isPoint(src) || !isPoint(dst)) return false;
        if (forPlayer && isEnemyBuilding(src)) return false;
        // A path to the same point holds it twice. Its distance is set to 0 by hand, since no
        // search runs and getPathLength() would otherwise read an old value.
        if (src == dst) {
            path = {src, dst};
            getPoint(dst).distance = 0;
            return true;
        }
        // A search function set here replaces the built-in one, after the checks above. The member
        // is static, so setting it affects every graph.
        if (s_pathSearches.bestPath)
            return s_pathSearches.bestPath(*this, src, dst, path, speed, forPlayer, avoidFences, avoidIdols);
        m_search.run(m_points, m_host, src, dst, bestPathRules(speed, forPlayer, avoidFences, avoidIdols));
        // The search leaves its result in the points, and the path is then read back from dst
        // along the predecessors.
        return getPathFromTargetPoint(src, &getPoint(dst), path);
    });
}

cPathSearch::sRules cLevelGraph::bestPathRules(Float speed, Bool forPlayer, Bool avoidFences, Bool avoidIdols) {
    cPathSearch::sRules rules;
    // Bridge places and fences are never crossed; the player never uses enemy roads.
    rules.refusedArcs = cPathSearch::typeBits({ARC_PLAYER_BRIDGE_PLACE, ARC_ENEMY_BRIDGE_PLACE, ARC_PLAYER_FENCE, ARC_ENEMY_FENCE});
    // This bit is added for the player alone; the enemy may use enemy roads, and these are not
    // slow for either side.
    if (forPlayer) rules.refusedArcs |= cPathSearch::typeBits({ARC_ENEMY_ROAD});
    // Roads, player bridge roads, enemy roads and arcs inside buildings cost their length.
    rules.slowArcs = ~cPathSearch::typeBits({ARC_PLAYER_ROAD, ARC_PLAYER_BRIDGE_ROAD, ARC_ENEMY_ROAD, ARC_INSIDE_BUILDING});
    // The speed matters for the slow arcs, those outside the list above; getBestPathByRoads()
    // passes 0 when a man's speed is unusable.
    rules.speed = speed;
    // A point touched by a fence of the other side.
    if (avoidFences) rules.refusedPoints = cPathSearch::typeBits({forPlayer ? ARC_ENEMY_FENCE : ARC_PLAYER_FENCE});
    rules.noEnemyBuildings = forPlayer;
    // avoidIdols has no effect on the player's paths, just as enemy buildings are no obstacle to
    // the enemy's.
    rules.noIdols = !forPlayer && avoidIdols;
    return rules;
}

// The rules are those of getBestPath(), but the search is made for dst as a whole and delivers
// costs, not a path. It does not consult s_pathSearches, so a replaced path search leaves these
// costs unchanged.
void cLevelGraph::getCostsTo(Int dst, Float speed, Bool forPlayer, Bool avoidFences, Bool avoidIdols,
                             std::vector<Float>& costs) {
    Engine::guard("void cLevelGraph::getCostsTo(Int dst, Float speed, Bool for_player, Bool avoid_fences, "
                  "Bool avoid_idols, std::vector<Float>& costs)",
                  [&] { m_search.runTo(m_points, m_host, dst, bestPathRules(speed, forPlayer, avoidFences, avoidIdols), costs); });
}

Bool cLevelGraph::getBestPathByRoads(const cMan* man, Int src, Int dst, PATH_HOLDER& path, Bool forPlayer, Bool avoidFences,
                                     Bool avoidIdols) {
    return Engine::guard("Bool cLevelGraph::getBestPathByRoads(const cMan* man, Int src, Int dst, PATH_HOLDER& path, Bool for_player, "
                         "Bool avoid_fences, Bool avoid_idols)",
                         [&] {
        // Without a man the speed is 1. The test below turns zero, negative, infinite and NaN
        // speeds into 0; NaN is caught because it fails speed > 0.
        Float speed = man ? m_host.getCrossCountrySpeed(man) : 1.0f;
        // Also -0, whose division would give minus infinity.
        if (!(speed > 0) || !std::isfinite(speed)) speed = 0.0f;
        return getBestPath(src, dst, path, speed, forPlayer, avoidFences, avoidIdols);
    });
}

Bool cLevelGraph::getBestPathForDraggedRoad(Int _from, Int _to, PATH_HOLDER& _path) {
    return Engine::guard("Bool cLevelGraph::getBestPathForDraggedRoad(Int _from, Int _to, PATH_HOLDER& _path)", [&]() -> Bool {
        _path.clear();
        if (!isPoint(_from) || !isPoint(_to)) return false;
        // The start is tested before any search: with an enemy building or an enemy fence at it
        // there is no path, not even to the start itself.
        if (isEnemyBuilding(_from) || getPoint(_from).hasArcOfType(ARC_ENEMY_FENCE)) return false;
        if (_from == _to) {
            _path = {_from, _to};
            getPoint(_to).distance = 0;
            return true;
        }
        if (s_pathSearches.draggedRoad) return s_pathSearches.draggedRoad(*this, _from, _to, _path);
        cPathSearch::sRules rules;
        // Enemy roads are not refused here, while getBestPathForRoadPlan() does refuse them; the
        // point and building rules are the same in both.
        rules.refusedArcs = cPathSearch::typeBits({ARC_PLAYER_FENCE_PLACE, ARC_ENEMY_FENCE_PLACE, ARC_PLAYER_BRIDGE_PLACE});
        rules.refusedPoints = cPathSearch::typeBits({ARC_ENEMY_FENCE});
        rules.noEnemyBuildings = true;
        m_search.run(m_points, m_host, _from, _to, rules);
        return getPathFromTargetPoint(_from, &getPoint(_to), _path);
    });
}

Bool cLevelGraph::getBestPathForRoadPlan(Int src, PATH_HOLDER& path) {
    return Engine::guard("Bool cLevelGraph::getBestPathForRoadPlan(Int src, PATH_HOLDER& path)", [&]() -> Bool {
        path.clear();
        if (!isPoint(src) || isEnemyBuilding(src)) return false;
        if (s_pathSearches.roadPlan) return s_pathSearches.roadPlan(*this, src, path);
        cPathSearch::sRules rules;
        rules.refusedArcs = cPathSearch::typeBits({ARC_ENEMY_ROAD, ARC_PLAYER_FENCE_PLACE, ARC_ENEMY_FENCE_PLACE, ARC_PLAYER_BRIDGE_PLACE});
        rules.refusedPoints = cPathSearch::typeBits({ARC_ENEMY_FENCE});
        rules.noEnemyBuildings = true;
        // The target is -1 because the end is not known yet: the nearest connected point is picked
        // afterwards by the distances the search leaves.
        m_search.run(m_points, m_host, src, -1, rules);
        sPointInfo* nearest = nullptr;
        for (sPointInfo& point : m_points) {
            // On equal distances the lower index stays, as only a shorter one replaces it. If the
            // connected points were not reached, one is still picked, and getPathFromTargetPoint()
            // then rejects it by its predecessor.
            if (point.playerConnected && (!nearest || point.distance < nearest->distance)) nearest = &point;
        }
        if (!nearest) return false;
        return getPathFromTargetPoint(src, nearest, path);
    });
}

Bool cLevelGraph::getPathFromTargetPoint(Int start_point, sPointInfo* target, PATH_HOLDER& path) {
    return Engine::guard("Bool cLevelGraph::getPathFromTargetPoint(Int start_point, sPointInfo* target, PATH_HOLDER& path)",
                         [&]() -> Bool {
        // The target must be the very element of this table; a copy with the same index is
        // refused.
        if (!target || !isPoint(target->index) || &getPoint(target->index) != target || !isPoint(start_point)) return false;
        if (target->predecessor == -1) return false;
        // The path is added to what the caller's list already holds, so the old length is kept to
        // cut back to on failure and to limit the reversal.
        const std::size_t first = path.size();
        const std::size_t limit = m_points.size();
        path.push_back(target->index);
        while (path.back() != start_point) {
            const Int previous = getPoint(path.back()).predecessor;
            // A path without repeats cannot be longer than the table. With 4 points, a fifth step
            // means the predecessors run in a circle without meeting the start, and the walk gives
            // up.
            if (!isPoint(previous) || path.size() - first >= limit) {
                path.resize(first);
                return false;
            }
            path.push_back(previous);
        }
        // The points were collected from the target backwards: 7, 3, 1 becomes 1, 3, 7, with
        // earlier entries left in place.
        std::reverse(path.begin() + static_cast<std::ptrdiff_t>(first), path.end());
        return true;
    });
}

Int cLevelGraph::getShipPath(Int _from, PATH_HOLDER& path) {
    return Engine::guard("Int cLevelGraph::getShipPath(Int _from, PATH_HOLDER& path)", [&]() -> Int {
        path.clear();
        if (!isPoint(_from)) return -1;
        resetPathInfo(_from);
        Int cur = _from;
        for (;;) {
            path.push_back(cur);
            Int next = -1;
            for (const auto& [n, arc] : getPoint(cur).getArcs()) {
                // The first ship arc to a point not yet visited is taken, with no comparison and
                // no going back, so at a fork the order of the arcs decides.
                if (arc.type == ARC_SHIP_ROUTE && getPoint(n).predecessor == -1) {
                    next = n;
                    break;
                }
            }
            if (next == -1) break;
            // Marking the next point keeps the route from entering it again, so a circular route
            // ends at its last new point and the loop cannot run forever.
            getPoint(next).predecessor = cur;
            cur = next;
        }
        // The end of the route is returned; with no ship arc at _from, that is _from itself.
        return path.back();
    });
}

Float cLevelGraph::getPathLength(const PATH_HOLDER& path) {
    if (path.empty() || !isPoint(path.back())) return kUnreachable;
    // The length is the distance stored at the last point, not a sum over the path. It holds only
    // until another search or an NFP_Visitor overwrites the distances.
    return getPoint(path.back()).distance;
}

Float cLevelGraph::getPathLength(Int src, Int dst) {
    return Engine::guard("Float cLevelGraph::getPathLength(Int src, Int dst)", [&] {
        PATH_HOLDER path;
        // The length is measured for the player at speed 1, keeping away from enemy fences; it is
        // read at once, while the distances still belong to this search.
        if (!getBestPath(src, dst, path, 1.0f, true, true, false)) return kUnreachable;
        return getPathLength(path);
    });
}
