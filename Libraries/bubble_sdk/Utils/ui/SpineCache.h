#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "skeleton/Spine3.h"

/// The atlases and parsed skeleton data of the skeletons that share an atlas, kept for the life of the process, so
/// that the many bubbles showing one skeleton parse it once.
class SpineCache {
public:
    static SpineCache* getInstance();

    /// The cached atlas, or one loaded now (with its page textures); a new one also enters its regions as sprite frames
    /// when `createFrames` is set. Null when the file does not load.
    spine::Atlas* getAtlasByName(const std::string& atlasFile, bool createFrames);
    /// The cached data of the skeleton file, or data read now on `atlas` at scale 1. A file that does not read is
    /// remembered as null. Keyed by the file only: a later request with another atlas gets the first one's data.
    spine::SkeletonData* getSkeletonDataByName(const std::string& skeletonFile, spine::Atlas* atlas);

    /// Enters every region of the atlas into the sprite-frame cache as its name followed by ".png".
    static void createSpriteFrame(spine::Atlas* atlas);

private:
    std::unordered_map<std::string, std::unique_ptr<spine::Atlas>> _atlases;
    std::unordered_map<std::string, std::unique_ptr<spine::SkeletonData>> _data;
};
