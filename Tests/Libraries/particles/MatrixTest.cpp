/*
 * Checks the 3x3 matrix maths of the particle code and the way it reads scale, rotation and
 * position from scene nodes. Most tests build a matrix, turn known vectors with it and compare the
 * results within a tolerance. Inputs with no proper answer, such as a nearly flat matrix or a view
 * direction along up, must return false and still leave a defined matrix, so the tests look at the
 * contents after a failure too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Node.h"
#include "particles/system/Matrix3x3f.h"
#include "particles/system/Transform.h"

namespace KPS {
namespace {

constexpr float kPi = 3.14159265f;

void expectNear(const engine::Vec3& a, const engine::Vec3& b, float tolerance = 1e-5f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << i;
}

TEST(Matrix3x3f, EulerAnglesGoBothWays) {
    // Angles come back between 0 and a full turn, so -0.1 returns as 2 pi - 0.1. At a pole two of
    // the turns share an axis and many triples fit; the function then returns false but still
    // gives angles, here with a third angle of 0.
    const struct {
        engine::Vec3 angles, back;
        bool regular;
    } cases[] = {
        {{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, true},
        {{-0.1f, 0, 0}, {2 * kPi - 0.1f, 0, 0}, true},
        {{kPi / 2, 0.3f, 0}, {kPi / 2, 0.3f, 0}, false},  // a pole
    };
    for (const auto& c : cases) {
        Matrix3x3f m;
        EulerToMatrix(c.angles, m);
        engine::Vec3 back;
        EXPECT_EQ(MatrixToEuler(m, back), c.regular);
        expectNear(back, c.back, 1e-4f);
    }
}

TEST(Matrix3x3f, InversesAndRotations) {
    Matrix3x3f flat;
    flat.SetScale({1e-2f, 1e-2f, 1e-2f});  // determinant 1e-6
    // A determinant this small counts as no inverse, though the scale itself is not zero. The
    // matrix is then overwritten with zeros, so a caller that needs the old one must keep a copy.
    EXPECT_FALSE(flat.Invert());
    EXPECT_EQ(flat.Get(0, 0), 0);

    Matrix3x3f m;
    EulerToMatrix({0.4f, 1.1f, -0.7f}, m);
    // With unequal scales the inverse is not just the transpose, so a shortcut for pure rotations
    // would fail here.
    m.Scale({2, 3, 4});
    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    inverse *= m;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(inverse.Get(r, c), r == c ? 1 : 0, 1e-5f);
    }

    Matrix3x3f turn;
    turn.SetAxisAngle({0, 0, 1}, kPi / 2);
    expectNear(turn.MultiplyVector3({1, 0, 0}), {0, 1, 0});

    const float x[3] = {1, 0, 0};
    const float minusX[3] = {-1, 0, 0};
    float rows[3][3];
    fromToRotation(x, x, rows);
    EXPECT_EQ(rows[0][0], 1);
    EXPECT_EQ(rows[0][1], 0);
    // Opposite directions leave the axis open, as any one across them would do. The half turn here
    // is about y: y stays, x and z change sign.
    fromToRotation(x, minusX, rows);
    EXPECT_NEAR(rows[0][0], -1, 1e-6f);
    EXPECT_NEAR(rows[1][1], 1, 1e-6f);
    EXPECT_NEAR(rows[2][2], -1, 1e-6f);
    Matrix3x3f fromTo;
    fromTo.SetFromToRotation({1, 0, 0}, glm::normalize(engine::Vec3(1, 1, 0)));
    expectNear(fromTo.MultiplyVector3({1, 0, 0}), glm::normalize(engine::Vec3(1, 1, 0)));
}

TEST(Matrix3x3f, BasesAndTheirInverses) {
    // A basis set by rows undoes the same basis set by columns.
    const engine::Vec3 x = glm::normalize(engine::Vec3(1, 1, 0)), y = glm::normalize(engine::Vec3(-1, 1, 0)),
                       z{0, 0, 1};
    Matrix3x3f basis, inverse;
    basis.SetOrthoNormalBasis(x, y, z);
    inverse.SetOrthoNormalBasisInverse(x, y, z);
    expectNear(basis.MultiplyVector3({1, 0, 0}), x);
    expectNear(inverse.MultiplyVector3(x), {1, 0, 0});
    expectNear(inverse.MultiplyVector3(basis.MultiplyVector3({2, 3, 4})), {2, 3, 4});

    // The inverse transpose of a scale divides by it; a flat matrix still ends as zeros.
    Matrix3x3f m;
    m.SetScale({2, 4, 8});
    // The off-diagonal 1 makes the inverse's (0, 1) equal to -1 / (2 x 4) = -0.125, which the
    // transpose moves to (1, 0). With a scale alone a missing transpose would not show.
    m.Get(0, 1) = 1;
    ASSERT_TRUE(m.InvertTranspose());
    EXPECT_NEAR(m.Get(0, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(m.Get(1, 0), -0.125f, 1e-6f);  // the inverse's (0, 1), moved
    EXPECT_EQ(m.Get(0, 1), 0);
    Matrix3x3f flat;
    flat.SetScale({1e-2f, 1e-2f, 1e-2f});
    EXPECT_FALSE(flat.InvertTranspose());
    EXPECT_EQ(flat.Get(1, 1), 0);

    // Columns are straightened in order: the first keeps its direction, the second keeps its plane with it.
    Matrix3x3f skewed;
    // The setter stores columns as they come, so it can also build a skewed matrix. Straightening
    // takes the x part out of (1, 3, 0), leaving y, and both x and y out of (1, 1, 5), leaving z.
    skewed.SetOrthoNormalBasis({2, 0, 0}, {1, 3, 0}, {1, 1, 5});
    OrthoNormalize(skewed);
    expectNear(skewed.GetColumn(0), {1, 0, 0});
    expectNear(skewed.GetColumn(1), {0, 1, 0});
    expectNear(skewed.GetColumn(2), {0, 0, 1});
    skewed.SetOrthoNormalBasis({0, 3, 0}, {0, 1, 1}, {1, 0, 0});
    OrthoNormalize(skewed);
    expectNear(skewed.GetColumn(0), {0, 1, 0});
    expectNear(skewed.GetColumn(1), {0, 0, 1});
    expectNear(skewed.GetColumn(2), {1, 0, 0});
}

TEST(Matrix3x3f, LookRotation) {
    Matrix3x3f m;
    // Starting from 2 shows that the failing call below really writes the identity and does not
    // just leave the matrix alone.
    m.SetScale({2, 2, 2});
    EXPECT_FALSE(LookRotationToMatrix({0, 1, 0}, {0, 1, 0}, &m));  // forward along up
    EXPECT_EQ(m.Get(0, 0), 1);
    ASSERT_TRUE(LookRotationToMatrix({1, 0, 0}, {0, 1, 0}, &m));
    expectNear(m.MultiplyVector3({0, 0, 1}), {1, 0, 0});
    expectNear(m.MultiplyVector3({0, 1, 0}), {0, 1, 0});
}

TEST(Transform, WorldScaleAndRotationOfANode) {
    engine::RefPtr<engine::Node> parent = engine::Node::create();
    engine::RefPtr<engine::Node> child = engine::Node::create();
    parent->addChild(child.get());
    parent->setScale(3);
    // The z scale is set after setScale, so that it is 1 whatever the general setter does to it.
    // The world scale is then 3 x 2 = 6 in x and y.
    parent->setScaleZ(1);
    child->setScale(2);
    child->setScaleZ(1);
    expectNear(Transform::GetWorldScaleLossy(*child), {6, 6, 1}, 1e-4f);

    child->setScaleX(2);
    child->setScaleY(3);
    child->setRotation(30);
    child->setPosition(5, 7);
    const engine::Mat4 noScale = Transform::GetLocalToWorldMatrixNoScale(*child);
    // Unequal scales on the child and 3 on the parent must both be gone, leaving columns of length
    // 1.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(glm::length(engine::Vec3(noScale[c])), 1, 1e-5f);
    const engine::Vec3 x{noScale[0]};
    // Only the size of the angle is compared, not the direction of the turn.
    EXPECT_NEAR(std::fabs(std::atan2(x.y, x.x)) * 180 / kPi, 30, 1e-3f);
    expectNear(Transform::GetPosition(*child), engine::Vec3(Transform::GetLocalToWorldMatrix(*child)[3]));
}

}  // namespace
}  // namespace KPS
