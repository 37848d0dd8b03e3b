/*
 * Evaluates key-frame curves: a time is wrapped into the key range, the segment around it is
 * found, and the segment's cubic is worked out and kept for the next call. Evaluate and
 * EvaluateClamp each write a cache of their own although they are const, so one curve must not be
 * evaluated on two threads at once. The searches are binary and need the keys sorted by time. Code
 * that changes keys or wrap modes must invalidate the caches, because a covered time is answered
 * without a look at the keys.
 */
#include "particles/curves/AnimationCurve.h"

#include <algorithm>

namespace KPS {

int32_t ToInternalInfinity(int32_t code) {
    switch (code) {
        case 2: return kInternalLoop;
        case 4: return kInternalPingPong;
        default: return kInternalClamp;
    }
}

// The 8 falls into the default case of ToInternalInfinity, so a code read here can be set again
// with the same effect.
int32_t FromInternalInfinity(int32_t code) {
    switch (code) {
        case kInternalLoop: return 2;
        case kInternalPingPong: return 4;
        default: return 8;
    }
}

namespace {

// Keeps the divisions by the duration finite when two keys share a time.
constexpr float kMinSegmentDuration = 0.0001f;
// How far before the asked time a clamped cache entry starts. The start must be finite because At
// subtracts it: an infinite x times a zero coefficient would be NaN.
constexpr float kPreClampWindow = 1000.0f;

// t mapped into [0, length) by whole periods; a curve whose keys share one time has no period.
float wrapLoop(float x, float length) {
    // floor rounds down, so times before the start wrap too: x = -0.5 with length 2 gives -0.5 + 2
    // = 1.5.
    return length > 0 ? x - std::floor(x / length) * length : 0.0f;
}

}  // namespace

// Rewrites the Hermite segment as a cubic in the time since its left key. The offset moves only
// the validity window, which lets a looped curve cache a segment at the repetition being played.
template <class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& c, int lhs, int rhs, float timeOffset) const {
    const Key& l = m_Curve[static_cast<size_t>(lhs)];
    const Key& r = m_Curve[static_cast<size_t>(rhs)];
    c.index = lhs;
    c.time = l.time + timeOffset;
    c.timeEnd = r.time + timeOffset;
    const float dt = std::max(r.time - l.time, kMinSegmentDuration);
    const float m = 1.0f / (dt * dt);
    const T dv = r.value - l.value;
    // With dt = 2, dv = 4 and flat slopes the coefficients are -1, 3, 0 and l.value; at x = 2 they
    // add -8 + 12 = 4, which is dv.
    c.coeff[0] = (l.outSlope * dt + r.inSlope * dt - dv - dv) * m / dt;
    c.coeff[1] = (dv + dv * 2.0f - l.outSlope * dt - l.outSlope * dt - r.inSlope * dt) * m;
    c.coeff[2] = l.outSlope;
    c.coeff[3] = l.value;
    SetupStepped(c.coeff, l, r);
}

// With the three upper coefficients at zero, At gives the value for the whole window. The caller
// sets the index.
template <class T>
void AnimationCurveTpl<T>::FillClampedCache(Cache& c, float from, float to, const T& value) const {
    c.time = from;
    c.timeEnd = to;
    c.coeff[0] = c.coeff[1] = c.coeff[2] = ZeroCurveValue<T>();
    c.coeff[3] = value;
}

template <class T>
T AnimationCurveTpl<T>::Evaluate(float t) const {
    if (cache.Covers(t)) return cache.At(t);
    const size_t n = m_Curve.size();
    if (n == 0) return ZeroCurveValue<T>();
    if (n == 1) return m_Curve[0].value;

    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    bool loop = false;
    // Segments are half-open, so the last key's own time already counts as past the end: a loop
    // gives the first key's value there.
    if (t >= last) {
        if (m_PostInfinity == kInternalLoop) {
            loop = true;
        } else if (m_PostInfinity == kInternalClamp) {
            cache.index = static_cast<int32_t>(n - 1);
            FillClampedCache(cache, last, detail::kInfinity, m_Curve[n - 1].value);
            return m_Curve[n - 1].value;
        } else {
            // Ping-pong bypasses the cache, since its way back runs through a segment in reverse,
            // which a shift in time cannot express.
            T out;
            EvaluateWithoutCache(t, out);
            return out;
        }
    } else if (t < first) {
        if (m_PreInfinity == kInternalLoop) {
            loop = true;
        } else if (m_PreInfinity == kInternalClamp) {
            cache.index = 0;
            FillClampedCache(cache, t - kPreClampWindow, first, m_Curve[0].value);
            return m_Curve[0].value;
        } else {
            T out;
            EvaluateWithoutCache(t, out);
            return out;
        }
    }

    // With keys at 1 and 3, t = 6 wraps to 2. The offset t - w = 4 then makes the cache cover 5 to
    // 7, so the next times hit it without wrapping.
    const float w = loop ? first + wrapLoop(t - first, last - first) : t;
    int lhs = 0;
    int rhs = 0;
    FindIndexForSampling(cache, w, lhs, rhs);
    CalculateCacheData(cache, lhs, rhs, t - w);
    return cache.At(t);
}

// Has its own cache, so that a clamped stretch stored here never answers for a looping Evaluate.
template <class T>
T AnimationCurveTpl<T>::EvaluateClamp(float t) const {
    if (clampCache.Covers(t)) return clampCache.At(t);
    const size_t n = m_Curve.size();
    if (n == 0) return ZeroCurveValue<T>();
    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    if (t > last) {
        clampCache.index = static_cast<int32_t>(n - 1);
        FillClampedCache(clampCache, last, detail::kInfinity, m_Curve[n - 1].value);
        return m_Curve[n - 1].value;
    }
    if (t < first) {
        clampCache.index = 0;
        FillClampedCache(clampCache, t - kPreClampWindow, first, m_Curve[0].value);
        return m_Curve[0].value;
    }
    int lhs = 0;
    int rhs = 0;
    FindIndexForSampling(clampCache, t, lhs, rhs);
    CalculateCacheData(clampCache, lhs, rhs, 0);
    return clampCache.At(t);
}

// Reads the cache only for its index, as a search hint, and leaves it unchanged.
template <class T>
void AnimationCurveTpl<T>::EvaluateWithoutCache(float t, T& out) const {
    const size_t n = m_Curve.size();
    if (n == 0) {
        out = ZeroCurveValue<T>();
        return;
    }
    const float w = WrapTime(t);
    int lhs = 0;
    int rhs = 0;
    FindIndexForSampling(cache, w, lhs, rhs);
    const Key& l = m_Curve[static_cast<size_t>(lhs)];
    const Key& r = m_Curve[static_cast<size_t>(rhs)];
    const float dt = r.time - l.time;
    float u = 0;
    T m0 = ZeroCurveValue<T>();
    T m1 = ZeroCurveValue<T>();
    if (dt != 0) {
        u = (w - l.time) / dt;
        // Key slopes are per unit of time, while the Hermite form over u from 0 to 1 needs them
        // per segment.
        m0 = l.outSlope * dt;
        m1 = r.inSlope * dt;
    }
    out = HermiteInterpolate(u, l.value, m0, m1, r.value);
    HandleSteppedCurve(l, r, out);
}

// Finds the keys with lhs at or before t and rhs after it. Before the first key both are 0, and
// from the last key on both are n - 1. Segments near the hint are tried first, then a binary
// search. Needs at least one key.
template <class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& c, float t, int& lhs, int& rhs) const {
    const int n = static_cast<int>(m_Curve.size());
    const int h = c.index;
    const auto at = [this](int i) { return m_Curve[static_cast<size_t>(i)].time; };
    // A hint left from a longer key array is no hint.
    if (h >= 0 && h < n) {
        if (at(h) < t) {
            for (int step = 1; step <= 3; ++step) {
                // Keys at 0, 1, 2 and 3 with hint 0 and t = 1.5: step 1 fails, step 2 finds 1.5 <
                // 2 and gives lhs = 1.
                if (h + step < n && t < at(h + step)) {
                    lhs = h + step - 1;
                    rhs = std::min(lhs + 1, n - 1);
                    return;
                }
            }
        } else {
            int found = -1;
            if (at(h) == t) {
                found = h;
            } else if (h > 0 && at(h - 1) <= t) {
                found = h - 1;
            } else if (h > 1 && at(h - 2) <= t) {
                found = h - 2;
            }
            if (found >= 0) {
                lhs = found;
                rhs = std::min(lhs + 1, n - 1);
                return;
            }
        }
    }
    // The upper bound is the first key after t, so a time equal to a key's falls in the segment
    // which that key starts.
    const auto* upper =
        std::upper_bound(m_Curve.begin(), m_Curve.end(), t, [](float v, const Key& k) { return v < k.time; });
    const int p = static_cast<int>(upper - m_Curve.begin());
    lhs = std::max(p - 1, 0);
    rhs = std::min(p, n - 1);
}

// The left key of the segment strictly inside the curve, or -1 at or beyond either end. A time on
// an inner key gives the segment that ends there: keys 0, 1, 2 and t = 1 give 0.
template <class T>
int AnimationCurveTpl<T>::FindIndex(float t) const {
    const int n = static_cast<int>(m_Curve.size());
    if (n == 0 || t <= m_Curve[0].time || t >= m_Curve[static_cast<size_t>(n - 1)].time) return -1;
    const auto* lower =
        std::lower_bound(m_Curve.begin(), m_Curve.end(), t, [](const Key& k, float v) { return k.time < v; });
    return std::clamp(static_cast<int>(lower - m_Curve.begin()) - 1, 0, n - 2);
}

// Unlike the other overload, this one never gives -1: the result lies in 0 to n - 2, and times
// outside the keys get an end segment. With fewer than two keys it is 0.
template <class T>
int AnimationCurveTpl<T>::FindIndex(const Cache& c, float t) const {
    const int n = static_cast<int>(m_Curve.size());
    const int h = c.index;
    const auto at = [this](int i) { return m_Curve[static_cast<size_t>(i)].time; };
    if (h != -1 && h >= 0 && h < n) {
        // Requiring h + 3 < n keeps all three probes inside the array, as h > 2 does for the way
        // back.
        if (t > at(h) && h + 3 < n) {
            for (int step = 1; step <= 3; ++step) {
                if (at(h + step) > t) return h + step - 1;
            }
        } else if (t <= at(h) && h > 2) {
            for (int step = 1; step <= 3; ++step) {
                if (at(h - step) < t) return h - step;
            }
        }
    }
    if (n < 2) return 0;
    const auto* lower =
        std::lower_bound(m_Curve.begin(), m_Curve.end(), t, [](const Key& k, float v) { return k.time < v; });
    return std::clamp(static_cast<int>(lower - m_Curve.begin()) - 1, 0, n - 2);
}

template <class T>
float AnimationCurveTpl<T>::WrapTime(float t) const {
    const size_t n = m_Curve.size();
    if (n == 0) return t;
    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    // Both ends count as inside, so the last key's time is left as it is even in a loop.
    if (first <= t && t <= last) return t;
    const int32_t code = t < first ? m_PreInfinity : m_PostInfinity;
    const float length = last - first;
    const float x = t - first;
    if (code == kInternalClamp) return t < first ? first : last;
    if (code == kInternalPingPong) {
        if (length <= 0) return first;
        const float period = 2 * length;
        // Folds the second half of each period back: with keys from 0 to 2 and t = 3, the result
        // is 2 - |3 - 2| = 1.
        return first + (length - std::fabs(x - std::floor(x / period) * period - length));
    }
    return first + wrapLoop(x, length);
}

template <class T>
int AnimationCurveTpl<T>::AddKey(const Key& key) {
    InvalidateCache();
    Key* at =
        std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time, [](const Key& k, float v) { return k.time < v; });
    // The lower bound is the first key not before the new time, so this one comparison finds a
    // duplicate.
    if (at != m_Curve.end() && at->time == key.time) return -1;
    return static_cast<int>(m_Curve.insert(at, key) - m_Curve.begin());
}

// The range must lie in this curve; the offsets turn its const pointers into the mutable ones that
// erase takes.
template <class T>
void AnimationCurveTpl<T>::RemoveKeys(const Key* first, const Key* last) {
    m_Curve.erase(m_Curve.begin() + (first - m_Curve.begin()), m_Curve.begin() + (last - m_Curve.begin()));
    InvalidateCache();
}

// Takes the keys in the order given, so they must already be sorted by time.
template <class T>
void AnimationCurveTpl<T>::Assign(const Key* first, const Key* last) {
    dynamic_array<Key> copy;
    copy.assign(first, last);  // the range may lie in this curve
    m_Curve = copy;
    InvalidateCache();
}

// Without keys the pair is inverted, which leaves other ranges unchanged when they are merged by
// minimum and maximum.
template <class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const {
    if (m_Curve.empty()) return {detail::kInfinity, -detail::kInfinity};
    return {m_Curve[0].time, m_Curve[m_Curve.size() - 1].time};
}

// The header declares these three as extern templates, so their member code is generated here;
// another value type needs a line in both places.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<engine::Vec3>;
template class AnimationCurveTpl<engine::Quaternion>;

// Slopes are value per time, so they scale along with the values.
void ScaleCurveValue(AnimationCurve& curve, float scale) {
    for (Keyframe& key : curve.Keys()) {
        key.value *= scale;
        key.inSlope *= scale;
        key.outSlope *= scale;
    }
    curve.InvalidateCache();
}

void OffsetCurveValue(AnimationCurve& curve, float offset) {
    for (Keyframe& key : curve.Keys()) key.value += offset;
    curve.InvalidateCache();
}

// Slopes shrink as time stretches: scale 2 moves a key from 1 to 2 and turns slope 3 into 1.5. The
// scale must be above zero, as zero would divide the slopes by zero and a negative one would
// reverse the key order.
void ScaleCurveTime(AnimationCurve& curve, float scale) {
    for (Keyframe& key : curve.Keys()) {
        key.time *= scale;
        key.inSlope /= scale;
        key.outSlope /= scale;
    }
    curve.InvalidateCache();
}

// A common shift keeps both the key order and the slopes, but the cached windows hold absolute
// times and must go.
void OffsetCurveTime(AnimationCurve& curve, float offset) {
    for (Keyframe& key : curve.Keys()) key.time += offset;
    curve.InvalidateCache();
}

}  // namespace KPS
