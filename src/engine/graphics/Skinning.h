// Vertex blending on the CPU: the vertices of a skinned mesh (position, three blend weights, four
// bone indices, normal, texture coordinates) moved by the world matrices of their bones into world
// space, as the device expects them while vertex blending is on.
#pragma once

#include "engine/math/Matrix.h"

#include <vector>

namespace Engine {

// A bone's world matrix and the matrix its normals go through: the inverse transpose of the world
// matrix's upper 3 × 3 part (normals are not renormalised afterwards, as the device treats its one
// world matrix).
struct sSkinMatrix {
    Matrix world;
    Float normal[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    sSkinMatrix() = default;
    explicit sSkinMatrix(const Matrix& _world);
};

// Skins count vertices of the 48-byte skinned layout from source into target (the same layout;
// weights, indices and texture coordinates are copied). A vertex takes its three weights and 1 minus
// their sum for the fourth index; an index with no matrix in the list uses the fallback.
void skinVertices(const char* _source, char* _target, std::size_t _count, const std::vector<sSkinMatrix>& _matrices,
    const sSkinMatrix& _fallback);

} // namespace Engine
