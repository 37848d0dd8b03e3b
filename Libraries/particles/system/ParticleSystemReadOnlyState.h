#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace KPS {

enum ParticleSystemScalingMode : int32_t { kScalingHierarchy = 0, kScalingLocal = 1, kScalingNone = 2 };

/// The system-wide settings of one particle system, and the two scales derived from them once per frame.
class ParticleSystemReadOnlyState {
public:
    static constexpr float kMinLength = 0.1f;
    static constexpr float kMaxLength = 100000.0f;

    /// The clamps applied after every transfer.
    void CheckConsistency();
    /// `rendererScale` times the engine's content scale factor.
    float GetRenderScale() const;
    /// Recomputes `globalScale` from the node and its node-to-world transform, by `scalingMode`.
    void SetGlobalScale(const engine::Node& node, const engine::Mat4& nodeToWorld);

    /// "lengthInSec", "startDelay", "speed", "randomSeed", "looping", "prewarm", "playOnAwake", "moveWithTransform".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(lengthInSec, "lengthInSec");
        stream.Transfer(startDelay, "startDelay");
        stream.Transfer(speed, "speed");
        stream.Transfer(randomSeed, "randomSeed");
        stream.Transfer(looping, "looping");
        stream.Transfer(prewarm, "prewarm");
        stream.Transfer(playOnAwake, "playOnAwake");
        stream.Transfer(moveWithTransform, "moveWithTransform");
    }

    /// One loop, seconds.
    static constexpr float kDefaultLength = 5.0f;
    float lengthInSec = kDefaultLength;
    /// Seconds to wait after a restart before the clock runs.
    float startDelay = 0.0f;
    /// Multiplies the frame time.
    float speed = 1.0f;
    /// Seeds the module generators; 0 takes the next global seed.
    uint32_t randomSeed = 0;
    bool looping = true;
    /// A restart does not wait for the start delay.
    bool prewarm = false;
    int32_t scalingMode = kScalingHierarchy;
    bool playOnAwake = true;
    /// True: particles live in the node's space; false: in world space.
    bool moveWithTransform = true;
    /// A copy of the renderer's scale.
    float rendererScale = 1.0f;
    /// Per-axis scale of the current frame.
    engine::Vec3 globalScale{0, 0, 0};
};

}  // namespace KPS
