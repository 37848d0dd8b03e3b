/*
 * Turns downloaded patches into records of the local state that the apply step can read. Each
 * patch goes through its entries one by one: added files get their real names inside the download
 * folder, and removed ones move from the main folder to a folder marked for deletion. Progress is
 * kept as a stage on each entry and each patch in `_downloadState`, so a repeated commit passes
 * over what is done. Nothing here takes the state mutex, so callers must hold it.
 */
#include <fmt/format.h>

#include <unordered_map>

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/PatchFiles.h"

using engine::FileUtils;

namespace TRHotUpdate {
namespace {

/// A name from the server that would reach past the patch's folders is refused with a line that names it.
bool staysInsideItsFolders(const AssetCommitState& entry) {
    // Later steps dereference the result of `assetPathIn` without a test, so they rely on this
    // check having passed.
    if (!assetPathIn("", entry.assetrelativepath())) {
        base::logError("The hot update refuses the config_path {:?}, which names no file inside its folder",
                       entry.assetrelativepath());
        return false;
    }
    // Only an Add builds a path from its asset id, so a Remove may carry any id.
    if (entry.operation() == Add && !isSingleName(entry.assetid())) {
        base::logError("The hot update refuses the file_assetId {:?} of {:?}, which is no single file name",
                       entry.assetid(), entry.assetrelativepath());
        return false;
    }
    return true;
}

bool moveFile(const std::string& from, const std::string& to) {
    return ensureDirectoryExists(to) && FileUtils::getInstance()->renameFile(from, to);
}

}  // namespace

// A patch that fails does not stop the others. Its failure lives on in its commit stage, where
// `_applyLocalPatch` counts it, as the overall stage is overwritten at the end.
void HotUpdateController::_commitResources() {
    for (PatchUpdateInfo& patch : *_downloadState.mutable_patches()) {
        if (patch.commitstage() == PATCH_COMMITED) continue;
        patch.set_commitstage(_commitPatch(patch) ? PATCH_COMMITED : PATCH_COMMIT_ERROR);
        _onStateChanged();
    }
    for (const KVInfo& update : _downloadState.kvinfos()) {
        if (!update.applied()) _commitKVUpdate(update);
    }
    // What did commit is applied all the same; the apply step then reports the failure.
    _downloadState.set_stage(CommitComplete);
    _onStateChanged();
}

// Folder and version are recorded only once every entry has succeeded. Until then an existing
// record keeps its old version, which `_commitRemoveOperation` needs for its folder name.
bool HotUpdateController::_commitPatch(PatchUpdateInfo& patch) {
    // A new record joins the local state only with its first whole commit.
    std::optional<LocalPatchInfo> created;
    LocalPatchInfo* record = findLocalPatch(patch.patchname());
    if (!record) {
        created = _createLocalPatchWithDownloadPatch(patch);
        if (!created) return _setErrorState(fmt::format("创建本地补丁失败: {}", patch.patchname()));
        record = &*created;
    }
    if (!_commitEntries(patch, *record)) return false;
    // The download folder itself becomes a folder to read from. Applying puts later folders in
    // front of earlier ones, so the newest patch wins.
    record->add_temppaths(patch.patchfoldername());
    record->set_version(patch.toversion());
    if (created) *_localState.add_patches() = std::move(*created);
    return true;
}

bool HotUpdateController::_commitEntries(PatchUpdateInfo& patch, LocalPatchInfo& record) {
    // Removals take effect at once, so every name is checked before any file moves.
    std::unordered_map<std::string, int> usesLeft;
    for (AssetCommitState& entry : *patch.mutable_assetcommitstates()) {
        if (!staysInsideItsFolders(entry)) return _finishEntry(entry, false);
        ++usesLeft[entry.assetid()];
    }
    for (AssetCommitState& entry : *patch.mutable_assetcommitstates()) {
        if (_interrupter.isInterrupted()) return false;
        // Counted down before finished entries are skipped, so a resumed commit still knows the
        // last use. With three entries for one asset, `remaining` is 2, 1 and 0: two copies, then
        // a move.
        const int remaining = --usesLeft[entry.assetid()];
        if (entry.stage() == ASSET_COMITED) continue;
        if (entry.operation() == Add && !_commitAddOperation(entry, patch.patchfoldername(), remaining)) return false;
        if (entry.operation() == Remove && !_commitRemoveOperation(entry, record)) return false;
        _onStateChanged();
    }
    return true;
}

bool HotUpdateController::_commitAddOperation(AssetCommitState& entry, const std::string& folder, int remaining) {
    const std::string source = folder + "/" + entry.assetid();
    const std::string target = *assetPathIn(folder, entry.assetrelativepath());
    // An interrupted run may have put it there.
    if (FileUtils::getInstance()->isFileExist(target)) return true;
    // The source is looked for only after the target, since the last use moves it away and a
    // repeat would otherwise fail here.
    if (!FileUtils::getInstance()->isFileExist(source))
        return _finishEntry(entry, false, "Commit错误:下载资源不存在: {}");
    return _finishEntry(entry, remaining > 0 ? copyFile(source, target) : moveFile(source, target));
}

bool HotUpdateController::_commitRemoveOperation(AssetCommitState& entry, LocalPatchInfo& record) {
    const std::string target = *assetPathIn(record.mainpath(), entry.assetrelativepath());
    if (!FileUtils::getInstance()->isFileExist(target)) return true;
    const auto deleteFolder = _createDeleteFolder(record.patchname(), record.version());
    if (!deleteFolder) return _finishEntry(entry, false, "创建删除文件夹失败: {}");
    // Listed before the move, so a moved file never lies in a folder that the record doesn't name.
    // Each removed file adds the path again, so it may be listed more than once.
    record.add_needdeletetemppaths(*deleteFolder);
    _onStateChanged();
    return _finishEntry(entry, moveFile(target, *assetPathIn(*deleteFolder, entry.assetrelativepath())));
}

// `failure` is a format string that gets one argument, the entry's relative path.
bool HotUpdateController::_finishEntry(AssetCommitState& entry, bool succeeded, std::string_view failure) {
    entry.set_stage(succeeded ? ASSET_COMITED : ASSET_COMMIT_ERROR);
    return succeeded || _setErrorState(fmt::format(fmt::runtime(failure), entry.assetrelativepath()));
}

// An id that is known already keeps its first copy, along with its applied mark.
void HotUpdateController::_commitKVUpdate(const KVInfo& update) {
    const auto& known = _localState.kvinfos();
    if (std::ranges::find(known, update.id(), &KVInfo::id) == known.end()) *_localState.add_kvinfos() = update;
}

// The pointer leads into `_localState`, so writing through it changes the state at once.
LocalPatchInfo* HotUpdateController::findLocalPatch(const std::string& name) {
    auto& records = *_localState.mutable_patches();
    const auto found = std::ranges::find(records, name, &LocalPatchInfo::patchname);
    return found == records.end() ? nullptr : &*found;
}

std::optional<LocalPatchInfo> HotUpdateController::_createLocalPatchWithDownloadPatch(
    const PatchUpdateInfo& patch) const {
    LocalPatchInfo record;
    record.set_patchname(patch.patchname());
    record.set_mainpath(_dir + "/" + patch.patchname());
    return FileUtils::getInstance()->createDirectory(record.mainpath()) ? std::optional(record) : std::nullopt;
}

// Removing files while "ui" goes from version 3 to 4 gives "ui___3_delete" under `_dir`.
std::optional<std::string> HotUpdateController::_createDeleteFolder(const std::string& name, int64_t version) const {
    const std::string folder = fmt::format("{}/{}___{}_delete", _dir, name, version);
    return FileUtils::getInstance()->createDirectory(folder) ? std::optional(folder) : std::nullopt;
}

}  // namespace TRHotUpdate
