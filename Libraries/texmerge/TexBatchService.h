#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "texmerge/ModArea.h"

namespace mtp {

/// The merge subsystem's switch; on, and nothing changes it.
inline bool __TextureBatchService_Enable = true;

/// The pictures an area wants merged.
struct RequestMergeImage {
    struct ReqPlist {
        std::string plistName;
        std::set<std::string> frameNames;
    };
    std::string areaId;
    /// A stored merge of a lower version is merged again.
    int version = 0;
    bool forceMerge = false;
    bool releaseMergedFrames = false;
    bool releaseRawFrames = false;
    std::set<std::string> singleImages;
    std::vector<ReqPlist> plists;
};

/// The bitmap-font texts an area shows.
struct RequestMergeFont1 {
    struct ReqFnt {
        std::string fntFile;
        std::string newFntName;
        std::string lanKey;
        std::string lanFile;
        /// Characters shown literally, UTF-8.
        std::string text;
    };
    std::vector<ReqFnt> fonts;
};

struct MergeTaskData : RequestMergeImage {
    std::vector<RequestMergeFont1::ReqFnt> fonts;
    bool needMerge = false;
    ModArea* area = nullptr;
};

struct ResponseMergeResult {
    int state = kAreaMerging;
    int version = 0;
    std::set<std::string> mergedPlists;
};

struct ResponseMergeFnt {
    bool usable = false;
    int code = 0;
    std::string newFntName;
};

class TexBatchService;

struct MergeFontTaskData {
    std::string fntFile;
};

/// Works through the fonts of one area's task, one at a time, and hands the task on when done.
class PickNewFontTaskManager {
public:
    void checkArea(ModArea* area, TexBatchService* service);
    void addFntTask(const std::string& fntFile);
    void checkFntTask();
    void endFntTask(std::unique_ptr<MergeFontTaskData> task);

private:
    bool picking = false;
    /// The builder is being asked; an answer given inside that call sets `answeredInside`, and the loop of
    /// `checkFntTask` takes the next font.
    bool asking = false;
    bool answeredInside = false;
    std::deque<std::unique_ptr<MergeFontTaskData>> fntTasks;
    ModArea* area = nullptr;
    TexBatchService* service = nullptr;
};

/// Merges, per area, the frames, images and bitmap fonts that the area uses into new atlases and subset fonts, and
/// answers the lookups of scenes and labels with the merged names. Main thread only.
class TexBatchService : public ModAreaDelegate {
public:
    static TexBatchService* getInstance();
    ~TexBatchService() override;

    void preSetMerge(const RequestMergeImage& image, const RequestMergeFont1& font);
    void requestMerge(const std::string& areaId);
    void requestMerge(const RequestMergeImage& image, const RequestMergeFont1& font);
    void checkMergeTask();

    ModArea* getArea(const std::string& areaId);
    ResponseMergeResult getMergeResult(const std::string& areaId);
    ResponseMergeResult getMergeResultOfSigleImg(const std::string& areaId, const std::string& name);
    ResponseMergeResult getMergeResultOfPlist(const std::string& areaId, const std::string& name);
    ResponseMergeFnt getMergeResultOfFnt(const std::string& areaId, const std::string& fntFile,
                                         const std::string& text);

    void startMerge(ModArea* area, bool needMerge);
    /// Ends a font pick; the manager is deleted first.
    void endPickNewFontTask(PickNewFontTaskManager* manager, ModArea* area);
    void notifyMergeFinish(const std::string& areaId);
    void errorMessage(const std::string& /*areaId*/, const std::string& /*message*/) {}

    void areaTextureSaved(const std::string& /*areaId*/, const std::set<std::string>& /*plistNames*/) override {}
    void areaDealTextureFinish(const std::string& /*areaId*/) override {}

private:
    TexBatchService();

    std::unique_ptr<MergeTaskData> _makeTask(const RequestMergeImage& image, const RequestMergeFont1& font);
    void _startNextTask();
    bool _updateFonts(MergeTaskData& task);
    bool _updatePictures(MergeTaskData& task);
    /// Steps 2 to 5 of a pick's end: hands the area to the merge center when something is new.
    void _finishPick(ModArea* area, bool needMerge);

    bool merging = false;
    /// `checkMergeTask` runs; a task that ends inside it sets `_checkAgain`, and the loop there starts the next one.
    bool _checking = false;
    bool _checkAgain = false;
    std::map<std::string, std::unique_ptr<ModArea>> areas;
    std::deque<std::unique_ptr<MergeTaskData>> taskQueue;
    std::map<std::string, std::unique_ptr<MergeTaskData>> pendingTasks;
    std::unique_ptr<MergeTaskData> curTask;
};

}  // namespace mtp
