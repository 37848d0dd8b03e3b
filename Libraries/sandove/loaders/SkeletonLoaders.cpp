/*
 * Creates skeleton nodes and passes them their data file, atlas file and skin, through one
 * template instantiated for two runtimes. Names that a handler does not know go on to NodeLoader.
 */
#include "sandove/loaders/SkeletonLoaders.h"

#include "skeleton/Spine3.h"
#include "skeleton/Spine4.h"

namespace sandove {

template <typename SkeletonNode>
engine::Node* SkeletonLoader<SkeletonNode>::createNode(engine::Node*, VUZReader&) {
    return SkeletonNode::create();
}

template <typename SkeletonNode>
void SkeletonLoader<SkeletonNode>::onHandlePropTypeSpineSkel(const Property& property, const std::string& value) {
    if (property.name != "dataFile") return NodeLoader::onHandlePropTypeSpineSkel(property, value);
    // An empty name counts as handled: the setter is not called, and NodeLoader does not see it
    // either. Atlas and skin follow the same rule.
    if (!value.empty()) property.as<SkeletonNode>().setDataFile(value);
}

template <typename SkeletonNode>
void SkeletonLoader<SkeletonNode>::onHandlePropTypeSpineAtlas(const Property& property, const std::string& value) {
    if (property.name != "atlasFile") return NodeLoader::onHandlePropTypeSpineAtlas(property, value);
    if (!value.empty()) property.as<SkeletonNode>().setAtlasFile(value);
}

template <typename SkeletonNode>
void SkeletonLoader<SkeletonNode>::onHandlePropTypeSpineSkin(const Property& property, const std::string& value) {
    if (property.name != "skin") return NodeLoader::onHandlePropTypeSpineSkin(property, value);
    if (!value.empty()) property.as<SkeletonNode>().setSkin(value);
}

template <typename SkeletonNode>
void SkeletonLoader<SkeletonNode>::onHandlePropTypeSkelFrame(const Property& property, const AnimationFrame& value) {
    // "frame" is accepted without effect.
    if (property.name != "frame") NodeLoader::onHandlePropTypeSkelFrame(property, value);
}

template <typename SkeletonNode>
void SkeletonLoader<SkeletonNode>::onHandlePropTypeCheck(const Property& property, bool value) {
    const std::string& name = property.name;
    // Consumed without effect, so that NodeLoader does not get them as unknown names.
    if (name == "autoPlay" || name == "debugBones" || name == "debugSlots" || name == "debugBoundingRect") return;
    NodeLoader::onHandlePropTypeCheck(property, value);
}

// The template bodies are visible only in this file, so other files can link only against the
// kinds instantiated here. A further runtime needs its own line.
template class SkeletonLoader<spine::SkeletonAnimation>;
template class SkeletonLoader<spine4::SkeletonAnimation>;

}  // namespace sandove
