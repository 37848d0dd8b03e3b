/*
 * Converts particle curves, gradients and bursts to plain records and back, in pairs of functions.
 * The min-max functions copy their own state fields and hand nested curves or gradients to the
 * smaller functions, down to single keyframes. Writing to a record replaces its lists, so it can
 * be reused. Reading from one cuts gradient and burst lists to the size of the fixed arrays.
 */
#include "particles/system/ParticleSceneValues.h"

#include <algorithm>

namespace KPS {

void TransferKeyframeToData(const KeyframeTpl<float>& key, KeyframeData& out) {
    out = {key.time, key.value, key.inSlope, key.outSlope, key.extraWord};
}

void TransferKeyframeFromData(KeyframeTpl<float>& key, const KeyframeData& in) {
    key.time = in.time;
    key.value = in.value;
    key.inSlope = in.inSlope;
    key.outSlope = in.outSlope;
    key.extraWord = in.extraWord;
}

void TransferAnimationCurveToData(const AnimationCurveTpl<float>& curve, AnimationCurveData& out) {
    out.preInfinity = curve.GetPreInfinity();
    out.postInfinity = curve.GetPostInfinity();
    out.keyframes.resize(static_cast<size_t>(curve.GetKeyCount()));
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        TransferKeyframeToData(curve.GetKey(i), out.keyframes[static_cast<size_t>(i)]);
}

void TransferAnimationCurveFromData(AnimationCurveTpl<float>& curve, const AnimationCurveData& in) {
    curve.SetPreInfinity(in.preInfinity);
    curve.SetPostInfinity(in.postInfinity);
    // The loop below assigns every slot, so none has to be initialised here.
    curve.Keys().resize_uninitialized(in.keyframes.size());
    for (size_t i = 0; i < in.keyframes.size(); ++i) TransferKeyframeFromData(curve.Keys()[i], in.keyframes[i]);
    // The keys were written directly through Keys(), so anything cached from the old ones is
    // dropped after the last write.
    curve.InvalidateCache();
}

// Colour key i and alpha key i share the entry keys[i], r, g, b for the first and a for the
// second, but each kind has its own times and count. With 2 colour and 3 alpha keys, keys[2]
// yields an alpha key only.
void TransferGradientNEWToData(const GradientNEW& gradient, GradientNEWData& out) {
    out.colorKeys.clear();
    for (int i = 0; i < std::min<int>(gradient.m_NumColorKeys, GradientNEW::kMaxKeys); ++i) {
        const ColorRGBA32& c = gradient.keys[i];
        out.colorKeys.push_back({gradient.ctime[i], engine::Color3B{c.r, c.g, c.b}});
    }
    out.alphaKeys.clear();
    for (int i = 0; i < std::min<int>(gradient.m_NumAlphaKeys, GradientNEW::kMaxKeys); ++i) {
        out.alphaKeys.push_back({gradient.atime[i], gradient.keys[i].a});
    }
}

void TransferGradientNEWFromData(GradientNEW& gradient, const GradientNEWData& in) {
    const size_t colors = std::min<size_t>(in.colorKeys.size(), GradientNEW::kMaxKeys);
    // The limit is applied before the narrowing: 300 keys are stored as 8, where a bare cast to
    // uint8_t would give 44.
    gradient.m_NumColorKeys = static_cast<uint8_t>(colors);
    for (size_t i = 0; i < colors; ++i) {
        const engine::Color3B& c = in.colorKeys[i].color;
        // The alpha starts at 0 and the second loop fills it in; in the reverse order this line
        // would wipe the alphas.
        gradient.keys[i] = {c.r, c.g, c.b, 0};
        gradient.ctime[i] = in.colorKeys[i].time;
    }
    const size_t alphas = std::min<size_t>(in.alphaKeys.size(), GradientNEW::kMaxKeys);
    gradient.m_NumAlphaKeys = static_cast<uint8_t>(alphas);
    for (size_t i = 0; i < alphas; ++i) {
        gradient.keys[i].a = static_cast<uint8_t>(in.alphaKeys[i].alpha);
        gradient.atime[i] = in.alphaKeys[i].time;
    }
}

void TransferMinMaxCurveToData(const MinMaxCurve& curve, MinMaxCurveData& out) {
    out.scalar = curve.scalar;
    out.minMaxState = curve.minMaxState;
    TransferAnimationCurveToData(curve.maxCurve(), out.maxCurve);
    TransferAnimationCurveToData(curve.minCurve(), out.minCurve);
}

void TransferMinMaxCurveFromData(MinMaxCurve& curve, const MinMaxCurveData& in) {
    curve.scalar = in.scalar;
    curve.minMaxState = static_cast<int16_t>(in.minMaxState);
    TransferAnimationCurveFromData(curve.maxCurve(), in.maxCurve);
    TransferAnimationCurveFromData(curve.minCurve(), in.minCurve);
    if (in.minMaxState == kMMCTwoConstants) {
        // Each curve shrinks to one key: (0, 2) and (1, 5) leave (0, 2). The key is copied out
        // first because Assign replaces the keys it came from.
        for (AnimationCurve* c : {&curve.maxCurve(), &curve.minCurve()}) {
            // A curve without a key holds the constant 0.
            const Keyframe first = c->GetKeyCount() > 0 ? c->GetKey(0) : Keyframe(0, 0);
            c->Assign(&first, &first + 1);
        }
    }
    // Runs once the keys are final, as the collapse above changes them too.
    curve.Rebuild();
}

void TransferMinMaxGradientToData(const MinMaxGradient& gradient, MinMaxGradientData& out) {
    out.minMaxState = gradient.minMaxState;
    out.minColor = engine::Color4B(gradient.minColor.r, gradient.minColor.g, gradient.minColor.b, gradient.minColor.a);
    out.maxColor = engine::Color4B(gradient.maxColor.r, gradient.maxColor.g, gradient.maxColor.b, gradient.maxColor.a);
    TransferGradientNEWToData(gradient.minGradient, out.minGradient);
    TransferGradientNEWToData(gradient.maxGradient, out.maxGradient);
}

void TransferMinMaxGradientFromData(MinMaxGradient& gradient, const MinMaxGradientData& in) {
    gradient.minMaxState = static_cast<int16_t>(in.minMaxState);
    gradient.minColor = {in.minColor.r, in.minColor.g, in.minColor.b, in.minColor.a};
    gradient.maxColor = {in.maxColor.r, in.maxColor.g, in.maxColor.b, in.maxColor.a};
    TransferGradientNEWFromData(gradient.minGradient, in.minGradient);
    TransferGradientNEWFromData(gradient.maxGradient, in.maxGradient);
}

void TransferEmissionToData(const ParticleSystemEmissionData& data, EmissionData& out) {
    out.bursts.clear();
    for (int i = 0; i < std::min<int>(data.m_BurstCount, ParticleSystemEmissionData::kMaxBursts); ++i) {
        out.bursts.push_back({data.burstTimes[i], data.burstParticleCounts[i]});
    }
}

void TransferEmissionFromData(ParticleSystemEmissionData& data, const EmissionData& in) {
    const size_t n = std::min<size_t>(in.bursts.size(), ParticleSystemEmissionData::kMaxBursts);
    // Slots from n on keep their old contents, so a reader has to stop at this count, as
    // TransferEmissionToData does.
    data.m_BurstCount = static_cast<uint8_t>(n);
    for (size_t i = 0; i < n; ++i) {
        data.burstTimes[i] = in.bursts[i].time;
        data.burstParticleCounts[i] = in.bursts[i].count;
    }
}

// In state 3 the scalar multiplies each first key before the comparison, so a negative scalar
// still gives the larger product: -5 with keys 0.2 and 0.8 compares -1 and -4 and returns -1. A
// curve without keys counts as 0.
float CurveGetMaxValue(const MinMaxCurve& curve) {
    if (curve.minMaxState != kMMCTwoConstants) return curve.scalar;
    const auto first = [](const AnimationCurve& c) { return c.GetKeyCount() > 0 ? c.GetKey(0).value : 0.0f; };
    return std::max(curve.scalar * first(curve.minCurve()), curve.scalar * first(curve.maxCurve()));
}

}  // namespace KPS
