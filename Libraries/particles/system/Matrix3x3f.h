#pragma once

#include "engine/core/Math.h"

namespace KPS {

/// A 3 x 3 float matrix stored column by column (element (r, c) at r + 3 c) that multiplies column vectors, for the
/// particle system's rotation arithmetic. Angles are in radians.
class Matrix3x3f {
public:
    Matrix3x3f() { SetIdentity(); }
    /// The upper-left 3 x 3 block.
    explicit Matrix3x3f(const engine::Mat4& m) { *this = m; }
    Matrix3x3f& operator=(const engine::Mat4& m);

    float& Get(int row, int column) { return m_Data[row + 3 * column]; }
    float Get(int row, int column) const { return m_Data[row + 3 * column]; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    /// The diagonal (v.x, v.y, v.z).
    Matrix3x3f& SetScale(const engine::Vec3& v);
    /// M := M diag(v): each column times its component.
    Matrix3x3f& Scale(const engine::Vec3& v);
    Matrix3x3f& SetOrthoNormalBasis(const engine::Vec3& x, const engine::Vec3& y, const engine::Vec3& z);
    Matrix3x3f& SetOrthoNormalBasisInverse(const engine::Vec3& x, const engine::Vec3& y, const engine::Vec3& z);
    float GetDeterminant() const;
    Matrix3x3f& Transpose();
    /// False, leaving all zeros, when the determinant is about zero.
    bool Invert();
    bool InvertTranspose();
    Matrix3x3f& operator*=(float f);
    Matrix3x3f& operator*=(const Matrix3x3f& other);
    Matrix3x3f& operator*=(const engine::Mat4& other);
    /// The right-handed rotation by angle about a unit axis.
    Matrix3x3f& SetAxisAngle(const engine::Vec3& axis, float angle);
    /// The rotation that takes the unit vector from onto the unit vector to.
    Matrix3x3f& SetFromToRotation(const engine::Vec3& from, const engine::Vec3& to);

    engine::Vec3 MultiplyVector3(const engine::Vec3& v) const;
    engine::Vec3 GetColumn(int c) const { return {Get(0, c), Get(1, c), Get(2, c)}; }

private:
    float m_Data[9];
};

void QuaternionToMatrix(const engine::Quaternion& q, Matrix3x3f& m);
/// Ry(y) Rx(x) Rz(z): a vector turns about z first, then x, then y.
void EulerToMatrix(const engine::Vec3& angles, Matrix3x3f& m);
/// The inverse of EulerToMatrix, with angles in about [0, 2 pi); false at the two poles.
bool MatrixToEuler(const Matrix3x3f& m, engine::Vec3& angles);
/// The rotation whose z column points along forward; false when it cannot be made.
bool LookRotationToMatrix(const engine::Vec3& forward, const engine::Vec3& up, Matrix3x3f* m);
/// The from-to rotation of two unit vectors, row by row.
void fromToRotation(const float from[3], const float to[3], float out[3][3]);
/// SetAxisAngle's matrix, column by column.
void GetRotMatrixNormVec(float out[9], const float axis[3], float angle);
/// Orthonormalises the columns in the order 0, 1, 2.
void OrthoNormalize(Matrix3x3f& m);
/// m in the upper-left block of a transform with no translation.
void converterMatrix(engine::Mat4& out, const Matrix3x3f& m);

}  // namespace KPS
