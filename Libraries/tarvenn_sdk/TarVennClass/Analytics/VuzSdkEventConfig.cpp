#include "tarvenn_sdk/TarVennClass/Analytics/VuzSdkEventConfig.h"

#include <ctime>

#include "base/Clock.h"
#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLog.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

constexpr const char* kFileName = "sdk_event.json";

std::set<std::string> namesOf(const base::Json& array) {
    std::set<std::string> names;
    // An item that is not a string reads as the empty name.
    for (const base::Json& item : array.asArray()) names.insert(item.asString());
    return names;
}

}  // namespace

bool VuzSdkEventConfig::_isInitCompleted = false;
std::set<std::string> VuzSdkEventConfig::_baseProperties;
std::set<std::string> VuzSdkEventConfig::_activatedEvents;
std::unordered_map<std::string, std::set<std::string>> VuzSdkEventConfig::_activatedEventsProperties;

void VuzSdkEventConfig::_checkInitState() {
    if (_isInitCompleted) return;
    auto* files = engine::FileUtils::getInstance();
    const bool exists = files->isFileExist(kFileName);
    TRASSERT(exists, "BigQuery事件配置文件sdk_event.json不存在", AssertLevel::Blocking);

    std::string error;
    const base::Json file = base::Json::parse(exists ? files->getStringFromFile(kFileName) : std::string(), &error);
    if (exists && !error.empty()) base::logError("The event settings file {} is damaged: {}", kFileName, error);
    if (error.empty()) {
        _baseProperties = namesOf(file["base_properties"]);
        for (const auto& [name, value] : file["activated"].asObject()) {
            _activatedEvents.insert(name);
            if (value.isArray()) _activatedEventsProperties[name] = namesOf(value);
        }
    }
    _isInitCompleted = true;
}

bool VuzSdkEventConfig::isSendEvent(const std::string& name) {
    _checkInitState();
    return _activatedEvents.contains(name);
}

void VuzSdkEventConfig::checkBaseEventProperties(const std::string& name, Properties& properties) {
    _checkInitState();
    const auto allowed = _activatedEventsProperties.find(name);
    if (allowed == _activatedEventsProperties.end()) return;
    std::erase_if(properties, [&](const auto& entry) {
        return !allowed->second.contains(entry.first) && !_baseProperties.contains(entry.first);
    });
}

void VuzSdkEventConfig::addBaseEventProperties(Properties& properties, int index) {
    _checkInitState();
    for (auto& [key, value] : _makeBaseEventProperties(index)) {
        if (!_baseProperties.empty() && !_baseProperties.contains(key)) continue;
        properties.try_emplace(key, std::move(value));
    }
}

VuzSdkEventConfig::Properties VuzSdkEventConfig::_makeBaseEventProperties(int index) {
    const auto* sdk = TarvennSdk::getInstance();
    return {
        {"idx", index},
        {"mediation", ad::AdConfig::_mediation},
        {"user_id", TarvennFile::getInstance()->getRandomUUID()},
        {"time", base::WallClock::nowSeconds()},
        {"local_time", vuzlog::generateLocalTime()},
        {"ver", TarvennPlatform::getAppVersion()},
        {"group", sdk->getUserGroup()},
        {"adGroup", sdk->getABValue()},
        {"group_dynamic", ad::AdConfig::_nowAdStrategyStr},
        {"use_special_bind", ad::AdConfig::_useSpecialBind},
    };
}
