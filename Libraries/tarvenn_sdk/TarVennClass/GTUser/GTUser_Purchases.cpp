/*
 * Books purchases, prop changes and gems in the user statistics, and reports purchases and props
 * to the gateway record by record. The totals change for every recorded user, while the records go
 * out only for those whom _isGTStatisticsUser() accepts. Each kind of record has an Outbox, which
 * sends new records together with those stored from failed uploads and settles the store when the
 * reply comes. Records are linked by auto index: a purchase or a prop change carries the indexes
 * of the props it brought.
 */
#include <algorithm>
#include <limits>
#include <set>

#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/net/GameToolNet.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"

using base::Json;

namespace gtuser2 {
namespace {

/// The records of one kind on their way to the gateway. Those of a failed upload are stored, and go again with the
/// next new ones.
struct Outbox {
    // The UserDefault key that holds the failed records, as the text of a JSON array.
    const char* key;
    // The request under which the gateway receives this kind.
    NET_ACT act;

    void send(const std::string& package, const Json::Array& fresh) const {
        constexpr int kRetries = 3, kRetryDelay = 5;
        // The stored records stay in the store while they travel; settle() takes them out once the
        // reply is known.
        Json::Array records = unsent();
        records.insert(records.end(), fresh.begin(), fresh.end());
        const std::string body = Json(Json::Object{{"pck", package}, {"props", records}}).dump();
        // Captures copies of the outbox and of the records, because the reply comes after send()
        // has returned.
        const auto onReply = [*this, records](const std::string& text) {
            const Json reply = Json::parse(text);
            // Status 1 is not enough: a reply whose info says "timeout" counts as failed, and its
            // records are kept.
            settle(records, reply["status"] == 1 && reply["data"]["info"] != "timeout");
        };
        GameToolNet::getInstance()->sendHttp(act, GameToolNet::encrypt(body), onReply, kRetries, kRetryDelay);
    }

    Json::Array unsent() const {
        return Json::parse(engine::UserDefault::getInstance()->getStringForKey(key)).asArray();
    }

    /// Uploads overlap, so a reply touches only the records that its own upload carried.
    void settle(const Json::Array& carried, bool accepted) const {
        std::set<int> indexes;
        for (const Json& record : carried) indexes.insert(record["ai"].asInt());
        // Reads the store anew, since another reply may have changed it after this upload left.
        // With 1 and 2 stored, uploads of 1, 2, 3 and of 1, 2, 4 can overlap: if the first fails,
        // the store holds 1, 2, 3, and if the second is then accepted, 3 remains.
        Json::Array records = unsent();
        std::erase_if(records, [&](const Json& record) { return indexes.contains(record["ai"].asInt()); });
        // The carried records were just erased, so putting them back after a second failure makes
        // no duplicates.
        if (!accepted) records.insert(records.end(), carried.begin(), carried.end());
        engine::UserDefault::getInstance()->setStringForKey(key, records.empty() ? "" : Json(records).dump());
    }
};

constexpr Outbox kProps{"user_data_gt_unsendList_prop_202", NET_ACT_USER_PROPS};
constexpr Outbox kPurchases{"user_data_gt_unsendList_purchase_203", NET_ACT_USER_PURCHASE};

/// Appends a record for each prop got, and returns their auto indexes.
std::vector<int> recordGets(const GTDataRecord::Context& context, const GTUser::Amounts& gets, Json::Array& records) {
    std::vector<int> indexes;
    for (const auto& [propId, count] : gets) {
        const auto record = GTDataProp::create(context, propId, count, {});
        records.push_back(record.toJson());
        indexes.push_back(record.autoIndex);
    }
    return indexes;
}

}  // namespace

// Takes the day and the total game time as they stand at the call, so both callers here begin
// recording first.
GTDataRecord::Context GTUser::_contextOf(int placement, int level, int custom1, int custom2) const {
    return {placement, custom1, custom2, level, _todayIndex, _userData.totalGameTime, _userData.firstLoginTime};
}

void GTUser::purchase(int placement, int shopId, float price, int level, const Amounts& gets, int custom1,
                      int custom2) {
    if (!_beginRecording()) return;
    ad::event::AdWorthEventDataUtils::getInstance()->updatePurchaseIncreaseValue(price);
    Json::Array props;
    std::vector<int> indexes = recordGets(_contextOf(placement, level, custom1, custom2), gets, props);
    for (const auto& [propId, count] : gets) base::addToCount(_userData.props[propId], count, "items bought");

    // A level of 0 stands for no payment yet. If the current and the highest level are both 0, it
    // stays 0 and the next purchase tries again.
    if (_userData.firstPayLevel == 0) {
        const int current = TarvennUserData::getCurLevel();
        _userData.firstPayLevel = current != 0 ? current : TarvennUserData::getMaxLevel();
    }
    _userData.totalPay += price;
    base::addToCount(_userData.totalPayCount, 1, "purchases");
    _today().paySum += price;
    base::addToCount(_today().payCount, 1, "the day's purchases");
    _sendDataToServer();
    // The totals are booked and saved by now; only the single records depend on the user's state.
    if (!_isGTStatisticsUser()) return;

    kProps.send(_userData.packageName, props);
    const auto record =
        GTDataPurchase::create(_contextOf(placement, level, custom1, custom2), shopId, price, std::move(indexes));
    kPurchases.send(_userData.packageName, Json::Array(1, record.toJson()));
}

void GTUser::updatePropNum(int placement, int propId, int delta, int level, const Amounts& gets, int custom1,
                           int custom2) {
    if (!_beginRecording()) return;
    const GTDataRecord::Context context = _contextOf(placement, level, custom1, custom2);
    Json::Array props;
    std::vector<int> indexes = recordGets(context, gets, props);
    props.push_back(GTDataProp::create(context, propId, delta, std::move(indexes)).toJson());
    if (_isGTStatisticsUser()) kProps.send(_userData.packageName, props);
}

// A change of -30 lowers the balance by 30 and books 30 as spent; a change of 50 raises the
// balance and books nothing as spent. Zero does nothing, not even a save.
void GTUser::userAlterGem(int change) {
    // The least int has no negation in an int: spending it books as many gems spent as an int holds.
    const int spent = change < 0 ? -std::max(change, -std::numeric_limits<int>::max()) : 0;
    if (change != 0) _bookGems(change, spent);
}

// Takes the balance change and the spent amount apart, so that a gain leaves both sums of spent
// gems as they are. One save covers all three counts.
void GTUser::_bookGems(int balanceChange, int spent) {
    if (!_beginRecording()) return;
    base::addToCount(_userData.gemCount, balanceChange, "gems");
    base::addToCount(_userData.totalCostGem, spent, "gems spent");
    base::addToCount(_today().costGem, spent, "the day's gems spent");
    _sendDataToServer();
}

}  // namespace gtuser2
