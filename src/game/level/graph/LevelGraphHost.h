// iLevelGraphHost: what the level graph needs of the level's objects (buildings, idols, men, way
// points). The level screen implements it; tests fake it with a table per point.
#pragma once

#include "game/level/graph/ObjectType.h"
#include "platform/Types.h"

#include <vector>

class cMan;
class cWayPoint;

// A building as the connection maps see it.
struct sGraphBuilding {
    Int type = -1;                  // object type id (eObjectType)
    std::vector<Int> underPoints;   // the points it covers; the first is the point it stands on
};

class iLevelGraphHost {
public:
    virtual ~iLevelGraphHost() = default;

    // The object type id of the building standing on the point, -1 for none.
    virtual Int getBuildingType(Int point) = 0;
    // Bunkers and enemy catapults.
    static Bool isEnemyBuilding(Int type) { return type == OT_BUNKER || type == OT_ENEMY_CATAPULT; }
    // An idol stands or is proposed on the point's way point.
    virtual Bool hasIdol(Int point) = 0;
    // The level's buildings, in the order of the level's set of buildings (the list is replaced).
    virtual void getBuildings(std::vector<sGraphBuilding>& out) = 0;
    // The start point's "MenAmount" while its men are not born yet, afterwards the size of the men list.
    virtual Int getMenAmount() = 0;
    // For every man of the men list that counts for the waiting room: the last point of his walk
    // path when he walks a non-empty path, his current point when he has no task; a man busy with
    // another task is left out (the list is replaced).
    virtual void getWaitingMenPoints(std::vector<Int>& out) = 0;
    // Every way point, then every building, copies the connection flags of its points.
    virtual void updateWayPointConnections() = 0;
    virtual void updateBuildingConnections() = 0;
    // Makes the way-point object of the point (factory, index, initial state, the two flags).
    virtual cWayPoint* createWayPoint(Int point, Bool idolAllowed, Bool catapultAllowed) = 0;
    // The man's "cross_country_speed".
    virtual Float getCrossCountrySpeed(const cMan* man) = 0;
};
