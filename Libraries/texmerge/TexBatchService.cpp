#include "texmerge/TexBatchService.h"

#include <algorithm>

#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/VuzBatchProtocol.h"
#include "engine_ext/localization/LocalizationMgrV2.h"
#include "texmerge/MergeCenter.h"
#include "texmerge/VuzFontTool.h"

namespace mtp {
namespace {

constexpr float kSaveDelay = 0.1f;

void addSearchPathAtEnd(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    const auto paths = files->getSearchPaths();
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) files->addSearchPath(path, false);
}

bool anySetHolds(const NameMap& map, const std::string& name) {
    return std::any_of(map.begin(), map.end(), [&](const auto& entry) { return entry.second.contains(name); });
}

}  // namespace

TexBatchService* TexBatchService::getInstance() {
    static TexBatchService* instance = new TexBatchService();
    return instance;
}

TexBatchService::TexBatchService() {
    auto* files = engine::FileUtils::getInstance();
    const std::string local = files->getInsyncPath();
    addSearchPathAtEnd(local);
    const std::string folder = local + "mergeTexture/";
    if (__TextureBatchService_Enable) addSearchPathAtEnd(folder);
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
}

TexBatchService::~TexBatchService() = default;

ModArea* TexBatchService::getArea(const std::string& areaId) {
    auto& area = areas[areaId];
    if (!area) area = std::make_unique<ModArea>(areaId, this);
    return area.get();
}

std::unique_ptr<MergeTaskData> TexBatchService::_makeTask(const RequestMergeImage& image,
                                                          const RequestMergeFont1& font) {
    auto task = std::make_unique<MergeTaskData>();
    static_cast<RequestMergeImage&>(*task) = image;
    task->fonts = font.fonts;
    task->area = getArea(image.areaId);
    return task;
}

void TexBatchService::preSetMerge(const RequestMergeImage& image, const RequestMergeFont1& font) {
    if (!__TextureBatchService_Enable) return;
    pendingTasks[image.areaId] = _makeTask(image, font);
}

void TexBatchService::requestMerge(const std::string& areaId) {
    if (!__TextureBatchService_Enable) return;
    auto it = pendingTasks.find(areaId);
    if (it == pendingTasks.end()) return;
    taskQueue.push_back(std::move(it->second));
    pendingTasks.erase(it);
    checkMergeTask();
}

void TexBatchService::requestMerge(const RequestMergeImage& image, const RequestMergeFont1& font) {
    if (!__TextureBatchService_Enable) return;
    taskQueue.push_back(_makeTask(image, font));
    checkMergeTask();
}

void TexBatchService::checkMergeTask() {
    // A task that needs no font picked ends inside `_startNextTask` and asks for the next one from there. The tasks
    // that wait behind a pick come from the scenes' batch nodes, as many as a scene holds, so such a run is taken by
    // the loop here, in the same order, rather than one call deeper for each.
    if (_checking) {
        _checkAgain = true;
        return;
    }
    _checking = true;
    do {
        _checkAgain = false;
        if (!merging && !taskQueue.empty()) _startNextTask();
    } while (_checkAgain);
    _checking = false;
}

void TexBatchService::_startNextTask() {
    curTask = std::move(taskQueue.front());
    taskQueue.pop_front();
    merging = true;
    MergeTaskData& task = *curTask;
    ModArea* area = task.area;
    area->reqVersion = task.version;
    area->releaseMergedFrames = task.releaseMergedFrames;
    area->releaseRawFrames = task.releaseRawFrames;

    bool needMerge = task.forceMerge || area->dat.version < task.version || area->dat.status != kAreaMerged;
    bool needFont = false;
    if (!task.fonts.empty()) needFont = _updateFonts(task);
    needMerge = _updatePictures(task) || needMerge;
    const bool outcome = needFont || needMerge;
    if (outcome) {
        area->dat.status = kAreaMerging;
        area->saveData(kSaveDelay);
    }
    task.needMerge = outcome;
    // The manager deletes itself when its queue runs dry, possibly inside this call.
    (new PickNewFontTaskManager())->checkArea(area, this);
}

bool TexBatchService::_updatePictures(MergeTaskData& task) {
    bool needMerge = false;
    ModAreaDat& dat = task.area->dat;
    for (const auto& req : task.plists) {
        auto it = dat.rawPlistInfo.find(req.plistName);
        if (it == dat.rawPlistInfo.end()) {
            dat.rawPlistInfo[req.plistName] = req.frameNames;
            needMerge = true;
            continue;
        }
        for (const auto& name : req.frameNames) needMerge = it->second.insert(name).second || needMerge;
    }
    for (const auto& name : task.singleImages) {
        if (dat.sigleFrameNames.insert(name).second) {
            needMerge = true;
            dat.rawPlistInfo[""].insert(name);
        }
    }
    return needMerge;
}

bool TexBatchService::_updateFonts(MergeTaskData& task) {
    bool needFont = false;
    ModAreaDat& dat = task.area->dat;
    for (const auto& req : task.fonts) {
        OldFNTData& old = dat.oldFntInfo[req.fntFile];
        NewFNTData& fresh = dat.newFntInfo[req.newFntName];
        old.newFntName = req.newFntName;
        if (fresh.charSet.empty()) fresh.isMerged = false;
        std::string text = req.text;
        if (!req.lanFile.empty()) {
            LocalizationModelV2 model;
            model.enabled = true;
            model.lanFile = req.lanFile;
            model.lanKey = req.lanKey;
            auto* texts = LocalizationMgrV2::getInstance();
            if (!req.lanKey.empty()) {
                text += texts->getString(model);
            } else {
                for (const auto& value : texts->getLocalizationValues(model)) text += value;
            }
        }
        if (!text.empty()) old.needPickFnt = true;
        if (!(fresh.isMerged && isInCharSet(text, fresh.charSet))) {
            fresh.isMerged = false;
            stringInsertToUtf32CodePoint(text, fresh.charSet);
        }
        if (!fresh.isMerged) needFont = true;
    }
    return needFont;
}

void TexBatchService::startMerge(ModArea* area, bool needMerge) {
    _finishPick(area, needMerge);
}

void TexBatchService::_finishPick(ModArea* area, bool needMerge) {
    area->saveData(kSaveDelay);
    ModAreaDat& dat = area->dat;
    for (const auto& [name, info] : dat.newFntInfo) {
        needMerge = dat.rawPlistInfo[""].insert(VuzFontTool::pageNameOf(name)).second || needMerge;
    }
    if (needMerge) {
        MergeCenter::getInstance()->startMerge(area, dat.rawPlistInfo);
    } else {
        dat.status = kAreaMerged;
        area->saveData(kSaveDelay);
    }
}

void TexBatchService::endPickNewFontTask(PickNewFontTaskManager* manager, ModArea* area) {
    delete manager;
    if (curTask) {
        _finishPick(area, curTask->needMerge);
        curTask.reset();
    }
    merging = false;
    checkMergeTask();
}

void TexBatchService::notifyMergeFinish(const std::string& areaId) {
    std::string id = areaId;
    engine::EventDispatcher::getInstance()->dispatch(engine::VuzBatchProtocol::kMergeFinishedEvent, &id);
}

ResponseMergeResult TexBatchService::getMergeResult(const std::string& areaId) {
    if (!__TextureBatchService_Enable) return {};
    const ModAreaDat& dat = getArea(areaId)->dat;
    return {dat.status, dat.version, dat.plist};
}

ResponseMergeResult TexBatchService::getMergeResultOfSigleImg(const std::string& areaId, const std::string& name) {
    if (!__TextureBatchService_Enable) return {};
    const ModAreaDat& dat = getArea(areaId)->dat;
    if (dat.sigleFrameNames.contains(name) || anySetHolds(dat.rawPlistInfo, name)) return getMergeResult(areaId);
    return {};
}

ResponseMergeResult TexBatchService::getMergeResultOfPlist(const std::string& areaId, const std::string& name) {
    if (!__TextureBatchService_Enable) return {};
    if (anySetHolds(getArea(areaId)->dat.rawPlistInfo, name)) return getMergeResult(areaId);
    return {};
}

ResponseMergeFnt TexBatchService::getMergeResultOfFnt(const std::string& areaId, const std::string& fntFile,
                                                      const std::string& text) {
    if (!__TextureBatchService_Enable) return {};
    const ModAreaDat& dat = getArea(areaId)->dat;
    auto old = dat.oldFntInfo.find(fntFile);
    if (old == dat.oldFntInfo.end()) {
        return {false, dat.newFntInfo.contains(fntFile) ? 10 : 4, ""};
    }
    auto fresh = dat.newFntInfo.find(old->second.newFntName);
    if (fresh == dat.newFntInfo.end()) return {false, 3, ""};
    if (!isInCharSet(text, fresh->second.charSet)) return {false, 2, fresh->first};
    // A subset whose files were never written is not usable, whatever the area's state.
    return {dat.status == kAreaMerged && fresh->second.isMerged, 0, fresh->first};
}

void PickNewFontTaskManager::checkArea(ModArea* area_, TexBatchService* service_) {
    area = area_;
    service = service_;
    for (const auto& [fntFile, info] : area->dat.oldFntInfo) {
        fntTasks.push_back(std::make_unique<MergeFontTaskData>(MergeFontTaskData{fntFile}));
    }
    checkFntTask();
}

void PickNewFontTaskManager::addFntTask(const std::string& fntFile) {
    fntTasks.push_back(std::make_unique<MergeFontTaskData>(MergeFontTaskData{fntFile}));
}

void PickNewFontTaskManager::endFntTask(std::unique_ptr<MergeFontTaskData> /*task*/) {
    picking = false;
    if (asking) {
        // Answered before the builder returned: the loop of `checkFntTask` goes on with the next font.
        answeredInside = true;
        return;
    }
    checkFntTask();
}

void PickNewFontTaskManager::checkFntTask() {
    while (!picking) {
        if (fntTasks.empty()) {
            // Deletes this manager; nothing of it is touched afterwards.
            service->endPickNewFontTask(this, area);
            return;
        }
        std::unique_ptr<MergeFontTaskData> task = std::move(fntTasks.front());
        fntTasks.pop_front();
        picking = true;
        OldFNTData& old = area->dat.oldFntInfo[task->fntFile];
        NewFNTData& fresh = area->dat.newFntInfo[old.newFntName];
        if (!old.needPickFnt) {
            picking = false;
            continue;
        }
        const std::string chars = codePointSetToUtf8String(fresh.charSet);
        if (chars.empty()) fresh.isMerged = true;
        if (fresh.isMerged) {
            area->saveData(0);
            picking = false;
            continue;
        }
        // The builder answers before it returns when it cannot take the font (a file that is missing or has no
        // page, a text of none of its letters). The fonts come from the area's stored record and from the scenes'
        // batch nodes, as many as they name, so such an answer only marks the font done and this loop takes the
        // next one, in the same order, rather than one call deeper for each. An answer that comes later goes on
        // from `endFntTask`, and may end the pick and delete this manager: nothing of it is touched after the call
        // unless the answer came inside it.
        const std::string fntFile = task->fntFile;
        const std::string newFntName = old.newFntName;
        auto held = std::make_shared<std::unique_ptr<MergeFontTaskData>>(std::move(task));
        asking = true;
        answeredInside = false;
        VuzFontTool::getInstance()->createUserLetterWithNewAtlasName(
            fntFile, newFntName, chars, [this, held, fntFile](bool written) {
                if (written) {
                    area->dat.newFntInfo[area->dat.oldFntInfo[fntFile].newFntName].isMerged = true;
                    area->saveData(0);
                }
                endFntTask(std::move(*held));
            });
        if (!answeredInside) {
            asking = false;
            return;
        }
        asking = false;
    }
}

}  // namespace mtp
