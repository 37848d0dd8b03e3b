#include "engine_ext/storage/DataSyncConfig.h"

#include <algorithm>

#include "base/Json.h"
#include "base/Log.h"
#include "engine/core/FileUtils.h"

namespace {

template <typename Container>
Container strings(const base::Json& array) {
    Container result;
    for (const base::Json& item : array.asArray()) result.insert(result.end(), item.asString());
    return result;
}

}  // namespace

DataSyncConfig DataSyncConfig::load() {
    constexpr const char* kFileName = "data_sync_config.json";
    const auto text = engine::FileUtils::getInstance()->getContents(kFileName);
    std::string error;
    const auto json = base::Json::parse(text.value_or(""), &error);
    // Nothing is kept in sync then.
    if (!text) {
        base::logError("The settings file {} is missing", kFileName);
    } else if (!error.empty()) {
        base::logError("The settings file {} is damaged: {}", kFileName, error);
    }
    return {json["enableOldDataConvert"].asBool(), strings<std::unordered_set<std::string>>(json["insyncExactFiles"]),
            strings<std::vector<std::string>>(json["insyncContainsFiles"]),
            strings<std::vector<std::string>>(json["insyncKVList"])};
}

bool DataSyncConfig::isLocalFile(const std::string& relativePath) const {
    const auto occurs = [&](const std::string& fragment) { return relativePath.find(fragment) != std::string::npos; };
    return insyncExactFiles.contains(relativePath) || std::ranges::any_of(insyncContainsFiles, occurs);
}
