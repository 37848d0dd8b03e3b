#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "base/Json.h"

namespace ad {

/// Gives each A/B user group its own folder of ad configuration files, by "ad_group_config.json", and puts it in
/// front of the search paths, so that the ad layer's files are looked for there first. Safe on any thread.
class AdGroupManager {
public:
    static constexpr const char* DEFAULT_CONFIG_FILE_PATH = "ad_group_config.json";
    static constexpr const char* DEFAULT_FOLDER_NAME = "ad_group_default";
    /// Where the folders lie when the configuration file cannot be located.
    static constexpr const char* AD_RESOURCE_PATH_PREFIX = "Resources/ad/";

    static AdGroupManager* getInstance();

    void addAdSearchPathByUserGroup(int userGroup);
    /// "ad_group_default" while the file cannot be read; a mapping whose folder is not a text gives the empty name.
    std::string getAdFolderNameByUserGroup(int userGroup);
    /// Whether the file could be read again.
    bool reloadConfig();

private:
    AdGroupManager() = default;

    bool _loadConfig();
    bool _parseConfig(const std::string& text);
    std::string _getDefaultFolderName() const;

    static std::atomic<AdGroupManager*> _instance;
    static std::mutex _instanceMutex;

    std::string _configPath = DEFAULT_CONFIG_FILE_PATH;
    base::Json _config;
    bool _loaded = false;
    std::mutex _mutex;
};

}  // namespace ad
