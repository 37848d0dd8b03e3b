#pragma once

#include <cstdint>

#include "particles/gradients/GradientNEW.h"

namespace KPS {

enum MinMaxGradientState : int16_t {
    kMMGColor = 0,
    kMMGGradient = 1,
    kMMGTwoColors = 2,
    kMMGTwoGradients = 3,
};

/// How the colour modules evaluate a gradient in their particle loops; chosen once per update.
enum MinMaxGradientEvalMode { kGEMGradient = 0, kGEMGradientMinMax = 1, kGEMSlow = 2 };

struct OptimizedMinMaxGradient {
    OptimizedGradient max;
    OptimizedGradient min;
};

/// A particle colour: one colour, a gradient over the life, or a random pick between two colours or two gradients,
/// by the particle's 8-bit random weight.
struct MinMaxGradient {
    GradientNEW maxGradient;
    GradientNEW minGradient;
    ColorRGBA32 minColor{255, 255, 255, 255};
    ColorRGBA32 maxColor{255, 255, 255, 255};
    int16_t minMaxState = kMMGColor;

    ColorRGBA32 Evaluate(float t, uint32_t weight) const;
    MinMaxGradientEvalMode EvalMode() const;
    void InitializeOptimized(OptimizedMinMaxGradient& out) const;

    /// "maxGradient", "minGradient", "minColor", "maxColor", "minMaxState"; 142 bytes in the binary stream.
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(maxGradient, "maxGradient");
        stream.Transfer(minGradient, "minGradient");
        stream.Transfer(minColor, "minColor");
        stream.Transfer(maxColor, "maxColor");
        stream.Transfer(minMaxState, "minMaxState");
    }
};

ColorRGBA32 EvaluateRandomGradient(const OptimizedMinMaxGradient& g, float t, uint32_t weight);

/// The colour of one particle in the mode chosen for the loop.
inline ColorRGBA32 EvaluateInMode(const MinMaxGradient& gradient, const OptimizedMinMaxGradient& optimized,
                                  MinMaxGradientEvalMode mode, float t, uint32_t weight) {
    switch (mode) {
        case kGEMGradient: return optimized.max.Evaluate(t);
        case kGEMGradientMinMax: return EvaluateRandomGradient(optimized, t, weight);
        default: return gradient.Evaluate(t, weight);
    }
}

}  // namespace KPS
