#pragma once

#include "engine/core/Math.h"
#include "particles/curves/MinMaxCurve.h"

namespace KPS {

/// A working copy of a min-max curve's polynomials, integrated once or twice, for the closed-form paths: the optimised
/// pair when `optimized`, else the segmented form. The curve itself is left alone.
class IntegratedCurve {
public:
    enum Order { kOnce, kTwice };

    IntegratedCurve(const MinMaxCurve& curve, bool optimized, Order order) : optimized_(optimized) {
        if (optimized_) {
            fast_ = curve.polyCurves;
            order == kOnce ? fast_.Integrate() : fast_.DoubleIntegrate();
        } else {
            BuildCurves(segmented_, curve.editorCurves, curve.scalar, curve.minMaxState);
            order == kOnce ? segmented_.Integrate() : segmented_.DoubleIntegrate();
        }
    }

    /// The integral at t, blended by the random factor.
    float Integrated(float t, float r) const {
        return optimized_ ? r * fast_.max.EvaluateIntegrated(t) + (1 - r) * fast_.min.EvaluateIntegrated(t)
                          : r * segmented_.max.EvaluateIntegrated(t) + (1 - r) * segmented_.min.EvaluateIntegrated(t);
    }
    float DoubleIntegrated(float t, float r) const {
        return optimized_ ? r * fast_.max.EvaluateDoubleIntegrated(t) + (1 - r) * fast_.min.EvaluateDoubleIntegrated(t)
                          : r * segmented_.max.EvaluateDoubleIntegrated(t) +
                                (1 - r) * segmented_.min.EvaluateDoubleIntegrated(t);
    }

private:
    bool optimized_;
    MinMaxOptimizedPolyCurves fast_;
    MinMaxPolyCurves segmented_;
};

/// The three axis curves of a module, integrated alike: the optimised forms only when all three have them.
class IntegratedAxes {
public:
    IntegratedAxes(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z, IntegratedCurve::Order order)
        : x_(x, allOptimized(x, y, z), order),
          y_(y, allOptimized(x, y, z), order),
          z_(z, allOptimized(x, y, z), order) {}

    /// The integrals at t, each axis blended by its own random factor.
    engine::Vec3 Integrated(float t, const engine::Vec3& r) const {
        return {x_.Integrated(t, r.x), y_.Integrated(t, r.y), z_.Integrated(t, r.z)};
    }
    engine::Vec3 DoubleIntegrated(float t, const engine::Vec3& r) const {
        return {x_.DoubleIntegrated(t, r.x), y_.DoubleIntegrated(t, r.y), z_.DoubleIntegrated(t, r.z)};
    }

private:
    static bool allOptimized(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z) {
        return x.isOptimized && y.isOptimized && z.isOptimized;
    }

    IntegratedCurve x_, y_, z_;
};

}  // namespace KPS
