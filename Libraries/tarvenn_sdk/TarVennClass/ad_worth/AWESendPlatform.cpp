/*
 * Turns an event's send configuration into calls to analytics and ad platforms. `create` reads the
 * configuration into optional blocks, and `sendMsgToPlatform` then serves each configured block,
 * with `_valueOf` deriving most values from the block's send rule and the worth counter.
 * Placeholders in event names are filled in at sending time from the current ad data. Counters are
 * reset or moved after the sends, because the values are computed from their state before that.
 * All of this reads and writes one shared store, reached through `data()`.
 */
#include "tarvenn_sdk/TarVennClass/ad_worth/AWESendPlatform.h"

#include <cmath>
#include <iomanip>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Conversion/AdMobEvent.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace ad::event {
namespace {

constexpr const char* kBadSpelling = "【AWE】字段拼写有误！";
constexpr const char* kBadUpdate = "【AWE】update设置错误！";
constexpr const char* kMissingField = "【AWE】 配置文件缺少字段";
constexpr const char* kDebugTotalKey = "facebook_purchase_debug";
constexpr const char* kEcpmField = "maxAdRequestEcpm";
/// The Facebook event whose values are the purchases counted by the debug total.
constexpr int kPurchaseFacebookIndex = 8;
constexpr int kDebugTotalSlot = 25;
constexpr int kDebugChannelSlot = 23;
constexpr int kSecondsPerMinute = 60;
constexpr float kX100 = 100;
// Keeps three decimals when the debug total becomes an int: 1.5 is stored as 1500.
constexpr float kUnitsPerUSD = 1000;

AdWorthEventDataUtils& data() {
    return *AdWorthEventDataUtils::getInstance();
}

const std::unordered_map<std::string, AWEWorthSendType>& sendTypeNames() {
    static const std::unordered_map<std::string, AWEWorthSendType> names{
        {"noSend", noSend},         {"interval", interval}, {"normal", normal}, {"x100", x100},
        {"sumPortion", sumPortion}, {"multiple", multiple}, {"fixed", fixed},
    };
    return names;
}

// The numbers start at 1 because 0 stands for no event: `_getS2SEventType` gives 0 for an unknown
// name, and `_sendEvents` then skips the call.
const std::unordered_map<std::string, int>& s2sTypeNames() {
    static const std::unordered_map<std::string, int> names{
        {"FIRST_OPEN_TYPE", 1},     {"IN_APP_PURCHASE", 2},    {"VIEW_ITEM_LIST", 3},
        {"VIEW_ITEM", 4},           {"ADD_TO_CART", 5},        {"SESSION_START", 6},
        {"VIEW_SEARCH_RESULTS", 7}, {"ECOMMERCE_PURCHASE", 8}, {"CUSTOME_TYPE", 9},
    };
    return names;
}

/// The levels of "LvAvgEcpm", ascending.
constexpr float kEcpmLevels[] = {0.1f, 0.3f, 0.6f, 0.9f, 1.2f, 1.8f, 2.5f, 3.5f, 4.5f,
                                 5.5f, 6.5f, 7.5f, 8.5f, 10,   12,   14,   17,   20};

/// A custom body's value: the key "value" read as an integer, -1 when missing.
float customValue(const Object& config) {
    return config.contains("value") ? static_cast<float>(_initInt("value", -1, config, false)) : -1.0f;
}

/// The object of a member, or nothing when the key is absent.
const Object* objectMember(const Object& config, const char* key) {
    const auto found = config.find(key);
    // A present member of another type still gives a pointer, to an empty object, so its block is
    // built from fallbacks and its missing required fields are reported.
    return found == config.end() ? nullptr : &found->second.asObject();
}

/// The required "update" of a counter update by name; unset, with a message, when it is missing or unknown.
template <typename T>
T updateType(const Object& config, const std::unordered_map<std::string, T>& names, T unset) {
    if (!config.contains("update")) {
        _report(false, kMissingField);
        return unset;
    }
    const auto found = names.find(_initString("update", "", config, false));
    _report(found != names.end(), kBadUpdate);
    return found == names.end() ? unset : found->second;
}

}  // namespace

// An absent "send" is reported when it is required, an unknown name in either case, and both give
// the fallback. The cast checks nothing, so `fallback` must be a value of the enum.
AWEWorthSendType _initSendType(const Object& config, int fallback, bool required) {
    const auto found = config.find("send");
    if (found == config.end()) {
        _report(!required, kMissingField);
        return static_cast<AWEWorthSendType>(fallback);
    }
    const auto rule = sendTypeNames().find(found->second.asString());
    _report(rule != sendTypeNames().end(), kBadSpelling);
    return rule == sendTypeNames().end() ? static_cast<AWEWorthSendType>(fallback) : rule->second;
}

bool _checkKeyisExist(std::set<std::string>& keys, const std::string& key) {
    const bool taken = !keys.insert(key).second;
    _report(!taken, "【AWE】key值重复！");
    return taken;
}

void sendFacebookPurchaseDebugEvent(float value) {
    auto* settings = engine::UserDefault::getInstance();
    // A stored total that is no finite number (a damaged store) starts again from 0, and the sum stops at the
    // largest float: either would hold the custom int at its end for good.
    float total = settings->getFloatForKey(kDebugTotalKey, 0);
    if (!std::isfinite(total)) total = 0;
    base::addToTotal(total, value, "the purchase debug total");
    settings->setFloatForKey(kDebugTotalKey, total);
    auto* user = gtuser2::GTUser::getInstance();
    // Multiplied in double precision, since a total near the largest float would become infinite
    // when scaled as a float.
    user->TRInternalsetCustomInt(kDebugTotalSlot, base::truncate(double{total} * kUnitsPerUSD));
    const std::string subChannel = adsource::AdSourceUtils::getInstance()->getCurrentSubChannelFrom();
    const char* marks[] = {"RIG", "MIG", "NMG", "POG"};
    // The first mark in list order that occurs in the sub channel wins: "RIG" stores 1, "POG"
    // stores 4. Without a match nothing is written, so the slot keeps its earlier value.
    for (int i = 0; i < 4; ++i) {
        if (subChannel.find(marks[i]) != std::string::npos) {
            user->TRInternalsetCustomInt(kDebugChannelSlot, i + 1);
            return;
        }
    }
}

// --- Updates ---------------------------------------------------------------------------------------------------

AWEWorthUpdate::AWEWorthUpdate(const Object& config) {
    static const std::unordered_map<std::string, AWEWorthUpdateType> kNames{
        {"minusInterval", minusInterval}, {"zero", zero}, {"none", none}};
    // The fallback -1 also marks an unusable update: with a negative key `getBeSentWorth` gives 0
    // and `updateData` changes nothing.
    _key = _initInt("key", -1, config, true);
    _type = updateType(config, kNames, worthUpdateUnset);
    // Depends on `_type` having been read above, as the value is required for "minusInterval"
    // alone. The `interval` send rule reports this same number.
    _value = _initFloat("value", 0, config, _type == minusInterval);
}

// Gives the value to report, from the counter as it stands before `updateData`. With 0.5 unsent,
// `normal` gives 0.5, `x100` gives 50, and `multiple` with a platform value of 3 gives 1.5.
float AWEWorthUpdate::getBeSentWorth(AWEWorthSendType rule, float platformValue) const {
    if (_key < 0 || _type == worthUpdateUnset) return 0;
    const float unsent = data().getUnsendWorthUSD(_key);
    switch (rule) {
        case interval: return _value;
        case normal: return unsent;
        case x100: return unsent * kX100;
        // This sum takes no key, so it does not depend on which counter the update names.
        case sumPortion: return data().getSumOfTheDailyValueComponentsUSD();
        // A file's factor may take the product past the float range, which the queue would store as "inf" and read
        // back as 0: it stops at the largest float. The product of two floats is exact in a double.
        case multiple: return base::narrowToFloat(double{unsent} * platformValue);
        case fixed: return platformValue;
        // `noSend` ends here, so a platform that is called whatever its rule receives the value 0.
        default: return 0;
    }
}

// The types `none` and `worthUpdateUnset` match neither branch, which leaves the counter as it is.
void AWEWorthUpdate::updateData() const {
    if (_key < 0) return;
    if (_type == zero) data().updataWorthClear(_key);
    if (_type == minusInterval) data().updataWorthMinusIntervalUSD(_key, _value);
}

AWETimeUpdate::AWETimeUpdate(const Object& config) {
    static const std::unordered_map<std::string, AWETimeUpdateType> kNames{{"addInterval", addInterval},
                                                                           {"totalPlayTime", totalPlayTime}};
    _key = _initInt("key", -1, config, true);
    _type = updateType(config, kNames, timeUpdateUnset);
    // The file may give any int of minutes: their seconds stop at the ends of an int.
    const int minutes = _initInt("value", 0, config, _type == addInterval);
    // A double holds the product of any int and 60 exactly, so the limit is applied to the true
    // number of seconds; 5 minutes give 300.
    _interval = base::truncate(static_cast<double>(minutes) * kSecondsPerMinute);
}

// `totalPlayTime` moves the stamp to the present total, while `addInterval` counts from the
// previous stamp, so a late send does not shift the next one. With a stamp of 600, an interval of
// 300 and a total of 1000, the first writes 1000 and the second 900.
void AWETimeUpdate::updateData() const {
    if (_key < 0) return;
    if (_type == totalPlayTime) data().updateTimeStampSec(_key, data().totalGameTimeSec);
    if (_type == addInterval)
        data().updateTimeStampSec(_key, base::addSaturated(data().getLastTimeStampSec(_key), _interval));
}

// A missing "send" becomes `noSend` without a message, whereas a missing "name" is reported and
// left empty.
AWEPlatformCustomBody::AWEPlatformCustomBody(const Object& config)
    : name(_initString("name", "", config, true)),
      send(_initSendType(config, noSend, false)),
      value(customValue(config)) {}

// A missing "ecpmField" is reported but still works, as its fallback is the one field that the
// name generation recognises.
AWEDynamicCustom::AWEDynamicCustom(const Object& config)
    : baseName(_initString("baseName", "", config, true)),
      ecpmField(_initString("ecpmField", kEcpmField, config, true)),
      send(_initSendType(config, noSend, false)),
      value(customValue(config)) {
    if (const auto found = config.find("thresholds"); found != config.end()) {
        for (const base::Json& item : found->second.asArray()) {
            if (!item.isObject()) continue;
            const Object& threshold = item.asObject();
            // Read in double precision: a bound equal to the eCPM's float value stays below it.
            const auto min = threshold.find("min");
            // Without "min" the bound is 0, which an eCPM above 0 passes; without "suffix" the
            // event name is the bare base name.
            thresholds.push_back(
                {min == threshold.end() ? 0.0 : min->second.asDouble(), _initString("suffix", "", threshold, false)});
        }
    }
}

// --- Reading -------------------------------------------------------------------------------------------------------

AWESendPlatform* AWESendPlatform::create(const Object& config) {
    auto* platform = new AWESendPlatform;
    platform->autorelease();
    platform->_init(config);
    return platform;
}

void AWESendPlatform::_init(const Object& config) {
    _initUpdateData(config);
    _initPlatforms(config);
}

void AWESendPlatform::_initUpdateData(const Object& config) {
    if (const Object* worth = objectMember(config, "worthUpdate")) {
        _worthUpdate = engine::RefPtr<AWEWorthUpdate>::adopt(new AWEWorthUpdate(*worth));
        // A duplicate is reported and nothing more: this update stays in force. A missing key is
        // entered as -1, so a second update without a key in the same read counts as a duplicate
        // too.
        _checkKeyisExist(kSendPlatformWorthKey, _worthUpdate->getKey());
    }
    if (const Object* time = objectMember(config, "timeUpdate")) {
        _timeUpdate = engine::RefPtr<AWETimeUpdate>::adopt(new AWETimeUpdate(*time));
        _checkKeyisExist(kSendPlatformTimeKey, _timeUpdate->getKey());
    }
}

void AWESendPlatform::_initPlatforms(const Object& config) {
    if (config.contains("googles2s")) _s2sEventType = _getS2SEventType(_initString("googles2s", "", config, false));
    _googleCustomName = _initString("googleCustom", "", config, false);
    // The fallback -1 fails the `> 0` test in `_sendEvents`, so a configuration without this field
    // sends no purchase.
    _googlePurchaseValue = _initFloat("googlePurchase", -1, config, false);
    if (const Object* firebase = objectMember(config, "firebase")) _initFirebase(*firebase);
    if (const Object* facebook = objectMember(config, "facebook")) _initFacebook(*facebook);
    if (const Object* custom = objectMember(config, "facebookCustom")) _facebookCustom.emplace(*custom);
    if (const Object* custom = objectMember(config, "dynamicFacebookCustom")) _dynamicFacebookCustom.emplace(*custom);
    if (const Object* custom = objectMember(config, "dynamicAdjustCustom")) _dynamicAdjustCustom.emplace(*custom);
    if (const Object* tiktok = objectMember(config, "tiktok")) _tiktok.emplace(*tiktok);
    if (const Object* aro = objectMember(config, "googleARO")) _initGoogleARO(*aro);
    if (const Object* adjust = objectMember(config, "adJust")) _adjust.emplace(*adjust);
    if (const Object* customInt = objectMember(config, "customInt")) _initCustomInt(*customInt);
}

int AWESendPlatform::_getS2SEventType(const std::string& name) {
    const auto found = s2sTypeNames().find(name);
    _report(found != s2sTypeNames().end(), "【AWE】GoogleS2S拼写错误！");
    return found == s2sTypeNames().end() ? 0 : found->second;
}

void AWESendPlatform::_initFirebase(const Object& config) {
    _firebaseName = _initString("name", "", config, true);
    // The mere presence of "rep" matters, even with the value false. It marks a name that is meant
    // to be repeated: the name is neither checked nor entered, so it cannot make a later
    // declaration a duplicate.
    if (!config.contains("rep")) _checkKeyisExist(kFirebaseEvents, _firebaseName);
    _firebaseSend = _initSendType(config, noSend, false);
    // With the fallback of 1, `fixed` sends 1 and `multiple` sends the unsent value unchanged. The
    // custom blocks differ here: their missing value is -1.
    _firebaseValue = _initFloat("value", 1.0f, config, false);
}

void AWESendPlatform::_initFacebook(const Object& config) {
    _facebookIndex = _initInt("idx", -1, config, true);
    // "rep" works here as it does for Firebase names, with the index in place of the name.
    if (!config.contains("rep")) _checkKeyisExist(kFacebookEvents, _facebookIndex);
    _facebookSend = _initSendType(config, noSend, false);
    _facebookValue = _initFloat("value", 1.0f, config, false);
}

void AWESendPlatform::_initGoogleARO(const Object& config) {
    // Records that the block is present; `_sendEvents` also needs a rule other than `noSend`
    // before it sends.
    _googleARO = true;
    // An unknown rule is left at "noSend" without a word, unlike the other platforms.
    if (const auto rule = sendTypeNames().find(_initString("send", "", config, false)); rule != sendTypeNames().end()) {
        _googleAROSend = rule->second;
    }
    _googleAROValue = _initFloat("value", 1.0f, config, false);
}

// Both fields fall back to -1 and `_sendEvents` wants both at 0 or above, so a block that lacks
// either one changes no custom int.
void AWESendPlatform::_initCustomInt(const Object& config) {
    _customIntSlot = _initInt("pos", -1, config, true);
    _customIntIncrement = _initInt("value", -1, config, true);
}

// --- Names ---------------------------------------------------------------------------------------------------------

std::string AWESendPlatform::_checkIsNeedReplaceEventNameAndReplace(const std::string& name) const {
    // Each "${KEY}" with a KEY of one character or more and no "}" is found from the left, the scan going on after
    // it, and every one is replaced by the text of the first KEY: a name with two different placeholders gets the
    // first one's text twice, as the event names that the rules were written for have it. The name comes from the
    // rules, which a hot update may replace: a scan, where a regular expression's matcher would go one call deeper
    // for each character of a key.
    std::string result;
    // Unset until the first placeholder is found. An optional is needed because an unknown key
    // gives an empty text, which still counts as the replacement for those that follow.
    std::optional<std::string> replacement;
    // Start of the text not yet copied. In "a_${k}_b", `open` is 2 and `close` is 5: "a_" and the
    // replacement are appended, `last` becomes 6, and "_b" is copied after the loop.
    size_t last = 0;
    for (size_t open = name.find("${"); open != std::string::npos; open = name.find("${", open + 1)) {
        const size_t close = name.find('}', open + 2);
        if (close == std::string::npos) break;  // no "${" further on is closed either
        // `last` stays where it was, so the three characters are copied into the result as they
        // are.
        if (close == open + 2) continue;        // "${}" holds no key
        if (!replacement) replacement = _replaceEventName(name.substr(open + 2, close - open - 2));
        result.append(name, last, open - last);
        result += *replacement;
        last = close + 1;
        // The loop searches on from `open + 1`, so this resumes the scan just behind the closing
        // brace. The search runs over `name`, so a replacement text is not itself expanded.
        open = close;
    }
    result.append(name, last);
    return result;
}

std::string AWESendPlatform::_replaceEventName(const std::string& key) const {
    constexpr int kDay2 = 2, kDay4 = 4;
    if (key == "LvAvgEcpm") return _replaceTypeLvAvgEcpm();
    if (key == "day2WorthLevel") return _replaceTypeDayWorthLevel(kDay2);
    if (key == "day4WorthLevel") return _replaceTypeDayWorthLevel(kDay4);
    // An unknown key makes its placeholder vanish from the event name, without a message.
    return "";
}

std::string AWESendPlatform::_replaceTypeLvAvgEcpm() const {
    constexpr float kScale = 10;
    // An average that is no number is below no step, and would name the highest level: it is none.
    const float average = std::isnan(data().interAvgEcpmPre20) ? 0 : data().interAvgEcpmPre20;
    // The starting level equals that of the lowest step, so an average below 0.1 gives "01", as
    // 0.1 itself does.
    float level = 1;
    for (const float step : kEcpmLevels) {
        if (step > average) break;
        // Ten times the step leaves no fraction in the name. An average of 0.7 passes 0.1, 0.3 and
        // 0.6 and stops at 0.9, which gives level 6 and the text "06". The width of 2 is a
        // minimum: from 20 on the text is "200".
        level = step * kScale;
    }
    std::ostringstream text;
    text << std::setw(2) << std::setfill('0') << level;
    return text.str();
}

// Builds the level text from the counter that the worth update names; without an update the
// placeholder becomes empty. `day` goes into the text alone and does not choose which level is
// read.
std::string AWESendPlatform::_replaceTypeDayWorthLevel(int day) const {
    if (!_worthUpdate) return "";
    const float sent = data().getV3SendedWorthLevel(_worthUpdate->getKey());
    // A level that is no number names no level: it reads as none sent, as the store's fallback does.
    const float level = std::isnan(sent) ? 0 : sent;
    std::ostringstream text;
    if (level == std::trunc(level)) {
        // A level beyond a long long, or infinite, from a damaged store reads as its nearest end.
        text << base::truncate<long long>(level);
    } else {
        text << std::fixed << std::setprecision(1) << level;
    }
    std::string result = "Day" + std::to_string(day) + "_Value" + text.str();
    // Puts an underscore where the decimal point was: level 0.5 on day 2 goes from "Day2_Value0.5"
    // to "Day2_Value0_5". A whole level such as 3 has no point and stays "Day2_Value3".
    if (const auto dot = result.find('.'); dot != std::string::npos) result[dot] = '_';
    return result;
}

std::vector<std::string> AWESendPlatform::_generateDynamicFacebookEventNames(const AWEDynamicCustom& custom) const {
    // Any other field name counts as an eCPM of 0, which passes no bound of 0 or more, so such a
    // block usually yields no names.
    const double ecpm = custom.ecpmField == kEcpmField ? data().getMaxAdRequestEcpm(INTERSTITIAL) : 0;
    std::vector<std::string> names;
    for (const AWEEcmpThreshold& threshold : custom.thresholds) {
        // Each bound that is passed adds a name, not just the highest: with bounds 1, 5 and 10, an
        // eCPM of 7 gives two events. The order of the file is kept.
        if (threshold.min < ecpm) names.push_back(custom.baseName + threshold.suffix);
    }
    return names;
}

// Adjust uses the same thresholds, but its names serve as lookup keys for tokens in `_sendAdjust`.
std::vector<std::string> AWESendPlatform::_generateDynamicAdjustEventNames(const AWEDynamicCustom& custom) const {
    return _generateDynamicFacebookEventNames(custom);
}

// --- Sending -------------------------------------------------------------------------------------------------------

void AWESendPlatform::sendMsgToPlatform() {
    _sendEvents();
    _updateSendedValueAndData();
}

float AWESendPlatform::_valueOf(AWEWorthSendType rule, float platformValue) const {
    // `fixed` needs no counter, so it is answered before the worth update is consulted; the other
    // rules give 0 when there is no update.
    if (rule == fixed) return platformValue;
    return _worthUpdate ? _worthUpdate->getBeSentWorth(rule, platformValue) : 0;
}

void AWESendPlatform::_sendAdjust(const std::string& name, float value) const {
    auto* manager = AdWorthEventUtils::getInstance();
    // The token is looked up by the completed name, so placeholders must be replaced first. A name
    // that gives an empty token sends nothing.
    const std::string token = manager->getAdjustEventTokenWithName(_checkIsNeedReplaceEventNameAndReplace(name));
    if (!token.empty()) AdWorthEventUtils::sendAdJustEvent(token, value);
}

void AWESendPlatform::_sendEvents() {
    auto& store = data();
    auto* manager = AdWorthEventUtils::getInstance();
    if (_s2sEventType != 0) SendGoogleEvent(store.googleS2SDeviceToken, store.googleS2SLinkId, {}, _s2sEventType);
    if (!_googleCustomName.empty())
        SendCustomEvent(store.googleS2SDeviceToken, store.googleS2SLinkId, _googleCustomName, {});
    if (_googlePurchaseValue > 0)
        SendGoogleEventInAppPurchase(store.googleS2SDeviceToken, store.googleS2SLinkId, {}, _googlePurchaseValue);
    if (_facebookCustom) {
        manager->setFacebookCustomEventIdxAndValue(_checkIsNeedReplaceEventNameAndReplace(_facebookCustom->name),
                                                   _valueOf(_facebookCustom->send, _facebookCustom->value));
    }
    if (_dynamicFacebookCustom) {
        for (const std::string& name : _generateDynamicFacebookEventNames(*_dynamicFacebookCustom)) {
            // The suffix is already attached here, so placeholders in either the base name or the
            // suffix are replaced.
            manager->setFacebookCustomEventIdxAndValue(
                _checkIsNeedReplaceEventNameAndReplace(name),
                _valueOf(_dynamicFacebookCustom->send, _dynamicFacebookCustom->value));
        }
    }
    // Index 0 is a valid event; the fallback -1 means that none was given.
    if (_facebookIndex >= 0) {
        const float value = _valueOf(_facebookSend, _facebookValue);
        manager->setFacebookEventIdxAndValue(_facebookIndex, value);
        if (_facebookIndex == kPurchaseFacebookIndex) sendFacebookPurchaseDebugEvent(value);
    }
    if (!_firebaseName.empty()) {
        auto* analytics = vuzAnalytics::VuzGoogleAnalytics::getInstance();
        const std::string name = _checkIsNeedReplaceEventNameAndReplace(_firebaseName);
        // `fixed` sends its own value and needs no worth update. With `noSend`, or another rule
        // but no update to compute from, the event still goes out, without a value rather than
        // with 0.
        if (_firebaseSend == fixed) {
            analytics->onVuzAnalyticsEventPurchase(name, _firebaseValue);
        } else if (_firebaseSend != noSend && _worthUpdate) {
            analytics->onVuzAnalyticsEventPurchase(name, _worthUpdate->getBeSentWorth(_firebaseSend, _firebaseValue));
        } else {
            analytics->onVuzAnalyticsEventNoParam(name);
        }
    }
    if (_googleARO && _googleAROSend != noSend && (_googleAROSend == fixed || _worthUpdate)) {
        const float value = _valueOf(_googleAROSend, _googleAROValue);
        // Stricter than the other blocks: a value of 0 or below drops the event altogether. The
        // amount is scaled, so 0.5 goes out as 500.
        if (value > 0) TarvennPlatform::sendFirebaseOnAdShowEvent("admob", "banner", "level_end", value * kUnitsPerUSD);
    }
    if (_tiktok) {
        AdWorthEventUtils::sendTiktokEvent(_checkIsNeedReplaceEventNameAndReplace(_tiktok->name),
                                           _valueOf(_tiktok->send, _tiktok->value));
    }
    if (_adjust) _sendAdjust(_adjust->name, _valueOf(_adjust->send, _adjust->value));
    if (_dynamicAdjustCustom) {
        for (const std::string& name : _generateDynamicAdjustEventNames(*_dynamicAdjustCustom)) {
            _sendAdjust(name, _valueOf(_dynamicAdjustCustom->send, _dynamicAdjustCustom->value));
        }
    }
    if (_customIntSlot >= 0 && _customIntIncrement >= 0) {
        auto* user = gtuser2::GTUser::getInstance();
        // Adds to what the slot holds, unlike the debug slots, which are overwritten.
        user->TRInternalsetCustomInt(_customIntSlot, base::addedToCount(user->getCustomInt(_customIntSlot),
                                                                        _customIntIncrement, "a custom int"));
    }
}

// Runs whether or not a platform was configured, so a configuration that holds updates alone still
// moves its counters.
void AWESendPlatform::_updateSendedValueAndData() {
    if (_worthUpdate) _worthUpdate->updateData();
    if (_timeUpdate) _timeUpdate->updateData();
}

}  // namespace ad::event
