// cUtils: level-wide queries and the angle helpers that lay out tiles, gates, bullets, bridges and
// waiting men. Static operations only; angles in radians unless stated.
#pragma once

#include "engine/math/Vector2.h"

#include <vector>

class cBridge;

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

    // Every bridge (type 14) of the level's set of buildings, in the set's order (the list is replaced).
    static void getLevelBridges(std::vector<cBridge*>& _bridges);
};
