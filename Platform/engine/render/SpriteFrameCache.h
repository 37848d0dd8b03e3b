#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/NameTable.h"
#include "engine/core/Value.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

/// Finds sprite frames by name. The first frame of a name owns it; later ones are kept under their atlas tag (the
/// "plist" entry of their sheet's metadata), so that a merged atlas can live beside the atlases it was made from.
class SpriteFrameCache {
public:
    using NameSet = std::unordered_set<std::string>;

    static SpriteFrameCache* getInstance();

    /// Adds the frames of a sheet; one that is already loaded costs a look-up. False when it cannot be read.
    bool addSpriteFramesWithFile(const std::string& file);
    /// `file` names the sheet that `dictionary` stands for, which then counts as loaded.
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture* texture, const std::string& file = {});
    /// Enters the frame under `name`, in place of any other.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& file) const;

    /// The frame of that name or alias. A miss is reported to MissingAssets.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// The same, for a caller that expects misses.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    /// The frame of that name from one of `atlases`. When none of them holds a second frame of any name, the ordinary
    /// frame is the answer whatever its tag. A miss is not reported.
    SpriteFrame* getSpriteFrameByName(const std::string& name, const NameSet& atlases) const;
    /// As getSpriteFrameByName; but when EngineConfig says so, an unknown name is loaded as a picture and entered.
    SpriteFrame* getOrLoadSpriteFrame(const std::string& name);

    void removeSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    /// These drop the second frames kept under `tag`, then the listed frames that carry `tag` (all, if it is empty).
    void removeSpriteFramesFromDictionary(const ValueMap& dictionary, const std::string& tag = {});
    void removeSpriteFramesFromFileContent(const std::string& content, const std::string& tag = {});
    void removeSpriteFramesFromFile(const std::string& file, bool useTag = false);
    /// These drop the second frames kept under `tag`, then every listed frame.
    void removeSpriteFramesFromVec(const std::vector<std::string>& names, const std::string& tag = {});
    void removeSpriteFramesFromSet(const NameSet& names, const std::string& tag = {});

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        /// The sheet that is no longer whole once this entry goes, one of `_sheetNames`; null for none. A pointer, so
        /// that an entry stays small and a large table stays in the processor's cache.
        const std::string* sheet = nullptr;
    };
    using Table = base::NameTable<Entry>;

    SpriteFrameCache() = default;
    SpriteFrame* findIn(const Table& table, const std::string& name) const;
    /// Drops the main table's frame of that name, if there is one.
    void erase(const std::string& name);
    void forgetSheetOf(const Entry& entry);
    void removeAtlas(const std::string& tag);

    Table _frames;
    std::unordered_map<std::string, Table> _framesByAtlas;
    std::unordered_map<std::string, std::string> _aliases;
    NameSet _loadedSheets;
    /// Every sheet that an entry has named since the cache was last emptied. Its elements never move.
    NameSet _sheetNames;
};

}  // namespace engine
