#include "particles/system/ParticleSystemReadOnlyState.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "particles/curves/MinMaxCurve.h"

namespace KPS {

namespace {

engine::Vec3 scaleOf(const engine::Mat4& m) {
    return {glm::length(engine::Vec3(m[0])), glm::length(engine::Vec3(m[1])), glm::length(engine::Vec3(m[2]))};
}

float contentScaleFactor() {
    return engine::Director::getInstance()->getContentScaleFactor();
}

}  // namespace

void ParticleSystemReadOnlyState::CheckConsistency() {
    lengthInSec = std::isnan(lengthInSec) ? kDefaultLength : std::clamp(lengthInSec, kMinLength, kMaxLength);
    startDelay = std::max(startDelay, 0.0f);
    speed = std::max(speed, 0.0f);
}

float ParticleSystemReadOnlyState::GetRenderScale() const {
    // The renderer's scale comes from the file or the scene's setter as it was given: a NaN one scales as 1 does, and
    // none scales beyond the largest setting.
    return BoundSetting(rendererScale, 1) * contentScaleFactor();
}

void ParticleSystemReadOnlyState::SetGlobalScale(const engine::Node& node, const engine::Mat4& nodeToWorld) {
    const engine::Vec3 own{node.getScaleX(), node.getScaleY(), node.getScaleZ()};
    switch (scalingMode) {
        case kScalingHierarchy:
            globalScale = scaleOf(nodeToWorld * glm::inverse(node.getNodeToParentTransform())) * own;
            break;
        case kScalingLocal: globalScale = own; break;
        case kScalingNone: globalScale = engine::Vec3(1); break;
        default: break;
    }
    globalScale *= GetRenderScale();
}

}  // namespace KPS
