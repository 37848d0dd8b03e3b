#include "tarvenn_sdk/TarVennClass/core/VuzGoogleRemoteConfig.h"

#include <utility>

#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace vuzgoogle {

VuzGoogleRemoteConfig* VuzGoogleRemoteConfig::getInstance() {
    static auto* instance = new VuzGoogleRemoteConfig;
    return instance;
}

void VuzGoogleRemoteConfig::_init() {
    _isFetched = false;
    TarvennPlatform::remoteConfigFetchAndActivate();
}

// An empty callback is dropped, here and in forchFetchAndActive: kept, it would throw std::bad_function_call when due,
// at a completion that comes from the platform's notice, where nothing catches it and the game would end.
void VuzGoogleRemoteConfig::registeFetchCallBack(std::function<void()> callback) {
    if (!callback) return;
    if (_isFetched) {
        callback();
    } else {
        _pending.push_back(std::move(callback));
    }
}

void VuzGoogleRemoteConfig::forchFetchAndActive(std::function<void()> callback) {
    if (callback) _pending.push_back(std::move(callback));
    _init();
}

void VuzGoogleRemoteConfig::callbackWithFetchActiveFinished() {
    _isFetched = true;
    // A callback may start the next fetch, whose callbacks must wait for it.
    for (const auto& callback : std::exchange(_pending, {})) callback();
}

std::string VuzGoogleRemoteConfig::getString(const std::string& key) const {
    return TarvennPlatform::getGoogleRemoteConfigString(key);
}

bool VuzGoogleRemoteConfig::getBool(const std::string& key) const {
    return TarvennPlatform::getGoogleRemoteConfigBool(key);
}

long VuzGoogleRemoteConfig::getLong(const std::string& key) const {
    return TarvennPlatform::getGoogleRemoteConfigLong(key);
}

double VuzGoogleRemoteConfig::getDouble(const std::string& key) const {
    return TarvennPlatform::getGoogleRemoteConfigDouble(key);
}

std::string VuzGoogleRemoteConfig::getJson(const std::string& key, base::Json& out) const {
    std::string error;
    out = base::Json::parse(getString(key), &error);
    return error;
}

}  // namespace vuzgoogle
