/*
 * Reads single fields out of configuration objects and holds the key registries that detect
 * duplicates during a read. The `_init...` readers share `member`, which looks the key up and
 * reports a missing required one; the reader then converts the value or returns its fallback.
 * Problems go through `_report`, which returns to its caller, so reading goes on with a usable
 * value.
 */
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEConfig.h"

#include <cctype>

#include "base/Log.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"

namespace ad::event {
namespace {

constexpr const char* kMissingField = "【AWE】 配置文件缺少字段";

/// The member, or nothing after the message when a required one is missing.
const base::Json* member(const std::string& key, const Object& config, bool required) {
    const auto found = config.find(key);
    if (found != config.end()) return &found->second;
    _report(!required, kMissingField);
    return nullptr;
}

}  // namespace

void _report(bool condition, const std::string& message) {
    TRASSERT(condition, message);
    if (!condition) base::logWarning("{}", message);
}

std::set<int> kEventNumSet;
std::set<int> kConditionTimeKey;
std::set<int> kConditionWorthKey;
std::set<int> kSendPlatformTimeKey;
std::set<int> kSendPlatformWorthKey;
std::set<int> kFacebookEvents;
std::set<std::string> kFirebaseEvents;

const std::map<std::string, TimeType>& timeTypeNames() {
    // Built on the first call, so the table is ready whatever the order in which static objects
    // are initialized.
    static const std::map<std::string, TimeType> names{{"UTC", UTC}, {"LOCAL", LOCAL}, {"UTC_INSTALL", UTC_INSTALL}};
    return names;
}

const std::unordered_map<std::string, AWESendingTime>& sendingTimeNames() {
    static const std::unordered_map<std::string, AWESendingTime> names{
        {"update", update},       {"dayFirstLogin", dayFirstLogin},     {"gameStart", gameStart},
        {"interShow", interShow}, {"interShouldShow", interShouldShow}, {"adShow", adShow},
    };
    return names;
}

int _initInt(const std::string& key, int fallback, const Object& config, bool required) {
    const base::Json* value = member(key, config, required);
    return value ? value->asInt() : fallback;
}

float _initFloat(const std::string& key, float fallback, const Object& config, bool required) {
    const base::Json* value = member(key, config, required);
    return value ? value->asFloat() : fallback;
}

std::string _initString(const std::string& key, const std::string& fallback, const Object& config, bool required) {
    const base::Json* value = member(key, config, required);
    return value ? value->asString() : fallback;
}

bool _initBool(const std::string& key, bool fallback, const Object& config, bool required) {
    const base::Json* value = member(key, config, required);
    return value ? value->asBool() : fallback;
}

TimeType _initTimeType(const std::string& name) {
    const auto found = timeTypeNames().find(name);
    _report(found != timeTypeNames().end(), "【AWE】timeType设置错误！");
    return found == timeTypeNames().end() ? UTC : found->second;
}

bool _checkKeyisExist(std::set<int>& keys, int key) {
    // `insert` gives false in `second` when the key was present, so one call both tests and enters
    // it.
    const bool taken = !keys.insert(key).second;
    _report(!taken, "【AWE】key值重复！");
    return taken;
}

const Object& _objectOf(const base::Json& value) {
    return value.asObject();
}

std::optional<int> _leadingNumber(const std::string& key) {
    // The cast is needed because `isdigit` is undefined for a negative `char`, which a byte of
    // UTF-8 text can be.
    if (key.empty() || !std::isdigit(static_cast<unsigned char>(key[0]))) return std::nullopt;
    long number = 0;
    for (const char c : key) {
        // Ends at the first character that is no digit: "12h3" goes through 1 and 12 and stops at
        // "h", so the later 3 plays no part.
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        number = number * 10 + (c - '0');
        if (number > INT32_MAX) return std::nullopt;
    }
    return static_cast<int>(number);
}

}  // namespace ad::event
