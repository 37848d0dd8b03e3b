/*
 * Transforms a box in place, where a negative scale swaps two faces and the minimum is held at
 * 99999.
 */
#include "engine/core/AABB.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

TEST(AABB, TransformsItsCornersWithinTheFarLimit) {
    AABB box{{Vec3(0), Vec3(1)}};
    TransformAABBSlow(box, glm::scale(glm::translate(Mat4(1), Vec3(200000, 0, 0)), Vec3(1, -2, 3)), box);
    EXPECT_EQ(box.min, Vec3(99999, -2, 0));
    EXPECT_EQ(box.max, Vec3(200001, 0, 3));
}

}  // namespace engine
