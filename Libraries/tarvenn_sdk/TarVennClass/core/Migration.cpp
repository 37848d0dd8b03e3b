/*
 * Joins key=value pairs with "&", taking the keys from the configuration asset and the values
 * either from the asset itself or from the player's current data. The current data is collected
 * first, so that both the configured path and the fallback without an asset draw on the same
 * fields.
 */
#include "tarvenn_sdk/TarVennClass/core/Migration.h"

#include <algorithm>
#include <utility>

#include "base/Json.h"
#include "base/Strings.h"
#include "engine/core/FileUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

Fields liveFields(int userGroup) {
    return {
        {"user_id", TarvennUserData::getRandomUUID()},
        {"level", std::to_string(TarvennUserData::getMaxLevel())},
        {"device_id", TarvennUserData::getDeviceName()},
        {"app_version", std::to_string(TarvennUserData::getAppVersion())},
        {"timestamp", std::to_string(TarvennTool::getClientTimestamp())},
        {"user_group", std::to_string(userGroup)},
    };
}

// A number or plain text is passed on as configured, so 3 gives "3". The text "dynamic" asks for
// the live field of the same key; a key that has none gives an empty string.
std::string valueOf(const std::string& key, const base::Json& setting, const Fields& live) {
    if (setting.isNumber()) return std::to_string(setting.asInt());
    if (setting.asString() != "dynamic") return setting.asString();
    const auto found = std::ranges::find(live, key, &Fields::value_type::first);
    return found == live.end() ? "" : found->second;
}

}  // namespace

std::string migrationQuery(int userGroup) {
    const Fields live = liveFields(userGroup);
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile("safari_migration_config.json");
    std::vector<std::string> pairs;
    if (text.empty()) {
        // Unlike the configured path, this one keeps fields with empty values.
        for (const auto& [key, value] : live) pairs.push_back(key + "=" + value);
    }
    const auto config = base::Json::parse(text);
    for (const auto& [key, setting] : config["migration_params"].asObject()) {
        // An empty value drops the whole pair, so an unknown dynamic key leaves no trace in the
        // query.
        if (const std::string value = valueOf(key, setting, live); !value.empty()) pairs.push_back(key + "=" + value);
    }
    return base::join(pairs, "&");
}
