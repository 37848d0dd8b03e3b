#pragma once

// The process-wide loader and cache of bake data files. Loading a file reads its trailer and index and keeps its
// bytes; each animation's model is built from its record when first asked for and is then shared by every node that
// shows it. Files can also be read and indexed on one worker thread, whose results come back on the main thread.
// The bake tool registers finished models here and writes one file per bake file key at the end.

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bake/BakeDataFile.h"

namespace bake {

class VuzAnimationBakeModel;

class VuzSpineBakeManage {
public:
    static VuzSpineBakeManage* getInstance();
    /// Stops and joins the worker and forgets the manager; its models are released with it.
    static void destoryInstance();

    VuzSpineBakeManage() = default;
    ~VuzSpineBakeManage();
    VuzSpineBakeManage(const VuzSpineBakeManage&) = delete;
    VuzSpineBakeManage& operator=(const VuzSpineBakeManage&) = delete;

    /// Main thread. `dir` is empty (the search paths find key + ".vb") or ends in "/".
    void loadAnimationFile(const std::string& key, const std::string& dir, bool viaJava);
    void loadAnimationFileAsync(const std::string& key, const std::string& dir, bool viaJava);
    /// Null when the key is not loaded, the name is not in its index, or its record cannot be read.
    VuzAnimationBakeModel* getAnimateByName(const std::string& key, const std::string& name);
    void fetchAnimations(const std::string& key, std::vector<std::string>& out) const;
    /// Frees the key's models and forgets its index and bytes, so that it can be loaded again.
    void releaseAimationFile(const std::string& key);

    void startBake(const std::string& key) {
        _currentBakeKey = key;
        _bakedKeys.insert(key);
    }
    /// The key the current bake was started with; empty before the first.
    const std::string& currentBakeKey() const { return _currentBakeKey; }
    void setCurrentAnimationBakeModel(const std::string& name, VuzAnimationBakeModel* model);
    /// Writes one file per key that a bake was started under; false when one of them could not be written. Files
    /// that were only loaded are left alone: their cache holds just the animations asked for so far.
    bool endBakeSaveToFile(const std::string& dir);
    void setInSandoveToolMode() { _toolMode = true; }

    /// Stops and joins the worker, if any; a later asynchronous load starts a new one.
    void _release();

private:
    struct Request {
        std::string key;
        std::string path;
        bool viaJava = false;
    };
    struct Loaded {
        BakeIndex index;
        std::string bytes;
    };

    static std::string filePath(const std::string& key, const std::string& dir);
    static Loaded _parseProtoData(const std::string& path, bool viaJava);
    void _readAnimationFileInThread();
    void takeLoaded(const std::string& key, Loaded loaded);

    std::unordered_map<std::string, std::unordered_map<std::string, std::unique_ptr<VuzAnimationBakeModel>>> _models;
    std::string _currentBakeKey;
    std::set<std::string> _bakedKeys;
    std::string _directory;
    std::unordered_map<std::string, std::string> _fileBytes;
    std::unordered_map<std::string, BakeIndex> _index;
    std::thread _worker;
    std::deque<Request> _queue;
    std::mutex _queueMutex;
    std::condition_variable _queueSignal;
    bool _stopping = false;  // guarded by _queueMutex
    bool _toolMode = false;
};

}  // namespace bake
