/*
 * Keeps the hot update's two records, the download under way and the patches installed, in files
 * under _dir, and answers questions about them. _restoreState() reads both and rebuilds the saved
 * paths before they are used; _storeState() writes both together. Changes of stage go through
 * _onStateChanged(), which saves before it tells the listener. The public getters take
 * _stateMutex, whereas _storeState(), _patchInfo() and _kvInfo() take no lock and leave that to
 * their callers.
 */
#include <filesystem>
#include <utility>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Strings.h"
#include "base/WireFields.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/PatchFiles.h"

using base::Json;

namespace TRHotUpdate {
namespace {

constexpr const char* kDownloadStateFile = "/tr_hot_update_data.bin";
constexpr const char* kLocalStateFile = "/tr_hot_update_local_state.bin";

using Paths = google::protobuf::RepeatedPtrField<std::string>;

void save(const google::protobuf::MessageLite& state, const std::string& file) {
    if (!base::saveRecord(file, state.SerializeAsString())) base::logError("Failed to write hot update state.");
}

void load(google::protobuf::MessageLite& state, const std::string& file) {
    const auto bytes = base::readRecord(file);
    // Without a readable record the state keeps what it held, which is no error here: a first run
    // has none.
    if (!bytes || state.ParseFromString(*bytes)) return;
    base::logError("Failed to parse hot update state. ({})", file);
    // What came before the damage, saved at once, so that the damage is met once.
    base::parseWholeFields(*bytes, state);
    save(state, file);
}

/// Records hold absolute paths, which later runs delete. The data may have been moved, or imported from another device,
/// so only their last names are believed.
void moveRecordsInto(const std::string& dir, LocalState& state) {
    const auto moveAll = [&](Paths& paths) {
        // The exchange empties the list while its old entries are walked, so it is refilled with
        // just the names that pass. With dir "/data", a saved "/old/place/ui___7" becomes
        // "/data/ui___7", while a path that ends in ".." or in a slash is dropped.
        for (const std::string& path : std::exchange(paths, {})) {
            const std::string name = std::filesystem::path(path).filename();
            if (isSingleName(name)) paths.Add(dir + "/" + name);
        }
    };
    auto records = std::exchange(*state.mutable_patches(), {});
    for (LocalPatchInfo& record : records) {
        // The main folder is built from the patch's name, not from the saved path, so a record
        // whose name cannot be a folder directly in dir is dropped whole.
        if (!isSingleName(record.patchname())) continue;
        record.set_mainpath(dir + "/" + record.patchname());
        moveAll(*record.mutable_temppaths());
        moveAll(*record.mutable_needdeletetemppaths());
        *state.add_patches() = std::move(record);
    }
}

Json toJson(const Paths& paths) {
    return Json::Array(paths.begin(), paths.end());
}

}  // namespace

void HotUpdateController::_restoreState() {
    base::removeStraySaves(_dir);
    load(_downloadState, _dir + kDownloadStateFile);
    load(_localState, _dir + kLocalStateFile);
    // Must follow the loading and come before any use of the paths, because merging and cleaning
    // delete the folders that the records name.
    moveRecordsInto(_dir, _localState);
    _lastRequestTime = _localState.lastlocalrequesttime();
}

void HotUpdateController::_storeState() {
    // Without a folder there is nowhere to save, and the state lives in memory only.
    if (_dir.empty()) return;
    save(_downloadState, _dir + kDownloadStateFile);
    save(_localState, _dir + kLocalStateFile);
}

// The ids are moved into the task, so the caller need not keep them. The lock is taken on the
// worker, not by the caller, and the updates are marked before saving so that the file holds the
// marks. The task uses this object, which must outlive it.
void HotUpdateController::_asyncStoreState(std::vector<std::string> writtenIds) {
    _storeWorker.submitTask([this, ids = std::move(writtenIds)] {
        const std::lock_guard lock(_stateMutex);
        _markApplied(ids);
        _storeState();
    });
}

void HotUpdateController::_onStateChanged() {
    _storeState();
    onChange(_downloadState);
}

void HotUpdateController::_setToWaitingState() {
    // A copy, since the next line clears the message that holds the original.
    const std::string body = _downloadState.requestbody();
    _downloadState = {};
    _downloadState.set_requestbody(body);
    _onStateChanged();
}

// `body` must not refer to the request body inside _downloadState, which is cleared before `body`
// is read. The request time goes into _localState before _onStateChanged(), whose save writes both
// records.
void HotUpdateController::_setToStartState(const std::string& body) {
    _downloadState = {};
    _downloadState.set_stage(Start);
    _downloadState.set_requestbody(body);
    _localState.set_lastlocalrequesttime(_lastRequestTime = base::WallClock::nowSeconds());
    _onStateChanged();
}

// Returns false in every case, so that a bool method can fail with `return _setErrorState(...)`.
// It changes the state in memory only; the next save writes it. The message may carry names from
// outside, hence storableText().
bool HotUpdateController::_setErrorState(const std::string& message) {
    _downloadState.set_stage(Error);
    _downloadState.set_lasterrormsg(storableText(message));
    return false;
}

std::string HotUpdateController::_patchInfo() const {
    std::vector<std::string> patches;
    // Patches "ui" at version 3 and "map" at 5 give "ui:3_map:5".
    for (const auto& record : _localState.patches())
        patches.push_back(fmt::format("{}:{}", record.patchname(), record.version()));
    return base::join(patches, "_");
}

std::string HotUpdateController::_kvInfo() const {
    std::vector<std::string> ids;
    for (const KVInfo& update : _localState.kvinfos()) ids.push_back(update.id());
    return base::join(ids, "_");
}

// Does not wait: while another thread holds the state the answer is empty, so an empty text does
// not prove that there are no patches. getCurrentHotUpdateKVInfo() waits for the lock instead.
std::string HotUpdateController::getCurrentHotUpdatePatchInfo() {
    const std::unique_lock lock(_stateMutex, std::try_to_lock);
    return lock ? _patchInfo() : "";
}

std::string HotUpdateController::getCurrentHotUpdateKVInfo() {
    const std::lock_guard lock(_stateMutex);
    return _kvInfo();
}

LocalState HotUpdateController::getCurrentLocalState() {
    const std::lock_guard lock(_stateMutex);
    return _localState;
}

Json HotUpdateController::getCurrentLocalStateDebugInfo() {
    // Works on a copy, so the lock is not held while the JSON is built.
    const LocalState state = getCurrentLocalState();
    Json::Array patches, updates;
    for (const LocalPatchInfo& record : state.patches()) {
        patches.push_back(Json::Object{{"patch_name", record.patchname()},
                                       {"version", record.version()},
                                       {"main_path", record.mainpath()},
                                       {"temp_paths", toJson(record.temppaths())},
                                       {"need_delete_temp_paths", toJson(record.needdeletetemppaths())}});
    }
    for (const KVInfo& update : state.kvinfos()) {
        Json::Array pairs;
        for (const auto& pair : update.pairs()) {
            pairs.push_back(Json::Object{{"key", pair.key()}, {"value", pair.value()}, {"type", pair.type()}});
        }
        updates.push_back(Json::Object{{"id", update.id()}, {"applied", update.applied()}, {"kv_pairs", pairs}});
    }
    return Json::Object{
        {"last_local_request_time", state.lastlocalrequesttime()}, {"patches", patches}, {"kv_infos", updates}};
}

}  // namespace TRHotUpdate
