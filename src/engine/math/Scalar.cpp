// The random float over the game's one generator.
#include "engine/math/Scalar.h"

#include "engine/core/Random.h"

namespace Engine {

Float randomFloat(Float min, Float max, Float seed) {
    if (seed > 0) {
        // The integer part; a seed beyond the generator's 32 bits saturates rather than overflow.
        seedRandom(seed < 4294967296.0f ? static_cast<UInt>(seed) : 0xFFFFFFFFu);
    }
    const auto r = static_cast<Float>(randomInt());
    return min + (max - min) * r * 3.0518509447574615e-05f;   // 1/32767: max itself can come out
}

} // namespace Engine
