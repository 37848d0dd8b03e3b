/*
 * Fetches the files of patch updates into their folders, and merges the folders that local records
 * still list into each patch's main folder. Downloading goes from patch to asset to archive, and
 * the stages kept in the shared _downloadState let a later run skip what is done. Failure travels
 * up as false, with _setErrorState() recording the stage and message. Merging works on _localState
 * instead and saves after each finished record, so a run that is cut off repeats little.
 */
#include <fmt/format.h>

#include "base/Numbers.h"
#include "engine/core/FileUtils.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/PatchFiles.h"

using engine::FileUtils;

namespace TRHotUpdate {

void HotUpdateController::_syncHotUpdatePatchs() {
    // Worked out before merging, since _organizeLocalPatch() clears the temppaths of each record
    // that it finishes and the answer would then be lost.
    const bool changesFolders = std::ranges::any_of(
        _localState.patches(), [](const LocalPatchInfo& record) { return !record.temppaths().empty(); });
    if (_organizeLocalPatch()) {
        _cleanPatch();
        _downloadState.set_stage(SyncComplete);
    }
    // Files have left folders that are on the search paths, and this run may never reach its apply step.
    if (changesFolders) _post([this, folders = _readableFolders(_localState)] { _setPatchFolders(folders); });
}

bool HotUpdateController::_organizeLocalPatch() {
    for (LocalPatchInfo& record : *_localState.mutable_patches()) {
        // Makes only the folder that holds mainpath. The merge creates mainpath itself, but one
        // level deep, so its parent must be there first.
        ensureDirectoryExists(record.mainpath());
        if (record.version() == 0) continue;
        // Merging stops at a failure: a newer folder that went in first would later be overwritten by the older one.
        const auto merge = [&](const std::string& folder) { return moveTempFilesToPatch(folder, record.mainpath()); };
        const auto remove = [](const std::string& folder) { return FileUtils::getInstance()->removeDirectory(folder); };
        // Both lists are taken in their stored order, and all_of stops at the first failure. The
        // deletions start only once every merge of this record has succeeded.
        if (!std::ranges::all_of(record.temppaths(), merge) ||
            !std::ranges::all_of(record.needdeletetemppaths(), remove)) {
            return _setErrorState(fmt::format("整理本地补丁失败: {}", record.mainpath()));
        }
        // The lists are cleared only after the disk work. A run that ends in between merges again,
        // which is harmless: moveTempFilesToPatch() counts a folder that is already gone as done.
        record.clear_temppaths();
        record.clear_needdeletetemppaths();
        _storeState();
    }
    return true;
}

void HotUpdateController::_cleanPatch() {
    _downloadState.set_stage(Syncing);
    for (const LocalPatchInfo& record : _localState.patches()) {
        // Version 0 marks a patch that keeps no files: _organizeLocalPatch() passes it over, and
        // its folders are deleted here instead of merged.
        if (record.version() != 0) continue;
        FileUtils::getInstance()->removeDirectory(record.mainpath());
        for (const std::string& folder : record.temppaths()) FileUtils::getInstance()->removeDirectory(folder);
    }
}

void HotUpdateController::_downloadResources() {
    if (_downloadState.patches().empty() && _downloadState.kvinfos().empty())
        return _downloadState.set_stage(HotUpdateComplete);
    for (PatchUpdateInfo& patch : *_downloadState.mutable_patches()) {
        // An update to version 0 has nothing to fetch and counts as downloaded at once.
        const bool downloaded = patch.toversion() == 0 || _downloadPatch(patch);
        patch.set_downloadstage(downloaded ? PATCH_DOWNLOADED : PATCH_DOWNLOAD_ERROR);
        if (!downloaded) {
            _setErrorState(fmt::format("下载资源失败: {}", patch.patchname()));
            return;
        }
    }
    _downloadState.set_stage(DownloadResourcesComplete);
}

// False on an interruption as well as on a failed asset, so the caller records both as a download
// error. A later call goes through the assets again and passes over the finished ones.
bool HotUpdateController::_downloadPatch(PatchUpdateInfo& patch) {
    if (patch.downloadstage() == PATCH_DOWNLOADED) return true;
    const std::string& folder = patch.patchfoldername();
    if (!FileUtils::getInstance()->createDirectory(folder))
        return _setErrorState(fmt::format("创建补丁目录失败: {}", folder));

    patch.set_downloadstage(PATCH_DOWNLOADING);
    // A failure does not stop the rest: the next run reuses what arrives.
    bool whole = true;
    for (AssetDownloadState& asset : *patch.mutable_assetdownloadstates()) {
        if (_interrupter.isInterrupted()) return false;
        whole &= _downloadAndExtractProcess(asset, folder);
    }
    return whole;
}

bool HotUpdateController::_downloadAndExtractProcess(AssetDownloadState& asset, const std::string& folder) {
    // The last stage depends on the kind: a plain file is finished once downloaded, an archive
    // only once unpacked. Finished assets return before the counters below, so resuming does not
    // count them again.
    if (asset.stage() == (asset.iszip() ? ASSET_UNZIPED : ASSET_DOWNLOADED)) return true;
    bool succeeded = true;
    if (asset.stage() == ASSET_WAIT_DOWNLOAD || asset.stage() == ASSET_DOWNLOADING) {
        succeeded = downloadFile(asset, folder, _interrupter);
        _onStateChanged();
    }
    // The stage is read afresh, not taken from the branch above: an archive that an earlier run
    // downloaded but did not unpack skips the download and is unpacked here.
    if (asset.stage() == ASSET_DOWNLOADED && asset.iszip()) succeeded = _extractZipedFile(asset, folder);

    // The state is saved, and a damaged one may hold either at the end of its type.
    _downloadState.set_downloadedfilecount(
        base::addedToCount(_downloadState.downloadedfilecount(), 1, "the hot update's files downloaded"));
    _downloadState.set_downloadedbytes(
        base::addedToCount(_downloadState.downloadedbytes(), asset.filesize(), "the hot update's bytes downloaded"));
    onChange(_downloadState);
    return succeeded;
}

bool HotUpdateController::_extractZipedFile(AssetDownloadState& asset, const std::string& folder) {
    const std::string archive = folder + "/" + asset.fileid();
    const bool extracted = FileUtils::getInstance()->createDirectory(folder) && unzipFile(archive, folder);
    // The archive lies in the patch's own folder, so it has to go, or it would stay among the
    // patch's files.
    if (extracted) FileUtils::getInstance()->removeFile(archive);
    asset.set_stage(extracted ? ASSET_UNZIPED : ASSET_DOWNLOAD_ERROR);
    _onStateChanged();
    return extracted;
}

}  // namespace TRHotUpdate
