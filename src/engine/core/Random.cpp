// The process-wide generator.
#include "engine/core/Random.h"

namespace Engine {

namespace {
UInt g_state = 1;
} // namespace

Int randomInt() {
    g_state = g_state * 214013u + 2531011u;   // modulo 2^32
    return static_cast<Int>((g_state >> 16) & 0x7FFFu);
}

void seedRandom(UInt seed) { g_state = seed; }

Float randomRange(Float a, Float b) {
    const auto r = static_cast<Float>(randomInt());
    return a + (b - a) * r / static_cast<Float>(RANDOM_MAX);
}

Float randomFloat(Float min, Float max, Float seed) {
    if (seed > 0) {
        // The integer part; a seed beyond the generator's 32 bits saturates rather than overflow.
        seedRandom(seed < 4294967296.0f ? static_cast<UInt>(seed) : 0xFFFFFFFFu);
    }
    const auto r = static_cast<Float>(randomInt());
    return min + (max - min) * r * 3.0518509447574615e-05f;   // 1/32767: max itself can come out
}

} // namespace Engine
