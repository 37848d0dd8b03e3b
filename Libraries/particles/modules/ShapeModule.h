#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/Math.h"
#include "particles/core/Rand.h"
#include "particles/system/ParticleSystemModule.h"

namespace KPS {

class ParticleSystemParticles;
class ParticleSystemReadOnlyState;
class ParticleSystemState;
class RParticleSystem;

enum ParticleSystemShapeType : int32_t {
    kShapeSphere = 0,
    kShapeSphereShell = 1,
    kShapeHemiSphere = 2,
    kShapeHemiSphereShell = 3,
    kShapeCone = 4,
    kShapeBox = 5,
    kShapeNone = 6,
    kShapeConeShell = 7,
    kShapeConeVolume = 8,
    kShapeConeVolumeShell = 9,
    kShapeCircle = 10,
    kShapeNoneAlso = 11,
};

/// Gives new particles their start position and direction on a sphere, hemisphere, cone, box or circle, keeping the
/// speed the initial module gave them. It draws from a generator of its own that runs on from frame to frame.
class ShapeModule : public ParticleSystemModule {
public:
    ShapeModule() : ParticleSystemModule(true) {}

    /// Shapes the particles from `first` to the end of the store; the time is not used.
    void Start(const ParticleSystemReadOnlyState& readOnlyState, const ParticleSystemState& state,
               ParticleSystemParticles& ps, const engine::Mat4& emitMatrix, size_t first, float time);
    /// Replaces the box by the shape's box, then widens it by the distances (travel.first, travel.second) that a
    /// particle covers along its start direction.
    void CalculateProceduralBounds(engine::Box3& bounds, const engine::Vec3& scale,
                                   std::pair<float, float> travel) const;
    void CheckConsistency();
    void AwakeFromLoad(RParticleSystem* system, const ParticleSystemReadOnlyState& settings);
    void ResetSeed(const ParticleSystemReadOnlyState& settings);
    Rand& GetRandom() { return random; }
    /// There are no mesh shapes.
    void DidDeleteMesh(RParticleSystem*) {}
    void DidModifyMeshData() {}

    /// "enabled", "type", "radius", "radiusThickness", "angle", "length", "boxX", "boxY", "boxZ", "randomDirection".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(type, "type");
        stream.Transfer(radius, "radius");
        stream.Transfer(radiusThickness, "radiusThickness");
        stream.Transfer(angle, "angle");
        stream.Transfer(length, "length");
        stream.Transfer(boxX, "boxX");
        stream.Transfer(boxY, "boxY");
        stream.Transfer(boxZ, "boxZ");
        stream.Transfer(randomDirection, "randomDirection");
    }

    // The defaults, which a setting that is no finite number also reads as when particles are shaped.
    static constexpr float kDefaultRadius = 1;
    static constexpr float kDefaultAngle = 25;
    static constexpr float kDefaultLength = 5;
    static constexpr float kDefaultArc = 360;
    static constexpr float kDefaultSpreadSpaceThickness = 1;
    static constexpr float kDefaultBoxSide = 1;

    int32_t type = kShapeCone;
    float radius = kDefaultRadius;
    /// The part of the radius, from the outside in, that emits: 1 the whole volume, 0 the surface. Above 1 counts as 1.
    float radiusThickness = 1;
    /// Cone half-angle, degrees.
    float angle = kDefaultAngle;
    float length = kDefaultLength;
    /// Circle arc, degrees.
    float arc = kDefaultArc;
    /// Circle only: the particles of one pass spread evenly over the arc.
    bool burstSpread = false;
    float spreadSpaceThickness = kDefaultSpreadSpaceThickness;
    float boxX = kDefaultBoxSide, boxY = kDefaultBoxSide, boxZ = kDefaultBoxSide;
    bool randomDirection = false;
    Rand random;

private:
    engine::Vec3 boxSides() const;
};

/// Moves particle i by the local offset p and turns its velocity into direction d, keeping its speed; with
/// `randomize` the direction is drawn instead. p and d are overwritten.
void EmitterStoreData(const engine::Mat4& emitMatrix, const engine::Vec3& scale, ParticleSystemParticles& ps, size_t i,
                      engine::Vec3& p, engine::Vec3& d, Rand& random, bool randomize);

}  // namespace KPS
