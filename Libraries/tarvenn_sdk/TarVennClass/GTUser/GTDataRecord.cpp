/*
 * Builds the records of prop changes and purchases and converts them to and from JSON. A new
 * record is filled by _init from the caller's context, the platform and a stored counter; one read
 * back is filled by _read from its text and uses up no counter number. Both kinds share the keys
 * that _write puts out, and each adds two of its own.
 */
#include "tarvenn_sdk/TarVennClass/GTUser/GTDataRecord.h"

#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Retained/DeviceIdUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

using base::Json;

namespace gtuser2 {
namespace {

// _read and _write both walk this table, so a pair added here is carried both ways. Renaming a key
// loses that value in texts already written.
constexpr std::pair<const char*, int GTDataRecord::*> kSharedInts[] = {
    {"pltid", &GTDataRecord::placement}, {"ci1", &GTDataRecord::customInt1},   {"ci2", &GTDataRecord::customInt2},
    {"lsl", &GTDataRecord::level},       {"cml", &GTDataRecord::maxLevel},     {"cdi", &GTDataRecord::dayIndex},
    {"ptm", &GTDataRecord::gameMinutes}, {"lth", &GTDataRecord::timeZoneHour}, {"ai", &GTDataRecord::autoIndex},
};
/// In seconds since 1970, kept whole: an earlier version's, kept in 32 bits, reads as the moment it was.
constexpr std::pair<const char*, int64_t GTDataRecord::*> kSharedTimes[] = {
    {"flt", &GTDataRecord::firstLoginTime},
    {"pt", &GTDataRecord::time},
};

}  // namespace

void GTDataRecord::_init(const Context& context, std::vector<int> related, const char* counterKey) {
    placement = context.placement;
    customInt1 = context.customInt1;
    customInt2 = context.customInt2;
    level = context.level;
    dayIndex = context.dayIndex;
    firstLoginTime = context.firstLoginTime;
    // Whole minutes, rounded down: 119 seconds give 1.
    gameMinutes = context.gameSeconds / 60;
    autoIndexes = std::move(related);
    maxLevel = TarvennUserData::getMaxLevel();
    timeZoneHour = TarvennPlatform::getLocalTimeZoneHour();
    time = getTime();
    // The store holds the last number used. With 7 stored, this record gets 8 and 8 is stored at
    // once, so the number is spent even if the record is then dropped. Props and purchases pass
    // different keys, so one of each may carry the same number.
    autoIndex = base::storedCount(engine::UserDefault::getInstance()->getIntegerForKey(counterKey), counterKey);
    base::addToCount(autoIndex, 1, counterKey);
    engine::UserDefault::getInstance()->setIntegerForKey(counterKey, autoIndex);
}

void GTDataRecord::_read(const Json& json) {
    for (const auto& [key, member] : kSharedInts) this->*member = json[key].asInt();
    for (const auto& [key, member] : kSharedTimes) this->*member = base::fromWideStoredSeconds(json[key].asInt64());
    // Appends, so the record must come with an empty list, as the fresh ones from both callers do.
    for (const Json& index : json["gais"].asArray()) autoIndexes.push_back(index.asInt());
}

Json::Object GTDataRecord::_write() const {
    Json::Object json{{"gais", autoIndexes},
                      {"deviceId", DeviceIdUtils::getDeviceId()},
                      {"randomUUID", TarvennFile::getInstance()->getRandomUUID()}};
    for (const auto& [key, member] : kSharedInts) json[key] = this->*member;
    for (const auto& [key, member] : kSharedTimes) json[key] = this->*member;
    return json;
}

GTDataProp GTDataProp::create(const Context& context, int propId, int count, std::vector<int> autoIndexes) {
    // The empty braces are the shared base part, which _init fills next.
    GTDataProp record{{}, propId, count};
    record._init(context, std::move(autoIndexes), "user_data_gt_autIndex_prop_202");
    return record;
}

std::optional<GTDataProp> GTDataProp::create(const std::string& json) {
    const auto parsed = parseJson(json);
    if (!parsed) return {};
    GTDataProp record{{}, (*parsed)["pid"].asInt(), (*parsed)["pc"].asInt()};
    record._read(*parsed);
    return record;
}

Json GTDataProp::toJson() const {
    Json::Object json = _write();
    json.insert({{"pid", propId}, {"pc", propCount}});
    return json;
}

GTDataPurchase GTDataPurchase::create(const Context& context, int shopId, float price, std::vector<int> autoIndexes) {
    GTDataPurchase record{{}, shopId, price};
    record._init(context, std::move(autoIndexes), "user_data_gt_autIndex_purchase_202");
    return record;
}

std::optional<GTDataPurchase> GTDataPurchase::create(const std::string& json) {
    const auto parsed = parseJson(json);
    if (!parsed) return {};
    // "pid" is the shop id here but the prop id in a GTDataProp, and the text does not name its
    // kind, so the caller must know which create to use.
    GTDataPurchase record{{}, (*parsed)["pid"].asInt(), (*parsed)["pm"].asFloat()};
    record._read(*parsed);
    return record;
}

Json GTDataPurchase::toJson() const {
    Json::Object json = _write();
    json.insert({{"pid", shopId}, {"pm", price}});
    return json;
}

}  // namespace gtuser2
