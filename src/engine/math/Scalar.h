// Scalar helpers of the engine's arithmetic: the fast approximate square root, the sign of a float
// and a random float. The approximations are exact contracts: positions and volumes depend on them.
#pragma once

#include "platform/Types.h"

#include <bit>

namespace Engine {

// An approximate square root of x ≥ 0 (relative error below 1e-4 for ordinary values): one
// refinement of the bit-pattern estimate of 1/sqrt(x) with the constants 0.47 and 1.47, then one
// more Newton step. The last step runs in double so that 0 gives 0 rather than 0 × infinity.
inline Float fastSqrt(Float x) {
    const Int i = static_cast<Int>(0xBE800000u - std::bit_cast<UInt>(x)) >> 1;
    const Float y0 = std::bit_cast<Float>(i);
    Float y1 = y0 * (1.47f - 0.47f * x * (y0 * y0));
    if (y1 < 0) y1 = -y1;
    const Double d = static_cast<Double>(y1);
    return static_cast<Float>(0.5 * static_cast<Double>(x) * d * (3.0 - d * d * static_cast<Double>(x)));
}

// 1 when v > 0, −1 when v < 0, otherwise (0, −0 and NaN) 0.
inline Float sign(Float v) {
    if (v > 0) return 1.0f;
    if (v < 0) return -1.0f;
    return 0.0f;
}

} // namespace Engine
