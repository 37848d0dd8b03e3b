/*
 * Runs the real home screen and checks the three places where gold is shown: the burst of flying
 * coins, the counter on the home screen and the coin bar. Bursts report their amounts through a
 * callback, so the tests gather the reports and let game time pass before comparing. The counter
 * and the bar are read through the text of their labels, which can differ from what the inventory
 * holds.
 */
#include <limits>

#include "HomeFixture.h"
#include "bubble/HomeUI/gold/AddGoldUI.h"
#include "bubble/HomeUI/gold/GoldButton.h"
#include "bubble/HomeUI/gold/GoldCoinBarUI.h"
#include "bubble/HomeUI/popups/MLevelUI.h"

namespace {

using namespace support;
using Gold = HomeFixture;

TEST_F(Gold, CoinsOfEveryBurstAddUpToTheTotal) {
    launch(1);
    // The totals stand on both sides of each step, 9 and 10, 99 and 100, 999 and 1000, with 1 as a
    // case of its own. The number in a scene's name is not the total: 10 uses the one ending in
    // 20.
    const std::pair<int, const char*> cases[] = {
        {0, "通用_金币收集_9"},     {1, "通用_金币收集_1"},       {9, "通用_金币收集_9"},
        {10, "通用_金币收集_20"},   {99, "通用_金币收集_500"},    {100, "通用_金币收集_15"},
        {999, "ui_jinbishouji500"}, {1000, "通用_金币收集_1000"}, {2000, "通用_金币收集_2000"},
        {5, "通用_金币收集_9"},     {50, "通用_金币收集_500"},
    };
    for (const auto& [total, scene] : cases) {
        SCOPED_TRACE(total);
        auto* burst = AddGoldUI::create(total);
        Game::scene().addChild(burst);
        const QCoreLayer* coins = findAll<QCoreLayer>(burst).front();
        EXPECT_EQ(coins->getLayerName(), scene);
        // Counted before `show`, while all the coins are still there.
        const int count = static_cast<int>(coins->getChildrenCount());
        // Every coin brings an equal share, rounded down; the last also brings what is left.
        std::vector<std::pair<int, bool>> reports;
        burst->show({320, 500}, {60, 1000}, [&](int amount, bool last) { reports.emplace_back(amount, last); });
        game->wait(4);
        // One report per coin, then a closing one marked as last. With 4 coins, a total of 10
        // would give 2 four times and then 2 with `true`; a total smaller than the count gives
        // zeros and then the whole total.
        std::vector<std::pair<int, bool>> expected(count, {total / count, false});
        expected.emplace_back(total - count * (total / count), true);
        EXPECT_EQ(reports, expected);
        EXPECT_FALSE(find<AddGoldUI>());
    }
}

TEST_F(Gold, ABurstNeverLeavesTheScreenLocked) {
    launch(1);
    // While the coins fly no touch gets through; the first one after the last has landed does.
    auto* flying = AddGoldUI::create(30);
    Game::scene().addChild(flying);
    flying->show({320, 500}, {60, 1000}, {});
    // A tenth of a second leaves the coins in the air, so the tap must be swallowed.
    press("btn_play", 0.1);
    EXPECT_FALSE(find<MLevelUI>());
    game->wait(4);
    ASSERT_FALSE(find<AddGoldUI>());
    press("btn_play");
    ASSERT_TRUE(find<MLevelUI>());
    press("btnClose");

    // Two ways for a burst to end early: taken off the scene in flight, or shown with no coins to
    // fly. The play button must work after both.
    for (const bool withoutCoins : {false, true}) {
        auto* burst = AddGoldUI::create(30);
        Game::scene().addChild(burst);
        if (withoutCoins) findAll<QCoreLayer>(burst).front()->removeAllChildren();
        int sum = 0;
        burst->show({320, 500}, {60, 1000}, [&](int amount, bool) { sum += amount; });
        if (!withoutCoins) burst->removeFromParent();
        // No time has passed since `show`, so a burst without coins has to report its whole total,
        // 30, before `show` returns. One that is removed reports nothing.
        EXPECT_EQ(sum, withoutCoins ? 30 : 0);
        press("btn_play");
        ASSERT_TRUE(find<MLevelUI>());
        press("btnClose");
    }
}

TEST_F(Gold, TheCounterStopsAtZeroAndSparklesOnlyOnARise) {
    launch(1);
    GoldButton* counter = home().getGoldButton();
    counter->setGold(20);
    // 20 less 30 stops at 0, and the fall adds no sparkle to the icon.
    counter->alterGold(-30);
    EXPECT_EQ(textOf("lbl_count"), "0");
    EXPECT_EQ(outlet("icon_gold")->getChildrenCount(), 0);
    counter->alterGold(7);
    EXPECT_EQ(outlet("icon_gold")->getChildrenCount(), 1);
    game->wait(1);
    EXPECT_EQ(outlet("icon_gold")->getChildrenCount(), 0);
    // The most gold that the inventory holds, and a coin more, where the sum wrapped and showed none.
    counter->setGold(std::numeric_limits<int>::max());
    // The text is taken from the counter itself, so the test does not depend on how large numbers
    // are written. The last check rules out that it was "0" all along.
    const std::string most = textOf("lbl_count");
    counter->alterGold(1);
    EXPECT_EQ(textOf("lbl_count"), most);
    EXPECT_NE(most, "0");
}

TEST_F(Gold, TheBarFollowsTheInventoryFliesCoinsInAndChangesParent) {
    launch(1);
    giveGold(100);
    auto* bar = dynamic_cast<GoldCoinBarUI*>(GoldCoinBarUI::loadFromScene());
    ASSERT_TRUE(bar);
    Game::scene().addChild(bar);
    bar->setPosition(300, 900);
    giveGold(200);
    // The label shows 300, the sum of the two gifts, and not 1300: `addGold` does not take it past
    // what the inventory holds.
    bar->addGold(1000);
    EXPECT_EQ(textOf("lbl_cnt"), "300");
    // `subGold` has no such limit, so 300 less 500 shows as -200. Only the label changes, and
    // `updateGoldNum` brings back the inventory's 300.
    bar->subGold(500);
    EXPECT_EQ(textOf("lbl_cnt"), "-200");
    bar->updateGoldNum();
    EXPECT_EQ(textOf("lbl_cnt"), "300");

    // The same count after the flight shows that the animation cleared away every node it added.
    const size_t nodes = findAll<engine::Node>().size();
    bar->addGoldAnim(40, {320, 300});
    game->wait(4);
    EXPECT_EQ(textOf("lbAnim"), "+40");
    EXPECT_EQ(findAll<engine::Node>().size(), nodes);

    bar->fade2Node(&home(), 0.4f);
    game->wait(0.6);
    EXPECT_EQ(bar->getParent(), &home());
    // A position is relative to the parent, so after the move it is converted to world space to
    // show that the bar has not shifted on screen.
    EXPECT_EQ(home().convertToWorldSpace(bar->getPosition()), engine::Vec2(300, 900));
    EXPECT_EQ(bar->getOpacity(), 255);
}

}  // namespace
