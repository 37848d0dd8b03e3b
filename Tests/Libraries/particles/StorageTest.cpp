/*
 * Fills small particle stores with records whose fields all follow from one number, changes them
 * by adding, killing, resizing, copying, merging or interpolating, and reads single array elements
 * back. The store keeps one array per particle property, so the tests check that these arrays stay
 * in step and that the optional ones join in once they are switched on. The last two tests cover
 * the random draws, which must reproduce fixed numbers, and a swap through borrowed pointers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "particles/core/Rand.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"
#include "particles/system/RecordEmit.h"

namespace KPS {
namespace {

// Position, lifetime and seed all carry x, so one number tells which particle ended up in a slot.
// The 9s are markers: they show whether an operation keeps the animated velocity and accumulators
// of a record or starts them afresh.
ParticleSystemParticle record(float x) {
    ParticleSystemParticle p;
    p.position = engine::Vec3(x, 0, 0);
    p.lifetime = x;
    p.startLifetime = 2 * x;
    p.randomSeed = static_cast<uint32_t>(x);
    p.animatedVelocity = engine::Vec3(9);
    p.emitAccumulator[0] = p.emitAccumulator[1] = 9;
    return p;
}

TEST(ParticleStore, StartsEmptyAndAddsWithFreshAnimatedValues) {
    ParticleSystemParticles store;
    EXPECT_EQ(store.array_size(), 0u);
    EXPECT_FALSE(store.GetUsesCollisionEvents());
    EXPECT_FALSE(store.usesRotationalSpeed);
    // Both accumulators go into use before the particle is added, so the add has to give each a
    // new element. The record carries 9 there, but the store must show 0.
    store.SetUsesEmitAccumulator(2);
    store.AddParticle(record(3));
    EXPECT_EQ(store.array_size(), 1u);
    EXPECT_EQ(store.animatedVelocity[0], engine::Vec3(0));
    EXPECT_EQ(store.emitAccumulator[1][0], 0);
    EXPECT_EQ(store.startLifetime[0], 6);
}

TEST(ParticleStore, KillingFillsTheHoleWithTheLastParticle) {
    ParticleSystemParticles store;
    for (int i = 0; i < 5; ++i) store.AddParticle(record(static_cast<float>(i + 1)));
    const ParticleSystemReadOnlyState settings;
    ParticleSystemState state(nullptr);  // no death sub-emitters
    size_t count = 5;
    // Index 2 holds x = 3. The last live particle, index 4 with x = 5, is copied over it and count
    // drops from 5 to 4 through the reference, so the order of particles is not kept.
    KillParticle(settings, state, store, 2, count);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(store.array_size(), 5u);  // the caller resizes
    EXPECT_EQ(store.position[2].x, 5);
    EXPECT_EQ(store.randomSeed[2], 5u);
    KillParticle(settings, state, store, 3, count);  // the last one: only the count drops
    EXPECT_EQ(count, 3u);
    const float kept[] = {1, 2, 5};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(store.position[i].x, kept[i]) << i;
}

TEST(ParticleStore, AccumulatorsFollowTheirCountUpToTwo) {
    ParticleSystemParticles store;
    for (int i = 0; i < 10; ++i) store.AddParticle(record(i));
    // The ten particles came in while no accumulator was in use, so switching them on has to size
    // both arrays to the present count and fill them with zeros.
    store.SetUsesEmitAccumulator(2);
    ASSERT_EQ(store.emitAccumulator[1].size(), 10u);
    EXPECT_EQ(store.emitAccumulator[1][9], 0);
    store.SetUsesEmitAccumulator(1);
    store.array_resize(12);
    EXPECT_EQ(store.emitAccumulator[0].size(), 12u);
    EXPECT_EQ(store.emitAccumulator[1].size(), 10u);  // kept, but no longer in use
    store.SetUsesEmitAccumulator(3);                  // a third birth sub-emitter gets none
    EXPECT_EQ(store.numEmitAccumulators, 2);
    EXPECT_EQ(store.emitAccumulator[1].size(), 12u);
}

TEST(ParticleStore, OptionalArraysStartAtTheirDefaults) {
    ParticleSystemParticles store;
    store.AddParticle(record(1));
    store.AddParticle(record(2));
    // The arrays are switched on with two particles already stored, so each must catch up to two
    // elements: 0 for the speed and the y axis for the axis of rotation.
    store.SetUsesRotationalSpeed();
    store.SetUsesAxisOfRotation();
    EXPECT_EQ(store.rotationalSpeed.size(), 2u);
    EXPECT_EQ(store.rotationalSpeed[1], 0);
    EXPECT_EQ(store.axisOfRotation[1], engine::Vec3(0, 1, 0));
    store.element_swap(0, 1);
    EXPECT_EQ(store.position[0].x, 2);
    // After the swap the lifetimes are 2, 1. Assigning to slot 1 from slot 0 makes them 2, 2,
    // which shows that the destination comes first.
    store.element_assign(1, 0);
    EXPECT_EQ(store.lifetime[1], 2);
}

TEST(ParticleStore, RecordsCopyBothWays) {
    ParticleSystemParticles store;
    store.SetUsesEmitAccumulator(1);
    store.array_resize(2);
    ParticleSystemParticle in[2] = {record(4), record(5)};
    // Unlike AddParticle, this copy takes the animated velocity and the accumulators in use as the
    // records have them, so the 9s arrive.
    store.CopyFromArrayAOS(in, 2);
    EXPECT_EQ(store.animatedVelocity[1], engine::Vec3(9));
    EXPECT_EQ(store.emitAccumulator[0][1], 9);
    ParticleSystemParticle out[2];
    out[0].emitAccumulator[1] = -1;
    store.CopyToArrayAOS(out, 2);
    EXPECT_EQ(out[1].position, in[1].position);
    EXPECT_EQ(out[0].emitAccumulator[0], 9);
    EXPECT_EQ(out[0].emitAccumulator[1], -1);  // not in use: left as it was
}

TEST(ParticleStore, ExternalBlockIsLeftAloneWhenTheStoreGrows) {
    // GetParticleSize is in bytes, hence the division to get the number of floats that three
    // particles take.
    std::vector<float> block(3 * ParticleSystemParticles::GetParticleSize() / sizeof(float), 0.5f);
    const std::vector<float> before = block;
    {
        ParticleSystemParticles store;
        store.array_assign_external(block.data(), 3);
        EXPECT_FALSE(store.position.owns_storage());
        EXPECT_EQ(store.position[2], engine::Vec3(0.5f));
        // A fourth particle does not fit the block of three, so the store moves to memory of its
        // own and takes the old elements along. The write below then cannot reach the block.
        store.array_resize(4);
        EXPECT_TRUE(store.position.owns_storage());
        EXPECT_EQ(store.position[2], engine::Vec3(0.5f));
        store.position[0] = engine::Vec3(7);
    }
    EXPECT_EQ(block, before);
}

TEST(ParticleStore, MergesAndInterpolates) {
    ParticleSystemParticles main;
    ParticleSystemParticles staging;
    main.AddParticle(record(1));
    staging.AddParticle(record(2));
    staging.AddParticle(record(3));
    // The merge writes into elements that must exist already: one particle plus two staged ones
    // makes three, and the staged ones go in from index 1.
    main.array_resize(3);
    main.array_merge_preallocated(staging, 1, false, false);
    EXPECT_EQ(main.position[2].x, 3);
    EXPECT_EQ(main.startLifetime[1], 4);

    ParticleSystemParticles copy;
    copy.array_assign(main);
    EXPECT_EQ(copy.array_size(), 3u);
    ParticleSystemParticles mixed;
    ParticleSystemParticles::array_lerp(mixed, main, copy, 0.25f);
    EXPECT_EQ(mixed.lifetime[2], 3);
    copy.position[0].x = 5;
    ParticleSystemParticles::array_lerp(mixed, main, copy, 0.25f);
    // A quarter of the way from 1 to 5: 1 + 0.25 * 4 = 2.
    EXPECT_FLOAT_EQ(mixed.position[0].x, 2);
}

TEST(Random, SeedsAndDraws) {
    // Needs the global counter at its starting value, so nothing run earlier in the same process
    // may have drawn from it.
    EXPECT_EQ(GetGlobalRandomSeed(), 4920u);
    EXPECT_EQ(GetGlobalRandomSeed(), 4921u);
    ResetGlobalRandomSeed();
    EXPECT_EQ(GetGlobalRandomSeed(), 4920u);

    EXPECT_EQ(GetParticleRandomInt(0, 0), 0x714AC516u);
    // The low 23 bits of the integer above, 0x4AC516 = 4900118, divided by 0x7FFFFF = 8388607 give
    // 0.58413965. With all 23 bits set the result is exactly 1, so the upper end is included.
    EXPECT_FLOAT_EQ(GetParticleRandom(0, 0), 0.58413965f);
    EXPECT_EQ(GetParticleRandomByte(0, 0), 149u);
    Rand rand(0);
    EXPECT_EQ(rand.Get(), 0x714AC516u);
    // A draw with a seed and an offset equals the first draw of a generator seeded with their sum,
    // so both ways must change together.
    for (uint32_t seed : {1u, 77u, 0xDEADBEEFu}) {
        Rand r(seed + 12);
        EXPECT_EQ(r.Get(), GetParticleRandomInt(seed, 12));
    }
    EXPECT_EQ(Rand::GetFloatFromInt(0x7FFFFF), 1.0f);
}

TEST(TempData, SwapsWhatItHolds) {
    uint32_t colors[2] = {1, 2};
    float sizes[2] = {3, 4};
    ParticleSystemParticlesTempData temp;
    temp.colors = colors;
    temp.sizes = sizes;
    // The struct points at the caller's arrays, so the swap shows in them directly. The pointers
    // not set here have to be skipped.
    temp.element_swap(0, 1);
    EXPECT_EQ(colors[0], 2u);
    EXPECT_EQ(sizes[0], 4);
}

}  // namespace
}  // namespace KPS
