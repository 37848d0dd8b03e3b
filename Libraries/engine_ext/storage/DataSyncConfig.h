#pragma once

#include <string>
#include <unordered_set>
#include <vector>

/// Says whether the files of older versions move into the storage spaces, and which data stays on the device.
struct DataSyncConfig {
    bool enableOldDataConvert = false;
    /// Relative paths of files that go to the local space.
    std::unordered_set<std::string> insyncExactFiles;
    /// So does a file whose relative path holds one of these.
    std::vector<std::string> insyncContainsFiles;
    /// Exact keys of values that DataSave's convertKV functions put in the local space.
    std::vector<std::string> insyncKVList;

    /// From "data_sync_config.json"; the defaults when that is missing or malformed.
    static DataSyncConfig load();

    bool isLocalFile(const std::string& relativePath) const;
};
