#include <sstream>

#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"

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

/// The folders that the game reads from, each ending in "/", in the order in which they go to the front.
std::vector<std::string> foldersInForce(const LocalState& state) {
    std::vector<std::string> folders;
    for (const LocalPatchInfo& record : state.patches()) {
        if (record.version() == 0) continue;
        folders.push_back(record.mainpath() + "/");
        for (const std::string& folder : record.temppaths()) folders.push_back(folder + "/");
    }
    return folders;
}

}  // namespace

void HotUpdateController::_applyLocalPatch() {
    const LocalState state = _takeStateToApply();
    _post([this, state] {
        // Only now that they are written may they be stored as applied.
        if (auto ids = applyLocalPatch(state); !ids.empty()) _asyncStoreState(std::move(ids));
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
    const auto folders = foldersInForce(state);
    auto list = FileUtils::getInstance()->getSearchPaths();
    // This takes off withdrawn patches, and folders that have been merged.
    std::erase_if(list, [&](const std::string& path) {
        return path.starts_with(_dir + "/") && std::ranges::find(folders, path) == folders.end();
    });
    for (const std::string& folder : folders) addFileSearchPath(folder, list);
    // Setting the list also forgets where files were found.
    FileUtils::getInstance()->setSearchPaths(list);
}

}  // namespace TRHotUpdate
