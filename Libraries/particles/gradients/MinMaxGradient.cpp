/*
 * Picks a particle's colour by the gradient's state, either directly or through precomputed
 * tables. The mode is chosen once per loop, and the tables must be filled before a table mode is
 * used.
 */
#include "particles/gradients/MinMaxGradient.h"

namespace KPS {

ColorRGBA32 MinMaxGradient::Evaluate(float t, uint32_t weight) const {
    switch (minMaxState) {
        case kMMGColor: return maxColor;
        case kMMGGradient: return maxGradient.Evaluate(t);
        case kMMGTwoColors: return Blend(minColor, maxColor, weight);
        default: return Blend(minGradient.Evaluate(t), maxGradient.Evaluate(t), weight);
    }
}

MinMaxGradientEvalMode MinMaxGradient::EvalMode() const {
    switch (minMaxState) {
        case kMMGGradient: return kGEMGradient;
        case kMMGTwoGradients: return kGEMGradientMinMax;
        // Plain colours have no table, so they take the direct path, as does an unknown state.
        default: return kGEMSlow;
    }
}

void MinMaxGradient::InitializeOptimized(OptimizedMinMaxGradient& out) const {
    maxGradient.InitializeOptimized(out.max);
    // The min table is filled just for the state whose mode reads it.
    if (minMaxState == kMMGTwoGradients) minGradient.InitializeOptimized(out.min);
}

ColorRGBA32 EvaluateRandomGradient(const OptimizedMinMaxGradient& g, float t, uint32_t weight) {
    return Blend(g.min.Evaluate(t), g.max.Evaluate(t), weight);
}

}  // namespace KPS
