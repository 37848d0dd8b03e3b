#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "texmerge/TaskInterface.h"
#include "texmerge/pack/PackParams.h"

namespace mtp {

/// The process-wide queue of packing tasks: runs one packing request at a time and routes its reports back to the
/// task's owner. Main thread only.
class MergeCenter {
public:
    /// A task that fails to write this often is dropped; its owner keeps its source atlases.
    static constexpr int kMaxTries = 3;

    struct Task {
        /// Source property list to frame names; the empty key lists whole image files.
        std::map<std::string, std::set<std::string>> sources;
        TaskInterface* owner = nullptr;
        std::set<std::string> preloadFrames;
        std::set<std::string> appointedTextures;
        int tries = 0;
    };

    static MergeCenter* getInstance();

    void startMerge(TaskInterface* owner, const std::map<std::string, std::set<std::string>>& sources);
    void startMerge(TaskInterface* owner, const std::map<std::string, std::set<std::string>>& sources,
                    const std::set<std::string>& preloadFrames, const std::set<std::string>& appointedTextures);
    void checkDealATask();

    void dealTextureFinish(pkr::CallBackParam* param);
    void dealTextureSaved(pkr::CallBackParam* param);
    void dealTextureSavedFail(Task* task);

    bool isBusy() const { return busy; }
    size_t waitingCount() const { return waitingTasks.size(); }

private:
    MergeCenter() = default;

    bool busy = false;
    std::deque<Task*> waitingTasks;
    std::deque<Task*> finishingTasks;
    std::deque<Task*> savingTasks;
    std::deque<Task*> freeTasks;
    /// Owns every task; the queues only point into it.
    std::vector<std::unique_ptr<Task>> allTasks;
};

}  // namespace mtp
