#include "bubble/data/ItemModule.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <fmt/ranges.h>

#include "base/Log.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble_sdk/Utils/BsStrUtils.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"

namespace {

constexpr char kSaveFile[] = "file_for_item_module.dat";
/// Where the inventory was kept before it had a file: "id-count;id-count".
constexpr char kOldInventoryKey[] = "UserData_ItemModule_ItemsCnt";
/// A count never falls below none.
constexpr int64_t kFewestOfAnItem = 0;
/// Nor does it rise past what the count holds: a change is summed in 64 bits and a count stops at the largest int,
/// where the sum of a large gain and a large count would wrap into a negative count and take the items away.
constexpr int64_t kMostOfAnItem = std::numeric_limits<int>::max();

/// The gold booked with the user's statistics is the change asked for, not the one made; a change and a gain of gold,
/// each near an int's end as a saved reward or replay may hold them, can ask together for more than an int, which is
/// then booked as the int's end, where it wrapped and booked gold spent for gold won.
int goldAskedFor(int64_t amount) {
    return static_cast<int>(
        std::clamp<int64_t>(amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// Counts never fall below 0, so a negative one is damage: it is read as 0, the nearest count that can be held.
void clampDamagedCounts(std::map<int, int>& counts) {
    std::vector<std::string> damaged;
    for (auto& [id, count] : counts) {
        if (count >= 0) continue;
        damaged.push_back(fmt::format("{} of item {}", count, id));
        count = 0;
    }
    if (!damaged.empty()) {
        base::logWarning("The inventory holds counts below zero, which are read as 0: {}", fmt::join(damaged, ", "));
    }
}

}  // namespace

ItemModule* ItemModule::getInstance() {
    static auto* instance = new ItemModule;
    return instance;
}

ItemModule::ItemModule() : _saved(std::make_unique<ProtoCommon::ItemModuleData>()) {
    CoreFunc::protobufLoad(kSaveFile, _saved.get());
    for (const auto& item : _saved->itemlist()) _counts[item.itemid()] = item.itemcount();
    if (!_saved->olddataimported()) {
        BsStrUtils::parseTo(engine::UserDefault::getInstance()->getStringForKey(kOldInventoryKey), _counts, ';', '-');
    }
    clampDamagedCounts(_counts);
    if (_saved->olddataimported()) return;

    _saved->set_olddataimported(true);
    saveData();
}

std::string ItemModule::getItemPropName(ItemProp item) {
    switch (item) {
        case ItemProp_Flash: return "闪电道具";
        case ItemProp_Bomb: return "炸弹道具";
        case ItemProp_Rocket: return "火箭道具";
        case ItemProp_Rainbow: return "彩虹道具";
        case ItemProp_Gold: return "金币";
        case ItemProp_PlusThreeBalls: return "加3道具";
        case ItemProp_Dye: return "染色道具";
        default: return {};
    }
}

void ItemModule::exchangeItems(IAPPlacement placement, ItemProp item, int delta, const Amounts* gains, bool isPurchase,
                               float price, int shopId) {
    std::map<int, int64_t> changes;
    if (gains) changes.insert(gains->begin(), gains->end());
    changes[item] += delta;
    std::erase_if(changes, [](const auto& change) { return change.second == 0; });

    const int before = getItemCount(item);
    for (const auto& [id, amount] : changes) {
        _counts[id] = static_cast<int>(std::clamp<int64_t>(_counts[id] + amount, kFewestOfAnItem, kMostOfAnItem));
    }
    const int realDelta = getItemCount(item) - before;
    if (!changes.empty()) saveData();

    engine::EventDispatcher::getInstance()->dispatch(kUpdatedEvent);
    sendDataToServer(placement, item, realDelta, gains, isPurchase, price, shopId);
    if (const auto gold = changes.find(ItemProp_Gold); gold != changes.end()) {
        const int asked = goldAskedFor(gold->second);
        gtuser2::GTUser::getInstance()->userAlterGem(asked);
        base::logDebug("gt2-update-gem: {}", asked);
    }
}

void ItemModule::sendDataToServer(IAPPlacement placement, ItemProp item, int delta, const Amounts* gains,
                                  bool isPurchase, float price, int shopId) {
    const int level = TarvennUserData::getCurLevel();
    const Amounts got = gains ? *gains : Amounts();
    const std::string gets = BsStrUtils::toString(got, ';', '-');
    if (isPurchase) {
        gtuser2::GTUser::getInstance()->purchase(placement, shopId, price, level, got, 0, 0);
        base::logDebug("gt2-update-pay: place:{}, shopId:{}, price:{:f}, level:{}, gets:{}", int{placement}, shopId,
                       price, level, gets);
    } else {
        gtuser2::GTUser::getInstance()->updatePropNum(placement, item, delta, level, got, 0, 0);
        const char* kind = placement == IAPPlacement_Power ? "gt2-update-power" : "gt2-update-cos";
        base::logDebug("{}: place:{}, cost:{}, delta:{}, level:{}, gets:{}", kind, int{placement}, int{item}, delta,
                       level, gets);
    }
}

void ItemModule::wipe() {
    _counts.clear();
    saveData();
    engine::EventDispatcher::getInstance()->dispatch(kUpdatedEvent);
}

void ItemModule::saveData() {
    _saved->clear_itemlist();
    for (const auto& [id, count] : _counts) {
        auto* item = _saved->add_itemlist();
        item->set_itemid(id);
        item->set_itemcount(count);
    }
    CoreFunc::protobufSave(kSaveFile, _saved.get());
}
