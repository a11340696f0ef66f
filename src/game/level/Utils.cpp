// The angle helpers and the level-wide queries of cUtils.
#include "game/level/Utils.h"

#include "game/buildings/Bridge.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"

#include <cmath>

namespace {

// The arc cosine, with pi at -1 or less and 0 at 1 or more.
Float clampedAcos(Float c) {
    if (c <= -1.0f) return cUtils::PI;
    if (c >= 1.0f) return 0.0f;
    return std::acos(c);
}

} // namespace

Float cUtils::getVectorAngle(const Vector2& v) {
    if (v.x == 0 && v.y == 0) return 0;
    Vector2 n = v;
    n.normalize();
    const Float angle = clampedAcos(n.x);
    return v.y < 0 ? -angle : angle;
}

Float cUtils::getAngleDifference(Float a, Float b) {
    Float d = b - a;
    if (!std::isfinite(d)) return d;
    // Beyond a few turns the steps of 2 pi take long, and above about 1.3e8 they no longer change
    // a Float at all: a remainder brings the value near first.
    if (std::fabs(d) > 8 * TWO_PI) d = static_cast<Float>(std::fmod(static_cast<Double>(d), static_cast<Double>(TWO_PI)));
    while (d > PI) d -= TWO_PI;
    while (d < -PI) d += TWO_PI;
    return d;
}

void cUtils::normalizeAngle(Float& a) { a = getAngleDifference(0, a); }

Float cUtils::getEllipseAngle(Float a, Float b, Float c) { return std::atan2((std::sin(c) + 1) * b, a); }

Float cUtils::getDegreeAngle(Float cosine, Float sign) {
    Float angle = clampedAcos(cosine);
    if (sign > 0) angle = -angle;
    return angle * 57.29578f + 180.0f;
}

void cUtils::getLevelBridges(std::vector<cBridge*>& _bridges) {
    _bridges.clear();
    cTacticMap* map = cTacticMap::instance();
    if (!map) return;
    for (const auto& entry : map->getBuildingSet())
        if (entry.second->getType() == OT_BRIDGE)
            if (auto* bridge = dynamic_cast<cBridge*>(entry.second)) _bridges.push_back(bridge);
}
