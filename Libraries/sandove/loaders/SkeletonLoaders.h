#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// Loads skeleton nodes of one runtime version. The skeleton loads once both its data file and its atlas file are
/// given; its skin applies to what is loaded then.
template <typename SkeletonNode>
class SkeletonLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeSpineSkel(const Property& property, const std::string& value) override;
    void onHandlePropTypeSpineAtlas(const Property& property, const std::string& value) override;
    void onHandlePropTypeSpineSkin(const Property& property, const std::string& value) override;
    void onHandlePropTypeSkelFrame(const Property& property, const AnimationFrame& value) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
};

}  // namespace sandove

namespace spine {
class SkeletonAnimation;
}
namespace spine4 {
class SkeletonAnimation;
}

namespace sandove {

/// "SkeletonAnimation": the 3.x kind.
using SkeletonAnimationLoader = SkeletonLoader<spine::SkeletonAnimation>;
/// "SkeletonAnimation4": the 4.2 kind.
using SkeletonAnimation4Loader = SkeletonLoader<spine4::SkeletonAnimation>;

}  // namespace sandove
