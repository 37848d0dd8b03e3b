/*
 * Reads skeleton data and checks it against an atlas, and builds the 3.x nodes and timeline
 * actions. A node comes back autoreleased even when its files fail to load, so a caller tells
 * success by hasSkeleton and not by the pointer.
 */
#include "skeleton/Spine3.h"

#include <new>

#include "base/Log.h"

namespace spine {

namespace {

/// The first attachment whose region the atlas lacks, or null.
const skeleton::RegionAttachment* missingRegion(const SkeletonData& data, const Atlas& atlas) {
    // The result points into data and is valid only while data lives.
    for (const auto& skin : data.skins)
        for (const auto& [key, region] : skin.attachments)
            if (!atlas.findRegion(region.path)) return &region;
    return nullptr;
}

}  // namespace

SkeletonData* SkeletonBinary::readSkeletonDataFile(const std::string& file) {
    auto data = skeleton::SkeletonBinary::readFile(file, _scale);
    _error = data ? "" : skeleton::SkeletonBinary::lastError();
    // A reader without an atlas skips this check and accepts any data that parses.
    if (data && _atlas) {
        if (const auto* region = missingRegion(*data, *_atlas)) {
            _error = "the atlas lacks region \"" + region->path + "\"";
            base::logWarning("Skeleton {} is not read: {}", file, _error);
            // Returning here frees the data that was read, so the message above has to copy the
            // path first.
            return nullptr;
        }
    }
    return data.release();
}

SkeletonAnimation* SkeletonAnimation::create() {
    return made<SkeletonAnimation>([](SkeletonAnimation&) {});
}

SkeletonAnimation* SkeletonAnimation::createWithBinaryFile(const std::string& skeletonFile,
                                                           const std::string& atlasFile, float scale) {
    return made<SkeletonAnimation>([&](auto& node) { node.initWithBinaryFile(skeletonFile, atlasFile, scale); });
}

SkeletonAnimation* SkeletonAnimation::createWithBinaryFile(const std::string& skeletonFile, Atlas* atlas, float scale) {
    return made<SkeletonAnimation>([&](auto& node) { node.initWithBinaryFile(skeletonFile, atlas, scale); });
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, bool ownsData) {
    return made<SkeletonAnimation>([&](auto& node) { node.initWithData(data, ownsData); });
}

// Walks the current draw order, whose entries index the setup slots: an order of 2, 0, 1 gives
// slot 2 first, paired with index 2. Empty without a skeleton.
std::vector<std::pair<std::string, int>> SkeletonAnimation::getDrawOrderSlots() const {
    std::vector<std::pair<std::string, int>> slots;
    if (!getSkeleton()) return slots;
    for (const int index : getSkeleton()->drawOrder()) slots.emplace_back(getSkeletonData()->slots[index].name, index);
    return slots;
}

SpineActionInstant* SpineActionInstant::create(const SkeletonFrame& frame) {
    auto* action = new (std::nothrow) SpineActionInstant();
    if (!action) return nullptr;
    action->initWithSkeletonFrame(frame);
    return engine::autoreleased(action);
}

}  // namespace spine
