#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthDataUtils.h"

#include <cmath>
#include <limits>

#include "base/Json.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Conversion/UnityEventManager.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"

namespace ad {
namespace {

constexpr const char* kWorthByKey = "adwdu_213_adType";
constexpr const char* kTotalWorth = "adwdu_213_total";
constexpr const char* kShowsByKey = "adwdu_213_adType_adShow";
constexpr const char* kTotalShows = "adwdu_213_total_adShow";

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

/// The members of a stored object; nothing when the text is not a JSON object.
base::Json::Object storedObject(const char* key) {
    const auto document = base::Json::parse(settings().getStringForKey(key, "{}"));
    return document.isObject() ? document.asObject() : base::Json::Object{};
}

/// A stored worth that is no finite number, as a version that let a sum become infinite saved it, reads as the
/// largest float of its sign (an infinite one was beyond it) or as 0 (no number), with a line naming the record: it
/// would otherwise stay so for good, as every later sum keeps it.
float storedWorth(double value, const std::string& record) {
    if (std::isfinite(value)) return base::narrowToFloat(value);
    const float read = std::isnan(value) ? 0.0f
                       : value > 0       ? std::numeric_limits<float>::max()
                                         : std::numeric_limits<float>::lowest();
    base::logWarning("The stored {} is {}, which is no finite worth, and is read as {}", record, value, read);
    return read;
}

template <typename T>
void store(const char* key, const std::map<std::string, T>& values) {
    base::Json::Object members;
    for (const auto& [adKey, value] : values) {
        if constexpr (std::is_same_v<T, float>) {
            members.emplace(adKey, static_cast<double>(value));
        } else {
            members.emplace(adKey, value);
        }
    }
    settings().setStringForKey(key, base::Json(std::move(members)).dump());
}

}  // namespace

AdWorthDataUtils* AdWorthDataUtils::getInstance() {
    static auto* instance = new AdWorthDataUtils;
    return instance;
}

AdWorthDataUtils::AdWorthDataUtils() {
    for (const auto& [adKey, value] : storedObject(kWorthByKey)) {
        _worthByAdKey[adKey] = storedWorth(value.asDouble(), "worth of " + adKey);
    }
    _totalAdWorth = storedWorth(settings().getFloatForKey(kTotalWorth, 0), "worth of every ad shown");
    for (const auto& [adKey, value] : storedObject(kShowsByKey)) {
        _showCountByAdKey[adKey] = base::storedCount(value.asInt(), adKey);
    }
    _totalAdShow = base::storedCount(settings().getIntegerForKey(kTotalShows, 0), "ads shown with a value");
}

void AdWorthDataUtils::addUserTotalAdWorthForAdType(const std::string& adKey, float worth) {
    base::addToTotal(_worthByAdKey[adKey], worth, "the worth of " + adKey);
    store(kWorthByKey, _worthByAdKey);
    base::addToTotal(_totalAdWorth, worth, "the worth of every ad shown");
    settings().setFloatForKey(kTotalWorth, _totalAdWorth);
    UnityEventManager::GetUnityEventManager()->UnityPurchaseEventCountEcpm(worth);
    base::addToCount(_showCountByAdKey[adKey], 1, adKey);
    store(kShowsByKey, _showCountByAdKey);
    base::addToCount(_totalAdShow, 1, "ads shown with a value");
    settings().setIntegerForKey(kTotalShows, _totalAdShow);

    auto* events = event::AdWorthEventDataUtils::getInstance();
    events->addUserOldTotalAdWorthNum(worth);
    events->countAdshowNumForEvent();
}

}  // namespace ad
