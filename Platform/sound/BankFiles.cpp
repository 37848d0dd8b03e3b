/*
 * Keeps the search folders for banks and returns the first existing file among them.
 */
#include "sound/BankFiles.h"

#include "base/Files.h"
#include "engine/core/FileUtils.h"

namespace sound {

bool BankFiles::addBasePath(const std::string& folder) {
    if (!folder.empty()) _basePaths.insert(_basePaths.begin(), folder + "/");
    return !folder.empty();
}

bool BankFiles::setLanguage(const std::string& language) {
    if (!base::isContainedPath(language)) return false;
    _language = language + "/";
    return true;
}

std::string BankFiles::find(const std::string& file) const {
    for (const std::string& folder : _basePaths) {
        // With "a" added before "b" and language "en", the order is b/en/, b/, a/en/, a/. Until a
        // language is set, both paths of a folder are the same.
        for (const std::string& path : {folder + _language + file, folder + file}) {
            if (engine::FileUtils::getInstance()->isFileExist(path)) return path;
        }
    }
    return {};
}

}  // namespace sound
