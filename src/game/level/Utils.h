// cUtils: level-wide queries and the angle helpers that lay out tiles, gates, bullets, bridges and
// waiting men. Static operations only; angles in radians unless stated. The queries walk the
// running level's set of buildings, the instance registries and the point table, each in creation
// order; without a level screen they find nothing and broadcast to nobody.
//
//   angles ......................... getVectorAngle ... getProjectedLength
//   objects of the level ........... levelHasFreeStorages ... clearRoadPlans
//   paths and arcs ................. findPoint, pathHasIdol ... getClosestPointForEnemy
#pragma once

#include "engine/math/Vector2.h"

#include <vector>

class aTarget;
class cBridge;
class cBuilding;
class cMan;
struct sPointInfo;

class cUtils {
public:
    static constexpr Float PI = 3.14159265f;
    static constexpr Float TWO_PI = 6.28318531f;

    // The angle of v from the x axis, in [-pi, pi]: the arc cosine of the normalised x, negated
    // when y < 0; the zero vector has the angle 0.
    static Float getVectorAngle(const Vector2& v);
    // b - a brought into [-pi, pi] by steps of 2 pi; a non-finite difference comes back unchanged.
    static Float getAngleDifference(Float a, Float b);
    // a becomes the difference from 0 to a.
    static void normalizeAngle(Float& a);
    // atan2((sin c + 1) × b, a): the angle of (a, b) on the map flattened by the pitch c.
    static Float getEllipseAngle(Float a, Float b, Float c);
    static Float getEllipseAngle(const Vector2& d, Float pitch) { return getEllipseAngle(d.x, d.y, pitch); }
    // In degrees, 0 to 360: the arc cosine of the cosine, negated when the sign is above 0, plus 180.
    static Float getDegreeAngle(Float cosine, Float sign);
    // The same for a unit direction: its x is the cosine, its y the sign.
    static Float getDegreeAngle(const Vector2& direction) { return getDegreeAngle(direction.x, direction.y); }
    // The on-screen length of a segment of that length along the model's x axis, scaled, once a
    // control of that yaw and pitch has turned it (yaw first, then the tilt by the pitch) as its
    // drawn unit is turned: never negative; not finite when an argument is not.
    static Float getProjectedLength(Float _length, Float _yaw, Float _pitch, Float _scale);

    // ---- objects of the level ----
    // Every bridge (type 14) of the level's set of buildings, in the set's order (the list is replaced).
    static void getLevelBridges(std::vector<cBridge*>& _bridges);
    // Some start point or warehouse other than the given building is joined to the player's
    // network and has room left.
    static Bool levelHasFreeStorages(cBuilding* _except);
    // Every warehouse and start point, joined or not, starts its scale pulse: a hint that the
    // stores are full.
    static void oscillateWarehouses();
    // The same on every shop.
    static void oscillateShops();
    // Shows or hides the bridges of the level's exits and of its start points.
    static void showLevelBridges(Bool _show);
    // What a catapult of the one side may aim at (the list is replaced). For the enemy's targets:
    // every enemy road, enemy fence and enemy bridge road, then every bunker and enemy catapult.
    // For the player's: every player road, player fence and player bridge road, then every
    // building but bridges, start points, bunkers, enemy catapults, idols, shops and ports.
    static void getLevelTargets(std::vector<aTarget*>& _targets, Bool _enemy);
    // Every player fence, respectively every enemy fence, builds its tiles again at its next refresh.
    static void makeOurFencesInvalid();
    static void makeEnemyFencesInvalid();
    // Every way point drops the road it proposes (the in-level menu opens).
    static void clearRoadPlans();

    // ---- paths and arcs ----
    // The level's record of the point; none outside its table or without a level screen.
    static sPointInfo* findPoint(Int _point);
    // The way point of some point of the path carries a built idol (level above 0); a proposed one
    // does not count.
    static Bool pathHasIdol(const std::vector<Int>& _path);
    // The arc from p1 to p2, or, when there is none, the arc from p2 to p1 is an enemy road.
    static Bool isArcOfType2Between(Int _p1, Int _p2);
    // The arc from p1 to p2 or the one from p2 to p1 is a road under construction; a missing arc
    // counts as none and is not made.
    static Bool isRoadInProgress(Int _p1, Int _p2);
    // Which of the two points the man reaches more cheaply from his current point, by any way an
    // enemy may take; p0 on equal costs, the one found when only one is, -1 when neither is.
    static Int getClosestPointForEnemy(cMan* _man, Int _p0, Int _p1);

    // ---- geometry ----
    // The point of the segment from a to b nearest to c (a itself when the ends coincide).
    static Vector2 nearestOnSegment(const Vector2& _a, const Vector2& _b, const Vector2& _c);
    // Whether the segment from a to b passes within the circle (its edge counts as inside).
    static Bool segmentInCircle(const Vector2& _a, const Vector2& _b, const Vector2& _center, Float _radius);
};
