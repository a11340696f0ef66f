// cBridgesPlan: the bridge roads joined to one bridge road through shared ends, of its side (player
// or enemy), with the ascending set of the way points at both ends of every bridge road collected.
#pragma once

#include "platform/Types.h"

#include <set>
#include <vector>

class cBridgeRoad;

// The first live bridge road of the enemy's side (enemy true) or the player's whose two ends are p0
// and p1 in either order; on the player's side, when p1 is -1, the first that has p0 at either end.
// None when nothing matches.
cBridgeRoad* findBridgeRoadByPoints(Int _p0, Int _p1, Bool _enemy);

class cBridgesPlan {
public:
    using POINTS = std::set<Int>;

    // The bridge road and every one reached from its first point through shared ends.
    explicit cBridgesPlan(cBridgeRoad* _road);
    cBridgesPlan(const cBridgesPlan&) = delete;
    cBridgesPlan& operator=(const cBridgesPlan&) = delete;
    virtual ~cBridgesPlan() = default;

    // The bridge roads collected, the given one first, then in the order they were reached.
    const std::vector<cBridgeRoad*>& getRoads() const { return m_roads; }
    // A copy of the ends' set.
    POINTS getPoints() const { return m_points; }

private:
    std::vector<cBridgeRoad*> m_roads;
    POINTS m_points;
};
