#pragma once

#include <map>
#include <memory>
#include <string>

#include "bubble/data/ItemProp.h"

namespace ProtoCommon {
class ItemModuleData;
}

/// The player's inventory: boosters, gold and counters. Every change goes through `exchangeItems`.
class ItemModule {
public:
    /// Sent after every exchange, with no data.
    static constexpr char kUpdatedEvent[] = "CustomEvent_ItemUpdated";

    /// Amounts by item id.
    using Amounts = std::map<int, int>;

    struct ItemInfo {
        ItemProp itemId;
        int count;
    };

    static ItemModule* getInstance();

    /// Whether the item was ever held, even if none is left.
    bool exitsItem(ItemProp item) const { return _counts.contains(item); }
    int getItemCount(ItemProp item) const { return exitsItem(item) ? _counts.at(item) : 0; }
    ItemInfo getItemInfo(ItemProp item) const { return {item, getItemCount(item)}; }
    int getGoldCoins() const { return getItemCount(ItemProp_Gold); }
    /// For logs. Empty for a counter.
    static std::string getItemPropName(ItemProp item);

    /// Applies `delta` of the item and all the gains, then saves, announces and reports. Counts stop at 0, so a caller
    /// that charges a price checks first that it can be paid. The last three arguments describe a store purchase.
    void exchangeItems(IAPPlacement placement, ItemProp item, int delta, const Amounts* gains = nullptr,
                       bool isPurchase = false, float price = 0, int shopId = -1);
    /// Only the report of an exchange.
    void sendDataToServer(IAPPlacement placement, ItemProp item, int delta, const Amounts* gains = nullptr,
                          bool isPurchase = false, float price = 0, int shopId = -1);

    void wipe();
    void saveData();
    /// Prints nothing.
    void prindAllItemInfo() const {}

private:
    ItemModule();

    Amounts _counts;
    std::unique_ptr<ProtoCommon::ItemModuleData> _saved;
};
