/*
 * Moves particle data between a structure-of-arrays store, single-particle records, external
 * memory blocks and other stores. One index names the same particle in every present array, so
 * resizing, swapping and assigning go through one visitor over the arrays, and record copies
 * through another over matching fields. The usage flags and the accumulator count decide which
 * optional arrays take part, so settle them before laying out or copying data.
 */
#include "particles/storage/ParticleSystemParticles.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace KPS {

// Four vectors give 12 values, the scalars 7 and the accumulators 2: 21 x 4 = 84 bytes.
// array_assign_external uses at most the same 21 values per particle, so a new field must be added
// there too.
static_assert(ParticleSystemParticles::GetParticleSize() == 84, "one particle record is 21 four-byte values");

// An array that is switched off is skipped and keeps its old length, which is why the SetUses
// functions size an array when they switch it on.
template <class F>
void ParticleSystemParticles::forEachArray(F&& f) {
    f(position);
    f(velocity);
    f(animatedVelocity);
    if (usesAxisOfRotation) f(axisOfRotation);
    f(rotation);
    if (usesRotationalSpeed) f(rotationalSpeed);
    f(size);
    f(color);
    f(randomSeed);
    f(lifetime);
    f(startLifetime);
    for (int i = 0; i < numEmitAccumulators; ++i) f(emitAccumulator[i]);
}

// Self and Record are deduced with their constness, so one field list serves both copy directions;
// the callback decides which side is written.
template <class Self, class Record, class F>
void ParticleSystemParticles::forEachField(Self& self, size_t i, Record& r, F&& f) {
    f(self.position[i], r.position);
    f(self.velocity[i], r.velocity);
    f(self.animatedVelocity[i], r.animatedVelocity);
    f(self.rotation[i], r.rotation);
    f(self.size[i], r.size);
    f(self.color[i], r.color);
    f(self.randomSeed[i], r.randomSeed);
    f(self.lifetime[i], r.lifetime);
    f(self.startLifetime[i], r.startLifetime);
    if (self.usesRotationalSpeed) f(self.rotationalSpeed[i], r.rotationalSpeed);
    if (self.usesAxisOfRotation) f(self.axisOfRotation[i], r.axisOfRotation);
    for (int a = 0; a < self.numEmitAccumulators; ++a) f(self.emitAccumulator[a][i], r.emitAccumulator[a]);
}

void ParticleSystemParticles::array_resize(size_t n) {
    forEachArray([n](auto& a) { a.resize_uninitialized(n); });
}

void ParticleSystemParticles::element_swap(size_t i, size_t j) {
    forEachArray([i, j](auto& a) { std::swap(a[i], a[j]); });
}

void ParticleSystemParticles::element_assign(size_t dst, size_t src) {
    forEachArray([dst, src](auto& a) { a[dst] = a[src]; });
}

void ParticleSystemParticles::AddParticle(const ParticleSystemParticle& record) {
    const size_t n = array_size();
    array_resize(n + 1);
    forEachField(*this, n, record, [](auto& stored, const auto& value) { stored = value; });
    // A new particle starts without animated velocity and with empty emission accumulators.
    animatedVelocity[n] = engine::Vec3(0);
    for (int i = 0; i < numEmitAccumulators; ++i) emitAccumulator[i][n] = 0;
}

// Record fields whose optional array the store lacks keep the caller's values.
void ParticleSystemParticles::CopyToArrayAOS(ParticleSystemParticle* records, int count) const {
    for (int k = 0; k < count; ++k) {
        forEachField(*this, static_cast<size_t>(k), records[k],
                     [](const auto& stored, auto& value) { value = stored; });
    }
}

// Overwrites particles 0 to count - 1 without resizing, so the store must already be that long.
void ParticleSystemParticles::CopyFromArrayAOS(const ParticleSystemParticle* records, int count) {
    for (int k = 0; k < count; ++k) {
        forEachField(*this, static_cast<size_t>(k), records[k],
                     [](auto& stored, const auto& value) { stored = value; });
    }
}

// A cursor walks the block, one array after another. With n = 10 the rotation starts at float 90
// and the size at 100, or at 110 when rotational speed is used, so stores sharing a block need
// equal flags. A negative n counts as 0.
void ParticleSystemParticles::array_assign_external(void* block, int n) {
    auto* cursor = static_cast<float*>(block);
    const size_t count = static_cast<size_t>(std::max(n, 0));
    const auto take = [&cursor, count](auto& array, size_t floatsPerParticle) {
        using Element = std::remove_reference_t<decltype(array[0])>;
        array.assign_external(reinterpret_cast<Element*>(cursor), count);
        cursor += floatsPerParticle * count;
    };
    take(position, 3);
    take(velocity, 3);
    take(animatedVelocity, 3);
    take(rotation, 1);
    if (usesRotationalSpeed) take(rotationalSpeed, 1);
    take(size, 1);
    take(color, 1);
    take(randomSeed, 1);
    take(lifetime, 1);
    take(startLifetime, 1);
    if (usesAxisOfRotation) take(axisOfRotation, 3);
    for (int i = 0; i < numEmitAccumulators; ++i) take(emitAccumulator[i], 1);
}

// With offset 100 and 40 source particles, entries 100 to 139 are overwritten. This store's own
// flag and accumulator count choose what is read, so src must have those arrays filled as well.
void ParticleSystemParticles::array_merge_preallocated(const ParticleSystemParticles& src, int offset,
                                                       bool copyAxisOfRotation, bool copyEmitAccumulators) {
    const size_t m = src.array_size();
    if (m == 0) return;
    const size_t at = static_cast<size_t>(offset);
    const auto copy = [m, at](auto& to, const auto& from) {
        std::copy(from.begin(), from.begin() + m, to.begin() + at);
    };
    copy(position, src.position);
    copy(velocity, src.velocity);
    copy(animatedVelocity, src.animatedVelocity);
    copy(rotation, src.rotation);
    if (usesRotationalSpeed) copy(rotationalSpeed, src.rotationalSpeed);
    copy(size, src.size);
    copy(color, src.color);
    copy(randomSeed, src.randomSeed);
    copy(lifetime, src.lifetime);
    copy(startLifetime, src.startLifetime);
    if (copyAxisOfRotation) copy(axisOfRotation, src.axisOfRotation);
    if (copyEmitAccumulators) {
        for (int i = 0; i < numEmitAccumulators; ++i) copy(emitAccumulator[i], src.emitAccumulator[i]);
    }
}

// The flags are not copied: this store's settings choose which optional arrays are taken from src.
void ParticleSystemParticles::array_assign(const ParticleSystemParticles& src) {
    position = src.position;
    velocity = src.velocity;
    animatedVelocity = src.animatedVelocity;
    if (usesAxisOfRotation) axisOfRotation = src.axisOfRotation;
    rotation = src.rotation;
    if (usesRotationalSpeed) rotationalSpeed = src.rotationalSpeed;
    size = src.size;
    color = src.color;
    randomSeed = src.randomSeed;
    lifetime = src.lifetime;
    startLifetime = src.startLifetime;
    for (int i = 0; i < numEmitAccumulators; ++i) emitAccumulator[i] = src.emitAccumulator[i];
}

// b is read at every index of a, so it must be at least as long. Size, colour, seed, start
// lifetime, axis and accumulators of `out` are not written. With t = 0.25, lifetimes 2 and 6 give
// 0.75 x 2 + 0.25 x 6 = 3.
void ParticleSystemParticles::array_lerp(ParticleSystemParticles& out, const ParticleSystemParticles& a,
                                         const ParticleSystemParticles& b, float t) {
    const size_t n = a.array_size();
    out.array_resize(n);
    const bool speeds = a.usesRotationalSpeed && out.usesRotationalSpeed;
    for (size_t i = 0; i < n; ++i) {
        out.position[i] = Lerp(a.position[i], b.position[i], t);
        out.velocity[i] = Lerp(a.velocity[i], b.velocity[i], t);
        out.animatedVelocity[i] = Lerp(a.animatedVelocity[i], b.animatedVelocity[i], t);
        out.rotation[i] = std::fma(t, b.rotation[i], (1 - t) * a.rotation[i]);
        if (speeds) out.rotationalSpeed[i] = std::fma(t, b.rotationalSpeed[i], (1 - t) * a.rotationalSpeed[i]);
        out.lifetime[i] = std::fma(t, b.lifetime[i], (1 - t) * a.lifetime[i]);
    }
}

// Every call refills the whole array, so a repeated call discards axes already set.
void ParticleSystemParticles::SetUsesAxisOfRotation() {
    usesAxisOfRotation = true;
    axisOfRotation.resize_uninitialized(array_size());
    std::fill(axisOfRotation.begin(), axisOfRotation.end(), engine::Vec3(0, 1, 0));
}

void ParticleSystemParticles::SetUsesRotationalSpeed() {
    usesRotationalSpeed = true;
    rotationalSpeed.resize_uninitialized(array_size());
    std::fill(rotationalSpeed.begin(), rotationalSpeed.end(), 0.0f);
}

// Only accumulators above the current count are zeroed: going from 1 to 2 keeps the running values
// of the first. A request for 5 is cut to 2.
void ParticleSystemParticles::SetUsesEmitAccumulator(int n) {
    n = std::clamp(n, 0, kMaxEmitAccumulators);
    for (int i = numEmitAccumulators; i < n; ++i) InitializeEmitAccumulator(emitAccumulator[i], array_size());
    numEmitAccumulators = n;
}

void InitializeEmitAccumulator(dynamic_array<float>& a, size_t n) {
    a.resize_uninitialized(n);
    std::fill(a.begin(), a.end(), 0.0f);
}

// Must accompany the store's element_swap for the same pair, or colours and sizes end up on the
// wrong particles.
void ParticleSystemParticlesTempData::element_swap(size_t i, size_t j) {
    std::swap(colors[i], colors[j]);
    std::swap(sizes[i], sizes[j]);
    if (sheetIndices != nullptr) std::swap(sheetIndices[i], sheetIndices[j]);
}

}  // namespace KPS
