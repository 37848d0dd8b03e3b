/*
 * Checks how ShapeModule places and redirects newly emitted particles, and how a quad's extents
 * and texture corners follow from its sprite frame. The shape tests that emit particles set the
 * fixture's module fields first and then call start, which appends particles with a known position
 * and velocity and runs the module over them. Expectations are geometric bounds or relations
 * between particles, so they don't depend on which random values are drawn. The consistency and
 * bounds test uses a bare module, as it emits nothing, and the quad test compares exact values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "particles/modules/ShapeModule.h"
#include "particles/render/ParticleQuadVertexInfo.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"

namespace KPS {
namespace {

// Degrees per radian, 180 / pi, because std::acos and std::atan2 return radians.
constexpr float kDegrees = 57.29578f;

// Particles at the origin moving along +z at speed 2, shaped by the module.
struct ShapeFixture {
    ParticleSystemReadOnlyState settings;
    ParticleSystemState state{nullptr};
    ShapeModule shape;
    ParticleSystemParticles ps;

    // The seed is set before AwakeFromLoad, which is handed these settings.
    ShapeFixture() {
        settings.randomSeed = 11;
        shape.AwakeFromLoad(nullptr, settings);
    }
    // Appends count particles and shapes just those, by passing the old size as the first index.
    // Earlier particles keep their places, so after start(3) twice the second burst sits at
    // indices 3 to 5.
    void start(size_t count) {
        const size_t from = ps.array_size();
        ps.array_resize(from + count);
        for (size_t i = from; i < from + count; ++i) {
            ps.position[i] = engine::Vec3(0);
            ps.velocity[i] = {0, 0, 2};
        }
        shape.Start(settings, state, ps, engine::Mat4(1), from, 0);
    }
};

TEST(ShapeModule, DefaultConeStartsOnTheDiscWithinItsAngle) {
    ShapeFixture f;
    f.start(200);
    for (size_t i = 0; i < 200; ++i) {
        const engine::Vec3& p = f.ps.position[i];
        const engine::Vec3& v = f.ps.velocity[i];
        EXPECT_EQ(p.z, 0);
        EXPECT_LE(glm::length(p), 1.0001f);
        EXPECT_NEAR(glm::length(v), 2, 1e-4f);
        // The speed is still 2, so v.z / 2 is the cosine of the angle between the velocity and the
        // z axis.
        EXPECT_LE(std::acos(v.z / 2) * kDegrees, 25.001f);
    }
}

TEST(ShapeModule, SpheresAndHemispheresStartOutward) {
    for (int32_t type : {kShapeSphere, kShapeSphereShell, kShapeHemiSphere, kShapeHemiSphereShell}) {
        SCOPED_TRACE(type);
        ShapeFixture f;
        f.shape.type = type;
        f.shape.radius = 3;
        // Zero thickness leaves only the surface, so the volume types must give the same distance
        // as the shell types.
        f.shape.radiusThickness = 0;
        f.state.emitterScale = engine::Vec3(2);
        f.start(50);
        for (size_t i = 0; i < 50; ++i) {
            const engine::Vec3& p = f.ps.position[i];
            // Radius 3 times emitter scale 2 gives 6. The scale applies to the position only: the
            // speed below stays 2.
            EXPECT_NEAR(glm::length(p), 6, 1e-4f);
            if (type == kShapeHemiSphere || type == kShapeHemiSphereShell) {
                EXPECT_GE(p.z, 0);
            }
            const engine::Vec3 outward = glm::normalize(p) * 2.0f;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(f.ps.velocity[i][k], outward[k], 1e-4f);
        }
    }
}

TEST(ShapeModule, ThicknessOutsideZeroToOneStartsWithinTheShape) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (const float thickness : {3.0f, kInf, std::nanf(""), -2.0f, -kInf}) {
        for (int32_t type : {kShapeSphere, kShapeHemiSphere, kShapeCircle, kShapeCone}) {
            ShapeFixture f;
            f.shape.type = type;
            f.shape.radiusThickness = thickness;
            f.start(50);
            for (size_t i = 0; i < 50; ++i) {
                EXPECT_TRUE(std::isfinite(f.ps.position[i].x)) << type << " " << thickness;
                // The limit of 1 is the module's default radius, which this test leaves unset. A
                // NaN in y or z fails here too, since comparisons with NaN are false.
                EXPECT_LE(glm::length(f.ps.position[i]), 1.0001f) << type << " " << thickness;
            }
        }
    }
}

TEST(ShapeModule, SettingsThatAreNoFiniteNumberStillShapeFiniteParticles) {
    // The scene's setters store any float, and the consistency pass lets NaN through its clamps.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Pointers to members let one loop spoil a single field at a time while the others keep their
    // defaults.
    const struct {
        const char* name;
        float ShapeModule::*field;
    } fields[] = {
        {"radius", &ShapeModule::radius},
        {"angle", &ShapeModule::angle},
        {"length", &ShapeModule::length},
        {"arc", &ShapeModule::arc},
        {"spreadSpaceThickness", &ShapeModule::spreadSpaceThickness},
        {"boxX", &ShapeModule::boxX},
        {"boxY", &ShapeModule::boxY},
        {"boxZ", &ShapeModule::boxZ},
        {"radiusThickness", &ShapeModule::radiusThickness},
    };
    const auto finite = [](const engine::Vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    for (const auto& field : fields) {
        // 1e30 is finite, but its square exceeds the largest float, so a length computed from it
        // can still overflow.
        for (const float bad : {std::nanf(""), kInf, -kInf, 1e30f}) {
            for (const bool consistent : {false, true}) {
                // Relies on the shape types being consecutive integers from kShapeSphere to
                // kShapeNoneAlso.
                for (int32_t type = kShapeSphere; type <= kShapeNoneAlso; ++type) {
                    ShapeFixture f;
                    f.shape.type = type;
                    // Covers both ways a circle picks its angles: at random in the pass with raw
                    // settings, and spread over the arc in the pass after CheckConsistency.
                    f.shape.burstSpread = type == kShapeCircle && consistent;
                    f.shape.*field.field = bad;
                    if (consistent) f.shape.CheckConsistency();
                    f.start(20);
                    for (size_t i = 0; i < 20; ++i) {
                        // ASSERT ends the test at the first bad particle, so one broken setting
                        // doesn't flood the log.
                        ASSERT_TRUE(finite(f.ps.position[i]) && finite(f.ps.velocity[i]))
                            << field.name << " " << bad << " type " << type << (consistent ? " consistent" : "");
                    }
                    engine::Box3 bounds;
                    f.shape.CalculateProceduralBounds(bounds, engine::Vec3(1), {0, 1});
                    EXPECT_TRUE(finite(bounds.min) && finite(bounds.max))
                        << field.name << " " << bad << " type " << type;
                }
            }
        }
    }
}

TEST(ShapeModule, BoxStartsInsideAndMovesUp) {
    ShapeFixture f;
    f.shape.type = kShapeBox;
    f.shape.boxX = 2;
    f.shape.boxY = 4;
    f.shape.boxZ = 0;
    f.start(100);
    for (size_t i = 0; i < 100; ++i) {
        const engine::Vec3& p = f.ps.position[i];
        // Sides 2 and 4 centred on the origin give -1 to 1 and -2 to 2, open at the lower end. A
        // side of 0 must give exactly 0.
        EXPECT_TRUE(p.x > -1 && p.x <= 1 && p.y > -2 && p.y <= 2 && p.z == 0) << p.x << " " << p.y;
        EXPECT_EQ(f.ps.velocity[i], engine::Vec3(0, 0, 2));
    }
}

TEST(ShapeModule, CircleSpreadsABurstOverTheArc) {
    ShapeFixture f;
    f.shape.type = kShapeCircle;
    f.shape.arc = 90;
    f.shape.burstSpread = true;
    f.shape.spreadSpaceThickness = 0;
    f.start(3);
    float angles[3];
    for (int i = 0; i < 3; ++i) {
        angles[i] = std::atan2(f.ps.velocity[i].y, f.ps.velocity[i].x) * kDegrees;
        EXPECT_EQ(f.ps.velocity[i].z, 0);
    }
    // Three particles over a 90 degree arc get slots of 30 degrees. With zero thickness they share
    // one offset within their slots, so neighbours are exactly a slot apart and the first lies in
    // 0 to 30.
    EXPECT_NEAR(angles[1] - angles[0], 30, 1e-3f);
    EXPECT_NEAR(angles[2] - angles[1], 30, 1e-3f);
    EXPECT_GE(angles[0], 0);
    EXPECT_LT(angles[0], 30);

    f.shape.spreadSpaceThickness = 1;  // each in its own slot, at random
    f.start(3);
    for (int i = 0; i < 3; ++i) {
        // Slots are counted from the start of each burst: particle 3 is the first of the second
        // burst and falls in slot 0.
        const float a = std::atan2(f.ps.velocity[3 + i].y, f.ps.velocity[3 + i].x) * kDegrees;
        EXPECT_GE(a, 30 * i - 1e-3f);
        EXPECT_LE(a, 30 * (i + 1) + 1e-3f);
    }
}

TEST(ShapeModule, ConsistencyAndProceduralBounds) {
    ShapeModule shape;
    const struct {
        int32_t type;
        float angle, radius;
        int32_t wantType;
        float wantAngle, wantRadius;
    } cases[] = {
        {15, 120, 0, 11, 90, 0.01f},
        {-2, -5, 2, 0, 0, 2},
    };
    for (const auto& c : cases) {
        shape.type = c.type;
        shape.angle = c.angle;
        shape.radius = c.radius;
        shape.CheckConsistency();
        EXPECT_EQ(shape.type, c.wantType);
        EXPECT_EQ(shape.angle, c.wantAngle);
        EXPECT_EQ(shape.radius, c.wantRadius);
    }

    shape.type = kShapeBox;
    shape.boxX = shape.boxY = shape.boxZ = 2;
    engine::Box3 bounds{engine::Vec3(0), engine::Vec3(0)};
    shape.CalculateProceduralBounds(bounds, engine::Vec3(1), {0, 5});
    EXPECT_EQ(bounds.min, engine::Vec3(-1, -1, -1));
    // Sides of 2 reach 1 from the centre, and the 5 of the range {0, 5} extends only the +z end: 1
    // + 5 = 6.
    EXPECT_EQ(bounds.max, engine::Vec3(1, 1, 6));
}

TEST(QuadVertexInfo, ExtentsAndCornersOfAFrame) {
    // Without a texture the frame's own size stands for the texture's: the frame is the whole picture.
    const KPS_PARTICLEQUAD_VERTEX_INFO whole =
        KPS_PARTICLEQUAD_VERTEX_INFO::Create(nullptr, {0, 0, 64, 32}, false, {0, 0}, {64, 32});
    EXPECT_EQ(whole.extents[0], 1);
    EXPECT_EQ(whole.extents[1], 1);
    // Vertical extents are also measured against the width, which keeps the aspect: 16 x 2 / 64 =
    // 0.5.
    EXPECT_EQ(whole.extents[2], 0.5f);
    EXPECT_EQ(whole.extents[3], 0.5f);
    EXPECT_EQ(whole.texCoords[0], engine::Vec2(0, 1));
    EXPECT_EQ(whole.texCoords[3], engine::Vec2(1, 0));

    const KPS_PARTICLEQUAD_VERTEX_INFO turned =
        KPS_PARTICLEQUAD_VERTEX_INFO::Create(nullptr, {0, 0, 64, 32}, true, {4, 0}, {64, 32});
    EXPECT_EQ(turned.extents[0], 0.875f);  // (32 - 4) x 2 / 64
    // The offset of 4 moves the quad without resizing it: (32 + 4) x 2 / 64 = 1.125, and both
    // extents still add up to 2.
    EXPECT_EQ(turned.extents[1], 1.125f);
    EXPECT_EQ(turned.texCoords[0], engine::Vec2(0, 0));
    EXPECT_EQ(turned.texCoords[1], engine::Vec2(0, 2));  // the turned frame is 32 wide and 64 high in a 64 x 32 sheet
}

}  // namespace
}  // namespace KPS
