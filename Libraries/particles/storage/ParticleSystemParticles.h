#pragma once

#include <cstddef>
#include <cstdint>

#include "particles/core/DynamicArray.h"
#include "particles/storage/ParticleSystemParticle.h"

namespace KPS {

/// The live particles of a system as a structure of arrays, one per attribute, all of one length, so that every pass
/// streams only what it uses. Rotational speed, axis of rotation and the emission accumulators of birth
/// sub-emitters are optional; once added they stay.
class ParticleSystemParticles {
public:
    static constexpr int kMaxEmitAccumulators = 2;

    size_t array_size() const { return position.size(); }
    /// New entries are not initialised.
    void array_resize(size_t n);
    void element_swap(size_t i, size_t j);
    void element_assign(size_t dst, size_t src);
    /// Appends the record's particle with no animated velocity and empty accumulators.
    void AddParticle(const ParticleSystemParticle& record);
    void CopyFromArrayAOS(const ParticleSystemParticle* records, int count);
    void CopyToArrayAOS(ParticleSystemParticle* records, int count) const;
    /// Lays every present array over n particles of the block, which must hold n x GetParticleSize() bytes and
    /// outlive the arrays' use of it.
    void array_assign_external(void* block, int n);
    /// Copies all of src to [offset, offset + its count), which must exist.
    void array_merge_preallocated(const ParticleSystemParticles& src, int offset, bool copyAxisOfRotation,
                                  bool copyEmitAccumulators);
    void array_assign(const ParticleSystemParticles& src);
    static void array_lerp(ParticleSystemParticles& out, const ParticleSystemParticles& a,
                           const ParticleSystemParticles& b, float t);

    void SetUsesAxisOfRotation();
    void SetUsesRotationalSpeed();
    void SetUsesCollisionEvents(bool uses) { usesCollisionEvents = uses; }
    bool GetUsesCollisionEvents() const { return usesCollisionEvents; }
    /// Asks for n accumulators; the store holds at most two, and further birth sub-emitters get none.
    void SetUsesEmitAccumulator(int n);

    static constexpr size_t GetParticleSize() { return sizeof(ParticleSystemParticle); }

    dynamic_array<engine::Vec3> position;
    dynamic_array<engine::Vec3> velocity;
    dynamic_array<engine::Vec3> animatedVelocity;
    dynamic_array<engine::Vec3> axisOfRotation;
    dynamic_array<float> rotation;
    dynamic_array<float> rotationalSpeed;
    dynamic_array<float> size;
    dynamic_array<uint32_t> color;
    dynamic_array<uint32_t> randomSeed;
    dynamic_array<float> lifetime;
    dynamic_array<float> startLifetime;
    dynamic_array<float> emitAccumulator[kMaxEmitAccumulators];
    bool usesAxisOfRotation = false;
    bool usesRotationalSpeed = false;
    bool usesCollisionEvents = false;
    int32_t numEmitAccumulators = 0;

private:
    // Calls f(array) for every present array.
    template <class F>
    void forEachArray(F&& f);
    // Calls f(stored value, record value) for particle i and every field of the record that the store keeps.
    template <class Self, class Record, class F>
    static void forEachField(Self& self, size_t i, Record& record, F&& f);
};

/// Sizes the array to n and zeroes it.
void InitializeEmitAccumulator(dynamic_array<float>& a, size_t n);

/// Render-pass values per particle; the renderer owns and frees the arrays.
struct ParticleSystemParticlesTempData {
    uint32_t* colors = nullptr;
    float* sizes = nullptr;
    /// Null unless the texture-sheet module is enabled.
    float* sheetIndices = nullptr;
    size_t capacity = 0;
    engine::Vec3* emitterPositions = nullptr;

    void element_swap(size_t i, size_t j);
};

}  // namespace KPS
