#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

/// The plain records in which curves, gradients and bursts pass from a scene file to a particle system.
namespace KPS {

struct KeyframeData {
    float time = 0;
    float value = 0;
    float inSlope = 0;
    float outSlope = 0;
    int32_t extraWord = 0;
};

struct AnimationCurveData {
    std::vector<KeyframeData> keyframes;
    /// 2 loops, 4 goes back and forth, anything else clamps.
    int32_t preInfinity = 0;
    int32_t postInfinity = 0;
};

struct MinMaxCurveData {
    MinMaxCurveData() = default;
    MinMaxCurveData(int32_t state, float scalarValue, const AnimationCurveData& min, const AnimationCurveData& max)
        : scalar(scalarValue), maxCurve(max), minCurve(min), minMaxState(state) {}

    float scalar = 0;
    AnimationCurveData maxCurve;
    AnimationCurveData minCurve;
    /// 0 constant, 1 curve, 2 two curves, 3 two constants.
    int32_t minMaxState = 0;
};

/// Key times run from 0 to 65535.
struct GradientNEWData {
    struct ColorKey {
        uint16_t time = 0;
        engine::Color3B color;
    };
    struct AlphaKey {
        uint16_t time = 0;
        uint16_t alpha = 0;
    };

    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
};

struct MinMaxGradientData {
    GradientNEWData maxGradient;
    GradientNEWData minGradient;
    engine::Color4B minColor;
    engine::Color4B maxColor;
    /// 0 colour, 1 gradient, 2 two colours, 3 two gradients.
    int32_t minMaxState = 0;
};

struct EmissionData {
    struct Burst {
        float time = 0;
        uint16_t count = 0;
    };

    std::vector<Burst> bursts;
};

}  // namespace KPS
