#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "particles/curves/MinMaxCurve.h"
#include "particles/system/ParticleSystemModule.h"

namespace KPS {

class ParticleSystemReadOnlyState;

/// How far time emission has come between two intervals.
struct ParticleSystemEmissionState {
    /// The share of the interval between two continuous particles: 1 / amount, or 1 for less than 0.0001 particles.
    float interval = 0;
    /// The part of a particle left over from earlier intervals, in [0, 1).
    float carriedFraction = 0;
};

enum ParticleSystemEmissionType : int32_t { kEmissionTypeTime = 0, kEmissionTypeDistance = 1 };

/// A rate per second or per unit travelled, and up to four bursts at fixed times of the cycle.
struct ParticleSystemEmissionData {
    static constexpr int kMaxBursts = 4;

    int32_t m_Type = kEmissionTypeTime;
    /// Evaluated at the normalised system time with random factor 1, which takes the maximum curve or constant.
    MinMaxCurve rate;
    float burstTimes[kMaxBursts] = {0, 0, 0, 0};
    uint16_t burstParticleCounts[kMaxBursts] = {30, 30, 30, 30};
    /// Bursts in use; never more than four.
    uint8_t m_BurstCount = 0;
};

/// Decides how many particles a system starts in a time interval. Fractions carry over, and the spacing of the
/// continuous particles is handed to the start pass so that they spread over the step.
class EmissionModule : public ParticleSystemModule {
public:
    EmissionModule() : ParticleSystemModule(true) {}

    /// Advances `state`; `count` receives all particles to start, `continuousCount` those of the rate.
    static void Emit(const ParticleSystemReadOnlyState& readOnlyState, ParticleSystemEmissionState& state,
                     unsigned long& count, unsigned long& continuousCount, const ParticleSystemEmissionData& data,
                     engine::Vec3 emitterVelocity, float fromTime, float toTime, float dt, float duration);

    void CheckConsistency();

    const ParticleSystemEmissionData& GetEmissionData() const { return m_EmissionData; }
    ParticleSystemEmissionData& GetEmissionData() { return m_EmissionData; }

    /// "enabled", "m_Type", "rate", "cnt0".."cnt3", "time0".."time3", "m_BurstCount". A stored burst count above four
    /// keeps the first four.
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(m_EmissionData.m_Type, "m_Type");
        stream.Transfer(m_EmissionData.rate, "rate");
        static const char* const kCounts[] = {"cnt0", "cnt1", "cnt2", "cnt3"};
        static const char* const kTimes[] = {"time0", "time1", "time2", "time3"};
        for (int i = 0; i < ParticleSystemEmissionData::kMaxBursts; ++i) {
            stream.Transfer(m_EmissionData.burstParticleCounts[i], kCounts[i]);
        }
        for (int i = 0; i < ParticleSystemEmissionData::kMaxBursts; ++i) {
            stream.Transfer(m_EmissionData.burstTimes[i], kTimes[i]);
        }
        stream.Transfer(m_EmissionData.m_BurstCount, "m_BurstCount");
        if constexpr (Stream::kReading) {
            if (m_EmissionData.m_BurstCount > ParticleSystemEmissionData::kMaxBursts) {
                m_EmissionData.m_BurstCount = ParticleSystemEmissionData::kMaxBursts;
            }
        }
    }

private:
    ParticleSystemEmissionData m_EmissionData;
};

}  // namespace KPS
