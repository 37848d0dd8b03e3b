/*
 * Drives the purchase popup, the booster guides and the pre-level button inside the running game.
 * Buttons within a scene are clicked by outlet name, while taps on a guide go through the game's
 * own input line. The guides borrow a booster button: they move it under themselves and must
 * return it to its old parent, so the tests record where it was and compare. Many steps are
 * repeated on purpose, since a second click, tap or close must not run a callback twice.
 */
#include "BoosterFixture.h"
#include "bubble/HomeUI/guides/Props_Guide.h"
#include "bubble/HomeUI/shop/ShopBuyItemUI.h"
#include "bubble/SkillsModule/SkillLevelBtn.h"
#include "bubble/SkillsModule/SkillsBtnBomb.h"
#include "bubble/SkillsModule/SkillsBtnButterfly.h"
#include "bubble/SkillsModule/SkillsBtnButterfly_Guide.h"
#include "bubble/SkillsModule/SkillsBtnRainbow.h"
#include "bubble/SkillsModule/SkillsBtnRainbow_Guide.h"
#include "bubble/SkillsModule/SkillsCommon_Guide.h"
#include "bubble/SkillsModule/SkillsTips.h"
#include "bubble/app/QCoreHelper.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/shooter/ShootBubble.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Control.h"

namespace {

using namespace support;

// Guides are added to the running scene rather than to the level, so they are not children of the
// layer whose button they borrow.
engine::Scene& stage() {
    return *engine::Director::getInstance()->getRunningScene();
}

// Sends the release event straight to the control, so its position and whatever lies over it play
// no part. The outlet is not checked for null, so the name must exist in the scene.
void click(QCoreLayer* scene, const char* button) {
    scene->getOutletByName<engine::Control>(button)->sendActionsForControlEvents(
        engine::Control::EventType::TouchUpInside);
}

using BuyPopup = BoosterFixture;

// The popup is a single shared instance. Opening it while it is shown changes its content, style
// and callback in place and adds no second copy.
TEST_F(BuyPopup, ShowsTheEntryAndReopensInPlace) {
    openLevel(5);
    ShopBuyItemUI* popup = ShopBuyItemUI::getInstance();
    ASSERT_TRUE(popup);
    popup->open(999, false, [] { ADD_FAILURE(); });  // no such entry: logged, nothing opens
    EXPECT_FALSE(popup->getParent());

    int firstDone = 0, secondDone = 0;
    popup->open(18, false, [&] { ++firstDone; });
    EXPECT_TRUE(isShown("title_style_normal"));
    EXPECT_FALSE(isShown("title_style_red"));
    EXPECT_EQ(textOf("lbl_cnt"), "300");
    EXPECT_EQ(textOf("lbl_purchase_cnt"), "x1");
    EXPECT_EQ(popup->getOutletByName<QCoreLayer>("item_icon")->getRunningSequenceName(), "炸弹道具_常态");

    // The second open replaces the first callback, which is never called: after closing, firstDone
    // is 0 and secondDone is 1.
    popup->open(18, true, [&] { ++secondDone; });
    EXPECT_EQ(findAll<ShopBuyItemUI>().size(), 1u);
    EXPECT_TRUE(isShown("title_style_red") && isShown("bg_style_red"));
    EXPECT_FALSE(isShown("bg_style_nomal"));

    give(ItemProp_Gold, 250);
    engine::EventDispatcher::getInstance()->dispatch("CustomEvent_GoldUpdated");
    // The owned gold follows the update event, while lbl_cnt keeps showing the entry's price of
    // 300.
    EXPECT_EQ(textOf("lbl_golds"), "250");
    EXPECT_EQ(textOf("lbl_cnt"), "300");

    click(popup, "btn_video");  // no video is ready: nothing happens
    EXPECT_EQ(secondDone, 0);
    click(popup, "btn_close");
    // A second click while the popup is leaving must not report the close again.
    click(popup, "btn_close");
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);

    // Opened again on its way out, it stays: the entry replaces the exit and its removal.
    popup->open(20, false, {});
    // This wait outlasts the exit begun by the earlier close. A removal left over from it would
    // take the reopened popup away here.
    wait(1);
    EXPECT_TRUE(popup->getParent());
    EXPECT_EQ(findAll<ShopBuyItemUI>().size(), 1u);
    // This time nothing reopens the popup, so the same wait ends with it removed. The empty
    // callback given to open is accepted.
    click(popup, "btn_close");
    wait(1);
    EXPECT_FALSE(popup->getParent());
}

TEST_F(BuyPopup, ARewardUsesTheBoosterOnARunningBar) {
    openLevel(kUnlockedLevel);
    ShopBuyItemUI* popup = ShopBuyItemUI::getInstance();
    popup->open(26, false, {});
    popup->use(IAPPlacement_ShopVideo);  // dye: no bottom button, so nothing starts
    wait(1);

    SkillsBarUI& bar = placeBar();
    // The bomb must be owned before the use, as the start is tagged as an owned one. The bar then
    // has the bomb as its active skill and the shooter holds the bomb projectile.
    give(ItemProp_Bomb, 1);
    popup->open(18, false, {});
    popup->use(IAPPlacement_ShopVideo);
    EXPECT_EQ(bar.getActiveSkills(), static_cast<SkillsBtnInterface*>(bar.getBombBtn()));
    EXPECT_EQ(bar.getStartData().tag, SkillsTag_Owned);
    EXPECT_EQ(shooter().propBubbleGet()->getTid(), ShootBubble::kBomb);
    EXPECT_EQ(ShopBuyItemUI::shopId2item(9), static_cast<ItemProp>(6));
    // A shop id that stands for no single item maps to ItemProp_None, which callers have to
    // expect.
    EXPECT_EQ(ShopBuyItemUI::shopId2item(27), ItemProp_None);
}

using Guides = BoosterFixture;

// The button changes parent twice, under the guide's root and back home. Its world position must
// stay equal each time, so its local position has to be worked out again for each parent.
TEST_F(Guides, TheCommonGuideLiftsTheButtonAndPutsItBack) {
    openLevel(kUnlockedLevel);
    SkillsBarUI& bar = placeBar();
    SkillsBtnBomb* bomb = bar.getBombBtn();
    engine::Node* home = bomb->getParent();
    const engine::Vec2 place = CoreFunc::getWorldPosition(bomb);

    auto* guide = SkillsCommon_Guide::create(bomb, ItemProp_Bomb);
    stage().addChild(guide);
    int shown = 0, done = 0;
    guide->showTips(place, [&] { ++shown; });
    EXPECT_EQ(bomb->getParent(), guide->getRoot());
    EXPECT_EQ(CoreFunc::getWorldPosition(bomb), place);
    EXPECT_TRUE(guide->isBlocking());
    EXPECT_EQ(textOf("lbl_name"), "Bomb");
    // The callback of showTips waits for the guide's entrance, while the move of the button and
    // the blocking of input take effect at once.
    wait(1);
    EXPECT_EQ(shown, 1);

    guide->showNext([&] { ++done; });
    // A repeated showNext is ignored and its callback dropped. The first call has already put the
    // button back and stopped blocking input.
    guide->showNext([] { ADD_FAILURE(); });
    EXPECT_EQ(bomb->getParent(), home);
    EXPECT_EQ(CoreFunc::getWorldPosition(bomb), place);
    EXPECT_FALSE(guide->isBlocking());
    // The first callback waits for a tap, and the second tap must not run it again.
    game->runLine("tap 320 700");
    game->runLine("tap 320 700");
    wait(0.5);
    EXPECT_EQ(done, 1);
}

TEST_F(Guides, AnItemOutsideTheirTablesHasNone) {
    openLevel(kUnlockedLevel);
    SkillsBtnBomb* bomb = placeBar().getBombBtn();
    for (const ItemProp item : {ItemProp_None, ItemProp_Gold, ItemProp_ButterflyReleased}) {
        SCOPED_TRACE(item);
        // Both create functions return null for an item without an entry, so a caller must check
        // the result before it adds the guide to a scene.
        EXPECT_FALSE(SkillsCommon_Guide::create(bomb, item));
        EXPECT_FALSE(Props_Guide::create(Game::scene().getHomeLayer(), item, 1, {320, 200}));
    }
    EXPECT_TRUE(SkillsCommon_Guide::create(bomb, ItemProp_Dye));
}

TEST_F(Guides, ClosingPutsTheButtonBackAndRemovesTheGuideOnceItHasFaded) {
    openLevel(kUnlockedLevel);
    SkillsBtnBomb* bomb = placeBar().getBombBtn();
    engine::Node* home = bomb->getParent();
    auto* guide = SkillsCommon_Guide::create(bomb, ItemProp_Bomb);
    stage().addChild(guide);
    guide->showTips(CoreFunc::getWorldPosition(bomb), {});
    wait(1);
    guide->closeAndRemove();
    // Closing twice must neither move the button again nor start a second removal.
    guide->closeAndRemove();
    EXPECT_EQ(bomb->getParent(), home);
    // The button is home at once, but the guide stays for its fade: it is still found after 0.25 s
    // and gone after 0.35 s.
    wait(0.25);
    EXPECT_TRUE(find<SkillsCommon_Guide>()) << "still fading";
    wait(0.1);
    EXPECT_FALSE(find<SkillsCommon_Guide>());
    EXPECT_EQ(bomb->getParent(), home);
}

// Showing the guide in the unlock level grants one free use, and that use is taken ahead of the
// bomb the player owns.
TEST_F(Guides, TheFirstUseInTheUnlockLevelIsFreeAndTaught) {
    openLevel(kUnlockedLevel);
    SkillsBarUI& bar = placeBar();
    SkillsBtnBomb* bomb = bar.getBombBtn();
    give(ItemProp_Bomb, 1);
    int shown = 0;
    bomb->showGuide([&] { ++shown; });
    ASSERT_TRUE(bomb->getGuide());
    EXPECT_EQ(bomb->getFreeUses(), 1);
    EXPECT_EQ(bomb->getShowState(), SkillsBtnBase::kFreeWaiting);
    wait(1);
    EXPECT_EQ(shown, 1);

    // Using the booster stops the guide from blocking input but does not remove it. That takes the
    // tap below, after which the button no longer holds a guide.
    bomb->_onClickIcon();
    EXPECT_EQ(bar.getStartData().tag, SkillsTag_Free);
    EXPECT_FALSE(bomb->getGuide()->isBlocking());
    game->runLine("tap 320 700");
    wait(0.5);
    EXPECT_FALSE(bomb->getGuide());
    EXPECT_FALSE(find<SkillsCommon_Guide>());
    bar.setModeSkillsEnd();
    EXPECT_EQ(owned(ItemProp_Bomb), 1);  // a free use is only reported

    // The callback runs inside this call, so shown is 2 without a wait. A caller can continue in
    // the same way whether or not a guide appears.
    bomb->showGuide([&] { ++shown; });  // seen once: it only goes on
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(bomb->getGuide());
}

TEST_F(Guides, TheButterflyGuideEndsOnItsSecondTap) {
    openLevel(12);
    SkillsBarUI& bar = placeBar();
    auto* butterfly = SkillsBtnButterfly::create(&bar);
    bar.getGameLayer()->addChild(butterfly);
    butterfly->setPosition({100, 300});
    int arrived = 0, done = 0;
    auto* guide = SkillsBtnButterfly_Guide::create(butterfly);
    stage().addChild(guide);
    guide->show(
        {100, 400}, {320, 500}, [&] { ++arrived; }, [&] { ++done; });
    // The button first travels to its place in the guide, and this wait covers the flight.
    // Meanwhile its parent is the guide itself.
    wait(3);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(butterfly->getParent(), guide);
    // Four taps are more than the guide needs. The spare ones show that the end is reported once
    // and the button returned once.
    for (int tap = 0; tap < 4; ++tap) game->runLine("tap 320 700");
    wait(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(butterfly->getParent(), bar.getGameLayer());
    EXPECT_FALSE(find<SkillsBtnButterfly_Guide>());
}

TEST_F(Guides, TheRainbowGuideEndsOnItsFirstTapAndLingers) {
    openLevel(12);
    SkillsBarUI& bar = placeBar();
    auto* rainbow = SkillsBtnRainbow::create(&bar);
    bar.getGameLayer()->addChild(rainbow);
    int done = 0;
    auto* guide = SkillsBtnRainbow_Guide::create(rainbow);
    stage().addChild(guide);
    guide->show({100, 400}, {320, 500}, [&] { ++done; });
    EXPECT_EQ(rainbow->getParent(), guide);
    wait(0.5);
    for (int tap = 0; tap < 3; ++tap) game->runLine("tap 320 700");
    // No wait comes before this check: the tap itself reports the end and returns the button. The
    // guide stays on for another 2.5 to 3.5 s, so its removal cannot be taken as the sign that it
    // is finished.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(rainbow->getParent(), bar.getGameLayer());
    wait(2.5);
    EXPECT_TRUE(find<SkillsBtnRainbow_Guide>());
    wait(1);
    EXPECT_FALSE(find<SkillsBtnRainbow_Guide>());
}

// Without a skills bar in the level the tips are dropped, not stored for later, so the count stays
// 0 for both values.
TEST_F(Guides, TheRocketComboTipNeedsABar) {
    openLevel(5);
    SkillsTips::getInstance()->addRocketComboTips(3);
    EXPECT_EQ(SkillsTips::getInstance()->comboTipCount(), 0u);
    SkillsTips::getInstance()->addRocketComboTips(1);
    EXPECT_EQ(SkillsTips::getInstance()->comboTipCount(), 0u);
}

using PropIntroduction = BoosterFixture;

TEST_F(PropIntroduction, TwelveCopiesFlyIntoTheLevelButtonAndTheStepsGoOn) {
    // Progress is saved before the launch so that the game starts with it. No level is opened,
    // because this guide belongs to the home layer.
    MPlayerData::saveProgress(0, 100, 3);
    launch();
    wait(0.5);
    MHomeLayer* home = Game::scene().getHomeLayer();
    ASSERT_TRUE(home);
    int ended = 0;
    // Held here, so that it can still be asked once it has left.
    const engine::RefPtr<Props_Guide> guide = Props_Guide::create(home, ItemProp_Rocket, 12, {320, 200});
    stage().addChild(guide);
    guide->show([&] { ++ended; });
    wait(0.6);
    EXPECT_EQ(textOf("lbl_title"), "Rocket");
    EXPECT_EQ(textOf("lbl_count"), "x12");
    QCoreLayer* card = findAll<QCoreLayer>(guide.get()).at(0);
    click(card, "btn");
    // Each accepted click sends off the full dozen, so a second one would bring the arrivals to 24
    // and could end the guide twice.
    click(card, "btn");  // once only
    wait(3);
    EXPECT_EQ(guide->getArrived(), 12);  // not 24
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(find<Props_Guide>());
}

using PreLevelButton = BoosterFixture;

TEST_F(PreLevelButton, StaysLockedAndSpendsNothing) {
    BsGameLayer& level = openLevel(5);
    give(static_cast<ItemProp>(6), 2);
    // The layer is built by scene name through the loader library, and the cast gives null if the
    // root is of another class, hence the assertion before its first use.
    auto* button =
        dynamic_cast<SkillLevelBtn*>(QCoreLayer::Layer("道具_关卡前道具", QCoreHelper::getNodeLoaderLibrary()));
    ASSERT_TRUE(button);
    button->setTag(5);
    button->initWithProp(&level, 5);
    button->setContent();
    level.addChild(button);
    // Kind 5 leads to shop id 9, and that in turn to item 6, the same pair that shopId2item gives
    // for 9.
    EXPECT_EQ(button->getShopId(), 9);
    EXPECT_EQ(button->getItemId(), 6);
    EXPECT_TRUE(button->getCountNode());
    EXPECT_EQ(button->getBtnState(), SkillLevelBtn::kLocked);

    int clicks = 0;
    button->setClickCallback([&](SkillLevelBtn*) { ++clicks; });
    // Disabling the button does not silence its click callback: one click while disabled and one
    // while enabled make 2. Whoever handles the callback must look at the state itself.
    button->setEnable(false);
    click(button, "btn");
    button->setEnable(true);
    click(button, "btn");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->getBtnState(), SkillLevelBtn::kLocked);
    EXPECT_FALSE(button->getOutletByName("gou")->isVisible());
    // Using a locked button must leave the stock alone, so both items given at the start remain.
    button->use();
    EXPECT_EQ(owned(static_cast<ItemProp>(6)), 2);

    // A kind without a count scene keeps none, rather than one loaded from an empty name.
    auto* other =
        dynamic_cast<SkillLevelBtn*>(QCoreLayer::Layer("道具_关卡前道具", QCoreHelper::getNodeLoaderLibrary()));
    other->initWithProp(&level, 9);
    EXPECT_FALSE(other->getCountNode());
}

}  // namespace
