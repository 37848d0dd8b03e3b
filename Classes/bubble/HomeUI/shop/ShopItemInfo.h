#pragma once

#include <map>
#include <string>

#include "bubble/data/ItemProp.h"

/// One entry of the shop catalogue: what it is called, what it costs in gold and what buying it grants.
struct ShopItemInfo {
    /// Counts by item, in ascending item order.
    using Items = std::map<ItemProp, int>;

    ShopItemInfo(int id, std::string description, std::string name, int goldPrice, Items items)
        : id(id),
          description(std::move(description)),
          name(std::move(name)),
          goldPrice(goldPrice),
          items(std::move(items)) {}

    /// Whether the entry can be bought with gold at all.
    bool isSoldForGold() const { return goldPrice > 0; }

    int id;
    std::string description;
    std::string name;
    /// 0 or less: not sold for gold.
    int goldPrice;
    Items items;
};
