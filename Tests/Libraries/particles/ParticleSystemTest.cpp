/*
 * Plays whole particle systems through the global manager and checks particle counts, clocks,
 * sub-emitters, groups and the quads that the renderer writes. The usual path is to take a quiet
 * node, change its settings, add bursts, call AwakeFromLoad, which starts it and enters it in the
 * manager, and then run frames. The manager is shared by all tests, and a frame updates every
 * system in it, not just the node under test. Seeds are fixed, so runs repeat exactly. The last
 * test damages one setting at a time and requires that the particles still hold finite numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "particles/modules/ClampVelocityModule.h"
#include "particles/modules/ColorModules.h"
#include "particles/modules/RotationModules.h"
#include "particles/modules/SizeModules.h"
#include "particles/modules/SubEmitterModules.h"
#include "particles/modules/UVModule.h"
#include "particles/modules/VelocityModules.h"
#include "particles/render/ParticleSystemRenderer.h"
#include "particles/system/ParticleSystemManager.h"
#include "particles/system/RParticleSystem.h"

namespace KPS {
namespace {

// A node that emits only what a test asks for: no shape, no rate, particles of a second's life at rest.
engine::RefPtr<RParticleSystem> quietSystem(uint32_t seed = 3) {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    node->GetReadOnlyState().randomSeed = seed;
    node->GetShapeModule().enabled = false;
    // Only the scalar is set to 0, so a test turns emission on again by writing the scalar alone.
    node->GetEmissionModule().GetEmissionData().rate.scalar = 0;
    node->GetInitialModule().startSpeed.scalar = 0;
    return node;
}

// Fills the next free slot and then raises the count. Nothing here checks the size of the arrays,
// so a test must not add more bursts than they hold.
void addBurst(RParticleSystem& node, float time, uint16_t count) {
    ParticleSystemEmissionData& data = node.GetEmissionModule().GetEmissionData();
    data.burstTimes[data.m_BurstCount] = time;
    data.burstParticleCounts[data.m_BurstCount] = count;
    ++data.m_BurstCount;
}

// Every frame has the same length dt, and n frames advance all managed systems by n x dt before
// their own speed and delay are applied.
void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) gParticleSystemManager.Update(dt);
}

TEST(ParticleManager, RemovalMovesTheLastIntoTheHole) {
    engine::RefPtr<RParticleSystem> a = quietSystem();
    engine::RefPtr<RParticleSystem> b = quietSystem();
    engine::RefPtr<RParticleSystem> c = quietSystem();
    for (auto* s : {a.get(), b.get(), c.get()}) s->AddToManager();
    a->AddToManager();  // already there
    // The exact count relies on the global manager being empty when the test starts, and it shows
    // that a second AddToManager is no second entry.
    ASSERT_EQ(gParticleSystemManager.systems.size(), 3u);
    c->RemoveFromManager();
    EXPECT_EQ(b->GetManagerIndex(), 1);
    // The order is now a, b. Removing a moves b from the end to index 0, and b's stored index has
    // to follow, or its own removal later would hit the wrong slot.
    a->RemoveFromManager();
    EXPECT_EQ(gParticleSystemManager.systems[0], b.get());
    EXPECT_EQ(b->GetManagerIndex(), 0);
    EXPECT_EQ(a->GetManagerIndex(), -1);
}

TEST(ParticleSystem, AOneShotRunEndsAndLeavesTheManager) {
    engine::RefPtr<RParticleSystem> node = quietSystem();
    node->GetReadOnlyState().looping = false;
    node->GetReadOnlyState().lengthInSec = 1;
    node->GetInitialModule().startLifetime.scalar = 0.5f;
    addBurst(*node, 0, 5);
    node->AwakeFromLoad();
    EXPECT_TRUE(node->IsPlaying());
    // A burst at time 0 fires within the first frame.
    frames(1, 0.02f);
    EXPECT_EQ(node->GetParticleCount(), 5u);
    frames(30, 0.02f);  // the particles die at 0.5 s
    EXPECT_EQ(node->GetParticleCount(), 0u);
    // No particle is left after 0.62 s, but the run lasts 1 s, so an empty system still counts as
    // playing.
    EXPECT_TRUE(node->IsPlaying());
    frames(30, 0.02f);  // the run ends at 1 s
    EXPECT_FALSE(node->IsPlaying());
    EXPECT_EQ(node->GetManagerIndex(), -1);
}

TEST(ParticleSystem, FramesAreCutIntoEqualSubSteps) {
    engine::RefPtr<RParticleSystem> node = quietSystem();
    node->GetReadOnlyState().speed = 2;
    node->GetEmissionModule().GetEmissionData().rate.scalar = 40;  // one particle per sub-step of 0.025 s
    node->AwakeFromLoad();
    frames(1, 0.05f);
    // 0.05 s at speed 2 are 0.1 s of simulated time, cut into four steps of 0.025 s. At a rate of
    // 40 each step emits 40 x 0.025 = 1 particle, and no time is left over.
    EXPECT_NEAR(node->GetState().time, 0.1f, 1e-6f);
    EXPECT_EQ(node->GetParticleCount(), 4u);
    EXPECT_NEAR(node->GetState().unsimulatedTime, 0, 1e-6f);

    node->GetReadOnlyState().speed = -1;  // nothing at all
    frames(1, 0.05f);
    EXPECT_NEAR(node->GetState().time, 0.1f, 1e-6f);
}

TEST(ParticleSystem, AFrameSimulatesAtMostAThousandStepsWhateverTheSpeed) {
    for (const float speed : {1e30f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        SCOPED_TRACE(speed);
        engine::RefPtr<RParticleSystem> node = quietSystem();
        node->GetReadOnlyState().speed = speed;
        node->AwakeFromLoad();
        frames(1, 0.05f);
        // The time carried to the next frame stays within a step however much was asked for. NaN
        // fails the comparison, so the carried time must also be a number.
        EXPECT_LE(node->GetState().unsimulatedTime, 0.03f);
    }
}

TEST(ParticleSystem, AnEndlessRateFillsTheSystemAndNoMore) {
    engine::RefPtr<RParticleSystem> node = quietSystem();
    // 0.02 s at this rate ask for 2e28 particles, far beyond an integer, so the count has to be
    // limited before it is used as one.
    node->GetEmissionModule().GetEmissionData().rate.scalar = 1e30f;
    node->GetInitialModule().maxNumParticles = 50;
    node->AwakeFromLoad();
    frames(1, 0.02f);
    EXPECT_EQ(node->GetParticleCount(), 50u);
}

TEST(ParticleSystem, StartDelayEatsSimulatedTimeFirst) {
    engine::RefPtr<RParticleSystem> node = quietSystem();
    node->GetReadOnlyState().startDelay = 0.5f;
    node->AwakeFromLoad();
    frames(1, 0.2f);
    EXPECT_NEAR(node->GetState().delayLeft, 0.3f, 1e-6f);
    frames(1, 0.2f);
    EXPECT_NEAR(node->GetState().delayLeft, 0.1f, 1e-6f);
    // The system's clock stands still while the delay runs.
    EXPECT_EQ(node->GetState().time, 0);
    frames(1, 0.2f);  // 0.1 s left after the delay: three steps of 0.2 / 7 s, the rest carried
    EXPECT_NEAR(node->GetState().time, 3 * 0.2f / 7, 1e-6f);
    EXPECT_NEAR(node->GetState().unsimulatedTime, 0.1f - 3 * 0.2f / 7, 1e-6f);
}

TEST(ParticleSystem, TheCapDropsWhatHasNoRoom) {
    engine::RefPtr<RParticleSystem> node = quietSystem();
    node->GetInitialModule().maxNumParticles = 30;
    // No particle dies during the test, so no room is freed and the count shows the cap alone.
    node->GetInitialModule().startLifetime.scalar = 100;
    addBurst(*node, 0, 100);
    node->AwakeFromLoad();
    frames(1, 0.02f);
    EXPECT_EQ(node->GetParticleCount(), 30u);

    engine::RefPtr<RParticleSystem> negative = quietSystem();
    negative->GetInitialModule().maxNumParticles = -4;  // from a setter: counts as 0
    addBurst(*negative, 0, 10);
    negative->AwakeFromLoad();
    frames(1, 0.02f);
    EXPECT_EQ(negative->GetParticleCount(), 0u);
}

// The store grows to the smaller of the cap and size + added, and the returned index is where the
// new particles begin. For 3 + 4 under 5 that is size 5 and index 3. When nothing fits, the index
// equals the new size, so a loop from it to the end does nothing.
TEST(ParticleSystem, NewParticlesGoBehindTheOldAsFarAsTheCapAllows) {
    const struct {
        size_t size, added;
        int cap;
        size_t grown, first;
    } cases[] = {
        {3, 4, 5, 5, 3},  // cut to the cap
        {5, 2, 5, 5, 5},  // full: nothing new
        {5, 1, 2, 2, 2},  // a cap lowered below the size cuts the old ones too
        {0, 3, 9, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " + " << c.added << " under " << c.cap);
        engine::RefPtr<RParticleSystem> node = quietSystem();
        node->GetInitialModule().maxNumParticles = c.cap;
        ParticleSystemParticles store;
        store.array_resize(c.size);
        EXPECT_EQ(node->AddNewParticles(store, c.added), c.first);
        EXPECT_EQ(store.array_size(), c.grown);
    }
}

TEST(ParticleSystem, KeptUpdatingItEmitsNoMoreAndCulledItEmptiesAndLeaves) {
    engine::RefPtr<RParticleSystem> node = quietSystem();
    node->GetEmissionModule().GetEmissionData().rate.scalar = 100;
    node->GetInitialModule().startLifetime.scalar = 10;
    node->GetReadOnlyState().playOnAwake = false;
    node->AwakeFromLoad();
    ASSERT_FALSE(node->IsPlaying());
    // The burst is added after the node awoke but before it plays, so it still fires at time 0.
    addBurst(*node, 0, 4);
    node->Play(false);
    frames(5, 0.02f);
    const size_t alive = node->GetParticleCount();
    // More than the burst's four shows that the rate emitted as well, so the unchanged count
    // further down does mean that both have stopped.
    ASSERT_GT(alive, 4u);

    node->KeepUpdating();
    EXPECT_TRUE(node->IsPlaying());
    const float before = node->GetState().time;
    frames(5, 0.02f);
    // With lives of 10 s no particle dies here; an equal count therefore means that none was
    // emitted, while the clock below keeps running.
    EXPECT_EQ(node->GetParticleCount(), alive);
    EXPECT_GT(node->GetState().time, before);
    EXPECT_NE(node->GetManagerIndex(), -1);

    // Culling does at once what stopping leaves to time: the particles go and the node leaves the
    // manager.
    node->Cull();
    EXPECT_TRUE(node->GetState().culled);
    EXPECT_EQ(node->GetParticleCount(), 0u);
    EXPECT_EQ(node->GetManagerIndex(), -1);
}

TEST(ParticleSystem, GravityAndMotionAreIntegrated) {
    engine::RefPtr<RParticleSystem> node = quietSystem();
    node->GetInitialModule().gravityModifier = 1;
    node->GetInitialModule().startLifetime.scalar = 10;
    addBurst(*node, 0, 1);
    node->AwakeFromLoad();
    frames(1, 0.02f);  // born at the end of the first step
    ASSERT_EQ(node->GetParticleCount(), 1u);
    frames(50, 0.02f);
    EXPECT_NEAR(node->GetParticles().velocity[0].y, -9.8f, 1e-3f);
    // The velocity is advanced before the position. Over 50 steps of 0.02 s the fall is 9.8 x 0.02
    // x 0.02 x (1 + ... + 50) = 4.998, which is where the 1.02 comes from. The opposite order
    // would give 0.98 and miss the tolerance.
    EXPECT_NEAR(node->GetParticles().position[0].y, -9.8f * 0.5f * 1.02f, 0.02f);  // about g t^2 / 2
}

TEST(ParticleSystem, TheClosedFormRebuildsParticlesFromTheirEmissions) {
    engine::RefPtr<RParticleSystem> node = quietSystem();
    node->GetInitialModule().startSpeed.scalar = 10;
    addBurst(*node, 0, 3);
    node->AwakeFromLoad();
    // The two halves of an update are called directly, without the manager, so that 0.1 s is
    // simulated in closed form.
    RParticleSystem::Update0(*node, node->GetReadOnlyState(), node->GetState(), 0.1f);
    RParticleSystem::Update1(*node, node->GetParticles(), 0.1f, false, true);  // four steps of 0.025 s
    // The whole burst is one record. The particles are computed from it: at age 0.075 s and speed
    // 10 they are at 0.75, with 1 - 0.075 = 0.925 s left to live.
    ASSERT_EQ(node->GetState().emitReplays.size(), 1u);
    EXPECT_NEAR(node->GetState().emitReplays[0].ageAtEmit, 0.075f, 1e-6f);  // born at the end of the first step
    ASSERT_EQ(node->GetParticleCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(node->GetParticles().position[i].z, 0.75f, 1e-5f);
        EXPECT_NEAR(node->GetParticles().lifetime[i], 0.925f, 1e-6f);
    }
    // Bounds of such a system come from its curves, not from where its particles are: speed 10 for a life of 1 s.
    EXPECT_NEAR(node->GetState().bounds.max.z, 10, 1e-5f);
}

TEST(ParticleGroups, TimelineEventsActOnTheWholeGroup) {
    engine::RefPtr<RParticleSystem> root = quietSystem();
    engine::RefPtr<RParticleSystem> child = quietSystem();
    root->addChild(child.get());
    root->AwakeFromLoadTree();
    ASSERT_NE(child->GetManagerIndex(), -1);
    // The event is sent to the child, yet the root leaves the manager as well: any member stands
    // for its whole group.
    child->triggerSandoveTimelineEvent(kTimelinePause);
    EXPECT_EQ(root->GetManagerIndex(), -1);
    EXPECT_EQ(child->GetManagerIndex(), -1);
    // Codes without a meaning here must not wake the paused group.
    for (int code : {0, 5}) child->triggerSandoveTimelineEvent(code);
    EXPECT_EQ(root->GetManagerIndex(), -1);
    child->triggerSandoveTimelineEvent(kTimelineResume);
    EXPECT_NE(root->GetManagerIndex(), -1);
    EXPECT_NE(child->GetManagerIndex(), -1);

    // The child is stopped and set not to play on awake, so only the event can start it. The event
    // must then leave that setting as it found it.
    child->Stop();
    child->GetReadOnlyState().playOnAwake = false;
    root->triggerSandoveTimelineEvent(kTimelineClearAndPlay);
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_FALSE(child->GetReadOnlyState().playOnAwake);
}

TEST(ParticleGroups, AwakeSkipsInvisibleBranchesButPlayDoesNot) {
    engine::RefPtr<RParticleSystem> root = quietSystem();
    engine::RefPtr<RParticleSystem> hidden = quietSystem();
    engine::RefPtr<RParticleSystem> below = quietSystem();
    root->addChild(hidden.get());
    hidden->addChild(below.get());
    // Only the middle node is invisible. The one below it is visible itself and is skipped at
    // awake because of its parent.
    hidden->setVisible(false);
    for (auto* s : {root.get(), hidden.get(), below.get()}) s->GetReadOnlyState().playOnAwake = false;
    root->ClearAndPlayTree();
    root->StopAndClearTree();
    root->AwakeFromLoadTree();
    EXPECT_EQ(below->GetManagerIndex(), -1);
    // An explicit play reaches through the invisible node to the one below.
    root->PlayTree();
    EXPECT_TRUE(below->IsPlaying());
}

TEST(SubEmitters, BirthChildrenAreFedByTheParentsParticles) {
    engine::RefPtr<RParticleSystem> parent = quietSystem();
    parent->GetInitialModule().startLifetime.scalar = 10;
    addBurst(*parent, 0, 2);
    engine::RefPtr<RParticleSystem> children[3] = {quietSystem(5), quietSystem(6), quietSystem(7)};
    // The children differ only in their seeds, so the two that are served must end up with equal
    // counts.
    for (auto& child : children) {
        child->GetSubEmitterModule().enabled = true;
        child->GetEmissionModule().GetEmissionData().rate.scalar = 50;  // one particle per 0.02 s of parent life
        child->GetInitialModule().startLifetime.scalar = 10;
        parent->addChild(child.get());
        child->AwakeFromLoad();
    }
    parent->AwakeFromLoad();
    frames(11, 0.02f);
    EXPECT_TRUE(children[1]->GetState().subEmitterChild);
    // A child's own emission is off. Its particles come from the parent, once per parent particle
    // and step.
    EXPECT_TRUE(children[1]->GetState().emissionStopped);
    // Two parent particles at 50 per second over the ten frames after their birth should give
    // about 20, so more than 10 leaves a margin for rounding.
    EXPECT_GT(children[0]->GetParticleCount(), 10u);
    EXPECT_EQ(children[0]->GetParticleCount(), children[1]->GetParticleCount());
    EXPECT_EQ(children[2]->GetParticleCount(), 0u);  // the store has accumulators for two
    children[1]->Play();
    EXPECT_TRUE(children[1]->GetState().emissionStopped);  // a sub-emitter ignores Play
}

TEST(SubEmitters, AChildStaysWithinItsCapAcrossSteps) {
    // Each step stages new particles and merges them into the main store; together they never pass the cap.
    engine::RefPtr<RParticleSystem> parent = quietSystem();
    parent->GetInitialModule().startLifetime.scalar = 10;
    addBurst(*parent, 0, 2);
    engine::RefPtr<RParticleSystem> child = quietSystem(5);
    child->GetSubEmitterModule().enabled = true;
    child->GetEmissionModule().GetEmissionData().rate.scalar = 50;
    child->GetInitialModule().startLifetime.scalar = 10;
    // Two parent particles feed two new ones per frame, so the cap of 3 is reached part way
    // through a frame's share.
    child->GetInitialModule().maxNumParticles = 3;
    parent->addChild(child.get());
    child->AwakeFromLoad();
    parent->AwakeFromLoad();
    for (int i = 0; i < 10; ++i) {
        frames(1, 0.02f);
        // Staged particles are not yet part of the particle count, so the cap is checked on the
        // sum of both stores.
        EXPECT_LE(child->GetParticleCount() + child->GetStagingParticles().array_size(), 3u) << i;
    }
    // The cap is reached and held; nothing dies within 10 s.
    EXPECT_EQ(child->GetParticleCount(), 3u);
}

TEST(SubEmitters, AnInheritedSizeIsTheParentParticlesOwn) {
    // The parent's size module picks a random share of the size per particle, from the particle's seed; a child that
    // inherits the size sees each parent particle's own share.
    engine::RefPtr<RParticleSystem> parent = quietSystem();
    parent->GetInitialModule().startLifetime.scalar = 10;
    addBurst(*parent, 0, 2);
    SizeModule& sizes = parent->GetSizeModule();
    sizes.enabled = true;
    sizes.curve.minMaxState = kMMCTwoConstants;
    // Between constants 0 and 1 the size factor equals the particle's random factor. The keys are
    // edited before Rebuild, which would otherwise bake the old ones.
    sizes.curve.maxCurve().GetKey(0).value = 1;
    sizes.curve.minCurve().GetKey(0).value = 0;
    sizes.curve.Rebuild();
    engine::RefPtr<RParticleSystem> child = quietSystem(5);
    child->GetSubEmitterModule().enabled = true;
    child->GetSubEmitterModule().SetInherit(kInheritSize, true);
    child->GetEmissionModule().GetEmissionData().rate.scalar = 50;
    child->GetInitialModule().startLifetime.scalar = 10;
    parent->addChild(child.get());
    child->AwakeFromLoad();
    parent->AwakeFromLoad();
    frames(3, 0.02f);
    const ParticleSystemParticles& born = child->GetParticles();
    ASSERT_GE(born.array_size(), 2u);
    std::vector<float> expected;
    for (size_t i = 0; i < 2; ++i) {
        ParticleSystemParticle record;
        // The curve does not change with age, so a record that holds nothing but the parent's seed
        // yields the same share as the real particle.
        record.randomSeed = parent->GetParticles().randomSeed[i];
        // UpdateSingle changes the size passed in, so starting from 1 leaves the share itself.
        float size = 1;
        sizes.UpdateSingle(record, true, size);
        expected.push_back(size);
    }
    // Were both shares equal, the test could not tell a particle's own share from that of its
    // neighbour.
    ASSERT_NE(expected[0], expected[1]);
    for (size_t i = 0; i < born.array_size(); ++i) {
        EXPECT_TRUE(born.size[i] == expected[0] || born.size[i] == expected[1]) << i << " " << born.size[i];
    }
}

TEST(SubEmitters, DeathChildrenFireTheirBurstsOncePerDeath) {
    engine::RefPtr<RParticleSystem> parent = quietSystem();
    parent->GetInitialModule().startLifetime.scalar = 0.1f;
    addBurst(*parent, 0, 3);
    engine::RefPtr<RParticleSystem> child = quietSystem(9);
    child->GetSubEmitterModule().enabled = true;
    child->GetSubEmitterModule().subEmitterType = kSubEmitterDeath;
    // Over 0.0001 s the rate is worth a thousandth of a particle, which is not saved up from one
    // death to the next.
    child->GetEmissionModule().GetEmissionData().rate.scalar = 10;  // its share over 0.0001 s is lost
    child->GetInitialModule().startLifetime.scalar = 10;
    addBurst(*child, 0, 5);
    parent->addChild(child.get());
    parent->AwakeFromLoad();
    frames(10, 0.02f);
    EXPECT_EQ(parent->GetParticleCount(), 0u);
    // Three deaths with a burst of five each. The child's particles live for 10 s, so all of them
    // are still there to be counted.
    EXPECT_EQ(child->GetParticleCount(), 15u);
}

TEST(SubEmitters, AChildRemovedAfterAShortFrameIsNoLongerFed) {
    // A frame too short for the end-of-frame pass leaves its sub-emitter lists behind; the next frame drops them even
    // when no child serves any more, so a removed child (which may be gone) gets nothing from the deaths.
    engine::RefPtr<RParticleSystem> parent = quietSystem();
    parent->GetInitialModule().startLifetime.scalar = 0.01f;
    addBurst(*parent, 0, 3);
    engine::RefPtr<RParticleSystem> child = quietSystem(9);
    child->GetSubEmitterModule().enabled = true;
    child->GetSubEmitterModule().subEmitterType = kSubEmitterDeath;
    child->GetInitialModule().startLifetime.scalar = 10;
    addBurst(*child, 0, 5);
    parent->addChild(child.get());
    parent->AwakeFromLoad();
    frames(1, 0.02f);
    // The particles are born at the end of the frame's step, so they survive it although they live
    // for only 0.01 s.
    ASSERT_EQ(parent->GetParticleCount(), 3u);
    // Short enough to skip the pass at the end of the frame. The particles have most of their life
    // left and die in the full frame after the child is gone.
    frames(1, 0.00005f);
    parent->removeChild(child.get());
    frames(1, 0.02f);
    EXPECT_EQ(parent->GetParticleCount(), 0u);
    // The test's own reference keeps the removed child alive, so both of its stores can still be
    // looked at.
    EXPECT_EQ(child->GetParticleCount() + child->GetStagingParticles().array_size(), 0u);
}

TEST(SubEmitters, ADistanceChildDoesNotEmitFromItsOwnMovement) {
    engine::RefPtr<RParticleSystem> parent = quietSystem();
    engine::RefPtr<RParticleSystem> child = quietSystem(4);
    child->GetSubEmitterModule().enabled = true;
    child->GetReadOnlyState().moveWithTransform = false;
    ParticleSystemEmissionData& data = child->GetEmissionModule().GetEmissionData();
    data.m_Type = kEmissionTypeDistance;
    data.rate.scalar = 10;
    parent->addChild(child.get());
    parent->AwakeFromLoad();
    child->AwakeFromLoad();
    for (int i = 0; i < 10; ++i) {
        // Each move covers 10 units, which at 10 particles per unit would mean 100 if the child
        // emitted by itself. The parent has no particles either, so nothing may appear.
        child->setPosition(10.0f * static_cast<float>(i), 0);
        frames(1, 0.02f);
    }
    EXPECT_EQ(child->GetParticleCount(), 0u);
}

TEST(ParticleSystem, AFrameMovedBeyondAFloatLeavesNoParticleForeverAndEmittingGoesOn) {
    // The distance to the first position overflows a float when squared, and the distance to the
    // second is NaN. Either could spoil the distance kept between frames or the particles placed
    // along the way.
    for (const float far : {3e38f, std::nanf("")}) {
        SCOPED_TRACE(far);
        engine::RefPtr<RParticleSystem> node = quietSystem();
        node->GetReadOnlyState().moveWithTransform = false;
        node->GetInitialModule().startLifetime.scalar = 0.1f;
        node->GetInitialModule().maxNumParticles = 1000;
        ParticleSystemEmissionData& data = node->GetEmissionModule().GetEmissionData();
        data.m_Type = kEmissionTypeDistance;
        data.rate.scalar = 1;
        node->AwakeFromLoad();
        node->Play();
        frames(1, 0.02f);
        node->setPosition(far, 0);
        frames(1, 0.02f);
        // The way back is just as extreme, so its particles too must be gone after the 0.6 s that
        // follow.
        node->setPosition(0, 0);
        frames(30, 0.02f);  // longer than any particle of that frame lives
        EXPECT_EQ(node->GetParticleCount(), 0u);
        node->setPosition(10, 0);  // ten more units travelled
        frames(1, 0.02f);
        // At one particle per unit, 10 units give 10. An infinite or NaN remainder from the far
        // move would show here.
        EXPECT_EQ(node->GetParticleCount(), 10u);
    }
}

// Sets up three particles of size 2 and puts the one at index 1 at (10, 20, 0) without rotation,
// so the corners of its quad can be worked out by hand. The tests call render() without running
// more frames, so the particles stay where they were put.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = quietSystem();
        node->GetInitialModule().startLifetime.scalar = 10;
        node->GetInitialModule().startSize.scalar = 2;
        node->GetReadOnlyState().globalScale = engine::Vec3(1);
        addBurst(*node, 0, 3);
        node->AwakeFromLoad();
        frames(1, 0.02f);
        // A failed assertion here keeps the test body from running, which would index particles
        // that do not exist.
        ASSERT_EQ(node->GetParticleCount(), 3u);
        node->GetParticles().position[1] = {10, 20, 0};
        node->GetParticles().rotation[1] = 0;
        // Render receives a bare pointer, so there must be room for one quad per particle
        // beforehand.
        quads.resize(3);
    }
    size_t render() { return node->GetRenderer().Render(*node, quads.data(), engine::Mat4(1)); }

    engine::RefPtr<RParticleSystem> node;
    std::vector<engine::Quad> quads;
};

TEST_F(RendererTest, AMergeAppendsTheParticlesInWorldSpaceBehindTheOffset) {
    ParticleSystemParticles& own = node->GetParticles();
    own.velocity[1] = {1, 0, 0};
    node->setPosition({100, 50});
    node->setScale(2);
    std::vector<uint32_t> colors(5);
    std::vector<float> sizes(5);
    ParticleSystemParticlesTempData temp;
    // The record only points into the two vectors; they must outlive it and keep their size.
    temp.colors = colors.data();
    temp.sizes = sizes.data();
    temp.capacity = 5;
    for (const bool moves : {true, false}) {
        SCOPED_TRACE(moves);
        node->GetReadOnlyState().moveWithTransform = moves;
        ParticleSystemParticles combined;
        combined.array_resize(5);
        // The first slot is taken as already filled. Particle 1 therefore lands at index 2, and
        // three particles move the offset from 1 to 4.
        int32_t offset = 1;
        ParticleSystemRenderer::CombineParticleBuffersRec(offset, combined, temp, *node, false, false);
        EXPECT_EQ(offset, 1) << "asked not to merge";
        ParticleSystemRenderer::CombineParticleBuffersRec(offset, combined, temp, *node, true, false);
        EXPECT_EQ(offset, 4);
        // Particles that move with the node are stored in its space: (10, 20) x 2 + (100, 50) =
        // (120, 90). World-space particles are copied unchanged. Velocity takes the scale but not
        // the position.
        EXPECT_EQ(combined.position[2], moves ? engine::Vec3(120, 90, 0) : engine::Vec3(10, 20, 0));
        EXPECT_EQ(combined.velocity[2], moves ? engine::Vec3(2, 0, 0) : engine::Vec3(1, 0, 0));
        EXPECT_EQ(sizes[2], 2);
    }
}

TEST_F(RendererTest, ABillboardIsASquareAroundTheParticle) {
    ASSERT_EQ(render(), 3u);
    const engine::Quad& q = quads[1];
    // Size 2 means 1 to each side of the centre (10, 20), with y pointing up.
    EXPECT_EQ(q.tl.position, engine::Vec3(9, 21, 0));
    EXPECT_EQ(q.bl.position, engine::Vec3(9, 19, 0));
    EXPECT_EQ(q.tr.position, engine::Vec3(11, 21, 0));
    EXPECT_EQ(q.br.position, engine::Vec3(11, 19, 0));
    EXPECT_EQ(q.tl.color, engine::Color4B(255, 255, 255, 255));
}

TEST_F(RendererTest, ModesWithoutGeometryDrawNothing) {
    for (int32_t mode : {4, 7, -1}) {
        node->GetRenderer().data.m_RenderMode = mode;
        EXPECT_EQ(render(), 0u) << mode;
    }
}

TEST_F(RendererTest, SortingReordersTheStore) {
    ParticleSystemParticles& ps = node->GetParticles();
    // The value is the life left, so with equal spans the smallest belongs to the oldest particle.
    ps.lifetime[0] = 5;  // oldest
    ps.lifetime[1] = 9;  // youngest
    ps.lifetime[2] = 7;
    node->GetRenderer().data.m_SortMode = kSortOldestInFront;  // the youngest is drawn first, the oldest last
    render();
    EXPECT_EQ(ps.lifetime[0], 9);
    EXPECT_EQ(ps.lifetime[2], 5);
    // The position has moved along with the lifetime: sorting swaps whole particles, and an index
    // taken before a render may name another one afterwards.
    EXPECT_EQ(ps.position[0], engine::Vec3(10, 20, 0));
    node->GetRenderer().data.m_SortMode = 9;  // unknown: array order stays
    // Any sort by age would move this particle away from the front, so its staying there shows
    // that no sort took place.
    ps.lifetime[0] = 1;
    render();
    EXPECT_EQ(ps.lifetime[0], 1);
}

TEST_F(RendererTest, SheetTilesAndFramesStayOnTheSheet) {
    // A position p picks tile p x tiles, counted row by row from the top left. With 2 x 2 tiles,
    // 0.5 gives tile 2, which is column 0 of row 1, and so u from 0 to 0.5 and v from 0.5 to 1.
    const struct {
        int tiles;  // across and down
        float position;
        engine::Vec2 tl, br;
    } cases[] = {
        {2, 0.5f, {0, 0.5f}, {0.5f, 1}},                                     // the third tile: first of the second row
        {0, 0.5f, {0, 0}, {1, 1}},                                           // no tiles stand for one
        {2, std::numeric_limits<float>::quiet_NaN(), {0.5f, 0.5f}, {1, 1}},  // past the sheet: the last tile
    };
    UVModule& uv = node->GetUVModule();
    uv.enabled = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        uv.tilesX = uv.tilesY = c.tiles;
        uv.frameOverTime.scalar = c.position;
        render();
        EXPECT_EQ(quads[0].tl.texCoord, c.tl);
        EXPECT_EQ(quads[0].br.texCoord, c.br);
    }
}

TEST_F(RendererTest, EachShapeLaysItsCornersAroundTheParticle) {
    using enum ParticleSystemRenderMode;
    constexpr float h = 0.70710677f;  // the half size 1 at a quarter turn past the plane's axes
    std::vector<uint8_t> pixels(100 * 50 * 4, 255);
    // Twice as wide as high, so a half width of 1 goes with a half height of 0.5.
    const engine::RefPtr<engine::Texture> wide =
        engine::Texture::create(engine::Image(100, 50, engine::PixelFormat::RGBA8888, pixels, true));
    const struct {
        const char* name;
        ParticleSystemRenderMode mode;
        engine::Vec3 velocity;
        bool wideTexture;
        engine::Vec3 tl, tr, br, bl;  // from the particle
    } cases[] = {
        {"horizontal", HorizontalBillboard, {}, false, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}},
        {"vertical", VerticalBillboard, {}, false, {h, h, 0}, {-h, h, 0}, {-h, -h, 0}, {h, -h, 0}},
        // Length scale 2 x size 2 / speed 4: a tail of the velocity itself, behind the particle; seen from the
        // eye above it, the width lies along -y.
        {"stretched", Stretched, {4, 0, 0}, false, {0, -1, 0}, {-4, -1, 0}, {-4, 1, 0}, {0, 1, 0}},
        // A picture half as high as it is wide keeps its shape.
        {"billboard of a wide picture",
         Billboard,
         {},
         true,
         {-1, 0.5f, 0},
         {1, 0.5f, 0},
         {1, -0.5f, 0},
         {-1, -0.5f, 0}},
    };
    node->GetParticles().position[1].z = -5;  // below the eye, which without a camera is the origin
    // The corners in the table are offsets from this point, so its depth of -5 drops out of the
    // comparison.
    const engine::Vec3 at = node->GetParticles().position[1];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->GetRenderer().data.m_RenderMode = static_cast<int32_t>(c.mode);
        node->GetParticles().velocity[1] = c.velocity;
        // Texture and velocity are set anew for each case, or the wide picture and the speed would
        // carry over to the next one.
        node->setTexture(c.wideTexture ? wide.get() : nullptr);
        ASSERT_EQ(render(), 3u);
        const engine::Quad& q = quads[1];
        const std::pair<engine::Vec3, engine::Vec3> corners[] = {
            {q.tl.position, c.tl}, {q.tr.position, c.tr}, {q.br.position, c.br}, {q.bl.position, c.bl}};
        for (const auto& [got, want] : corners) {
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], at[k] + want[k], 1e-5f) << k;
        }
    }
}

TEST_F(RendererTest, StretchedWithoutSpeedHasNoLength) {
    node->GetRenderer().data.m_RenderMode = static_cast<int32_t>(ParticleSystemRenderMode::Stretched);
    render();
    const engine::Quad& q = quads[1];
    // The left and right corners coincide, so the quad has no length but keeps its width of 2.
    // Dividing by a speed of 0 must not put a NaN into the corners.
    EXPECT_EQ(q.tl.position, engine::Vec3(11, 20, 0));
    EXPECT_EQ(q.tr.position, engine::Vec3(11, 20, 0));
    EXPECT_EQ(q.bl.position, engine::Vec3(9, 20, 0));
}

// Every module on, a cone that emits at the default rate with drag, forces and by-speed ranges that see the speeds.
engine::RefPtr<RParticleSystem> livelySystem() {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    node->GetReadOnlyState().randomSeed = 5;
    // The modules share a base class, so one loop over pointers can switch on ten of them. The
    // rest keep the state that a new node gives them.
    for (ParticleSystemModule* m : std::initializer_list<ParticleSystemModule*>{
             &node->GetSizeModule(), &node->GetRotationModule(), &node->GetColorModule(), &node->GetVelocityModule(),
             &node->GetForceModule(), &node->GetClampVelocityModule(), &node->GetSizeBySpeedModule(),
             &node->GetRotationBySpeedModule(), &node->GetColorBySpeedModule(), &node->GetUVModule()}) {
        m->enabled = true;
    }
    node->GetInitialModule().gravityModifier = 0.5f;
    node->GetClampVelocityModule().dampen = 0.5f;
    addBurst(*node, 0, 20);
    return node;
}

// The value travels as the scalar, and both key lists stay empty.
MinMaxCurveData constantCurve(float value) {
    return {kMMCConstant, value, {}, {}};
}

// A curve of two keys; `bad` goes into one number of the second (0 time, 1 value, 2 in-slope, 3 out-slope).
MinMaxCurveData damagedCurve(int which, float bad) {
    AnimationCurveData keys{{{0, 1, 0, 0, 0}, {1, 2, 0, 0, 0}}};
    // The pointers lead into the key list, so the bad number is written before the list is copied
    // into both curves. For example, 2 and NaN give a second key whose in-slope is NaN in the
    // minimum and the maximum. The index must be 0 to 3.
    float* numbers[] = {&keys.keyframes[1].time, &keys.keyframes[1].value, &keys.keyframes[1].inSlope,
                        &keys.keyframes[1].outSlope};
    *numbers[which] = bad;
    return {kMMCTwoCurves, 1, keys, keys};
}

TEST(ParticleSystem, SettingsThatAreNoFiniteNumberLeaveEveryParticleFinite) {
    using Damage = std::function<void(RParticleSystem&, float)>;
    // Pointers to the setters let one loop damage every curve in the same way, instead of one
    // lambda for each curve and number.
    const auto curveSetters = std::vector<std::pair<const char*, void (RParticleSystem::*)(const MinMaxCurveData&)>>{
        {"lifetime", &RParticleSystem::setInitialModuleLifetime},
        {"start speed", &RParticleSystem::setInitialModuleSpeed},
        {"start size", &RParticleSystem::setInitialModuleSize},
        {"start rotation", &RParticleSystem::setInitialModuleRotation},
        {"rate", &RParticleSystem::setEmissionModuleRate},
        {"rotation", &RParticleSystem::setRotationModuleRate},
        {"rotation by speed", &RParticleSystem::setRotationBySpeedModuleCurve},
        {"velocity x", &RParticleSystem::setVelocityModuleXCurve},
        {"velocity y", &RParticleSystem::setVelocityModuleYCurve},
        {"velocity z", &RParticleSystem::setVelocityModuleZCurve},
        {"force x", &RParticleSystem::setForceModuleXCurve},
        {"force y", &RParticleSystem::setForceModuleYCurve},
        {"force z", &RParticleSystem::setForceModuleZCurve},
        {"clamp magnitude", &RParticleSystem::setClampVelocityModuleMagnitude},
        {"clamp drag", &RParticleSystem::setClampVelocityModuleDrag},
        {"size", &RParticleSystem::setSizeModuleCurve},
        {"sheet frame", &RParticleSystem::setUVModuleCurve},
        {"size by speed", &RParticleSystem::setSizeBySpeedModuleCurve},
    };
    std::vector<std::pair<std::string, Damage>> damages = {
        {"gravity", [](RParticleSystem& n, float v) { n.setInitialModuleGravityModifier(v); }},
        {"inherit velocity", [](RParticleSystem& n, float v) { n.setInitialModuleInheritVelocity(v); }},
        {"dampen", [](RParticleSystem& n, float v) { n.setClampVelocityModuleDampen(v); }},
        {"cycles", [](RParticleSystem& n, float v) { n.setUVModuleCycles(v); }},
        {"length", [](RParticleSystem& n, float v) { n.setLengthInSec(v); }},
        {"start delay", [](RParticleSystem& n, float v) { n.setStartDelay(v); }},
        {"speed", [](RParticleSystem& n, float v) { n.setSpeed(v); }},
        {"shape radius", [](RParticleSystem& n, float v) { n.setShapeModuleRadius(v); }},
        {"shape angle", [](RParticleSystem& n, float v) { n.setShapeModuleAngle(v); }},
        {"renderer scale", [](RParticleSystem& n, float v) { n.setRendererScale(v); }},
        {"burst time",
         [](RParticleSystem& n, float v) {
             EmissionData bursts;
             bursts.bursts.push_back({v, 5});
             n.setEmissionModuleBurstData(bursts);
         }},
    };
    // Each of the 18 setters gives five entries, one for the scalar and four for the key numbers.
    // With the 11 above that makes 101 damages, each run with four values in two ways, 808 runs in
    // all.
    for (const auto& [name, setter] : curveSetters) {
        damages.push_back({std::string(name) + " scalar",
                           [setter = setter](RParticleSystem& n, float v) { (n.*setter)(constantCurve(v)); }});
        for (int which = 0; which < 4; ++which) {
            damages.push_back(
                {std::string(name) + " key " + std::to_string(which),
                 [setter = setter, which](RParticleSystem& n, float v) { (n.*setter)(damagedCurve(which, v)); }});
        }
    }
    const auto finite = [](const engine::Vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (const auto& [name, damage] : damages) {
        // 1e30 is finite and passes a check for that, but a product of two such numbers overflows
        // a float, so the result has to be bounded as well.
        for (const float bad : {std::nanf(""), kInf, -kInf, 1e30f}) {
            // As a scene sets it, and as a particle file brings it (the stored form read back).
            for (const bool fromFile : {false, true}) {
                engine::RefPtr<RParticleSystem> node = livelySystem();
                damage(*node, bad);
                if (fromFile) {
                    engine::RefPtr<RParticleSystem> read = RParticleSystem::create();
                    // Reading must succeed even with the bad number stored; refusing the data
                    // would leave nothing to play.
                    ASSERT_TRUE(read->ReadBinary(node->WriteBinary()));
                    node = read;
                }
                node->AwakeFromLoad();
                // Played explicitly, so that the run does not hinge on the node starting by itself
                // at awake.
                node->Play();
                frames(10, 0.05f);
                const ParticleSystemParticles& ps = node->GetParticles();
                for (size_t i = 0; i < ps.array_size(); ++i) {
                    // Rotational speeds count only while the store uses them, so they are left out
                    // of the check otherwise.
                    const bool ok = finite(ps.position[i]) && finite(ps.velocity[i]) &&
                                    finite(ps.animatedVelocity[i]) && std::isfinite(ps.size[i]) &&
                                    std::isfinite(ps.rotation[i]) && std::isfinite(ps.lifetime[i]) &&
                                    std::isfinite(ps.startLifetime[i]) &&
                                    (!ps.usesRotationalSpeed || std::isfinite(ps.rotationalSpeed[i]));
                    EXPECT_TRUE(ok) << name << " " << bad << (fromFile ? " from the file" : " set") << ": particle "
                                    << i << " at " << ps.position[i].x << " size " << ps.size[i] << " rotation "
                                    << ps.rotation[i];
                    // One message per run is enough; the other particles usually suffer from the
                    // same setting.
                    if (!ok) break;
                }
                // The next run's frames update everything in the shared manager, so a finished
                // node is stopped first.
                node->Stop();
            }
        }
    }
}

}  // namespace
}  // namespace KPS
