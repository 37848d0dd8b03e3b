#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/core/Math.h"

namespace KPS {

namespace detail {

// The zero of a curve value; a default quaternion would be the identity rotation.
template <class T>
T zeroValue() {
    if constexpr (std::is_same_v<T, engine::Quaternion>) {
        return engine::Quaternion(0, 0, 0, 0);
    } else {
        return T(0);
    }
}

}  // namespace detail

/// One key of a key-frame curve: a time, a value and the slopes arriving at and leaving it. A slope of +infinity
/// makes the segment on that side stepped: it holds the left key's value up to the right key.
template <class T>
struct KeyframeTpl {
    float time = 0;
    T value{};
    T inSlope = detail::zeroValue<T>();
    T outSlope = detail::zeroValue<T>();
    /// Carried to and from scene values; never stored in the streams nor read when evaluating.
    int32_t extraWord = 0;

    KeyframeTpl() = default;
    KeyframeTpl(float t, const T& v) : time(t), value(v) {}
    KeyframeTpl(float t, const T& v, const T& in, const T& out) : time(t), value(v), inSlope(in), outSlope(out) {}

    /// Stored as the object {"time", "value", "inSlope", "outSlope"}, or those four floats in the binary stream.
    template <class Stream>
    void Transfer(Stream& stream) requires std::is_same_v<T, float> {
        stream.Transfer(time, "time");
        stream.Transfer(value, "value");
        stream.Transfer(inSlope, "inSlope");
        stream.Transfer(outSlope, "outSlope");
    }
};

using Keyframe = KeyframeTpl<float>;

namespace detail {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline bool isSteppedComponent(float leftOut, float rightIn) {
    return leftOut == kInfinity || rightIn == kInfinity;
}

}  // namespace detail

// Stepped segments. Floats and vectors are stepped per component; a quaternion is stepped as a whole when any
// component of either slope is +infinity, except for tangents, which stay per component.

inline void SetupStepped(float* coeff, const Keyframe& l, const Keyframe& r) {
    if (detail::isSteppedComponent(l.outSlope, r.inSlope)) {
        coeff[0] = coeff[1] = coeff[2] = 0;
        coeff[3] = l.value;
    }
}

inline void HandleSteppedCurve(const Keyframe& l, const Keyframe& r, float& value) {
    if (detail::isSteppedComponent(l.outSlope, r.inSlope)) value = l.value;
}

inline void HandleSteppedTangent(const Keyframe& l, const Keyframe& r, float& tangent) {
    if (detail::isSteppedComponent(l.outSlope, r.inSlope)) tangent = detail::kInfinity;
}

inline void SetupStepped(engine::Vec3* coeff, const KeyframeTpl<engine::Vec3>& l, const KeyframeTpl<engine::Vec3>& r) {
    for (int i = 0; i < 3; ++i) {
        if (detail::isSteppedComponent(l.outSlope[i], r.inSlope[i])) {
            coeff[0][i] = coeff[1][i] = coeff[2][i] = 0;
            coeff[3][i] = l.value[i];
        }
    }
}

inline void HandleSteppedCurve(const KeyframeTpl<engine::Vec3>& l, const KeyframeTpl<engine::Vec3>& r,
                               engine::Vec3& value) {
    for (int i = 0; i < 3; ++i) {
        if (detail::isSteppedComponent(l.outSlope[i], r.inSlope[i])) value[i] = l.value[i];
    }
}

inline void HandleSteppedTangent(const KeyframeTpl<engine::Vec3>& l, const KeyframeTpl<engine::Vec3>& r,
                                 engine::Vec3& tangent) {
    for (int i = 0; i < 3; ++i) {
        if (detail::isSteppedComponent(l.outSlope[i], r.inSlope[i])) tangent[i] = detail::kInfinity;
    }
}

namespace detail {

inline bool isSteppedQuaternion(const KeyframeTpl<engine::Quaternion>& l, const KeyframeTpl<engine::Quaternion>& r) {
    for (int i = 0; i < 4; ++i) {
        if (isSteppedComponent(l.outSlope[i], r.inSlope[i])) return true;
    }
    return false;
}

}  // namespace detail

inline void SetupStepped(engine::Quaternion* coeff, const KeyframeTpl<engine::Quaternion>& l,
                         const KeyframeTpl<engine::Quaternion>& r) {
    if (detail::isSteppedQuaternion(l, r)) {
        coeff[0] = coeff[1] = coeff[2] = engine::Quaternion(0, 0, 0, 0);
        coeff[3] = l.value;
    }
}

inline void HandleSteppedCurve(const KeyframeTpl<engine::Quaternion>& l, const KeyframeTpl<engine::Quaternion>& r,
                               engine::Quaternion& value) {
    if (detail::isSteppedQuaternion(l, r)) value = l.value;
}

inline void HandleSteppedTangent(const KeyframeTpl<engine::Quaternion>& l, const KeyframeTpl<engine::Quaternion>& r,
                                 engine::Quaternion& tangent) {
    for (int i = 0; i < 4; ++i) {
        if (detail::isSteppedComponent(l.outSlope[i], r.inSlope[i])) tangent[i] = detail::kInfinity;
    }
}

/// The cubic Hermite blend of p0 and p1 with the tangents m0 and m1, component by component.
template <class T>
T HermiteInterpolate(float u, const T& p0, const T& m0, const T& m1, const T& p1) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    return p0 * (2 * u3 - 3 * u2 + 1) + m0 * (u3 - 2 * u2 + u) + m1 * (u3 - u2) + p1 * (-2 * u3 + 3 * u2);
}

}  // namespace KPS
