#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine_ext/storage/DataSaveSpace.h"
#include "engine_ext/storage/DataSyncConfig.h"

/// The registry of storage spaces. It also moves the data of older versions into them, and exports and imports the
/// synced ones. "In-sync" spaces are the local ones, kept out of the synchronisation. Main thread only.
class DataSave {
public:
    /// Routes the engine's settings store and writable folders into the default spaces. Call it before either is used;
    /// the registry itself is built when first needed.
    static void install();

    static DataSave* getInstance();

    /// Opens the space if need be; an empty name is the default space. Pointers to synced spaces last until
    /// commitSyncData() succeeds.
    DataSaveSpace* SyncSpace(const std::string& name = {}, const std::string& cryptKey = {});
    DataSaveSpace* InsyncSpace(const std::string& name = {}, const std::string& cryptKey = {});

    std::string getSyncDir() const;

    /// Whether the old files have moved, so that the writable folders lie in the spaces.
    bool isConverted() const { return _converted; }
    void tryConvertOldData(const DataSyncConfig& config, bool force);

    /// Each puts an old value in the default space of the kind that its key belongs to.
    void convertKVInt(const std::string& key, int value) { _spaceForOldKey(key)->setIntegerForKey(key, value); }
    void convertKVBool(const std::string& key, bool value) { _spaceForOldKey(key)->setBoolForKey(key, value); }
    void convertKVFloat(const std::string& key, float value) { _spaceForOldKey(key)->setFloatForKey(key, value); }
    void convertKVDouble(const std::string& key, double value) { _spaceForOldKey(key)->setDoubleForKey(key, value); }
    void convertKVString(const std::string& key, const std::string& value) {
        _spaceForOldKey(key)->setStringForKey(key, value);
    }

    /// Moves a file over whatever is at `to`, across devices too. Throws std::filesystem::filesystem_error.
    static void safeRename(const std::filesystem::path& from, const std::filesystem::path& to);

    /// Whether the export worked, and a zip archive of all synced data. See Utils::compress_folder_to_string for what
    /// it throws.
    std::pair<bool, std::string> getSyncData();
    /// Stages an archive in place of whatever an earlier import staged; nothing live changes.
    bool loadSyncData(const std::string& zipBytes);
    /// Puts the staged data in place of the synced data. After a failure the earlier data is still in use.
    bool commitSyncData();

private:
    /// The spaces of one kind.
    struct Kind {
        const bool isSync;
        /// Every space ever made, in order, whether open or not.
        std::vector<std::string> names;
        std::map<std::string, std::unique_ptr<DataSaveSpace>> open;
        DataSaveSpace* defaultSpace = nullptr;
    };

    DataSave();

    void _initializeDefaultSpaces();
    static DataSaveSpace* _tryInitSpace(Kind& kind, const std::string& name, const std::string& cryptKey);
    static void _startCleanDropedData();
    static void _undoInterruptedCommit();
    static bool _swapInStagedData();

    void _convertOldData(const DataSyncConfig& config);
    void _convertOldFileData(const DataSyncConfig& config);
    bool _checkOldKVNoNeedSync(const std::string& key) const;
    DataSaveSpace* _spaceForOldKey(const std::string& key) {
        return _checkOldKVNoNeedSync(key) ? InsyncSpace() : SyncSpace();
    }

    Kind _synced{true};
    Kind _local{false};
    DataSyncConfig _config;
    bool _converted = false;
    std::atomic<bool> _converting = false;
};
