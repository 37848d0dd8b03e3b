/*
 * Places new particles on an emitter shape and bounds the space they can reach. For each particle
 * Start draws a local position and direction, and EmitterStoreData scales the position, turns both
 * by the emit matrix and rebuilds the velocity from the speed already stored, so that speed must
 * be set beforehand. The draws come from the module's own generator, which AwakeFromLoad and
 * ResetSeed seed; changing the number or order of draws changes the particles that follow.
 * CalculateProceduralBounds works from the same settings without drawing, and both read them
 * through the same fallbacks for values that are not finite.
 */
#include "particles/modules/ShapeModule.h"

#include <algorithm>
#include <cmath>

#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"

namespace KPS {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kMinConeThickness = 0.001f;
constexpr float kCubeRoot = 0.33333334f;
// Compared with a squared length, so an axis shorter than 0.1 is rejected; for a unit direction
// that means within about 5.7 degrees of the z axis.
constexpr double kMinAxisLengthSquared = 0.01;

engine::Vec3 normalizedOrZero(const engine::Vec3& v) {
    const float length = glm::length(v);
    return length > kEpsilon ? v / length : engine::Vec3(0);
}

// (cos, sin) of an angle 2 pi (1 - u), normalised, or (0, 0) when degenerate.
engine::Vec2 angleDraw(float u) {
    const float theta = kTwoPi * (1 - u);
    const engine::Vec2 cs{std::cos(theta), std::sin(theta)};
    const float length = glm::length(cs);
    return length > kEpsilon ? cs / length : engine::Vec2(0);
}

engine::Vec3 unitVectorDraw(float u, float v) {
    const float z = 1 - 2 * u;
    const float theta = kTwoPi * (1 - v);
    const float r = std::sqrt(std::max(1 - z * z, 0.0f));
    return {r * std::cos(theta), r * std::sin(theta), z};
}

// A random direction within the cone's opening, as (dx, dy) before scaling by its sine.
engine::Vec2 randomConeDirection(Rand& random) {
    const float u3 = random.GetFloat();
    const float u4 = random.GetFloat();
    const float phi = kTwoPi * (1 - u3);
    // The root spreads the draws evenly over the disc: only u4 above 0.75, a quarter of the draws,
    // lands within half the radius, which holds a quarter of the area.
    return std::sqrt(1 - u4) * engine::Vec2(std::cos(phi), std::sin(phi));
}

void widen(engine::Box3& box, const engine::Vec3& p) {
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
}

// A setting that is no finite number reads as the module's default: the scene's setters store values unchanged, so
// the shape is read through here rather than trusted from the consistency pass.
float finiteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// The cone's opening in radians; an infinite angle opens as far as the consistency pass would bring it.
float openingOf(float angle) {
    const float degrees = std::isnan(angle)   ? ShapeModule::kDefaultAngle
                          : std::isinf(angle) ? std::clamp(angle, 0.0f, 90.0f)
                                              : angle;
    // A finite angle passes through unclamped; the default 25 degrees gives about 0.436.
    return (degrees / 360.0f) * 2.0f * 3.1415927f;
}

// A seed of 0 in the settings means none was chosen, and the global seed source supplies one.
uint32_t seedFrom(const ParticleSystemReadOnlyState& settings) {
    return settings.randomSeed != 0 ? settings.randomSeed : GetGlobalRandomSeed();
}

}  // namespace

void EmitterStoreData(const engine::Mat4& emitMatrix, const engine::Vec3& scale, ParticleSystemParticles& ps, size_t i,
                      engine::Vec3& p, engine::Vec3& d, Rand& random, bool randomize) {
    if (randomize) {
        // The two draws are separate statements because C++ does not fix the order in which
        // function arguments are evaluated.
        const float u = random.GetFloat();
        const float v = random.GetFloat();
        d = unitVectorDraw(u, v);
    }
    // Callers may pass a direction of any length; only a unit one lets the stored speed carry
    // over. A zero direction stays zero and stops the particle.
    d = normalizedOrZero(d);
    p *= scale;
    const float speed = glm::length(ps.velocity[i]);
    const glm::mat3 linear{emitMatrix};
    // The mat3 drops the matrix's translation. The speed is kept as long as the matrix only
    // rotates; a scale in it would change the speed too.
    ps.velocity[i] = linear * (d * speed);
    const engine::Vec3 offset = linear * p;
    // Added to the position the particle already has, not written over it.
    ps.position[i] += offset;
    if (ps.usesAxisOfRotation) {
        const engine::Vec3 forward{0, 0, 1};
        const auto lengthSquared = [](const engine::Vec3& v) {
            return double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z;
        };
        // The cross product is (-d.y, d.x, 0), so a direction along x turns about y. A direction
        // near z leaves almost nothing, and then the offset is tried, then the fixed y axis. That
        // way normalize below does not receive a zero vector.
        engine::Vec3 axis = glm::cross(-d, forward);
        if (lengthSquared(axis) <= kMinAxisLengthSquared) axis = glm::cross(-offset, forward);
        if (lengthSquared(axis) <= kMinAxisLengthSquared) axis = engine::Vec3(0, 1, 0);
        ps.axisOfRotation[i] = glm::normalize(axis);
    }
}

void ShapeModule::Start(const ParticleSystemReadOnlyState& /*readOnlyState*/, const ParticleSystemState& state,
                        ParticleSystemParticles& ps, const engine::Mat4& emitMatrix, size_t first, float /*time*/) {
    const size_t n = ps.array_size();
    // Also guarantees at least one particle below, so the circle's division by k is not by zero.
    if (first >= n) return;
    const engine::Vec3& scale = state.emitterScale;
    // Thicknesses above 1 would take roots of negative numbers. The part of the radius that emits is at most all of it
    // and at least none; one that is no number emits from the whole volume, as the default does.
    const float thickness = std::isnan(radiusThickness) ? 1.0f : std::clamp(radiusThickness, 0.0f, 1.0f);
    const float alpha = openingOf(angle);
    const float sinA = std::sin(alpha);
    const float cosA = std::cos(alpha);
    const float radius = finiteOr(this->radius, kDefaultRadius);
    const float length = finiteOr(this->length, kDefaultLength);
    // The smallest fraction of the radius that emits: a thickness of 0.25 gives 0.75, so f runs
    // from 0.75 to 1. The floor keeps f above 0 at full thickness.
    const float coneInner = std::max(1 - thickness, kMinConeThickness);

    if (type == kShapeCircle) {
        const float arcRadians = finiteOr(arc, kDefaultArc) * kDegreesToRadians;
        const float spreadSpaceThickness = finiteOr(this->spreadSpaceThickness, kDefaultSpreadSpaceThickness);
        const float k = static_cast<float>(n - first);
        const float g = std::sqrt(1 - thickness);
        // Drawn once per pass and shared by its particles, so it turns the whole pattern without
        // changing the spacing.
        const float shift = burstSpread ? (1 - spreadSpaceThickness) * random.GetFloat() : 0.0f;
        for (size_t i = first; i < n; ++i) {
            const float u1 = random.GetFloat();
            // With burstSpread each particle gets its own slice of the arc. For 4 particles on 360
            // degrees, a spreadSpaceThickness of 1 puts particle i anywhere in its 90 degree
            // slice; at 0 the jitter vanishes and a shift of 0.5 gives exactly 45, 135, 225 and
            // 315.
            const float beta =
                burstSpread ? (arcRadians / k) * (u1 * spreadSpaceThickness + shift + static_cast<float>(i - first))
                            : arcRadians * u1;
            const float u2 = random.GetFloat();
            const float f = std::sqrt(u2 + (1 - u2) * g);
            engine::Vec3 p = radius * f * engine::Vec3(std::cos(beta), std::sin(beta), 0);
            engine::Vec3 d{std::cos(beta), std::sin(beta), 0};
            EmitterStoreData(emitMatrix, scale, ps, i, p, d, random, randomDirection);
        }
        return;
    }

    // The cube of the inner radius fraction. Drawing evenly between this cube and 1 and taking the
    // cube root fills the shell evenly by volume: a thickness of 0.5 gives 0.125, and f runs from
    // 0.5 to 1.
    const float shellInner = std::pow(1 - thickness, 3.0f);
    const engine::Vec3 half = boxSides() / 2.0f;
    for (size_t i = first; i < n; ++i) {
        engine::Vec3 p{0};
        engine::Vec3 d{0};
        bool randomize = randomDirection;
        switch (type) {
            case kShapeSphere:
            case kShapeHemiSphere: {
                const float u1 = random.GetFloat();
                const float u2 = random.GetFloat();
                const float u3 = random.GetFloat();
                const engine::Vec3 v = unitVectorDraw(u2, u3);
                const float f = std::pow(u1 * shellInner + (1 - u1), kCubeRoot);
                p = v * radius * f;
                // Folding the lower half upwards keeps the spread even and needs no second draw.
                if (type == kShapeHemiSphere) p.z = std::fabs(p.z);
                // The direction is straight out from the centre and is normalised later. A radius
                // of 0 would leave no direction and so no velocity.
                d = p;
                break;
            }
            case kShapeSphereShell:
            case kShapeHemiSphereShell: {
                const float u1 = random.GetFloat();
                const float u2 = random.GetFloat();
                p = unitVectorDraw(u1, u2) * radius;
                if (type == kShapeHemiSphereShell) p.z = std::fabs(p.z);
                d = p;
                break;
            }
            case kShapeCone: {
                const float u1 = random.GetFloat();
                const engine::Vec2 cs = angleDraw(random.GetFloat());
                const float f = u1 * coneInner + (1 - u1);
                const engine::Vec2 xy = f * cs;
                const engine::Vec2 dxy = randomDirection ? randomConeDirection(random) : xy;
                p = {radius * xy.x, radius * xy.y, 0};
                // The tilt grows with the distance from the axis: at 30 degrees a particle on the
                // rim leaves at the full angle, one halfway out at about 16 degrees.
                d = {sinA * dxy.x, sinA * dxy.y, cosA};
                // The random direction was already drawn within the opening; leaving this set
                // would make EmitterStoreData replace it with one from the whole sphere.
                randomize = false;
                break;
            }
            case kShapeBox: {
                const float u1 = random.GetFloat();
                const float u2 = random.GetFloat();
                const float u3 = random.GetFloat();
                p = {half.x * (1 - 2 * u1), half.y * (1 - 2 * u2), half.z * (1 - 2 * u3)};
                d = {0, 0, 1};
                break;
            }
            case kShapeConeShell: {
                const engine::Vec2 cs = angleDraw(random.GetFloat());
                const engine::Vec2 dxy = randomDirection ? randomConeDirection(random) : cs;
                p = {radius * cs.x, radius * cs.y, 0};
                d = {sinA * dxy.x, sinA * dxy.y, cosA};
                randomize = false;
                break;
            }
            case kShapeConeVolume: {
                const float u1 = random.GetFloat();
                const engine::Vec2 cs = angleDraw(random.GetFloat());
                const float f = u1 * coneInner + (1 - u1);
                d = {sinA * f * cs.x, sinA * f * cs.y, cosA};
                const engine::Vec3 base{radius * f * cs.x, radius * f * cs.y, 0};
                // The length is measured along the slanted direction, not as height: at 60 degrees
                // and length 5, a particle on the rim rises at most 2.5. Here randomize stays as
                // set, so a random direction covers the whole sphere and only the position follows
                // the cone.
                p = base + normalizedOrZero(d) * length * random.GetFloat();
                break;
            }
            case kShapeConeVolumeShell: {
                const engine::Vec2 cs = angleDraw(random.GetFloat());
                d = {sinA * cs.x, sinA * cs.y, cosA};
                const engine::Vec3 base{radius * cs.x, radius * cs.y, 0};
                p = base + normalizedOrZero(d) * length * random.GetFloat();
                break;
            }
            default: return;  // no shape: the particles keep what the initial module gave them
        }
        EmitterStoreData(emitMatrix, scale, ps, i, p, d, random, randomize);
    }
}

void ShapeModule::CalculateProceduralBounds(engine::Box3& bounds, const engine::Vec3& scale,
                                            std::pair<float, float> travel) const {
    const float r = finiteOr(radius, kDefaultRadius);
    const float length = finiteOr(this->length, kDefaultLength);
    const float alpha = openingOf(angle);
    const float sinA = std::sin(alpha);
    // Bounds of the unit directions within the opening: at most sinA sideways, and 0 to 1 along z.
    const engine::Box3 cone{{-sinA, -sinA, 0}, {sinA, sinA, 1}};
    const engine::Box3 all{{-1, -1, -1}, {1, 1, 1}};
    switch (type) {
        case kShapeSphere:
        case kShapeSphereShell: bounds = {engine::Vec3(-r), engine::Vec3(r)}; break;
        case kShapeHemiSphere:
        case kShapeHemiSphereShell: bounds = {{-r, -r, 0}, engine::Vec3(r)}; break;
        case kShapeCone:
        case kShapeConeShell: bounds = {{-r, -r, 0}, {r, r, 0}}; break;
        case kShapeBox: {
            const engine::Vec3 half = boxSides() / 2.0f;
            bounds = {-half, half};
            break;
        }
        case kShapeConeVolume:
        case kShapeConeVolumeShell: {
            // The base radius plus the furthest sideways walk along the slant: radius 1, length 5
            // and 25 degrees give about 3.11.
            const float e = length * sinA + r;
            bounds = {{-e, -e, 0}, {e, e, length * std::cos(alpha)}};
            break;
        }
        default: break;
    }
    // Scaled before the travel is added, because EmitterStoreData scales positions but not
    // directions.
    bounds.min *= scale;
    bounds.max *= scale;

    bool hasDirections = true;
    engine::Box3 directions = all;
    if (randomDirection) {
        // Matches Start: these two shapes draw random directions within the opening, the others
        // over the whole sphere.
        directions = (type == kShapeCone || type == kShapeConeShell) ? cone : all;
        travel = {std::fabs(travel.first), std::fabs(travel.second)};
    } else {
        switch (type) {
            case kShapeSphere:
            case kShapeSphereShell:
            case kShapeNone: directions = all; break;
            case kShapeHemiSphere:
            case kShapeHemiSphereShell: directions = {{-1, -1, 0}, {1, 1, 1}}; break;
            case kShapeCone:
            case kShapeConeShell:
            case kShapeConeVolume:
            case kShapeConeVolumeShell: directions = cone; break;
            case kShapeBox: directions = {{0, 0, 0}, {0, 0, 1}}; break;
            default: hasDirections = false; break;
        }
    }
    if (!hasDirections) return;

    // A copy, since the first widen may already move either corner that the second one starts
    // from. A unit sphere with a travel of 3 grows from -1..1 to -4..4.
    const engine::Box3 shape = bounds;
    widen(bounds, shape.min + directions.min * travel.second);
    widen(bounds, shape.max + directions.max * travel.second);
    const engine::Vec3 c0 = directions.min * travel.first;
    const engine::Vec3 c1 = directions.max * travel.first;
    widen(bounds, glm::all(glm::lessThan(c0, c1)) ? c0 : c1);
    widen(bounds, glm::all(glm::greaterThan(c0, c1)) ? c0 : c1);
}

void ShapeModule::CheckConsistency() {
    type = std::clamp(type, 0, static_cast<int32_t>(kShapeNoneAlso));
    // NaN and positive infinity pass through std::max unchanged here and in the lines for length
    // and the box sides; the readers replace them with the defaults.
    radius = std::max(radius, 0.01f);
    angle = std::clamp(angle, 0.0f, 90.0f);
    length = std::max(length, 0.0f);
    boxX = std::max(boxX, 0.0f);
    boxY = std::max(boxY, 0.0f);
    boxZ = std::max(boxZ, 0.0f);
}

// Shared by Start and the bounds, so both see the same box when a side is not finite.
engine::Vec3 ShapeModule::boxSides() const {
    return {finiteOr(boxX, kDefaultBoxSide), finiteOr(boxY, kDefaultBoxSide), finiteOr(boxZ, kDefaultBoxSide)};
}

void ShapeModule::AwakeFromLoad(RParticleSystem* /*system*/, const ParticleSystemReadOnlyState& settings) {
    random.SetSeed(seedFrom(settings));
}

// Restarts the sequence: with a nonzero seed in the settings, the same calls then draw the same
// values again.
void ShapeModule::ResetSeed(const ParticleSystemReadOnlyState& settings) {
    random.SetSeed(seedFrom(settings));
}

}  // namespace KPS
