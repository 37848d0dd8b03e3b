#pragma once

#include <map>
#include <set>
#include <string>

#include "texmerge/DataDefault.h"
#include "texmerge/MergeUtils.h"
#include "texmerge/TaskInterface.h"

namespace mtp {

/// What a merge area tells its owner.
class ModAreaDelegate {
public:
    virtual ~ModAreaDelegate() = default;
    /// The merged files are written.
    virtual void areaTextureSaved(const std::string& areaId, const std::set<std::string>& plistNames) = 0;
    /// The merged atlases are taken in.
    virtual void areaDealTextureFinish(const std::string& areaId) = 0;
};

struct OldFNTData {
    /// The subset font made for this source font.
    std::string newFntName;
    /// Some text of the area uses this font.
    bool needPickFnt = false;
};

struct NewFNTData {
    /// The subset font's files exist for the current character set.
    bool isMerged = false;
    CharSet charSet;
};

/// Area states.
enum AreaStatus { kAreaUnknown = 0, kAreaMerged = 1, kAreaMerging = 2 };

/// The saved state of one area.
struct ModAreaDat {
    int version = 0;
    float scale = 1;
    int status = kAreaUnknown;
    /// Bare file names of the merged property lists.
    std::set<std::string> plist;
    std::map<std::string, OldFNTData> oldFntInfo;
    std::map<std::string, NewFNTData> newFntInfo;
    /// Source property list to frame names; the empty key holds single images and font page images.
    NameMap rawPlistInfo;
    std::set<std::string> sigleFrameNames;

    base::Json toJson() const;
    /// Only the members present replace their values.
    void load(const base::Json& json);
};

/// Everything known about one area: what was asked to be merged, what came out, and its state, stored in the
/// settings store under "mergetexture_" and the id. It owns the area's packing tasks.
class ModArea : public TaskInterface, public DataDefault {
public:
    static constexpr const char* kKeyPrefix = "mergetexture_";

    ModArea() = default;
    ModArea(const std::string& areaId, ModAreaDelegate* delegate);
    ~ModArea() override;

    void removePreloadSpriteFrame(const std::set<std::string>& preloadFrames) override;
    void removeAppointedTextures(const std::set<std::string>& textures) override;
    void mustHoldDicForNextMergeClearCache(const std::vector<engine::ValueMap>& plistData) override;
    void finishLoadMergePlist(const std::set<std::string>& plistNames) override;
    void dealTextureSaved(const std::set<std::string>& plistNames, const std::set<std::string>& preloadFrames) override;
    void notifySandoveRefreshSprite() override;
    float getMergeScale() override { return dat.scale; }
    std::string getSaveFileNamePrefix() override { return "mergeTexture/" + std::string(kKeyPrefix) + areaId; }

    std::string getAreaId() const { return areaId; }
    void setAreaId(const std::string& id) { areaId = id; }

    void readData();
    /// At or below 0 at once; otherwise once after `delay` seconds, however often it is asked for meanwhile.
    void saveData(float delay);
    void saveDataNoDelay();
    void toBackground() override;

    ModAreaDat dat;
    int reqVersion = 0;
    bool releaseMergedFrames = false;
    bool releaseRawFrames = false;

private:
    std::string areaId;
    ModAreaDelegate* delegate = nullptr;
};

}  // namespace mtp
