// The matrix products, transforms, rotation, scale and inverse.
#include "engine/math/Matrix.h"

#include <cmath>

namespace Engine {

// Does affine 4 × 4 arithmetic for row vectors, so a * b applies a first and b second. The
// products are built in a fresh matrix, and transform and inverse copy what they read before they
// write, so each result may replace its own input. setRotation overwrites all 16 elements, while
// setScale and getScale touch only the first three columns of rows 0 to 2.
Matrix Matrix::operator*(const Matrix& b) const {
    Matrix out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.m[r][c] = m[r][0] * b.m[0][c] + m[r][1] * b.m[1][c] + m[r][2] * b.m[2][c] + m[r][3] * b.m[3][c];
        }
    }
    return out;
}

Matrix& Matrix::multiply(Matrix& out, const Matrix& b) const {
    out = *this * b;
    return out;
}

Matrix& Matrix::operator*=(const Matrix& b) { return *this = *this * b; }

// Column 3 is scaled too, so m[3][3] becomes s. In a weighted sum built with += it returns to 1
// only when the weights add up to 1, as 0.25 and 0.75 do.
Matrix& Matrix::operator*=(Float s) {
    for (auto& row : m) {
        for (Float& e : row) e *= s;
    }
    return *this;
}

Matrix& Matrix::operator+=(const Matrix& b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) m[r][c] += b.m[r][c];
    }
    return *this;
}

void Matrix::transform(Vector3& out, const Vector3& v) const {
    const Vector3 in = v;
    out.x = in.x * m[0][0] + in.y * m[1][0] + in.z * m[2][0] + m[3][0];
    out.y = in.x * m[0][1] + in.y * m[1][1] + in.z * m[2][1] + m[3][1];
    out.z = in.x * m[0][2] + in.y * m[1][2] + in.z * m[2][2] + m[3][2];
}

void Matrix::setRotation(const Vector3& axis, Float angle) {
    // For 90 degrees about (0, 0, 1), z is -0.7071 and w 0.7071, so row 0 becomes (0, 1, 0): x
    // turns towards y.
    const Float h = -0.5f * angle;
    const Float s = std::sin(h);
    Float x = axis.x * s;
    Float y = axis.y * s;
    Float z = axis.z * s;
    Float w = std::cos(h);
    const Float length = std::sqrt(x * x + y * y + z * z + w * w);
    x /= length;
    y /= length;
    z /= length;
    w /= length;
    m[0][0] = 1 - 2 * (y * y + z * z);
    m[0][1] = 2 * (x * y - w * z);
    m[0][2] = 2 * (x * z + w * y);
    m[0][3] = 0;
    m[1][0] = 2 * (x * y + w * z);
    m[1][1] = 1 - 2 * (x * x + z * z);
    m[1][2] = 2 * (y * z - w * x);
    m[1][3] = 0;
    m[2][0] = 2 * (x * z - w * y);
    m[2][1] = 2 * (y * z + w * x);
    m[2][2] = 1 - 2 * (x * x + y * y);
    m[2][3] = 0;
    m[3][0] = 0;
    m[3][1] = 0;
    m[3][2] = 0;
    m[3][3] = 1;
}

void Matrix::setScale(const Vector3& s) {
    const Float lengths[3] = {s.x, s.y, s.z};
    for (int r = 0; r < 3; ++r) {
        Vector3 row(m[r][0], m[r][1], m[r][2]);
        // The length replaces the old one: row (2, 0, 0) with 3 becomes about (3, 0, 0), not (6,
        // 0, 0). A zero row stays zero, and a negative length flips the row.
        row.setLength(lengths[r]);
        m[r][0] = row.x;
        m[r][1] = row.y;
        m[r][2] = row.z;
    }
}

void Matrix::getScale(Vector3& out) const {
    Float lengths[3];
    // Lengths carry no sign, so a mirrored axis reads back as positive.
    for (int r = 0; r < 3; ++r) lengths[r] = fastSqrt(m[r][0] * m[r][0] + m[r][1] * m[r][1] + m[r][2] * m[r][2]);
    out = Vector3(lengths[0], lengths[1], lengths[2]);
}

void Matrix::inverse() {
    const Float a = m[0][0], b = m[0][1], c = m[0][2];
    const Float d = m[1][0], e = m[1][1], f = m[1][2];
    const Float g = m[2][0], h = m[2][1], i = m[2][2];
    const Float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    const Float n[3][3] = {
        {(e * i - f * h) / det, -(b * i - c * h) / det, (b * f - c * e) / det},
        {-(d * i - f * g) / det, (a * i - c * g) / det, -(a * f - c * d) / det},
        {(d * h - e * g) / det, -(a * h - b * g) / det, (a * e - b * d) / det},
    };
    const Float t[3] = {m[3][0], m[3][1], m[3][2]};
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) m[r][col] = n[r][col];
        m[r][3] = 0;
    }
    // From q = p × A + t follows p = q × A⁻¹ - t × A⁻¹. With scale 2 and translation 4 on x, the
    // new translation is -(4 × 0.5) = -2, and 6 goes back to 6 × 0.5 - 2 = 1.
    for (int col = 0; col < 3; ++col) m[3][col] = -(t[0] * n[0][col] + t[1] * n[1][col] + t[2] * n[2][col]);
    m[3][3] = 1;
}

} // namespace Engine
