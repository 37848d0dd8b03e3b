/*
 * Checks the wrapper around the physics simulation: ids, step size, resting contact and collision
 * filtering. Bodies are created in points and addressed by id, while their positions are read back
 * in physics units of 60 points. The world moves only when it is stepped, and contacts reach the
 * test through a callback during the steps.
 */
#include "bubble/level/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <set>

using engine::Vec3;

namespace {

constexpr Vec3 kGravity{0, 0, -10};
constexpr PhysicsWorld::RigidParams kBall{.mass = 10, .group = 2, .mask = 15};

TEST(PhysicsWorld, NeverReusesAnId) {
    PhysicsWorld world(kGravity);
    EXPECT_EQ(world.rigidSphereCreate({}, 30, kBall), 1);
    // Removing the same id twice, or one that was never given out, has no effect. The next body
    // still gets 2, not the freed 1.
    for (const int id : {1, 1, -1, 0, 7}) world.rigidRemove(id);
    EXPECT_EQ(world.rigidSphereCreate({120, 60, 0}, 30, kBall), 2);
    for (const int id : {-1, 0, 1, 3}) EXPECT_EQ(world.getRigidBody(id), nullptr);
    EXPECT_EQ(world.getRigidBody(2)->getPositionForMoationState(), Vec3(2, 1, 0));
}

TEST(PhysicsWorld, TakesOneStepAFrameAtMost) {
    const auto fallIn = [](float dt) {
        PhysicsWorld world(kGravity);
        const int id = world.rigidSphereCreate({}, 30, kBall);
        world.stepSimulation(dt);
        return world.getRigidBody(id)->getPositionForRigidbody().z;
    };
    // A frame of 0.2 seconds advances one step of 1/60. Gravity of 10 gives a speed of 10/60 and a
    // fall of 10/3600.
    EXPECT_FLOAT_EQ(fallIn(0.2f), -10.0f / 3600);
    // A negative time must not move anything.
    EXPECT_EQ(fallIn(-1), 0);
}

TEST(PhysicsWorld, ABallComesToRestOnTheFloorWhichAloneReportsIt) {
    PhysicsWorld world(kGravity);
    const int floor = world.rigidBoxCreate({}, {600, 600, 60}, {.group = 1, .mask = 2, .reportContacts = true});
    const int ball = world.rigidSphereCreate({0, 0, 120}, 30, kBall);
    // The floor's mask 2 does not include group 4, and the ghost's mask 4 does not include group
    // 1, so these two never touch.
    const int ghost = world.rigidSphereCreate({200, 0, 120}, 30, {.mass = 1, .group = 4, .mask = 4});
    // The push must not move the floor, or the ball's resting height below would be off.
    world.getRigidBody(floor)->applyCentralImpulse({0, 0, 100});
    world.getRigidBody(ghost)->setGravity({0, 0, 10});
    std::set<std::pair<int, int>> contacts;
    world.setCollisionCallback([&](int reporter, int other, float) { contacts.emplace(reporter, other); });

    for (int frame = 0; frame < 300; ++frame) world.stepSimulation(1.0f / 60);

    EXPECT_EQ(contacts, (std::set<std::pair<int, int>>{{floor, ball}}));
    // The floor's top is at 30 points and the ball's radius is 30, so its centre rests at 60
    // points, which is 1 unit.
    EXPECT_NEAR(world.getRigidBody(ball)->getPositionForMoationState().z, 1, 0.02);
    EXPECT_TRUE(world.getRigidBody(ball)->isSleeping());
    // Its own gravity points up: 5 seconds at 10 add about 125 to the 2 units it started from.
    EXPECT_GT(world.getRigidBody(ghost)->getPositionForRigidbody().z, 100);
}

}  // namespace
