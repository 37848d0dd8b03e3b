#pragma once

#include <string>
#include <utility>
#include <vector>

#include "skeleton/SkeletonBinary.h"
#include "skeleton/SkeletonFrame.h"
#include "skeleton/SkeletonNode.h"

/// The skeleton runtime as the game's 3.x-line code sees it.
namespace spine {

using Atlas = skeleton::Atlas;
using SkeletonData = skeleton::SkeletonData;
using Animation = skeleton::Animation;
using TrackEntry = skeleton::TrackEntry;
using Event = skeleton::Event;
using EventData = skeleton::EventData;
using SkeletonFrame = skeleton::SkeletonFrame;

/// Reads skeleton files against an atlas: data whose attachments name regions the atlas lacks is refused.
class SkeletonBinary {
public:
    explicit SkeletonBinary(const Atlas* atlas, float scale = 1) : _atlas(atlas), _scale(scale) {}
    /// Owned by the caller; null on failure, after which `succeeded` is false.
    SkeletonData* readSkeletonDataFile(const std::string& file);
    bool succeeded() const { return _error.empty(); }

private:
    const Atlas* _atlas;
    float _scale;
    std::string _error;
};

/// The 3.x skeleton node. Subclasses may build it on shared data that they do not own.
class SkeletonAnimation : public skeleton::SkeletonNode {
public:
    /// Each gives a node, empty when its files do not load.
    static SkeletonAnimation* createWithBinaryFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                   float scale = 1);
    static SkeletonAnimation* createWithBinaryFile(const std::string& skeletonFile, Atlas* atlas, float scale = 1);
    static SkeletonAnimation* createWithData(SkeletonData* data, bool ownsData = false);
    static SkeletonAnimation* create();

    Version version() const override { return Version::V3; }

    /// Slots back to front, each with its name and its index in the setup order.
    std::vector<std::pair<std::string, int>> getDrawOrderSlots() const;
};

/// The timeline action for 3.x skeleton nodes.
class SpineActionInstant final : public skeleton::SkeletonFrameAction {
public:
    SpineActionInstant() : SkeletonFrameAction(Version::V3) {}
    static SpineActionInstant* create(const SkeletonFrame& frame);
    SpineActionInstant* clone() const override { return create(getFrame()); }
    SpineActionInstant* reverse() const override { return clone(); }

private:
    using Version = skeleton::SkeletonNode::Version;
};

}  // namespace spine
