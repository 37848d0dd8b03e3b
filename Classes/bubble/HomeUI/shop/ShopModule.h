#pragma once

#include <map>

#include "bubble/HomeUI/shop/ShopItemInfo.h"

/// The shop catalogue of "shop_items.csv", gold purchases from it, and the cooldown of the shop's rewarded video.
class ShopModule {
public:
    /// Seconds between two shop videos.
    static constexpr long kShopAdCooldown = 12 * 60 * 60;
    static constexpr char kShownTimeKey[] = "UserData_ShopVideoShownTime";

    /// The first call loads the catalogue.
    static ShopModule* getInstance();

    /// Null for an id that the catalogue lacks.
    const ShopItemInfo* getItemInfo(int id) const;
    const std::map<int, ShopItemInfo>& getCatalogue() const { return _catalogue; }

    /// Takes the price in gold and grants the entry's items, in one change of the inventory. Does nothing for an
    /// unknown id, an entry not sold for gold, or a player who cannot pay: callers check the gold first if they care.
    void purchase(int id, const IAPPlacement& placement);

    /// Server seconds; 0 when never stored.
    long getShopAdPreviousShownTime() const;
    void setShopAdPreviousShownTime(long time);
    long getShopAdCD() const { return kShopAdCooldown; }
    bool isShopAdLoaded() const;
    /// False until the server time is known.
    bool isShopAdCDFinished() const;
    /// Whether the player allows rewarded videos. It loads nothing: the ad layer preloads by itself.
    bool shopAdPreload() const;

private:
    ShopModule();

    std::map<int, ShopItemInfo> _catalogue;
};
