#include "tarvenn_sdk/TarVennClass/ad_rule/AdGroupManager.h"

#include "engine/core/FileUtils.h"

namespace ad {

std::atomic<AdGroupManager*> AdGroupManager::_instance = nullptr;
std::mutex AdGroupManager::_instanceMutex;

AdGroupManager* AdGroupManager::getInstance() {
    if (AdGroupManager* instance = _instance.load(std::memory_order_acquire)) return instance;
    const std::lock_guard lock(_instanceMutex);
    if (!_instance.load(std::memory_order_relaxed)) _instance.store(new AdGroupManager, std::memory_order_release);
    return _instance.load(std::memory_order_relaxed);
}

bool AdGroupManager::reloadConfig() {
    const std::lock_guard lock(_mutex);
    _loaded = false;
    return _loadConfig();
}

bool AdGroupManager::_loadConfig() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(_configPath);
    return !text.empty() && _parseConfig(text);
}

bool AdGroupManager::_parseConfig(const std::string& text) {
    std::string error;
    _config = base::Json::parse(text, &error);
    _loaded = error.empty();
    return _loaded;
}

std::string AdGroupManager::_getDefaultFolderName() const {
    if (_loaded && _config.has("default_folder") && !_config["default_folder"].asString().empty()) {
        return _config["default_folder"].asString();
    }
    return DEFAULT_FOLDER_NAME;
}

std::string AdGroupManager::getAdFolderNameByUserGroup(int userGroup) {
    const std::lock_guard lock(_mutex);
    if (!_loaded && !_loadConfig()) return DEFAULT_FOLDER_NAME;
    const base::Json& mappings = _config["group_mappings"];
    if (!_config.has("group_mappings")) return _getDefaultFolderName();
    const std::string key = std::to_string(userGroup);
    if (!mappings.has(key) || !mappings[key].has("folder_name")) return _getDefaultFolderName();
    return mappings[key]["folder_name"].asString();
}

void AdGroupManager::addAdSearchPathByUserGroup(int userGroup) {
    const std::string folder = getAdFolderNameByUserGroup(userGroup);
    const std::string located = engine::FileUtils::getInstance()->fullPathForFilename(DEFAULT_CONFIG_FILE_PATH);
    const bool found = located.find_first_of("/\\") != std::string::npos;
    engine::FileUtils::getInstance()->addSearchPath(found ? folder : AD_RESOURCE_PATH_PREFIX + folder + "/", true);
}

}  // namespace ad
