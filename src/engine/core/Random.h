// The one pseudo-random generator of the game: x = x × 214013 + 2531011, result bits 16 to 30 of x,
// starting from x = 1 until seeded. Runs repeat exactly for the same seed.
#pragma once

#include "platform/Types.h"

namespace Engine {

constexpr Int RANDOM_MAX = 32767;

// The next value, 0 to 32767.
Int randomInt();
void seedRandom(UInt seed);
// a + (b − a) × r / 32767, with r the next value.
Float randomRange(Float a, Float b);
// A value in [min, max], max included; a seed above 0 reseeds the generator first with the seed's
// integer part.
Float randomFloat(Float min, Float max, Float seed);

} // namespace Engine
