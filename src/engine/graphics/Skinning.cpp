// Vertex blending on the CPU.
#include "engine/graphics/Skinning.h"

#include <cstring>

namespace Engine {

namespace {
// The skinned layout: position at 0, weights at 12, bone indices at 24, normal at 28, texture
// coordinates at 40.
constexpr std::size_t kStride = 48;
constexpr std::size_t kWeights = 12, kIndices = 24, kNormal = 28;
} // namespace

sSkinMatrix::sSkinMatrix(const Matrix& _world) : world(_world) {
    Matrix inverse = _world;
    inverse.inverse();
    // n' = n × transpose(inverse): column c of the normal matrix is row c of the inverse.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) normal[r][c] = inverse.m[c][r];
    }
}

void skinVertices(const char* _source, char* _target, std::size_t _count, const std::vector<sSkinMatrix>& _matrices,
    const sSkinMatrix& _fallback) {
    for (std::size_t v = 0; v < _count; ++v) {
        const char* in = _source + v * kStride;
        char* out = _target + v * kStride;
        Float p[3], w[4], n[3];
        unsigned char bones[4];
        std::memcpy(p, in, sizeof p);
        std::memcpy(w, in + kWeights, 3 * sizeof(Float));
        std::memcpy(bones, in + kIndices, 4);
        std::memcpy(n, in + kNormal, sizeof n);
        w[3] = 1 - w[0] - w[1] - w[2];
        Float rp[3] = {0, 0, 0}, rn[3] = {0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            if (w[k] == 0) continue;
            const sSkinMatrix& s = bones[k] < _matrices.size() ? _matrices[bones[k]] : _fallback;
            const auto& m = s.world.m;
            for (int c = 0; c < 3; ++c) {
                rp[c] += w[k] * (p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + m[3][c]);
                rn[c] += w[k] * (n[0] * s.normal[0][c] + n[1] * s.normal[1][c] + n[2] * s.normal[2][c]);
            }
        }
        std::memcpy(out, in, kStride);
        std::memcpy(out, rp, sizeof rp);
        std::memcpy(out + kNormal, rn, sizeof rn);
    }
}

} // namespace Engine
