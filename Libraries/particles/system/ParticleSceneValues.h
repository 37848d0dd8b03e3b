#pragma once

#include "particles/ParticleData.h"
#include "particles/curves/MinMaxCurve.h"
#include "particles/gradients/MinMaxGradient.h"
#include "particles/modules/EmissionModule.h"

namespace KPS {

// Copies between the scene value records and the particle system's own curves, gradients and bursts.

void TransferKeyframeToData(const KeyframeTpl<float>& key, KeyframeData& out);
void TransferKeyframeFromData(KeyframeTpl<float>& key, const KeyframeData& in);
/// Wrap modes as external codes (2 loop, 4 ping-pong, 8 clamp) and every key in order.
void TransferAnimationCurveToData(const AnimationCurveTpl<float>& curve, AnimationCurveData& out);
/// The keys are taken in the given order, unsorted.
void TransferAnimationCurveFromData(AnimationCurveTpl<float>& curve, const AnimationCurveData& in);
void TransferGradientNEWToData(const GradientNEW& gradient, GradientNEWData& out);
/// At most eight keys of each kind; colour keys first, as both kinds share the eight colours.
void TransferGradientNEWFromData(GradientNEW& gradient, const GradientNEWData& in);

void TransferMinMaxCurveToData(const MinMaxCurve& curve, MinMaxCurveData& out);
/// In state 3 each curve keeps its first key only (a curve without one gets the key (0, 0)); the optimised form is
/// rebuilt.
void TransferMinMaxCurveFromData(MinMaxCurve& curve, const MinMaxCurveData& in);
void TransferMinMaxGradientToData(const MinMaxGradient& gradient, MinMaxGradientData& out);
void TransferMinMaxGradientFromData(MinMaxGradient& gradient, const MinMaxGradientData& in);
void TransferEmissionToData(const ParticleSystemEmissionData& data, EmissionData& out);
/// The first four bursts: the emission data has room for no more.
void TransferEmissionFromData(ParticleSystemEmissionData& data, const EmissionData& in);

/// The largest value of a curve as the quad buffer is sized for it: the larger constant in state 3, else the scalar.
float CurveGetMaxValue(const MinMaxCurve& curve);

}  // namespace KPS
