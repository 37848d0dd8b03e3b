/*
 * Loads and saves one install's statistics as a single JSON text in the settings store. init
 * clears the record, takes the device and app facts and then loads the stored part; toJsonString
 * builds the text that the next load reads. The written text of each day is kept in _dayMembers
 * between saves, so code that alters a day must call dayChanged or the save repeats the old text.
 * Saving also refreshes entries of customIntDic, so it changes the record.
 */
#include "tarvenn_sdk/TarVennClass/GTUser/GTDataUser.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/Clock.h"
#include "base/Strings.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Retained/DeviceIdUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

using base::Json;

namespace gtuser2 {
namespace {

constexpr std::pair<const char*, int GTDataUser::*> kStoredInts[] = {
    {"totalMin", &GTDataUser::totalGameTime},      {"totalUseCount", &GTDataUser::totalUseCount},
    {"totalAdShow", &GTDataUser::totalAdShow},     {"firstPayLv", &GTDataUser::firstPayLevel},
    {"totalPayCount", &GTDataUser::totalPayCount}, {"totalCostGem", &GTDataUser::totalCostGem},
    {"gemCount", &GTDataUser::gemCount},
};
/// In seconds since 1970, kept whole: an earlier version's, kept in 32 bits, reads as the moment it was.
constexpr const char* kFirstLoginTimeKey = "firstLoginTime";

std::string customIntKey(int position) {
    return fmt::format("customInt{}", position);
}

std::map<int, int> readMap(const std::string& text) {
    std::map<int, int> entries;
    for (const std::string& piece : base::split(text, "|")) {
        const auto parts = base::split(piece, ":");
        // emplace keeps the first value of a repeated key: "3:5|3:9" gives 3 the value 5. A piece
        // without a colon is skipped.
        if (parts.size() >= 2) entries.emplace(base::toInt(parts[0]), base::toInt(parts[1]));
    }
    return entries;
}

std::string writeMap(const std::map<int, int>& entries) {
    std::string text;
    for (const auto& [key, value] : entries) text += fmt::format("{}{}:{}", text.empty() ? "" : "|", key, value);
    return text;
}

}  // namespace

// Starts from a blank record, so userGroup and currentDayIndex return to 0 as well, and the caller
// has to set the group afterwards.
void GTDataUser::init() {
    *this = {};
    languageCode = TarvennUserData::getCurrentLanguageCode();
    packageName = TarvennPlatform::getPackageName();
    firstAppVersion = TarvennUserData::getFirstAppVersion();
    appVersion = TarvennPlatform::getAppVersion();
    deviceName = TarvennPlatform::getDeviceName();
    deviceResolution = TarvennPlatform::getDeviceResolution();
    androidVersion = TarvennPlatform::getAndroidVersion();
    maxLevel = TarvennUserData::getMaxLevel();
    loadAllLocalData();
}

void GTDataUser::loadAllLocalData() {
    const Json stored = Json::parse(engine::UserDefault::getInstance()->getStringForKey(kKey));
    deviceId = DeviceIdUtils::getDeviceId();
    randomUUID = TarvennFile::getInstance()->getRandomUUID();

    days.clear();
    // These texts mirror the days, so they are cleared together; the first save after a load
    // writes each day anew.
    _dayMembers.clear();
    for (int day = 0; day < kDayCount; ++day) {
        const std::string& text = stored[std::to_string(day)].asString();
        // A day without activity was stored as empty text and gets no record here.
        if (!text.empty()) days[day] = GTDataDay::create(text);
    }
    submitCounts = {};
    // Counts belong to days by position, so a list of any length but 730 is ignored and all counts
    // stay 0.
    if (const auto counts = base::split(stored["submit"].asString(), ","); counts.size() == kDayCount)
        std::ranges::transform(counts, submitCounts.begin(), base::toInt);

    for (const auto& [key, member] : kStoredInts) this->*member = stored[key].asInt();
    firstLoginTime = base::fromWideStoredSeconds(stored[kFirstLoginTimeKey].asInt64());
    // Day 0 is the day of this moment. A new value reaches the store only with the next save.
    if (firstLoginTime == 0) firstLoginTime = getTime();
    for (int position = 1; position <= kCustomIntCount; ++position)
        customInt(position) = stored[customIntKey(position)].asInt();
    dbgInfo = stored["dbg"].asString();
    totalPay = stored["totalPay"].asFloat();
    props = readMap(stored["props"].asString());
    customIntDic = readMap(stored["customInts"].asString());
}

std::string GTDataUser::toJsonString() {
    Json::Object stored{
        {"submit", fmt::format("{}", fmt::join(submitCounts, ","))},
        {"deviceId", deviceId},
        {"randomUUID", randomUUID},
        {"totalPay", totalPay},
        {"props", getPropsString()},
        {"customInts", getCustomIntsString()},
        {"dbg", dbgInfo},
    };
    for (const auto& [key, member] : kStoredInts) stored[key] = this->*member;
    stored[kFirstLoginTimeKey] = firstLoginTime;
    for (int position = 1; position <= kCustomIntCount; ++position)
        stored[customIntKey(position)] = customInt(position);
    const std::string others = Json(std::move(stored)).dump();

    // The days' keys are digits, which sort before every other key, so the days lead the object. Each day keeps its
    // written member until it changes: two years of them are slow to write again at every save.
    for (const auto& [index, day] : days) {
        std::string key = std::to_string(index);
        if (!_dayMembers.contains(key)) {
            std::string member = Json(key).dump() + ":" + Json(day.toJsonString()).dump();
            _dayMembers.emplace(std::move(key), std::move(member));
        }
    }
    std::string text = "{";
    for (const auto& [key, member] : _dayMembers) text += member + ",";
    // The rest is a complete object, so its opening brace is cut off and the days go in front of
    // its members. It always has members, so the comma after the last day is never left dangling;
    // with no days the result is simply that object.
    return text + others.substr(1);
}

std::string GTDataUser::getPropsString() const {
    return writeMap(props);
}

std::string GTDataUser::getCustomIntsString() {
    _fillCustomIntDicWithAdWorthDatas();
    return writeMap(customIntDic);
}

void GTDataUser::_fillCustomIntDicWithAdWorthDatas() {
    constexpr int kFirstEntry = 18;
    const auto* statistic = ad::AdWorthStatistic::getInstance();
    int entry = kFirstEntry;
    // The first figure goes to key 18, the second to 19 and so on, over whatever the dictionary
    // held there. The statistic map is copied second, so it wins where keys coincide.
    for (const int figure : statistic->reportFigures()) customIntDic[entry++] = figure;
    for (const auto& [key, value] : statistic->statisticMap()) customIntDic[key] = value;
}

}  // namespace gtuser2
