#include "tarvenn_sdk/TarVennClass/ad_rule/AdPauseShowAction.h"

#include <algorithm>
#include <limits>

#include "base/Clock.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"

namespace ad {

namespace {

constexpr int64_t kMsPerSecond = 1000;

void addShowTypes(std::set<AdShowType>& showTypes, const std::vector<base::Json>& items, const char* invalid) {
    for (const base::Json& item : items) {
        const auto found = adShowTypeByName.find(item.asString());
        if (ruleCheck(found != adShowTypeByName.end(), invalid)) showTypes.insert(found->second);
    }
}

}  // namespace

AdPauseShowTypeFixTimeMethod::AdPauseShowTypeFixTimeMethod(const base::Json& object) {
    ruleCheck(object.isObject(), "AdPauseFixPageMethod config error, pausePages is not object");
    ruleCheck(object["showTypes"].isArray(), "AdPauseFixPageMethod config error, showTypes is not array");
    initPauseShowTypes(object["showTypes"].asArray());
    ruleCheck(object["duration_seconds"].isNumber(), "AdPauseFixPageMethod config error, duration is not number");
    constexpr int64_t kMostSeconds = std::numeric_limits<int64_t>::max() / kMsPerSecond;
    _durationMs = std::clamp(object["duration_seconds"].asInt64(), -kMostSeconds, kMostSeconds) * kMsPerSecond;
}

void AdPauseShowTypeFixTimeMethod::initPauseShowTypes(const std::vector<base::Json>& items) {
    addShowTypes(_showTypes, items, "AdPauseFixShowTypeMethod config error, invalid ad show type");
}

bool AdPauseShowTypeFixTimeMethod::isShowPaused(AdShowType showType, const std::string&) {
    if (showType != INTERSTITIAL || !_showTypes.contains(INTERSTITIAL)) return false;
    const int64_t lastShowMs = ad::AdGlobalData::getInstance()->lastInterstitialShowMs;
    if (lastShowMs == 0) return false;
    // A clock set back since then pauses too.
    return base::WallClock::nowMs() - lastShowMs < _durationMs;
}

AdPauseShowTypeNormalMethod::AdPauseShowTypeNormalMethod(const base::Json& object) {
    ruleCheck(object.isObject(), "AdPauseNormalPageMethod config error, pausePages is not object");
    ruleCheck(object["showTypes"].isArray(), "AdPauseNormalPageMethod config error, showTypes is not array");
    initPauseShowTypes(object["showTypes"].asArray());
}

void AdPauseShowTypeNormalMethod::initPauseShowTypes(const std::vector<base::Json>& items) {
    addShowTypes(_showTypes, items, "AdPauseNormalShowTypeMethod config error, invalid ad show type");
}

AdPauseShowAction::AdPauseShowAction(const base::Json& config) {
    if (config["pause_show_type_fix_time"].isObject()) {
        _methods.push_back(std::make_shared<AdPauseShowTypeFixTimeMethod>(config["pause_show_type_fix_time"]));
    } else if (config["pause_show_type_normal"].isObject()) {
        _methods.push_back(std::make_shared<AdPauseShowTypeNormalMethod>(config["pause_show_type_normal"]));
    }
}

bool AdPauseShowAction::isShowPaused(AdShowType showType, const std::string& page) const {
    for (const auto& method : _methods) {
        if (method->isShowPaused(showType, page)) return true;
    }
    return false;
}

}  // namespace ad
