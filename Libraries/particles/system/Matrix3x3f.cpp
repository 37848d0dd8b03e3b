/*
 * Builds, combines and inverts 3x3 matrices and converts rotations to and from them: quaternions,
 * Euler angles, an axis with an angle, a viewing direction, or a pair of directions. Elements are
 * addressed by row and column, vectors are treated as columns, and angles are in radians. Most
 * setters return the matrix for chaining, while operations that can fail return a bool that
 * callers should test, since the result may then be a fallback.
 */
#include "particles/system/Matrix3x3f.h"

#include <cmath>

namespace KPS {

namespace {

constexpr float kMinDeterminant = 1e-5f;
constexpr float kPoleLimit = 0.999f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalvesPi = 4.712389f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kAngleFloor = -0.0001f;
constexpr float kAngleCeiling = 6.2830853f;
constexpr float kNearlyParallel = 0.999999f;
constexpr float kMinLength = 1e-5f;
constexpr float kUnitTolerance = 1e-6f;

// Shifts by one turn at most, enough for asin and atan2 results: -0.5 becomes about 5.783. The
// small margin keeps rounding noise such as -0.00005 from jumping to almost a full turn.
float wrapAngle(float a) {
    if (a < kAngleFloor) return a + kTwoPi;
    if (a > kAngleCeiling) return a - kTwoPi;
    return a;
}

// The vectors in `against` must have unit length, or the subtraction removes the wrong amount. (3,
// 4, 0) against (1, 0, 0) leaves (0, 4, 0) and returns (0, 1, 0). A zero remainder is returned as
// it is, avoiding a division by zero.
engine::Vec3 orthonormalized(engine::Vec3 v, std::initializer_list<engine::Vec3> against) {
    for (const engine::Vec3& a : against) v -= glm::dot(v, a) * a;
    const float length = glm::length(v);
    return length > 0 ? v / length : v;
}

}  // namespace

// Takes the upper-left 3x3 part; translation is dropped.
Matrix3x3f& Matrix3x3f::operator=(const engine::Mat4& m) {
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) Get(r, c) = m[c][r];
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetIdentity() {
    SetZero();
    Get(0, 0) = Get(1, 1) = Get(2, 2) = 1;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero() {
    for (float& f : m_Data) f = 0;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const engine::Vec3& v) {
    SetZero();
    Get(0, 0) = v.x;
    Get(1, 1) = v.y;
    Get(2, 2) = v.z;
    return *this;
}

// Scales the columns, which equals multiplying by a diagonal matrix on the right: a vector is
// scaled first, then transformed.
Matrix3x3f& Matrix3x3f::Scale(const engine::Vec3& v) {
    for (int r = 0; r < 3; ++r) {
        Get(r, 0) *= v.x;
        Get(r, 1) *= v.y;
        Get(r, 2) *= v.z;
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetOrthoNormalBasis(const engine::Vec3& x, const engine::Vec3& y, const engine::Vec3& z) {
    for (int r = 0; r < 3; ++r) {
        Get(r, 0) = x[r];
        Get(r, 1) = y[r];
        Get(r, 2) = z[r];
    }
    return *this;
}

// Writes the vectors as rows. This transpose equals the inverse only while the three are
// orthonormal.
Matrix3x3f& Matrix3x3f::SetOrthoNormalBasisInverse(const engine::Vec3& x, const engine::Vec3& y,
                                                   const engine::Vec3& z) {
    for (int c = 0; c < 3; ++c) {
        Get(0, c) = x[c];
        Get(1, c) = y[c];
        Get(2, c) = z[c];
    }
    return *this;
}

float Matrix3x3f::GetDeterminant() const {
    return Get(0, 0) * (Get(1, 1) * Get(2, 2) - Get(1, 2) * Get(2, 1)) -
           Get(0, 1) * (Get(1, 0) * Get(2, 2) - Get(1, 2) * Get(2, 0)) +
           Get(0, 2) * (Get(1, 0) * Get(2, 1) - Get(1, 1) * Get(2, 0));
}

Matrix3x3f& Matrix3x3f::Transpose() {
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

bool Matrix3x3f::Invert() {
    const float det = GetDeterminant();
    if (std::fabs(det) <= kMinDeterminant) {
        SetZero();
        return false;
    }
    // The adjugate goes into a separate matrix because each entry still needs the original
    // elements.
    Matrix3x3f c;
    c.Get(0, 0) = Get(1, 1) * Get(2, 2) - Get(1, 2) * Get(2, 1);
    c.Get(0, 1) = Get(0, 2) * Get(2, 1) - Get(0, 1) * Get(2, 2);
    c.Get(0, 2) = Get(0, 1) * Get(1, 2) - Get(0, 2) * Get(1, 1);
    c.Get(1, 0) = Get(1, 2) * Get(2, 0) - Get(1, 0) * Get(2, 2);
    c.Get(1, 1) = Get(0, 0) * Get(2, 2) - Get(0, 2) * Get(2, 0);
    c.Get(1, 2) = Get(0, 2) * Get(1, 0) - Get(0, 0) * Get(1, 2);
    c.Get(2, 0) = Get(1, 0) * Get(2, 1) - Get(1, 1) * Get(2, 0);
    c.Get(2, 1) = Get(0, 1) * Get(2, 0) - Get(0, 0) * Get(2, 1);
    c.Get(2, 2) = Get(0, 0) * Get(1, 1) - Get(0, 1) * Get(1, 0);
    c *= 1.0f / det;
    *this = c;
    return true;
}

bool Matrix3x3f::InvertTranspose() {
    const bool inverted = Invert();
    Transpose();
    return inverted;
}

Matrix3x3f& Matrix3x3f::operator*=(float f) {
    for (float& v : m_Data) v *= f;
    return *this;
}

// The product is completed in `out` first, so `other` may be this same matrix. On a column vector,
// `other` acts first.
Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& other) {
    Matrix3x3f out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            out.Get(r, c) = Get(r, 0) * other.Get(0, c) + Get(r, 1) * other.Get(1, c) + Get(r, 2) * other.Get(2, c);
        }
    }
    *this = out;
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const engine::Mat4& other) {
    return *this *= Matrix3x3f(other);
}

// The axis must have unit length. The array is filled directly, so its layout has to match the
// order GetRotMatrixNormVec writes.
Matrix3x3f& Matrix3x3f::SetAxisAngle(const engine::Vec3& axis, float angle) {
    GetRotMatrixNormVec(m_Data, &axis.x, angle);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const engine::Vec3& from, const engine::Vec3& to) {
    float rows[3][3];
    fromToRotation(&from.x, &to.x, rows);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) Get(r, c) = rows[r][c];
    }
    return *this;
}

engine::Vec3 Matrix3x3f::MultiplyVector3(const engine::Vec3& v) const {
    return GetColumn(0) * v.x + GetColumn(1) * v.y + GetColumn(2) * v.z;
}

// Expects a unit quaternion; other lengths do not give a rotation. With z = w = 0.7071 the x axis
// maps to the y axis, a quarter turn about z.
void QuaternionToMatrix(const engine::Quaternion& q, Matrix3x3f& m) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m.Get(0, 0) = 1 - 2 * (y * y + z * z);
    m.Get(0, 1) = 2 * (x * y - z * w);
    m.Get(0, 2) = 2 * (x * z + y * w);
    m.Get(1, 0) = 2 * (x * y + z * w);
    m.Get(1, 1) = 1 - 2 * (x * x + z * z);
    m.Get(1, 2) = 2 * (y * z - x * w);
    m.Get(2, 0) = 2 * (x * z - y * w);
    m.Get(2, 1) = 2 * (y * z + x * w);
    m.Get(2, 2) = 1 - 2 * (x * x + y * y);
}

// The product Ry * Rx * Rz: a vector turns about z first, then x, then y. MatrixToEuler relies on
// this order.
void EulerToMatrix(const engine::Vec3& angles, Matrix3x3f& m) {
    const float cx = std::cos(angles.x), sx = std::sin(angles.x);
    const float cy = std::cos(angles.y), sy = std::sin(angles.y);
    const float cz = std::cos(angles.z), sz = std::sin(angles.z);
    m.Get(0, 0) = cy * cz + sx * sy * sz;
    m.Get(0, 1) = sx * sy * cz - cy * sz;
    m.Get(0, 2) = cx * sy;
    m.Get(1, 0) = cx * sz;
    m.Get(1, 1) = cx * cz;
    m.Get(1, 2) = -sx;
    m.Get(2, 0) = sx * cy * sz - sy * cz;
    m.Get(2, 1) = sx * cy * cz + sy * sz;
    m.Get(2, 2) = cx * cy;
}

bool MatrixToEuler(const Matrix3x3f& m, engine::Vec3& angles) {
    // This element is -sin(x) in EulerToMatrix's layout.
    const float e = m.Get(1, 2);
    bool regular = true;
    if (e > -kPoleLimit && e < kPoleLimit) {
        angles = {std::asin(-e), std::atan2(m.Get(0, 2), m.Get(2, 2)), std::atan2(m.Get(1, 0), m.Get(1, 1))};
    } else if (e <= -kPoleLimit) {
        // Near the pole, within about 2.6 degrees, y and z turn about the same axis and only their
        // difference can be recovered. It all goes into y, and z becomes 0.
        angles = {kHalfPi, std::atan2(m.Get(0, 1), m.Get(0, 0)), 0};
        regular = false;
    } else {
        // At the opposite pole the sum of y and z is what remains. The angles are usable here too,
        // although the result is false.
        angles = {kThreeHalvesPi, std::atan2(-m.Get(0, 1), m.Get(0, 0)), 0};
        regular = false;
    }
    for (int i = 0; i < 3; ++i) angles[i] = wrapAngle(angles[i]);
    return regular;
}

// `up` need not be perpendicular to `forward`, only not parallel, since y is rebuilt from the
// other two axes. A too short `forward` or a parallel `up` gives identity and false; the last
// check fails without writing to the matrix.
bool LookRotationToMatrix(const engine::Vec3& forward, const engine::Vec3& up, Matrix3x3f* m) {
    engine::Vec3 z = forward;
    if (glm::length(z) < kMinLength) {
        m->SetIdentity();
        return false;
    }
    z = glm::normalize(z);
    engine::Vec3 x = glm::cross(up, z);
    if (glm::length(x) < kMinLength) {
        m->SetIdentity();
        return false;
    }
    x = glm::normalize(x);
    const engine::Vec3 y = glm::cross(z, x);
    if (std::fabs(glm::dot(y, y) - 1) >= kUnitTolerance) return false;
    m->SetOrthoNormalBasis(x, y, z);
    return true;
}

// Both directions must have unit length, so that their dot product is the cosine of the angle
// between them.
void fromToRotation(const float from[3], const float to[3], float out[3][3]) {
    const engine::Vec3 f{from[0], from[1], from[2]};
    const engine::Vec3 t{to[0], to[1], to[2]};
    const float e = glm::dot(f, t);
    if (e > kNearlyParallel) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) out[r][c] = r == c ? 1.0f : 0.0f;
        }
        return;
    }
    if (e < -kNearlyParallel) {
        // Opposite directions have no unique rotation axis, so a perpendicular one is constructed.
        // For f = (1, 0, 0) the first choice vanishes and the second gives l = (0, 0, 1) and u =
        // (0, 1, 0): a half turn with diagonal -1, 1, -1.
        engine::Vec3 l{0, f.z, -f.y};
        if (f.y * f.y + f.z * f.z < 1e-6f) l = {-f.z, 0, f.x};
        l = glm::normalize(l);
        const engine::Vec3 u = glm::cross(l, f);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) out[r][c] = u[r] * u[c] - f[r] * f[c] - l[r] * l[c];
        }
        return;
    }
    const engine::Vec3 v = glm::cross(f, t);
    // For unit vectors this equals 1 / (1 + e), which grows without bound near e = -1; the branch
    // above keeps that case out.
    const float h = (1 - e) / glm::dot(v, v);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out[r][c] = (r == c ? e : 0.0f) + h * v[r] * v[c];
    }
    out[0][1] -= v.z;
    out[0][2] += v.y;
    out[1][0] += v.z;
    out[1][2] -= v.x;
    out[2][0] -= v.y;
    out[2][1] += v.x;
}

// Rodrigues' formula, written column by column, for a unit axis. A quarter turn about z puts 1
// into out[1].
void GetRotMatrixNormVec(float out[9], const float axis[3], float angle) {
    const float x = axis[0], y = axis[1], z = axis[2];
    const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const auto at = [out](int r, int col) -> float& { return out[r + 3 * col]; };
    at(0, 0) = t * x * x + c;
    at(1, 1) = t * y * y + c;
    at(2, 2) = t * z * z + c;
    at(1, 0) = t * x * y + s * z;
    at(0, 1) = t * x * y - s * z;
    at(2, 0) = t * x * z - s * y;
    at(0, 2) = t * x * z + s * y;
    at(2, 1) = t * y * z + s * x;
    at(1, 2) = t * y * z - s * x;
}

// Gram-Schmidt in column order: x keeps its direction, y gives way to x, and z to both.
void OrthoNormalize(Matrix3x3f& m) {
    const engine::Vec3 x = orthonormalized(m.GetColumn(0), {});
    const engine::Vec3 y = orthonormalized(m.GetColumn(1), {x});
    const engine::Vec3 z = orthonormalized(m.GetColumn(2), {x, y});
    m.SetOrthoNormalBasis(x, y, z);
}

// The fourth row and column come from the identity, so the result has no translation.
void converterMatrix(engine::Mat4& out, const Matrix3x3f& m) {
    out = engine::Mat4(0);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) out[c][r] = m.Get(r, c);
    }
    out[3][3] = 1;
}

}  // namespace KPS
