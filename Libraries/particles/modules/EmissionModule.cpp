#include "particles/modules/EmissionModule.h"

#include <algorithm>
#include <cmath>

#include "particles/system/ParticleSystemReadOnlyState.h"

namespace KPS {

namespace {

constexpr float kMinAmount = 0.0001f;
constexpr float kMinScaleComponent = 0.00001f;
// A burst this little before the start of an interval still fires in it.
constexpr float kBurstWindow = 0.0001f;
// More than any system holds; a rate that a file may give beyond it emits this many, which the cap then cuts.
constexpr float kMaxWhole = 1e9f;

// Turns an amount of particles into whole particles, carrying the fraction on. One frame's amount can be no finite
// number (an emitter moved by distance to a position beyond a float and back, or to NaN): an infinite amount emits as
// many as the cap allows, NaN none, and neither is carried, or the fraction would stay NaN and nothing be emitted
// again.
unsigned long takeWhole(ParticleSystemEmissionState& state, float amount) {
    if (!std::isfinite(amount)) {
        state.interval = std::isnan(amount) ? 1.0f : 0.0f;
        return amount > 0 ? static_cast<unsigned long>(kMaxWhole) : 0;
    }
    const float total = state.carriedFraction + amount;
    const float whole = std::trunc(total);
    state.interval = amount < kMinAmount ? 1.0f : 1.0f / amount;
    state.carriedFraction = total - whole;
    return whole > 0 ? static_cast<unsigned long>(std::min(whole, kMaxWhole)) : 0;
}

bool inWindow(float burst, float from, float to) {
    return burst == to || (burst < to && burst > from - kBurstWindow);
}

float rateAt(const ParticleSystemEmissionData& data, float t, float duration) {
    return std::max(Evaluate(data.rate, NormalizedTime(t, duration), 1.0f), 0.0f);
}

}  // namespace

void EmissionModule::Emit(const ParticleSystemReadOnlyState& readOnlyState, ParticleSystemEmissionState& state,
                          unsigned long& count, unsigned long& continuousCount, const ParticleSystemEmissionData& data,
                          engine::Vec3 emitterVelocity, float fromTime, float toTime, float dt, float duration) {
    if (data.m_Type != kEmissionTypeTime) {
        for (int i = 0; i < 3; ++i) {
            const float s = readOnlyState.globalScale[i];
            if (std::fabs(s) > kMinScaleComponent) emitterVelocity[i] /= s;
        }
        const float amount = rateAt(data, toTime, duration) * dt * glm::length(emitterVelocity);
        count = continuousCount = takeWhole(state, amount);
        return;
    }

    const float t0 = std::max(fromTime, 0.0f);
    const float t1 = std::max(toTime, 0.0f);
    float amount = 0;
    if (t1 >= t0) {
        amount = (t1 - t0) * rateAt(data, t1, duration);
    } else {
        // The cycle wrapped within the interval.
        amount = t1 * rateAt(data, t1, duration) + (duration - t0) * std::max(Evaluate(data.rate, 1.0f, 1.0f), 0.0f);
    }
    count = continuousCount = takeWhole(state, amount);

    const int bursts = std::min<int>(data.m_BurstCount, ParticleSystemEmissionData::kMaxBursts);
    for (int i = 0; i < bursts; ++i) {
        const float at = data.burstTimes[i];
        if (t1 >= t0) {
            if (inWindow(at, t0, t1)) count += data.burstParticleCounts[i];
        } else {
            if (inWindow(at, 0.0f, t1)) count += data.burstParticleCounts[i];
            if (inWindow(at, t0, duration + kBurstWindow)) count += data.burstParticleCounts[i];
        }
    }
}

void EmissionModule::CheckConsistency() {
    MinMaxCurve& rate = m_EmissionData.rate;
    rate.scalar = std::max(rate.scalar, 0.0f);
    rate.RebuildPolynomials();
    const int bursts = std::min<int>(m_EmissionData.m_BurstCount, ParticleSystemEmissionData::kMaxBursts);
    for (int i = 0; i < bursts; ++i) m_EmissionData.burstTimes[i] = std::max(m_EmissionData.burstTimes[i], 0.0f);
}

}  // namespace KPS
