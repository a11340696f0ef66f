// The two-bone chain that the animation and unit-drawing tests compute poses of by hand.
#pragma once

#include "writers/AssetWriters.h"

#include <cmath>

// Bone 0, the root, moves from (1, 0, 0) to (3, 0, 0) over the first second; bone 1 hangs one unit
// above it and turns from 0 to 90 degrees about z. At 0.5 the root's skinning matrix is T(1, 0, 0)
// and bone 1's the 45-degree turn with translation (2, 1 - sqrt 2, 0).
inline Assets::sAnimation twoBoneChain() {
    Assets::sAnimation a;
    a.duration = 10;
    a.bones.resize(2);
    a.bones[0].keys = {{Assets::translation(1, 0, 0), 0}, {Assets::translation(3, 0, 0), 1}};
    a.bones[1].parent = 0;
    a.bones[1].keys = {{Assets::translation(0, 1, 0), 0},
        {Assets::multiply(Assets::rotationZ(std::acos(-1.0f) / 2), Assets::translation(0, 1, 0)), 1}};
    return a;
}
