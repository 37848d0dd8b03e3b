/*
 * Checks matrix decomposition, geometry at its edge cases, and random draws that must repeat for a
 * given seed.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Random.h"

using namespace engine;

TEST(Math, DecomposesWhatWasComposed) {
    const Quaternion turn = glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 3)));
    const auto parts =
        decompose(glm::scale(glm::translate(Mat4(1), Vec3(4, 5, 6)) * glm::mat4_cast(turn), Vec3(2, 3, -4)));
    EXPECT_EQ(parts.translation, Vec3(4, 5, 6));
    EXPECT_NEAR(glm::distance(parts.scale, Vec3(2, 3, -4)), 0, 1e-5);
    // A quaternion and its negative are the same turn, so the sign is dropped.
    EXPECT_NEAR(std::abs(glm::dot(parts.rotation, turn)), 1, 1e-5);
}

TEST(Math, CopesWithDegenerateInput) {
    const Plane table = Plane::through({0, 0, 2}, {0, 0, 5});
    // Four times the direction leads from z = 10 down to z = 2, and x from 1 to 5.
    EXPECT_EQ((Ray{{1, 0, 10}, {1, 0, -2}}.intersect(table)), Vec3(5, 0, 2));
    EXPECT_FALSE((Ray{{}, {1, 0, 0}}.intersect(table)));
    // Apart in x, overlapping from 1 to 2 in y.
    EXPECT_EQ(Rect(0, 0, 2, 2).intersected({5, 1, 2, 2}).size, Size(0, 1));
}

TEST(Random, DrawsArePinnedToTheSeedAndIncludeBothEnds) {
    // The twister's published first outputs for this seed are 3499211612 and 581869302.
    Random::seed(5489);
    // 3499211612 % 100 is 12; next, -10 + 581869302 % 10 is -8.
    EXPECT_EQ(Random::range(0, 99), 12);
    EXPECT_EQ(Random::range(-10, -1), -8);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(Random::range(1, 3));
    EXPECT_EQ(seen, (std::set{1, 2, 3}));
    EXPECT_EQ(Random::range(5, 4), 5);
}
