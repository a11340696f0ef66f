// safeAcos: the clamped arc cosine.
#include "game/interface/SafeAcos.h"

#include <cmath>
#include <numbers>

Float safeAcos(Float _x) {
    // Written so that NaN fails the first test.
    if (!(_x > -1.0f)) return std::numbers::pi_v<Float>;
    if (_x >= 1.0f) return 0.0f;
    return std::acos(_x);
}
