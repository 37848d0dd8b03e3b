/*
 * Opens storage spaces by name, and moves the files of the plain writable folder into the two
 * default ones. The registry is built on first use: it opens the default spaces, reads whether the
 * move has been made, and makes it if the configuration asks for that. Until then the engine's
 * writable paths stay at the original folder; afterwards they lead into the spaces. Each kind's
 * default space also stores the list of that kind's names.
 */
#include "engine_ext/storage/DataSave.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine_ext/storage/SpaceUserDefault.h"
#include "engine_ext/storage/StorageFolders.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

// These strings are written to storage. Changing one cuts off what is already stored: under
// another kConvertedKey, for example, the conversion would count as not yet done.
constexpr const char* kDefaultSpace = "kelpo_data_default";
constexpr const char* kSpaceNamesKey = "__kelpodata__all_space__";
constexpr const char* kConvertedKey = "old_data_converted";

/// The storage root itself, and what outside SDKs keep in the writable folder.
constexpr std::string_view kNeverMoved[] = {
    "_game_data",
    ".com.google.firebase.crashlytics.files.v2",
    "firebase_activate.json",
    "UnityAdsStorage-private-data",
    "sp_global_file",
    "sp_global_privacy",
    "ttopenadsdk",
    "ia-global.config",
    "tt_sdk_event_",
    "UnityAdsStorage-public-data",
    "tt_ads_",
    "TTCache",
};

class SpaceFolders final : public engine::WritableFolders {
public:
    std::string writablePath() override { return _pathOf(DataSave::getInstance()->SyncSpace()); }
    std::string insyncPath() override { return _pathOf(DataSave::getInstance()->InsyncSpace()); }

private:
    // Asked anew on each call, so the paths switch over as soon as the conversion is recorded,
    // without installing anything again.
    static std::string _pathOf(const DataSaveSpace* space) {
        return DataSave::getInstance()->isConverted() ? space->getWritablePath()
                                                      : FileUtils::getInstance()->getOriginWritablePath();
    }
};

}  // namespace

void DataSave::install() {
    // Static, because only its address is handed over and it has to outlive this call.
    static SpaceFolders folders;
    FileUtils::getInstance()->setWritableFolders(&folders);
    engine::UserDefault::setInstance(std::make_unique<SpaceUserDefault>());
}

DataSave* DataSave::getInstance() {
    static auto* instance = new DataSave;
    return instance;
}

// Nothing here may ask for the writable path or the settings store: they would ask for this very registry.
DataSave::DataSave() {
    // The order matters. The store needs its root before a space opens, and an interrupted commit
    // is undone before the synced spaces are in use. InsyncSpace() returns null until the default
    // spaces are set up, and the conversion needs both them and the configuration.
    kvstore::Store::initialize(Utils::getRootDir());
    _undoInterruptedCommit();
    _initializeDefaultSpaces();
    _startCleanDropedData();
    _converted = InsyncSpace()->getBoolForKey(kConvertedKey);
    _config = DataSyncConfig::load();
    tryConvertOldData(_config, false);
}

DataSaveSpace* DataSave::SyncSpace(const std::string& name, const std::string& cryptKey) {
    // `cryptKey` counts only when this call opens the space. It is ignored for the default space
    // and for one that is already open.
    return name.empty() ? _synced.defaultSpace : _tryInitSpace(_synced, name, cryptKey);
}

DataSaveSpace* DataSave::InsyncSpace(const std::string& name, const std::string& cryptKey) {
    return name.empty() ? _local.defaultSpace : _tryInitSpace(_local, name, cryptKey);
}

std::string DataSave::getSyncDir() const {
    return Utils::getSyncDir();
}

void DataSave::_initializeDefaultSpaces() {
    // The synced folder goes to the front last, so that it comes first.
    for (Kind* kind : {&_local, &_synced}) {
        auto& space = kind->open[kDefaultSpace];
        if (!space) space = std::make_unique<DataSaveSpace>(kDefaultSpace, kind->isSync);
        kind->defaultSpace = space.get();
        kind->names = space->getVectorForKey(kSpaceNamesKey, {kDefaultSpace});
        // The space is open by now, so this only adds its name if the stored list lacks it.
        _tryInitSpace(*kind, kDefaultSpace, "");
        space->addSearchPath(true);
    }
}

DataSaveSpace* DataSave::_tryInitSpace(Kind& kind, const std::string& name, const std::string& cryptKey) {
    // A name seen for the first time gets an empty slot here, which the next line fills. Opening
    // more spaces does not move those already open, so pointers handed out earlier stay good.
    auto& space = kind.open[name];
    if (!space) space = std::make_unique<DataSaveSpace>(name, cryptKey, kind.isSync);
    if (std::ranges::find(kind.names, name) == kind.names.end()) {
        kind.names.push_back(name);
        kind.defaultSpace->setVectorForKey(kSpaceNamesKey, kind.names);
    }
    return space.get();
}

void DataSave::tryConvertOldData(const DataSyncConfig& config, bool force) {
    // `force` overrides both the setting and the record of an earlier conversion.
    if (force || (config.enableOldDataConvert && !_converted)) _convertOldData(config);
}

void DataSave::_convertOldData(const DataSyncConfig& config) {
    // Sets the flag and reads its earlier value in one step; a call that finds it already set
    // moves nothing.
    if (_converting.exchange(true)) return;
    _convertOldFileData(config);
    // Recorded only after the files have been handled. If the program stops midway, the next
    // conversion picks up what is still in the old folder.
    InsyncSpace()->setBoolForKey(kConvertedKey, true);
    _converted = true;
}

void DataSave::_convertOldFileData(const DataSyncConfig& config) {
    const std::string origin = FileUtils::getInstance()->getOriginWritablePath();
    // The files are listed first and moved later, so that the folder tree does not change while it
    // is being walked.
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(origin, fs::directory_options::skip_permission_denied, error), end;
         entry != end; entry.increment(error)) {
        // Cuts off the origin: with "/data/" as origin, "/data/a/b.txt" becomes "a/b.txt". Putting
        // the origin in front again gives the old path, and the files folder of a space gives the
        // new one.
        std::string relative = entry->path().string().substr(origin.size());
        const auto occurs = [&](std::string_view text) { return relative.find(text) != std::string::npos; };
        // A listed text counts anywhere in the relative path, so "tt_ads_" keeps back
        // "x/tt_ads_1/y" too.
        if (entry->is_regular_file(error) && std::ranges::none_of(kNeverMoved, occurs))
            files.push_back(std::move(relative));
    }

    // A file that cannot move stays behind, so that the others are still found where they went.
    for (const std::string& file : files) {
        try {
            safeRename(origin + file,
                       (config.isLocalFile(file) ? InsyncSpace() : SyncSpace())->getFilesFolder() + file);
        } catch (const fs::filesystem_error& failure) {
            base::logError("cannot move {} into its storage space: {}", file, failure.code().message());
        }
    }
}

void DataSave::safeRename(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    // Renaming replaces a file by itself, and so loses nothing when it fails.
    if (fs::is_directory(to)) fs::remove(to);
    std::error_code error;
    fs::rename(from, to, error);
    // A rename cannot cross file systems, so there the file is copied. The source is removed only
    // after the copy has succeeded; a failed copy throws and leaves it in place.
    if (error == std::errc::cross_device_link) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        fs::remove(from);
    } else if (error) {
        throw fs::filesystem_error("cannot move", from, to, error);
    }
}

bool DataSave::_checkOldKVNoNeedSync(const std::string& key) const {
    // The whole key must match. _spaceForOldKey() sends a listed key to the local default space
    // and others to the synced one.
    return std::ranges::find(_config.insyncKVList, key) != _config.insyncKVList.end();
}
