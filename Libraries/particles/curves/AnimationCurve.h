#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "particles/core/DynamicArray.h"
#include "particles/curves/Keyframe.h"

namespace KPS {

/// Wrap modes as the curve stores them. Callers set and get them through the codes of ToInternalInfinity.
enum InternalInfinity : int32_t { kInternalPingPong = 0, kInternalLoop = 1, kInternalClamp = 2 };

/// External wrap codes: 2 loops, 4 ping-pongs, anything else clamps (and reads back as 8).
int32_t ToInternalInfinity(int32_t code);
int32_t FromInternalInfinity(int32_t code);

template <class T>
T ZeroCurveValue() {
    return detail::zeroValue<T>();
}

/// The coefficients of one curve segment: ((a x + b) x + c) x + d with x = t - time, valid for time <= t < timeEnd.
template <class T>
struct CurveCache {
    int32_t index = 0;
    float time = detail::kInfinity;
    float timeEnd = 0;
    T coeff[4] = {ZeroCurveValue<T>(), ZeroCurveValue<T>(), ZeroCurveValue<T>(), ZeroCurveValue<T>()};

    void Invalidate() {
        index = 0;
        time = detail::kInfinity;
    }
    bool Covers(float t) const { return time <= t && t < timeEnd; }
    T At(float t) const {
        const float x = t - time;
        return ((coeff[0] * x + coeff[1]) * x + coeff[2]) * x + coeff[3];
    }
};

/// A key-frame curve: cubic Hermite segments between keys that carry a value and two slopes, and clamping, looping
/// or ping-pong before the first and after the last key. Evaluation keeps the coefficients of the segment it last
/// used, so that evaluating nearby times costs a comparison and one cubic.
template <class T>
class AnimationCurveTpl {
public:
    using Key = KeyframeTpl<T>;
    using Cache = CurveCache<T>;

    /// Evaluates at t through the cache, which it updates.
    T Evaluate(float t) const;
    /// Evaluates at t clamping on both sides whatever the wrap modes. Needs a key.
    T EvaluateClamp(float t) const;
    void EvaluateWithoutCache(float t, T& out) const;
    void CalculateCacheData(Cache& c, int lhs, int rhs, float timeOffset) const;
    void FindIndexForSampling(const Cache& c, float t, int& lhs, int& rhs) const;
    int FindIndex(float t) const;
    int FindIndex(const Cache& c, float t) const;
    float WrapTime(float t) const;

    /// The index of the new key, or -1 when a key with that time exists.
    int AddKey(const Key& key);
    void RemoveKeys(const Key* first, const Key* last);
    void Assign(const Key* first, const Key* last);
    void InvalidateCache() const {
        cache.Invalidate();
        clampCache.Invalidate();
    }
    /// (first key time, last key time), or (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    void SetPreInfinity(int32_t code) {
        m_PreInfinity = ToInternalInfinity(code);
        InvalidateCache();
    }
    void SetPostInfinity(int32_t code) {
        m_PostInfinity = ToInternalInfinity(code);
        InvalidateCache();
    }
    int32_t GetPreInfinity() const { return FromInternalInfinity(m_PreInfinity); }
    int32_t GetPostInfinity() const { return FromInternalInfinity(m_PostInfinity); }
    /// The codes as stored, for the streams.
    int32_t& InternalPreInfinity() { return m_PreInfinity; }
    int32_t& InternalPostInfinity() { return m_PostInfinity; }
    int32_t InternalPreInfinity() const { return m_PreInfinity; }
    int32_t InternalPostInfinity() const { return m_PostInfinity; }

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Key& GetKey(int i) const { return m_Curve[static_cast<size_t>(i)]; }
    Key& GetKey(int i) { return m_Curve[static_cast<size_t>(i)]; }
    dynamic_array<Key>& Keys() { return m_Curve; }
    const dynamic_array<Key>& Keys() const { return m_Curve; }

    /// The JSON form is {"m_Curve": [{"data": key}...], "m_PreInfinity", "m_PostInfinity"}; the binary one a 64-bit
    /// key count, 16 bytes per key and the two codes.
    template <class Stream>
    void Transfer(Stream& stream) requires std::is_same_v<T, float>;

    mutable Cache cache;
    mutable Cache clampCache;

private:
    void FillClampedCache(Cache& c, float from, float to, const T& value) const;

    dynamic_array<Key> m_Curve;
    int32_t m_PreInfinity = kInternalClamp;
    int32_t m_PostInfinity = kInternalClamp;
};

using AnimationCurve = AnimationCurveTpl<float>;

/// The cached polynomial of c at t.
template <class T>
void EvaluateCache(const CurveCache<T>& c, float t, T& out) {
    out = c.At(t);
}

void ScaleCurveValue(AnimationCurve& curve, float scale);
void OffsetCurveValue(AnimationCurve& curve, float offset);
void ScaleCurveTime(AnimationCurve& curve, float scale);
void OffsetCurveTime(AnimationCurve& curve, float offset);

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<engine::Vec3>;
extern template class AnimationCurveTpl<engine::Quaternion>;

}  // namespace KPS

#include "particles/curves/AnimationCurve_Transfer.h"
