/*
 * Loads the shop table into a catalogue once, then answers lookups, gold purchases and questions
 * about the shop video from it and from the stored settings. The catalogue is not changed after
 * the constructor, so the pointers that getItemInfo() hands out stay valid for the rest of the
 * run. Playing the video and storing its time are left to callers.
 */
#include "bubble/HomeUI/shop/ShopModule.h"

#include "base/Log.h"
#include "bubble/HomeUI/settings/SettingModule.h"
#include "bubble/app/ads/AdsModule.h"
#include "bubble/app/config/TimeModule.h"
#include "bubble/data/ItemModule.h"
#include "bubble_sdk/Utils/BsConfigCache.h"
#include "bubble_sdk/Utils/BsStrUtils.h"
#include "bubble_sdk/Utils/ConfigData.h"
#include "bubble_sdk/Utils/GetText.h"
#include "engine/core/UserDefault.h"

namespace {

constexpr char kTable[] = "shop_items.csv";

ShopItemInfo::Items parseItems(const std::string& cell) {
    std::map<int, int> pairs;
    BsStrUtils::parseTo(cell, pairs, ';', '-');
    ShopItemInfo::Items items;
    for (const auto& [item, count] : pairs) items[static_cast<ItemProp>(item)] = count;
    return items;
}

}  // namespace

ShopModule* ShopModule::getInstance() {
    static auto* instance = new ShopModule;
    return instance;
}

ShopModule::ShopModule() {
    const ConfigData* table = BsConfigCache::getInstance()->getConfig(kTable);
    if (!table || table->getRowCount() == 0) {
        base::logError("The table {} lists no item: the shop sells nothing", kTable);
        // The catalogue stays empty: each lookup gives null and purchase() does nothing.
        return;
    }
    const GetText* texts = GetText::shared();
    table->foreachRows([&](int id) {
        // The texts are resolved now and kept as strings, and an id met twice keeps its first row.
        _catalogue.try_emplace(id, id, texts->getStrByID(table->getInt(id, "desc")),
                               texts->getStrByID(table->getInt(id, "name")), table->getInt(id, "price_gold"),
                               parseItems(table->getStr(id, "items")));
    });
}

const ShopItemInfo* ShopModule::getItemInfo(int id) const {
    const auto entry = _catalogue.find(id);
    return entry == _catalogue.end() ? nullptr : &entry->second;
}

void ShopModule::purchase(int id, const IAPPlacement& placement) {
    const ShopItemInfo* entry = getItemInfo(id);
    // The price must be above 0 before the gold is compared: a price of -50 would pass that test
    // and, negated below, add 50 gold.
    if (!entry || !entry->isSoldForGold()) return;
    ItemModule* inventory = ItemModule::getInstance();
    if (inventory->getGoldCoins() < entry->goldPrice) return;
    const ItemModule::Amounts gains(entry->items.begin(), entry->items.end());
    inventory->exchangeItems(placement, ItemProp_Gold, -entry->goldPrice, &gains, false, 0, -1);
}

long ShopModule::getShopAdPreviousShownTime() const {
    return engine::UserDefault::getInstance()->getSecondsForKey(kShownTimeKey);
}

void ShopModule::setShopAdPreviousShownTime(long time) {
    engine::UserDefault::getInstance()->setSecondsForKey(kShownTimeKey, time);
}

bool ShopModule::isShopAdLoaded() const {
    return AdsModule::getInstance()->hasVideo(AdVideo::Shop);
}

bool ShopModule::isShopAdCDFinished() const {
    const TimeModule* clock = TimeModule::getInstance();
    if (!clock->isServerTimeOK()) return false;
    // With a video shown at 1000, the 43200 seconds are over at 44200, not at 44199. A stored time
    // of 0 counts as long past.
    return clock->getServerTime() - getShopAdPreviousShownTime() >= kShopAdCooldown;
}

bool ShopModule::shopAdPreload() const {
    return SettingModule::getInstance()->getVideoAdEnable();
}
