/*
 * Checks the shop against a small catalogue that the fixture writes before a test body runs: how
 * rows are parsed, what a purchase does to gold, bombs and the update event, and when the video
 * offer is ready again. The modules are singletons, so the purchase cases set the gold they start
 * from and compare differences for the rest. The last test needs no catalogue and drives the item
 * widget through labels of its own.
 */
#include <limits>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "bubble/HomeUI/shop/ShopItems.h"
#include "bubble/HomeUI/shop/ShopModule.h"
#include "bubble/app/config/TimeModule.h"
#include "bubble/data/ItemModule.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/UserDefault.h"
#include "engine/text/Label.h"
#include "support/Sandbox.h"

namespace {

constexpr int64_t kNow = 1704067200;

struct Shop : testing::Test {
    Shop() {
        // Items are id-count pairs split by semicolons; the expectations below read 5 as gold and
        // 2 as bombs. Row 2 holds a pair without a count and a repeated bomb, row 3 has a price of
        // 0, and row 4 grants nothing.
        support::writeAsset("shop_items.csv",
                            "id-int32,name-int32,desc-int32,price_gold-int32,items-string,extra-string\n"
                            "1,900001,900002,30,5-100;2-1,x\n"
                            "2,900001,900002,50,2-3;9;2-4,\n"
                            "3,900001,900002,0,2-1,\n"
                            "4,900001,900002,10,,\n");
    }
    static int gold() { return ItemModule::getInstance()->getGoldCoins(); }
    static int bombs() { return ItemModule::getInstance()->getItemCount(ItemProp_Bomb); }
    static void setGold(int gold) {
        // Exchanges the difference, which is negative when gold has to go: from 100 down to 30 it
        // passes -70. The call is qualified because the parameter hides the function.
        ItemModule::getInstance()->exchangeItems(IAPPlacement_None, ItemProp_Gold, gold - Shop::gold());
    }
};

TEST_F(Shop, ReadsTheCatalogue) {
    const ShopModule* shop = ShopModule::getInstance();
    ASSERT_EQ(shop->getCatalogue().size(), 4u);
    const ShopItemInfo* entry = shop->getItemInfo(2);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->goldPrice, 50);
    // A pair without "-" is skipped, and the last of a repeated item holds.
    EXPECT_EQ(entry->items, (ShopItemInfo::Items{{ItemProp_Bomb, 4}}));
    EXPECT_EQ(shop->getItemInfo(1)->items, (ShopItemInfo::Items{{ItemProp_Bomb, 1}, {ItemProp_Gold, 100}}));
    EXPECT_TRUE(shop->getItemInfo(4)->items.empty());
    EXPECT_FALSE(shop->getItemInfo(5));
}

TEST_F(Shop, PurchasesTakeThePriceAndGrantInOneChange) {
    int updates = 0;
    const engine::ScopedListener listener("CustomEvent_ItemUpdated", [&](auto&) { ++updates; });
    const struct {
        int id, goldBefore, goldAfter, bombsGained;
        bool changes;
    } cases[] = {
        {2, 50, 0, 4, true},      // exactly the price
        {2, 49, 49, 0, false},    // one short
        {3, 500, 500, 0, false},  // not sold for gold
        {1, 30, 100, 1, true},    // the gold granted and the price meet in one change
        {7, 500, 500, 0, false},  // no such entry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        setGold(c.goldBefore);
        // Sampled after setGold, so that an event raised by the setup is not counted and bombs
        // kept from earlier cases drop out.
        const int bombsBefore = bombs(), updatesBefore = updates;
        ShopModule::getInstance()->purchase(c.id, IAPPlacement_Home);
        EXPECT_EQ(gold(), c.goldAfter);
        EXPECT_EQ(bombs() - bombsBefore, c.bombsGained);
        EXPECT_EQ(updates - updatesBefore, c.changes ? 1 : 0);
    }
}

TEST_F(Shop, TheVideoCooldownNeedsTheServerTime) {
    base::WallClock::setSeconds(kNow);
    ShopModule* shop = ShopModule::getInstance();
    EXPECT_FALSE(shop->isShopAdCDFinished());
    // The wall clock alone does not make the offer ready. Once the server time is in, a last
    // showing of 0 counts as long past.
    TimeModule::getInstance()->onServerTime(kNow);
    EXPECT_TRUE(shop->isShopAdCDFinished());
    EXPECT_EQ(shop->getShopAdPreviousShownTime(), 0);
    // The wait is 43200 seconds with its end included, so 43199 is still too early. The last round
    // stores kNow itself, which the check of the key below relies on.
    for (const auto& [ago, finished] : {std::pair{43200, true}, {43199, false}, {0, false}}) {
        shop->setShopAdPreviousShownTime(kNow - ago);
        EXPECT_EQ(shop->isShopAdCDFinished(), finished) << ago;
    }
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(ShopModule::kShownTimeKey), kNow);
    EXPECT_FALSE(shop->isShopAdLoaded());
}

// The shop's item widget names its item and tells the time left in whole minutes, counted up, and in hours and minutes
// from an hour on.
TEST(ShopItems, ShowsItsItemAndTheTimeLeft) {
    const engine::RefPtr<ShopItems> widget(ShopItems::create());
    ASSERT_TRUE(widget);
    std::map<std::string, engine::Label*> labels;
    for (const char* name : {ShopItems::kNameLabel, ShopItems::kTimeLabel}) {
        labels[name] = engine::Label::create();
        widget->addChild(labels[name]);
        widget->onAssignVUZMemberVariable(widget.get(), name, labels[name]);
    }
    // Minutes are rounded up before they are split: 3599 seconds make 60 minutes, hence 1h00m, and
    // 90061 make 1502, hence 25h02m. With the largest int, adding 59 in that type before dividing
    // would overflow.
    const struct {
        ItemProp item;
        int seconds;
        const char *name, *time;
    } cases[] = {
        {ItemProp_Bomb, 1800, "炸弹道具", "30m"},
        {ItemProp_Rocket, 1, "火箭道具", "1m"},  // a time that has not run out never reads as none
        {ItemProp_Dye, 3599, "染色道具", "1h00m"},
        {ItemProp_Flash, 3660, "闪电道具", "1h01m"},
        {ItemProp_Rainbow, 90061, "彩虹道具", "25h02m"},
        {ItemProp_VideoRevive, 0, "", "0m"},  // an item without a name, with no time left
        {ItemProp_Gold, -5, "金币", "0m"},
        {ItemProp_Bomb, std::numeric_limits<int>::max(), "炸弹道具", "596523h15m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // One widget serves the whole table, so a call has to overwrite both labels; the empty
        // name would otherwise still read as the previous item.
        widget->setItemInfo(c.item, c.seconds);
        EXPECT_EQ(labels[ShopItems::kNameLabel]->getString(), c.name);
        EXPECT_EQ(labels[ShopItems::kTimeLabel]->getString(), c.time);
    }
}

}  // namespace
