// The 4 × 4 matrix of the renderer, the skeletal animation and the controls: row-major, row vectors
// multiplied from the left (p becomes p × M), rows 0 to 2 the transformed axes, row 3 the
// translation. This is the device's own layout, so a matrix is passed to it unchanged.
#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

struct Matrix {
    // m[r][c]: the c-th float of row r.
    Float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    // The identity.
    constexpr Matrix() = default;
    // Rows (x axis, 0), (y axis, 0), (z axis, 0), (translation, 1).
    constexpr Matrix(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis, const Vector3& translation)
        : m {{xAxis.x, xAxis.y, xAxis.z, 0}, {yAxis.x, yAxis.y, yAxis.z, 0}, {zAxis.x, zAxis.y, zAxis.z, 0},
             {translation.x, translation.y, translation.z, 1}} {}

    constexpr bool operator==(const Matrix&) const = default;

    // The 16 floats in row order, as the device takes them.
    const Float* data() const { return &m[0][0]; }
    Float& operator()(Int row, Int column) { return m[row][column]; }
    Float operator()(Int row, Int column) const { return m[row][column]; }

    // this × b, the standard product.
    Matrix operator*(const Matrix& b) const;
    // out = this × b, computed into a temporary first, so out may be either operand.
    Matrix& multiply(Matrix& out, const Matrix& b) const;
    Matrix& operator*=(const Matrix& b);
    // Every element times s.
    Matrix& operator*=(Float s);
    // The element-wise sum.
    Matrix& operator+=(const Matrix& b);

    // out = v.x × row 0 + v.y × row 1 + v.z × row 2 + row 3, first three columns; out may be v.
    void transform(Vector3& out, const Vector3& v) const;

    // The whole matrix becomes the rotation by angle radians about the axis, through the unit
    // quaternion of half the negated angle. The axis is not normalised first: the quaternion is, so
    // an axis that is not of unit length changes the effective angle.
    void setRotation(const Vector3& axis, Float angle);
    // Rows 0, 1 and 2 (their first three columns) get the lengths s.x, s.y and s.z.
    void setScale(const Vector3& s);
    // The lengths of rows 0, 1 and 2 (first three columns), each by fastSqrt.
    void getScale(Vector3& out) const;
    // The matrix becomes its affine inverse: the adjugate of the upper 3 × 3 part over its
    // determinant, column 3 (0, 0, 0, 1), and the negated translation carried through the new
    // 3 × 3 part. A singular matrix is not detected.
    void inverse();
};

} // namespace Engine

using Engine::Matrix;
