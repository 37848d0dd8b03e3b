#include "engine_ext/storage/SpaceUserDefault.h"

#include "engine_ext/storage/DataSave.h"
#include "java/Class.h"

namespace {

// The old store cannot say whether it has a key, so it is asked twice, with two different defaults.

bool probeFor(bool fallback) {
    return !fallback;
}

std::string probeFor(const std::string& fallback) {
    return fallback + "__SPECIAL_CHECK__";
}

template <typename Number>
Number probeFor(Number fallback) {
    constexpr Number kUnlikely = -999999;
    return fallback == 0 ? kUnlikely : 0;
}

}  // namespace

template <typename T, typename Setter>
T SpaceUserDefault::_readThrough(const char* oldGetter, std::string_view key, const T& fallback, Setter setter) {
    const auto ask = [&](const T& answerWhenAbsent) {
        return java::kEngineHelper.tryCall<T>(oldGetter, std::string(key), answerWhenAbsent).value_or(answerWhenAbsent);
    };
    const T value = ask(fallback);
    // The key is there when both answers agree. So an old value that equals the probe (-999999 read with a default of
    // 0, or 0 read with any other default) still moves over; judged by the probe's answer alone, it would read as
    // absent, the default would be returned and the value would stay behind for good. A NaN agrees with nothing, not
    // even itself, so an old NaN stays behind and reads as the default: no setting is taken over as a NaN.
    if (ask(probeFor(fallback)) != value) return fallback;
    (this->*setter)(key, value);
    return value;
}

bool SpaceUserDefault::getBoolForKey(std::string_view key, bool fallback) {
    const auto value = _store()->getBool(key);
    return value ? *value : _readThrough("getBoolForKey", key, fallback, &UserDefault::setBoolForKey);
}

int SpaceUserDefault::getIntegerForKey(std::string_view key, int fallback) {
    const auto value = _store()->getInt32(key);
    return value ? *value : _readThrough("getIntegerForKey", key, fallback, &UserDefault::setIntegerForKey);
}

float SpaceUserDefault::getFloatForKey(std::string_view key, float fallback) {
    const auto value = _store()->getFloat(key);
    return value ? *value : _readThrough("getFloatForKey", key, fallback, &UserDefault::setFloatForKey);
}

double SpaceUserDefault::getDoubleForKey(std::string_view key, double fallback) {
    const auto value = _store()->getDouble(key);
    return value ? *value : _readThrough("getDoubleForKey", key, fallback, &UserDefault::setDoubleForKey);
}

std::string SpaceUserDefault::getStringForKey(std::string_view key, const std::string& fallback) {
    const auto value = _store()->getString(key);
    return value ? *value : _readThrough("getStringForKey", key, fallback, &UserDefault::setStringForKey);
}

std::shared_ptr<kvstore::Store> SpaceUserDefault::_store() {
    return DataSave::getInstance()->SyncSpace()->getMMKV();
}

void SpaceUserDefault::_onChanged(std::string_view key) {
    java::kEngineHelper.call("deleteValueForKey", std::string(key));
}
