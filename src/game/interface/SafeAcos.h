// safeAcos: the arc cosine with its argument held to the domain, for the angles that the ship's
// sailing and the dragged road compute from rounded cosines.
#pragma once

#include "engine/core/Types.h"

// The arc cosine of x in radians: π for x of −1 or less and for a value that is not a number, 0 for
// x of 1 or more.
Float safeAcos(Float _x);
