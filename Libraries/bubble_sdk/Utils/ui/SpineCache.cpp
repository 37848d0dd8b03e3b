#include "bubble_sdk/Utils/ui/SpineCache.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

SpineCache* SpineCache::getInstance() {
    static SpineCache instance;
    return &instance;
}

spine::Atlas* SpineCache::getAtlasByName(const std::string& atlasFile, bool createFrames) {
    if (const auto found = _atlases.find(atlasFile); found != _atlases.end()) return found->second.get();
    auto& atlas = _atlases[atlasFile] = spine::Atlas::load(atlasFile, true);
    if (atlas && createFrames) createSpriteFrame(atlas.get());
    return atlas.get();
}

spine::SkeletonData* SpineCache::getSkeletonDataByName(const std::string& skeletonFile, spine::Atlas* atlas) {
    if (const auto found = _data.find(skeletonFile); found != _data.end()) return found->second.get();
    spine::SkeletonBinary reader(atlas);
    return (_data[skeletonFile] = std::unique_ptr<spine::SkeletonData>(reader.readSkeletonDataFile(skeletonFile)))
        .get();
}

void SpineCache::createSpriteFrame(spine::Atlas* atlas) {
    if (!atlas) return;
    for (const auto& region : atlas->getRegions()) {
        engine::Texture* texture = atlas->getPages()[region.page].texture.get();
        if (!texture) continue;
        const float width = static_cast<float>(region.rotate ? region.height : region.width);
        const float height = static_cast<float>(region.rotate ? region.width : region.height);
        auto* frame = engine::SpriteFrame::createWithTexture(
            texture, engine::Rect(static_cast<float>(region.x), static_cast<float>(region.y), width, height),
            region.rotate, engine::Vec2(region.offsetX, region.offsetY),
            engine::Size(static_cast<float>(region.originalWidth), static_cast<float>(region.originalHeight)));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, region.name + ".png");
    }
}
