#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace mtp {

/// What the merge center needs of the owner of a packing task, in the order it calls them.
class TaskInterface {
public:
    virtual ~TaskInterface() = default;

    /// Before the new atlases enter the caches.
    virtual void removePreloadSpriteFrame(const std::set<std::string>& preloadFrames) = 0;
    /// After they are taken in.
    virtual void removeAppointedTextures(const std::set<std::string>& appointedTextures) = 0;
    virtual void mustHoldDicForNextMergeClearCache(const std::vector<engine::ValueMap>& plistData) = 0;
    /// The bare file names of the new property lists.
    virtual void finishLoadMergePlist(const std::set<std::string>& plistNames) = 0;
    /// The merged files are written.
    virtual void dealTextureSaved(const std::set<std::string>& plistNames,
                                  const std::set<std::string>& preloadFrames) = 0;
    /// The new atlases are in the caches.
    virtual void notifySandoveRefreshSprite() = 0;
    virtual float getMergeScale() = 0;
    /// Base name of the output files, relative to the local storage folder.
    virtual std::string getSaveFileNamePrefix() = 0;
    virtual int getTextureMaxWH() { return kDefaultMaxSide; }
    virtual bool useWebpTexture() { return true; }

    static constexpr int kDefaultMaxSide = 4096;
};

}  // namespace mtp
