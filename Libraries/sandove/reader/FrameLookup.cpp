/*
 * Holds the separate steps of a frame search, from merged sheets through a plain picture to the
 * placeholder, and leaves their order to the caller. The sheets of an area come from the merge
 * service, and frames from sheets come out of the shared sprite frame cache.
 */
#include "sandove/reader/FrameLookup.h"

#include "engine/core/EngineConfig.h"
#include "engine/core/MissingAssets.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "texmerge/TexBatchService.h"

namespace sandove {

using engine::SpriteFrame;

SpriteFrame* findFrameInSheets(const std::string& frameName, const SheetSet& sheets) {
    if (sheets.empty()) return nullptr;
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& sheet : sheets) cache->addSpriteFramesWithFile(sheet);
    // The search is limited to the given sheets, so a frame of the same name in another loaded
    // sheet is not meant.
    return cache->getSpriteFrameByName(frameName, sheets);
}

SheetSet mergedSheetsOf(const std::string& areaId) {
    if (areaId.empty()) return {};
    const auto result = mtp::TexBatchService::getInstance()->getMergeResult(areaId);
    if (result.state != mtp::kAreaMerged) return {};
    return SheetSet(result.mergedPlists.begin(), result.mergedPlists.end());
}

SpriteFrame* findMergedFrame(const std::string& areaId, const std::string& frameName) {
    if (areaId.empty()) return nullptr;
    auto* service = mtp::TexBatchService::getInstance();
    const auto result = service->getMergeResult(areaId);
    if (result.state == mtp::kAreaMerged) {
        return findFrameInSheets(frameName, SheetSet(result.mergedPlists.begin(), result.mergedPlists.end()));
    }
    // Only an unknown area is requested. In the remaining states the answer is null without a
    // further request.
    if (result.state == mtp::kAreaUnknown) service->requestMerge(areaId);
    return nullptr;
}

SpriteFrame* frameOfImage(const std::string& image, const std::string& frameName) {
    if (image.empty()) return nullptr;
    SpriteFrame* frame = SpriteFrame::createWithTexture(engine::TextureCache::getInstance()->addImage(image));
    // A frame made from a texture is given its name here, so that later lookups by name can find
    // out what it shows.
    if (frame) frame->setName(frameName);
    return frame;
}

SpriteFrame* placeholderFor(const std::string& frameName) {
    // An empty name is not reported, but still gets the placeholder.
    if (!frameName.empty()) engine::MissingAssets::report("frame", frameName);
    const std::string placeholder = engine::EngineConfig::getDefaultEmptyPic();
    return frameOfImage(placeholder, placeholder);
}

}  // namespace sandove
