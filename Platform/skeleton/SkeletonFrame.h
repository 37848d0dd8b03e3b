#pragma once

#include <string>

#include "engine/actions/ActionInstant.h"
#include "skeleton/SkeletonNode.h"

namespace skeleton {

/// One timeline frame of a skeleton node. An empty name or "Null" means no animation.
struct SkeletonFrame {
    std::string animation;
    float time = 0;  // Seconds into the animation.
    bool loop = true;
};

/// True for an empty name or "Null", which timelines use for "show no animation".
inline bool isNoAnimation(const std::string& name) {
    return name.empty() || name == "Null";
}

/// The instant action that timelines build for a skeleton keyframe, for nodes of one runtime version: it restarts the
/// named animation on track 0 from the setup pose, or empties the tracks.
class SkeletonFrameAction : public engine::ActionInstant {
public:
    const SkeletonFrame& getFrame() const { return _frame; }
    bool initWithSkeletonFrame(const SkeletonFrame& frame) {
        _frame = frame;
        return true;
    }
    void update(float progress) override;

protected:
    explicit SkeletonFrameAction(SkeletonNode::Version version) : _version(version) {}

private:
    SkeletonNode::Version _version;
    SkeletonFrame _frame;
};

}  // namespace skeleton
