#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TaskPool.h"
#include "engine_ext/storage/DataSave.h"
#include "engine_ext/storage/StorageFolders.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::TaskPool;

namespace {

constexpr int kMoveBackAttempts = 3;

bool moveFolder(const fs::path& from, const fs::path& to) {
    return FileUtils::getInstance()->renameFile(from, to);
}

bool removeFolder(const fs::path& folder) {
    if (FileUtils::getInstance()->removeDirectory(folder)) return true;
    base::logError("cannot remove {}", folder.string());
    return false;
}

/// Background writes belong in an export, and the cleaner must never meet data that may yet be moved back.
void awaitBackgroundWork() {
    TaskPool::getInstance()->waitUntilIdle(TaskPool::Queue::Io);
}

}  // namespace

std::pair<bool, std::string> DataSave::getSyncData() {
    awaitBackgroundWork();
    for (const auto& [name, space] : _synced.open) space->getMMKV()->flush();
    if (!_converted) return {false, {}};
    std::string bytes = Utils::compress_folder_to_string(Utils::getSyncDir());
    const bool exported = !bytes.empty();
    return {exported, std::move(bytes)};
}

bool DataSave::loadSyncData(const std::string& zipBytes) {
    awaitBackgroundWork();
    // The staging folder is emptied first, so that two imports without a commit between do not merge: a file of the
    // first archive that the second lacks would be committed as if the second had held it.
    return removeFolder(Utils::getDropedDir()) && removeFolder(Utils::getSyncTempDir()) &&
           Utils::extract_zip_from_string(zipBytes, Utils::getSyncTempDir());
}

bool DataSave::commitSyncData() {
    awaitBackgroundWork();
    for (const auto& [name, space] : _synced.open) space->getMMKV()->close();
    if (!_swapInStagedData()) {
        for (const auto& [name, space] : _synced.open) space->reopen();
        return false;
    }
    _synced.open.clear();
    _initializeDefaultSpaces();
    _startCleanDropedData();
    return true;
}

bool DataSave::_swapInStagedData() {
    if (!moveFolder(Utils::getSyncDir(), Utils::getDropedDir())) return false;
    if (moveFolder(Utils::getSyncTempDir(), Utils::getSyncDir())) return true;
    for (int attempt = 0; attempt < kMoveBackAttempts; ++attempt) {
        if (moveFolder(Utils::getDropedDir(), Utils::getSyncDir())) break;
    }
    return false;
}

// Killed between a commit's two renames, the game has its only copy of the player's data in the folder that the cleaner
// is about to remove.
void DataSave::_undoInterruptedCommit() {
    if (!FileUtils::getInstance()->isDirectoryExist(Utils::getSyncDir()))
        moveFolder(Utils::getDropedDir(), Utils::getSyncDir());
}

void DataSave::_startCleanDropedData() {
    const fs::path folder = Utils::getDropedDir();
    if (!FileUtils::getInstance()->isDirectoryExist(folder)) return;
    TaskPool::getInstance()->enqueue(TaskPool::Queue::Io, [folder] { removeFolder(folder); });
}
