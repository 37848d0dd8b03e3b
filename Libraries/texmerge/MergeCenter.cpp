/*
 * Queues texture merges and hands them to the packer one at a time, then passes the results to the
 * owner of each task. A task moves from waitingTasks into both finishingTasks and savingTasks; the
 * report that the images are composed takes it out of the first, the report that the files are
 * written out of the second. A failed write sends it back to the waiting queue until its tries run
 * out. The busy flag covers composing but not writing, so a new merge may start while an earlier
 * one is still being saved.
 */
#include "texmerge/MergeCenter.h"

#include <algorithm>

#include "texmerge/pack/ImagePacking.h"

namespace mtp {
namespace {

constexpr int kMergePadding = 2;

std::set<std::string> bareNames(const std::vector<std::string>& files) {
    // Being a set, files with the same last path component in different folders count once.
    std::set<std::string> names;
    for (const auto& file : files) names.insert(pkr::lastPathComponent(file));
    return names;
}

void dropFrom(std::deque<MergeCenter::Task*>& queue, MergeCenter::Task* task) {
    queue.erase(std::remove(queue.begin(), queue.end(), task), queue.end());
}

}  // namespace

MergeCenter* MergeCenter::getInstance() {
    static MergeCenter* instance = new MergeCenter();
    return instance;
}

void MergeCenter::startMerge(TaskInterface* owner, const std::map<std::string, std::set<std::string>>& sources) {
    startMerge(owner, sources, {}, {});
}

void MergeCenter::startMerge(TaskInterface* owner, const std::map<std::string, std::set<std::string>>& sources,
                             const std::set<std::string>& preloadFrames,
                             const std::set<std::string>& appointedTextures) {
    Task* task = nullptr;
    if (!freeTasks.empty()) {
        task = freeTasks.front();
        freeTasks.pop_front();
    } else {
        // allTasks owns the tasks for good, and the queues hold plain pointers to them; finished
        // tasks are reused through freeTasks.
        allTasks.push_back(std::make_unique<Task>());
        task = allTasks.back().get();
    }
    // Every field is set again, since a reused task still carries the values of its last merge.
    // The owner is a plain pointer and must live until the task's last report.
    task->owner = owner;
    task->sources = sources;
    task->preloadFrames = preloadFrames;
    task->appointedTextures = appointedTextures;
    task->tries = 0;
    waitingTasks.push_back(task);
    checkDealATask();
}

void MergeCenter::checkDealATask() {
    while (!busy && !waitingTasks.empty()) {
        Task* task = waitingTasks.front();
        waitingTasks.pop_front();

        pkr::PackCfg cfg;
        for (const auto& [plist, frames] : task->sources) {
            // An empty plist name marks loose images; any other name selects frames from that
            // sheet.
            if (plist.empty()) {
                cfg.images.assign(frames.begin(), frames.end());
            } else {
                cfg.plists.push_back({plist, std::vector<std::string>(frames.begin(), frames.end())});
            }
        }
        cfg.mode = "auto";
        cfg.allow_rotation = true;
        cfg.trim = true;
        cfg.padding = kMergePadding;
        cfg.width = cfg.height = task->owner->getTextureMaxWH();
        cfg.size_is_max = true;
        cfg.scale = task->owner->getMergeScale();
        cfg.name = task->owner->getSaveFileNamePrefix();
        cfg.webp = task->owner->useWebpTexture();

        // Set before the packer is called, so that a report finds the task in both queues even if
        // it comes before the call returns.
        busy = true;
        finishingTasks.push_back(task);
        savingTasks.push_back(task);
        const bool queued = pkr::packImages(cfg, [this, task](pkr::CallBackParam* param) {
            switch (param->status) {
                case pkr::kPackComposed: dealTextureFinish(param); break;
                case pkr::kPackWritten: dealTextureSaved(param); break;
                case pkr::kPackWriteFailed: dealTextureSavedFail(task); break;
                default: break;
            }
        });
        if (!queued) {
            // No picture was found: no report will come, so the task is dropped and the next one starts.
            dropFrom(finishingTasks, task);
            dropFrom(savingTasks, task);
            freeTasks.push_back(task);
            busy = false;
        }
    }
}

void MergeCenter::dealTextureFinish(pkr::CallBackParam* param) {
    if (finishingTasks.empty()) return;
    // The report is matched to the oldest task, which relies on reports arriving in the order the
    // merges were started.
    Task* task = finishingTasks.front();
    finishingTasks.pop_front();
    TaskInterface* owner = task->owner;
    owner->removePreloadSpriteFrame(task->preloadFrames);
    pkr::cacheParamsImages(*param);
    owner->finishLoadMergePlist(bareNames(param->plist_files));
    owner->mustHoldDicForNextMergeClearCache(param->plist_data);
    owner->notifySandoveRefreshSprite();
    // The task is not freed yet: it still waits in savingTasks, and dealTextureSaved needs its
    // owner and preloadFrames.
    busy = false;
    owner->removeAppointedTextures(task->appointedTextures);
}

void MergeCenter::dealTextureSaved(pkr::CallBackParam* param) {
    if (savingTasks.empty()) return;
    Task* task = savingTasks.front();
    savingTasks.pop_front();
    task->owner->dealTextureSaved(bareNames(param->plist_files), task->preloadFrames);
    freeTasks.push_back(task);
    checkDealATask();
}

void MergeCenter::dealTextureSavedFail(Task* task) {
    // The task may have left this queue already if composing succeeded; removing an absent task
    // changes nothing.
    dropFrom(finishingTasks, task);
    dropFrom(savingTasks, task);
    busy = false;
    // A write that keeps failing would otherwise be packed again without end.
    if (++task->tries >= kMaxTries) {
        freeTasks.push_back(task);
    } else {
        // A retry joins the end of the queue, so tasks already waiting go first.
        waitingTasks.push_back(task);
    }
    checkDealATask();
}

}  // namespace mtp
