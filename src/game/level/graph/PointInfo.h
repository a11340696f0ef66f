// The records of the level graph: sArcInfo (one arc leaving a point) and sPointInfo (one way point
// with its arcs, connection flags, the objects on it and the scratch values of the last search).
#pragma once

#include "engine/core/Arch.h"
#include "engine/math/Vector2.h"
#include "game/level/graph/ResourceCargo.h"

#include <map>

class cLevelObject;
class cWayPoint;

// Arc types, as the level file and the binary level state store them.
enum eArcType : Int {
    ARC_OPEN_LAND = 0,
    ARC_PLAYER_ROAD = 1,
    ARC_ENEMY_ROAD = 2,
    ARC_PLAYER_FENCE = 3,
    ARC_ENEMY_FENCE = 4,
    ARC_PLAYER_FENCE_PLACE = 5,
    ARC_ENEMY_FENCE_PLACE = 6,
    ARC_INSIDE_BUILDING = 7,
    ARC_ROAD_UNDER_CONSTRUCTION = 8,
    ARC_SHIP_ROUTE = 9,
    ARC_PLAYER_BRIDGE_PLACE = 10,
    ARC_PLAYER_BRIDGE_ROAD = 11,
    ARC_ENEMY_BRIDGE_PLACE = 12,
    ARC_ENEMY_BRIDGE_ROAD = 13,
};

struct sArcInfo {
    Int type = ARC_OPEN_LAND;
    Float length = 0;      // the distance between the two points' positions
    sResourceCargo cargo;  // all zero unless the type carries a price

    // The types whose arcs carry a price in the level file and the binary record.
    static constexpr Bool carriesCargo(Int type) {
        return type == ARC_PLAYER_FENCE || type == ARC_PLAYER_FENCE_PLACE || type == ARC_PLAYER_BRIDGE_PLACE ||
               type == ARC_PLAYER_BRIDGE_ROAD;
    }
};

struct sPointInfo {
    // The arcs leaving the point, by neighbour index, always walked in ascending neighbour index.
    using ARC_MAP = std::map<Int, sArcInfo>;

    // Scratch of the last search: the previous point on the best path (-1 none; the breadth-first
    // search writes 1 for a visited point) and the cost from the search's start (100000 when
    // unreachable; the nearest-free-point search counts men in it).
    Int predecessor = -1;
    Float distance = 100000.0f;
    Vector2 Pos;
    Int reserved = 0;   // not 0: the point gets no way-point object
    Int Opt = 0;        // bit value 1: a catapult may be proposed here; 2: an idol may
    Bool playerConnected = false;
    Bool enemyConnected = false;
    // Set by the level objects; the graph keeps them and never follows them.
    cLevelObject* building = nullptr;
    cWayPoint* wayPoint = nullptr;
    Int index = 0;

    Bool& getPlayerConnected() { return playerConnected; }
    void setPlayerConnected(Bool connected) { playerConnected = connected; }
    Bool& getEnemyConnected() { return enemyConnected; }
    void setEnemyConnected(Bool connected) { enemyConnected = connected; }
    Int& getOpt() { return Opt; }
    void setOpt(Int opt) { Opt = opt; }

    const ARC_MAP& getArcs() const { return m_arcs; }
    // The arc to the neighbour, null when there is none.
    const sArcInfo* getArc(Int neighbour) const;
    // Stores an arc under the neighbour's index, replacing any arc stored there.
    void addArc(Int neighbour, Int type, Float length, const sResourceCargo& cargo = {});
    // Sets the type of the arc to the neighbour; nothing when there is no such arc.
    void setArcType(Int neighbour, Int type);
    // The type of the arc to the neighbour, 0 when there is none.
    Int getArcType(Int neighbour) const;
    Bool hasArcOfType(Int type) const { return type >= 0 && type < 32 && (m_arcTypes >> type & 1u) != 0; }
    // A ship route leaves the point.
    Bool hasArcOfType9() const { return hasArcOfType(ARC_SHIP_ROUTE); }
    // A player-fence arc (3) when player is asked, an enemy-fence arc (4) when enemy is asked.
    Bool hasFenceArc(Bool player, Bool enemy) const {
        return (player && hasArcOfType(ARC_PLAYER_FENCE)) || (enemy && hasArcOfType(ARC_ENEMY_FENCE));
    }

    // The binary record: index, Pos, Opt, reserved, the arc count, then per arc in neighbour order
    // the neighbour (uint32), type, length and, for the types that carry one, the 20-byte cargo.
    void saveBin(Engine::iArch& ar);
    // Reads a record into this point, adding its arcs. Counts and the bytes they need are checked
    // against what the archive holds first; a damaged record throws and leaves the point unchanged.
    // A negative or non-finite arc length is refused; whether the record fits its table is the
    // table reader's check.
    void loadBin(Engine::iArch& ar);

    // Bit t set when some arc of type t (0 to 31) leaves the point.
    UInt getArcTypes() const { return m_arcTypes; }
    // Grows with every change of any point's arcs, copies and moves of points included, so that a
    // compact copy of a table's arcs can tell that it is out of date.
    static unsigned long long getArcsVersion() { return s_arcsVersion; }

private:
    // Copying or moving a point counts as a change of arcs.
    struct sChangeMark {
        sChangeMark() = default;
        sChangeMark(const sChangeMark&) { ++s_arcsVersion; }
        sChangeMark& operator=(const sChangeMark&) {
            ++s_arcsVersion;
            return *this;
        }
    };

    void updateArcTypes();

    inline static unsigned long long s_arcsVersion = 0;
    ARC_MAP m_arcs;
    UInt m_arcTypes = 0;
    sChangeMark m_changeMark;
};
