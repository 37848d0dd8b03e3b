#include <fmt/format.h>

#include <filesystem>
#include <sstream>

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/PatchChecks.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::UserDefault;

namespace TRHotUpdate {
namespace {

/// The number that the text starts with, if it has one in range.
template <typename Number>
std::optional<Number> convertTo(const std::string& text) {
    Number number{};
    return std::istringstream(text) >> number ? std::optional(number) : std::nullopt;
}

/// A pair that does not convert is skipped.
void applyPair(const LocalKeyValuePairs& pair) {
    UserDefault& settings = *UserDefault::getInstance();
    const std::string &type = pair.type(), &value = pair.value();
    if (type == "int") {
        if (const auto number = convertTo<int>(value)) settings.setIntegerForKey(pair.key(), *number);
    } else if (type == "float") {
        if (const auto number = convertTo<float>(value)) settings.setFloatForKey(pair.key(), *number);
    } else if (type == "bool") {
        if (value == "true" || value == "false") settings.setBoolForKey(pair.key(), value == "true");
    } else if (type == "string") {
        settings.setStringForKey(pair.key(), value);
    }
}

std::vector<std::string> applyKVInfos(const LocalState& state) {
    std::vector<std::string> ids;
    for (const KVInfo& update : state.kvinfos()) {
        std::ranges::for_each(update.pairs(), applyPair);
        ids.push_back(update.id());
    }
    if (!ids.empty()) UserDefault::getInstance()->flush();
    return ids;
}

/// A folder that is listed already keeps its place.
void addFileSearchPath(const std::string& folder, std::vector<std::string>& list) {
    if (std::ranges::find(list, folder) == list.end()) list.insert(list.begin(), folder);
}

/// The folders of a patch, each ending in "/", in the order in which they go to the front.
std::vector<std::string> foldersOf(const LocalPatchInfo& record) {
    std::vector<std::string> folders{record.mainpath() + "/"};
    for (const std::string& folder : record.temppaths()) folders.push_back(folder + "/");
    return folders;
}

/// Whether a copy of the asset that is not empty lies in one of the folders, which are those below the patches.
bool hasCopyThatIsNotEmpty(const std::string& name, const std::vector<std::string>& below) {
    const FileUtils& files = *FileUtils::getInstance();
    return std::ranges::any_of(below, [&](const std::string& folder) {
        const std::string path = files.getPathForFilename(name, "", folder);
        return !path.empty() && files.getFileSize(path) > 0;
    });
}

}  // namespace

std::optional<std::string> HotUpdateController::_whyPatchUnreadable(const LocalPatchInfo& record,
                                                                    const std::vector<std::string>& below) const {
    for (const std::string& folder : foldersOf(record)) {
        std::error_code error;
        for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
             entry.increment(error)) {
            if (!entry->is_regular_file(error)) continue;
            const std::string path = entry->path();
            const std::string name = fs::relative(entry->path(), folder, error);
            const auto size = static_cast<int64_t>(entry->file_size(error));
            const auto stamp = entry->last_write_time(error).time_since_epoch().count();
            auto& known = _checkedFiles[path];
            if (known.size != size || known.stamp != stamp) {
                const auto bytes = FileUtils::getInstance()->getContents(path);
                known = {size, stamp, bytes ? whyUnreadable(name, *bytes) : std::string("it cannot be opened")};
                if (!known.why && bytes && bytes->empty() && hasCopyThatIsNotEmpty(name, below))
                    known.why = "it is empty, and the game's own copy is not";
            }
            // Quoted, as the names are the server's and may hold line breaks.
            if (known.why) return fmt::format("{:?} ({})", name, *known.why);
        }
    }
    return std::nullopt;
}

/// The folders that the game reads from, each ending in "/", in the order in which they go to the front. A patch with
/// a file that cannot be read is set aside whole, with a line, and the game reads its own copies: a patch is outside
/// input, and a server can serve a damaged file under a digest that matches it.
std::vector<std::string> HotUpdateController::_foldersInForce(const LocalState& state,
                                                              const std::vector<std::string>& below) const {
    std::vector<std::string> folders;
    const std::lock_guard lock(_trialMutex);
    _inForce.clear();
    for (const LocalPatchInfo& record : state.patches()) {
        if (record.version() == 0) continue;
        const PatchTrial& trial = _trialOf(record);
        const auto why = trial.setaside() ? std::optional(trial.why()) : _whyPatchUnreadable(record, below);
        if (why) {
            const std::string key = fmt::format("{}:{}", record.patchname(), record.version());
            if (_setAside.insert(key).second) {
                base::logError("The patch {:?} of version {} is set aside, and the game reads its own files: {}",
                               record.patchname(), record.version(),
                               trial.setaside() ? *why + ", and it stays aside until the server offers another version"
                                                : fmt::format("its {} cannot be read", *why));
            }
            continue;
        }
        _inForce[record.patchname()] = {record.version(), foldersOf(record)};
        std::ranges::copy(foldersOf(record), std::back_inserter(folders));
    }
    // The trials of patches that are gone go with them.
    auto& trials = *_trials.mutable_patches();
    trials.erase(std::remove_if(trials.begin(), trials.end(),
                                [&](const PatchTrial& trial) {
                                    return std::ranges::none_of(state.patches(), [&](const LocalPatchInfo& record) {
                                        return record.patchname() == trial.patchname() && record.version() != 0;
                                    });
                                }),
                 trials.end());
    if (!_ended) _storeTrials();
    return folders;
}

void HotUpdateController::_applyLocalPatch() {
    const LocalState state = _takeStateToApply();
    // The patch's files are read here, so that the main thread only sets the search paths.
    _post([this, state, folders = _readableFolders(state)] {
        _setPatchFolders(folders);
        // Only now that they are written may they be stored as applied.
        if (auto ids = applyKVInfos(state); !ids.empty()) _asyncStoreState(std::move(ids));
    });
    const bool failed =
        std::ranges::count(_downloadState.patches(), PATCH_COMMIT_ERROR, &PatchUpdateInfo::commitstage) > 0;
    _downloadState.set_stage(failed ? Error : state.kvinfos().empty() ? HotUpdateComplete : ApplyLocalPatchComplete);
    _onStateChanged();
}

bool HotUpdateController::_applyLocalPatchSync() {
    const auto ids = applyLocalPatch(_takeStateToApply());
    _markApplied(ids);
    _downloadState.set_stage(ids.empty() ? HotUpdateComplete : ApplyLocalPatchComplete);
    _onStateChanged();
    return !ids.empty();
}

LocalState HotUpdateController::_takeStateToApply() {
    // A folder that is to be deleted is not one to read from, or to merge.
    for (LocalPatchInfo& record : *_localState.mutable_patches()) {
        auto& folders = *record.mutable_temppaths();
        const auto isDoomed = [&](const std::string& folder) {
            return std::ranges::count(record.needdeletetemppaths(), folder) > 0;
        };
        folders.erase(std::remove_if(folders.begin(), folders.end(), isDoomed), folders.end());
    }
    LocalState state;
    *state.mutable_patches() = _localState.patches();
    for (const KVInfo& update : _localState.kvinfos()) {
        if (!update.applied() && _handedOver.insert(update.id()).second) *state.add_kvinfos() = update;
    }
    return state;
}

void HotUpdateController::_markApplied(const std::vector<std::string>& ids) {
    for (KVInfo& update : *_localState.mutable_kvinfos()) {
        if (std::ranges::find(ids, update.id()) != ids.end()) update.set_applied(true);
    }
}

std::vector<std::string> HotUpdateController::applyLocalPatch(const LocalState& state) const {
    updateSearchPaths(state);
    return applyKVInfos(state);
}

void HotUpdateController::updateSearchPaths(const LocalState& state) const {
    _setPatchFolders(_readableFolders(state));
}

std::vector<std::string> HotUpdateController::_readableFolders(const LocalState& state) const {
    std::vector<std::string> below = FileUtils::getInstance()->getSearchPaths();
    std::erase_if(below, [&](const std::string& path) { return path.starts_with(_dir + "/"); });
    const std::lock_guard lock(_checkMutex);
    return _foldersInForce(state, below);
}

void HotUpdateController::_setPatchFolders(const std::vector<std::string>& folders) const {
    auto list = FileUtils::getInstance()->getSearchPaths();
    // This takes off withdrawn patches, those set aside, and folders that have been merged.
    std::erase_if(list, [&](const std::string& path) {
        return path.starts_with(_dir + "/") && std::ranges::find(folders, path) == folders.end();
    });
    for (const std::string& folder : folders) addFileSearchPath(folder, list);
    // Setting the list also forgets where files were found.
    FileUtils::getInstance()->setSearchPaths(list);
}

}  // namespace TRHotUpdate
