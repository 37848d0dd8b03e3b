/*
 * Keeps baked animations by file key: the index of each file, its bytes when they are held in
 * memory, and the models built so far. Loading a file reads only its index; getAnimateByName
 * parses a record on first request and caches the model. Asynchronous loads go through one worker
 * thread, which shares just the request queue and the stop flag with the rest, both under the
 * mutex. Its results are posted to the main thread, since the maps themselves have no lock.
 * Freshly baked models enter the same maps and are written out by endBakeSaveToFile.
 */
#include "VuzSpineBakeManage.h"

#include "bake/VuzAnimationBakeModel.h"
#include "bake/VuzBakeSpineIO.h"
#include "bake/VuzSpineBakeProto.pb.h"
#include "base/Log.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "java/Class.h"

namespace bake {
namespace {

// Gives access to the holder without creating a manager, so that a posted load can find out
// whether one still exists.
std::unique_ptr<VuzSpineBakeManage>& instance() {
    static std::unique_ptr<VuzSpineBakeManage> manager;
    return manager;
}

// A view only: the string must outlive it and stay unchanged.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The model owns its slots only through the loader: they are freed with it.
void freeSlots(VuzAnimationBakeModel& model) {
    for (const auto& [index, slot] : model.getSlotArr()) delete slot;
    // Leaves the model without pointers to the deleted slots.
    model.setSlotArr({});
}

// The app's Java part reads byte ranges of the file: the trailer's two words, then the index they name.
BakeIndex javaIndex(const std::string& path) {
    const auto& files = java::kBinaryFileUtils;
    if (!files.has<java::Bytes, std::string, int, int>("loadData")) return {};
    const auto words = files.tryCall<java::Ints>("getLastTwoIntegers", path);
    if (!words || words->size() < 2) return {};
    const int offset = (*words)[0], length = (*words)[1];
    base::logDebug("bake file {}: index at {}, {} bytes", path, offset, length);
    if (offset < 0 || length < 0) return {};
    const auto bytes = files.tryCall<java::Bytes>("loadData", path, offset, length);
    if (!bytes || bytes->size() < std::size_t(length)) return {};
    // Records lie before the index.
    auto index = parseIndex(std::span(bytes->data(), std::size_t(length)), std::uint64_t(offset));
    return index ? std::move(*index) : BakeIndex();
}

// One record's bytes through the Java part, for a file that is not kept in memory.
bool javaRecord(const std::string& key, const RecordRange& range, VuzSpineBakeProto::VuzAnimationBakeModel& record) {
    const auto& files = java::kBinaryFileUtils;
    const std::string path =
        engine::FileUtils::getInstance()->fullPathForFilename(key + std::string(kBakeFileExtension));
    // The Java method takes int arguments, so a range that does not fit is refused before the
    // casts below.
    if (range.offset > std::uint64_t(INT32_MAX) || range.length > std::uint64_t(INT32_MAX)) return false;
    const auto bytes = files.tryCall<java::Bytes>("loadData", path, int(range.offset), int(range.length));
    return bytes && bytes->size() >= range.length && parseRecord(std::span(bytes->data(), range.length), record);
}

}  // namespace

// The manager belongs to the static holder; the pointer is good until destoryInstance, after which
// the next call creates a new, empty manager.
VuzSpineBakeManage* VuzSpineBakeManage::getInstance() {
    if (!instance()) instance() = std::make_unique<VuzSpineBakeManage>();
    return instance().get();
}

void VuzSpineBakeManage::destoryInstance() {
    instance().reset();
}

VuzSpineBakeManage::~VuzSpineBakeManage() {
    // Comes first because the worker runs on this object and must have ended before its members go
    // away.
    _release();
    for (auto& [key, models] : _models) {
        for (auto& [name, model] : models) freeSlots(*model);
    }
}

void VuzSpineBakeManage::_release() {
    {
        // The flag changes under the mutex so that the worker cannot miss it between testing its
        // condition and going to sleep. The lock has to be released again before the join, or the
        // worker could never wake up to see the flag.
        std::lock_guard lock(_queueMutex);
        _stopping = true;
    }
    _queueSignal.notify_all();
    // Waits for a file that is being read to finish. Requests still queued stay there for the next
    // worker.
    if (_worker.joinable()) _worker.join();
    // A later request starts a new worker, which must not find the old one's stop request.
    std::lock_guard lock(_queueMutex);
    _stopping = false;
}

std::string VuzSpineBakeManage::filePath(const std::string& key, const std::string& dir) {
    const std::string name = key + std::string(kBakeFileExtension);
    // A given directory is joined as it stands, so it must end in a separator. endBakeSaveToFile
    // differs in adding one itself.
    if (!dir.empty()) return dir + name;
    return engine::FileUtils::getInstance()->fullPathForFilename(name);
}

// Touches none of the manager's maps, which allows it to run on the worker as well as on the
// caller's thread. An unreadable file gives no bytes, and one whose index cannot be read gives
// bytes with an empty index.
VuzSpineBakeManage::Loaded VuzSpineBakeManage::_parseProtoData(const std::string& path, bool viaJava) {
    Loaded loaded;
    if (viaJava) {
        loaded.index = javaIndex(path);
        // Records are then parsed from memory; without the whole file they are fetched by range when asked for.
        if (engine::EngineConfig::isCharacterVbCache())
            loaded.bytes = engine::FileUtils::getInstance()->getContents(path).value_or("");
        return loaded;
    }
    loaded.bytes = engine::FileUtils::getInstance()->getContents(path).value_or("");
    if (loaded.bytes.empty()) return loaded;
    if (auto index = readIndex(bytesOf(loaded.bytes), path)) loaded.index = std::move(*index);
    return loaded;
}

void VuzSpineBakeManage::loadAnimationFile(const std::string& key, const std::string& dir, bool viaJava) {
    if (_models.contains(key) || _index.contains(key)) return;
    _directory = dir;
    // Registered before the file is looked for, so a missing file is remembered as a key without
    // animations and is not searched for again until releaseAimationFile.
    _models[key];
    const std::string path = filePath(key, dir);
    if (path.empty() || !engine::FileUtils::getInstance()->isFileExist(path)) return;
    takeLoaded(key, _parseProtoData(path, viaJava));
}

void VuzSpineBakeManage::takeLoaded(const std::string& key, Loaded loaded) {
    _models[key];
    // An asynchronous key is registered only when its result arrives, so the same file can be
    // requested twice meanwhile. try_emplace keeps the first bytes and index and drops the later
    // ones.
    if (!loaded.bytes.empty()) _fileBytes.try_emplace(key, std::move(loaded.bytes));
    _index.try_emplace(key, std::move(loaded.index));
}

void VuzSpineBakeManage::loadAnimationFileAsync(const std::string& key, const std::string& dir, bool viaJava) {
    if (_models.contains(key) || _index.contains(key)) return;
    const std::string path = filePath(key, dir);
    if (path.empty() || !engine::FileUtils::getInstance()->isFileExist(path)) return;
    {
        std::lock_guard lock(_queueMutex);
        _queue.push_back({key, path, viaJava});
    }
    // The thread starts with the first request and then serves all later ones until _release.
    if (!_worker.joinable()) _worker = std::thread([this] { _readAnimationFileInThread(); });
    _queueSignal.notify_one();
}

void VuzSpineBakeManage::_readAnimationFileInThread() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(_queueMutex);
            _queueSignal.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // Tested before the queue, so stopping does not wait for pending requests.
            if (_stopping) return;
            request = std::move(_queue.front());
            _queue.pop_front();
        }
        // Runs without the lock, so new requests can be queued during a slow read.
        Loaded loaded = _parseProtoData(request.path, request.viaJava);
        if (loaded.bytes.empty()) continue;
        // Shared ownership keeps the callback copyable without copying the file's bytes.
        auto shared = std::make_shared<Loaded>(std::move(loaded));
        // The manager may be gone by the time the main thread runs this; it looks it up again.
        engine::Scheduler::getInstance()->post([key = request.key, shared] {
            if (instance()) instance()->takeLoaded(key, std::move(*shared));
        });
    }
}

// The returned model stays owned by the manager and is valid until its key is released or the
// manager is destroyed. A record that fails to parse is not remembered, so the next call tries it
// again.
VuzAnimationBakeModel* VuzSpineBakeManage::getAnimateByName(const std::string& key, const std::string& name) {
    const auto models = _models.find(key);
    if (models == _models.end()) return nullptr;
    // Finds models registered while baking as well as those built from a file.
    if (const auto it = models->second.find(name); it != models->second.end()) return it->second.get();
    const BakeIndex& index = _index[key];
    const auto entry = index.find(name);
    if (entry == index.end()) return nullptr;
    const auto bytes = _fileBytes.find(key);
    const bool inMemory = bytes != _fileBytes.end() && !bytes->second.empty();
    VuzSpineBakeProto::VuzAnimationBakeModel record;
    if (inMemory || engine::EngineConfig::isCharacterVbCache()) {
        // With the cache setting on, records come from memory alone; the Java route is not tried
        // as a second choice.
        if (!inMemory) return nullptr;
        if (!parseRecord(bytesOf(bytes->second), entry->second, record)) {
            base::logWarning("bake file {}: the record of \"{}\" does not parse", key, name);
            return nullptr;
        }
    } else if (!javaRecord(key, entry->second, record)) {
        base::logWarning("bake file {}: the record of \"{}\" could not be read through the app", key, name);
        return nullptr;
    }
    auto model = std::make_unique<VuzAnimationBakeModel>("", name);
    spine::VuzBakeSpineIO::getInstance()->readAnimationBakeModel(record, model.get(), _directory);
    auto* result = model.get();
    models->second[name] = std::move(model);
    return result;
}

// Appends to out without clearing it. The names come from the file index, so an animation that has
// only been baked in this run is not listed.
void VuzSpineBakeManage::fetchAnimations(const std::string& key, std::vector<std::string>& out) const {
    const auto index = _index.find(key);
    if (index == _index.end()) return;
    for (const auto& [name, range] : index->second) out.push_back(name);
}

// Model pointers handed out for this key become invalid. Afterwards the key can be loaded again.
void VuzSpineBakeManage::releaseAimationFile(const std::string& key) {
    const auto models = _models.find(key);
    if (models != _models.end()) {
        for (auto& [name, model] : models->second) freeSlots(*model);
        _models.erase(models);
    }
    _index.erase(key);
    _fileBytes.erase(key);
}

void VuzSpineBakeManage::setCurrentAnimationBakeModel(const std::string& name, VuzAnimationBakeModel* model) {
    auto& slot = _models[_currentBakeKey][name];
    // Ownership passes to the manager only if the name was free; otherwise the stored model stays
    // and the passed one is not taken over.
    if (!slot) slot.reset(model);
}

bool VuzSpineBakeManage::endBakeSaveToFile(const std::string& dir) {
    _directory = dir;
    bool written = true;
    for (const auto& [key, models] : _models) {
        // Models that merely came from a file are skipped, as only keys marked as baked are
        // written.
        if (key.empty() || !_bakedKeys.contains(key)) continue;
        std::unordered_map<std::string, VuzAnimationBakeModel*> copy;
        for (const auto& [name, model] : models) copy[name] = model.get();
        const std::string path = dir + "/" + key + std::string(kBakeFileExtension);
        // The write stands before written so that it runs even after an earlier failure. One
        // failed file makes the result false but does not keep the others from being saved.
        written = spine::VuzBakeSpineIO::getInstance()->write(path, copy) && written;
    }
    return written;
}

}  // namespace bake
