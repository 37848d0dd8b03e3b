/*
 * Plays the booster bar of a level through its buttons and checks what ends up armed, charged and
 * spent. Most tests open a level, place the bar and give items, then press a button and read the
 * result from the bar, the shooter and the item counts. A press arms the shooter, and
 * setModeSkillsEnd or _cancelSkills then settles the use; the tests call these directly where play
 * would reach them through a shot. The rocket's gauge fills from combos, the bomb's from drops,
 * and a full gauge pays for a use in place of an owned item.
 */
#include "BoosterFixture.h"
#include "bubble/HomeUI/shop/ShopBuyItemUI.h"
#include "bubble/SkillsModule/SkillsBtnBomb.h"
#include "bubble/SkillsModule/SkillsBtnFlash.h"
#include "bubble/SkillsModule/SkillsBtnIcon.h"
#include "bubble/SkillsModule/SkillsBtnOldRainbow.h"
#include "bubble/SkillsModule/SkillsBtnRocket.h"
#include "bubble/SkillsModule/SkillsTips.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/shooter/ShootBubble.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/text/Label.h"

namespace {

using namespace support;

struct SkillsBar : BoosterFixture {
    static std::string tipText(SkillsBarUI& bar) {
        return bar.getTipsLayer()->getOutletByName<engine::Label>("lbl_num")->getString();
    }
    // Gives the kind of the armed booster, or -1 when the shooter has no active prop or no
    // projectile. Both conditions count, so a prop bubble that is still there but inactive reads
    // as -1 too.
    static int armed() {
        const ShootBubble* projectile = shooter().propBubbleGet();
        return shooter().isPropActive() && projectile ? projectile->getTid() : -1;
    }
};

TEST_F(SkillsBar, LockedButtonsOnlyTellWhereTheyUnlock) {
    // Level 5 lies far below the unlock level, so all four buttons must come up locked.
    openLevel(5);
    SkillsBarUI& bar = placeBar();
    // Bombs are owned on purpose: the lock has to win over ownership, and the count must still be
    // 3 after the presses.
    give(ItemProp_Bomb, 3);
    for (SkillsBtnBase* button : std::initializer_list<SkillsBtnBase*>{bar.getBombBtn(), bar.getFlashBtn(),
                                                                       bar.getOldRainbowBtn(), bar.getRocketBtn()}) {
        EXPECT_EQ(button->getShowState(), SkillsBtnBase::kLocked);
        button->_onClickIcon();
        EXPECT_TRUE(bar.getTipsLayer()->isVisible());
        // The tip shows a level counted from one: the module's unlock level is 100000000, and the
        // text says 100000001.
        EXPECT_EQ(tipText(bar), "Unlocks at Level 100000001");
    }
    EXPECT_TRUE(bar.isSkillsEnd());
    EXPECT_EQ(armed(), -1);
    EXPECT_EQ(owned(ItemProp_Bomb), 3);

    wait(1);
    game->runLine("tap 320 600");
    EXPECT_FALSE(bar.getTipsLayer()->isVisible());
}

TEST_F(SkillsBar, AnOwnedBoosterIsSpentWhenItsShotHasPlayedOut) {
    openLevel(kUnlockedLevel);
    SkillsBarUI& bar = placeBar();
    give(ItemProp_Bomb, 2);
    give(ItemProp_Flash, 1);
    // The use counter is compared with its value at the start, so the test does not depend on what
    // was counted before.
    const int usesBefore = MPlayerData::getInstance()->getCurSkill();

    bar.getBombBtn()->_onClickIcon();
    EXPECT_EQ(armed(), ShootBubble::kBomb);
    EXPECT_EQ(bar.getStartData().tag, SkillsTag_Owned);
    EXPECT_TRUE(bar.getBarLayer()->getOutletByName("btn_cancel")->isVisible());

    // A second booster waits until the first has ended: it neither arms nor takes the bar.
    bar.getFlashBtn()->_onClickIcon();
    EXPECT_EQ(armed(), ShootBubble::kBomb);
    // The cast turns the button into the interface type the bar returns, so both sides of the
    // comparison point at the same base part of the object.
    EXPECT_EQ(bar.getActiveSkills(), static_cast<SkillsBtnInterface*>(bar.getBombBtn()));

    // The end of the shot is what charges: bombs go from 2 to 1 and the use counter rises by one.
    // The flash stays at 1 because its refused press left nothing to settle.
    bar.setModeSkillsEnd();
    EXPECT_TRUE(bar.isSkillsEnd());
    EXPECT_EQ(owned(ItemProp_Bomb), 1);
    EXPECT_EQ(owned(ItemProp_Flash), 1);
    EXPECT_EQ(MPlayerData::getInstance()->getCurSkill(), usesBefore + 1);

    bar.setModeSkillsEnd();  // nothing is active any more
    // A repeated end must not charge again, or the bombs would drop from 1 to 0 and the counter
    // would rise twice for one shot.
    EXPECT_EQ(owned(ItemProp_Bomb), 1);
    EXPECT_EQ(MPlayerData::getInstance()->getCurSkill(), usesBefore + 1);
}

TEST_F(SkillsBar, CancellingChargesNothing) {
    openLevel(kUnlockedLevel);
    SkillsBarUI& bar = placeBar();
    bar._cancelSkills();  // nothing active: it only disarms
    EXPECT_FALSE(shooter().isPropActive());

    give(ItemProp_Rainbow, 1);
    bar.getOldRainbowBtn()->_onClickIcon();
    EXPECT_EQ(armed(), ShootBubble::kRainbow);
    bar._cancelSkills();
    EXPECT_TRUE(bar.isSkillsEnd());
    EXPECT_FALSE(shooter().isPropActive());
    // Cancelling leaves the bar as idle as a normal end does, so the item count is what tells them
    // apart: still 1 here, where an end would have left 0.
    EXPECT_EQ(owned(ItemProp_Rainbow), 1);
}

TEST_F(SkillsBar, WithNoneOwnedTheBuyPopupOffersTheBoostersEntry) {
    openLevel(kUnlockedLevel);
    SkillsBarUI& bar = placeBar();
    // With no rocket owned the icon shows its add sign, and the press then leads to the shop popup
    // instead of arming.
    EXPECT_TRUE(bar.getRocketBtn()->getIcon()->getIconLayer()->getOutletByName("lbl_add")->isVisible());
    bar.getRocketBtn()->_onClickIcon();
    ShopBuyItemUI* popup = ShopBuyItemUI::getInstance();
    // Stops the test here on a null popup, since the next lines dereference it.
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->getParent());
    // 21 is the shop entry that the module's table holds for the rocket, so the popup must have
    // been opened for the pressed button's own kind.
    EXPECT_EQ(popup->getShopId(), 21);
    EXPECT_EQ(armed(), -1);
}

TEST_F(SkillsBar, TheBombChargesOneStepForEachDropAndAFullChargePaysAUse) {
    openLevel(kUnlockedLevel);
    SkillsBarUI& bar = placeBar();
    SkillsBtnBomb& bomb = *bar.getBombBtn();
    // The size of a drop does not matter, only that there was one: 7 bubbles add one step and 0
    // add none, which leaves the energy at 1.
    bar.setDropBubbleDelta(7);
    bar.setDropBubbleDelta(0);
    EXPECT_EQ(bomb.getEnergy(), 1);
    EXPECT_TRUE(bar.alllowCollect());

    give(ItemProp_Flash, 1);
    bar.getFlashBtn()->_onClickIcon();
    bar.setDropBubbleDelta(3);  // no charge while a booster is armed
    EXPECT_EQ(bomb.getEnergy(), 1);
    // No shot is really fired here, so the use is ended on the bar and the prop bubble is closed
    // in the shooter as well. The drops that follow then meet an idle shooter and charge again.
    bar.setModeSkillsEnd();
    shooter().propBubbleClose();

    // Runs 19 times; with the step already gained that makes 20, the full charge.
    for (int drop = 1; drop < 20; ++drop) bar.setDropBubbleDelta(1);
    EXPECT_EQ(bomb.getEnergy(), 20);
    EXPECT_EQ(bomb.getShowState(), SkillsBtnBase::kFull);
    EXPECT_TRUE(SkillsModule::getInstance()->isSkillsFulled(SkillType_Bomb));
    // Filling up is booked as one item of its own kind, apart from the bombs a player owns.
    EXPECT_EQ(owned(ItemProp_BombEnergyFull), 1);
    EXPECT_FALSE(bomb.isValidCollectDropBubble());

    bomb._onClickIcon();
    EXPECT_EQ(armed(), ShootBubble::kBomb);
    EXPECT_EQ(bar.getStartData().tag, SkillsTag_Charged);
    EXPECT_EQ(bar.getStartData().itemProp, ItemProp_BombEnergyFull);
    EXPECT_FALSE(bar.getBarLayer()->getOutletByName("btn_cancel")->isVisible());
    // The bomb's gauge empties at the press, before the use has ended, and a charged use shows no
    // cancel button. The rocket differs: it keeps its energy until the end.
    EXPECT_EQ(bomb.getEnergy(), 0);
    bar.setModeSkillsEnd();
    EXPECT_EQ(owned(ItemProp_BombEnergyFull), 1);  // a charged use is only reported
    EXPECT_EQ(owned(ItemProp_Bomb), 0);
}

TEST_F(SkillsBar, TheRocketFillsFromCombosInARowAndShowsTheirCount) {
    openLevel(kUnlockedLevel);
    SkillsBarUI& bar = placeBar();
    SkillsBtnRocket& rocket = *bar.getRocketBtn();
    int continued = 0;
    // Plays one round with the given combo. The callback stands for the level going on, so
    // counting it shows that no round gets stuck in the bar.
    const auto round = [&](float combo) { bar.onComboEvent(combo, {}, [&] { ++continued; }); };
    // Five combos in a row give five steps, yet a single tip that shows the running count, not one
    // tip for each round.
    for (int i = 0; i < 5; ++i) round(1);
    EXPECT_EQ(rocket.getEnergy(), 5);
    EXPECT_EQ(SkillsTips::getInstance()->comboTipCount(), 1u);
    EXPECT_EQ(textOf("lb"), "x5");
    // A round without a combo breaks the row, and a rocket that is not yet full loses everything:
    // 5 goes to 0.
    round(0);
    EXPECT_EQ(rocket.getEnergy(), 0);

    // Each round adds one step whatever its combo: six rounds of 2 give 6, which is full, and not
    // 12.
    for (int i = 0; i < 6; ++i) round(2);
    EXPECT_EQ(rocket.getShowState(), SkillsBtnBase::kFull);
    EXPECT_EQ(owned(ItemProp_RocketEnergyFull), 1);
    round(0);
    EXPECT_EQ(rocket.getEnergy(), 6);  // a full rocket keeps its charge
    // 5 + 1 + 6 + 1 rounds so far, each of which called back once.
    EXPECT_EQ(continued, 13);

    // While another booster is armed, pressing the full rocket neither takes its charge nor the bar.
    give(ItemProp_Flash, 1);
    bar.getFlashBtn()->_onClickIcon();
    rocket._onClickIcon();
    EXPECT_EQ(rocket.getEnergy(), 6);
    EXPECT_EQ(armed(), ShootBubble::kFlash);
    // Frees the bar, without which the rocket's next press would be refused like the last one.
    bar._cancelSkills();

    // Full, the rocket is offered before anything else; its end empties it.
    give(ItemProp_Rocket, 1);
    rocket._onClickIcon();
    EXPECT_EQ(bar.getStartData().tag, SkillsTag_Charged);
    EXPECT_EQ(armed(), ShootBubble::kRocket);
    round(3);  // an armed shooter passes nothing on, and the level still goes on
    EXPECT_EQ(continued, 14);
    bar.setModeSkillsEnd();
    EXPECT_EQ(rocket.getEnergy(), 0);
    // The charge paid for this use, so the owned rocket is still there.
    EXPECT_EQ(owned(ItemProp_Rocket), 1);
}

TEST_F(SkillsBar, TheIconsGaugeDrawsTheLiquidAcrossTheCircle) {
    launch();
    // The icon is never added to a scene, so this reference is what keeps it alive for the test.
    engine::RefPtr<SkillsBtnIcon> icon(SkillsBtnIcon::create("道具_底部按钮", 0));
    QCoreLayer& scene = *icon->getIconLayer();
    const auto node = [&scene](const char* name) { return scene.getOutletByName(name); };
    const engine::Vec2 centre = node("line_circle_center")->getPosition();
    // Centre and radius are measured from two marker nodes of the scene, so the expected positions
    // below follow the artwork instead of fixed numbers.
    const float radius = glm::distance(centre, node("line_circle_point")->getPosition());
    ASSERT_GT(radius, 0);

    // An empty or a full circle has no liquid surface to draw, so the line is hidden at both ends
    // of the range.
    for (const float empty_or_full : {0.0f, 1.0f}) {
        icon->setProgress(empty_or_full);
        EXPECT_FALSE(node("line_root")->isVisible()) << empty_or_full;
    }
    icon->setProgress(0.25f);
    EXPECT_FLOAT_EQ(icon->getProgress(), 0.25f);
    icon->setProgress(0.5f);
    EXPECT_TRUE(node("line_root")->isVisible());
    // At half full the surface runs through the centre. Its ends then lie one radius to the left
    // and right, and its height is that of the centre.
    EXPECT_NEAR(node("line_l_star")->getPosition().x, centre.x - radius, 1e-3);
    EXPECT_NEAR(node("line_r_halo")->getPosition().x, centre.x + radius, 1e-3);
    EXPECT_NEAR(node("line_m")->getPosition().y, centre.y, 1e-3);
    EXPECT_NEAR(node("line_m")->getContentSize().width, 4 * radius + 40, 1e-3);

    // The pill behind the count shows exactly while one of its signs does.
    icon->setCountVisible(false);
    icon->setAddVisible(false);
    icon->setInfinityVisible(false);
    EXPECT_FALSE(node("lbl_bg")->isVisible());
    icon->setAddVisible(true);
    EXPECT_TRUE(node("lbl_bg")->isVisible());

    icon->setColorTagVisible(true);
    icon->setColorTag(0);
    EXPECT_TRUE(node("qc_col_tag")->isVisible());
    EXPECT_FALSE(node("sp_bubble")->isVisible());
}

TEST_F(SkillsBar, AUseIsRecordedAndAReplayedUseStartsItAgain) {
    openLevel(kUnlockedLevel);
    SkillsBarUI& bar = placeBar();
    bar.useSkills(SkillType_Dye, SkillsTag_Owned);  // no bottom button: only marked fired
    EXPECT_TRUE(SkillsModule::getInstance()->isSkillsFired(SkillType_Dye));
    EXPECT_TRUE(bar.isSkillsEnd());

    // No flash was given, yet the use arms one: the free tag needs no owned item. Such a use can
    // be cancelled, like an owned one.
    bar.useSkills(SkillType_Flash, SkillsTag_Free);
    EXPECT_EQ(armed(), ShootBubble::kFlash);
    EXPECT_EQ(bar.getStartData().tag, SkillsTag_Free);
    EXPECT_TRUE(SkillsModule::getInstance()->isSkillsFired(SkillType_Flash));
    EXPECT_TRUE(bar.getBarLayer()->getOutletByName("btn_cancel")->isVisible());
}

TEST_F(SkillsBar, TheLevelForbidsUseWhileABubbleFlies) {
    openLevel(kUnlockedLevel);
    SkillsBarUI& bar = placeBar();
    EXPECT_TRUE(bar.allowUseSkills());
    bar.setAllowUseSkills(false);
    EXPECT_TRUE(bar.getBarLayer()->getOutletByName("btn_mask_click_skills")->isVisible());
    EXPECT_FALSE(bar.allowUseSkills());
    // The test never sets the permission back itself; the level has to do so once the bot's turn
    // has played out.
    game->runLine("bot 1");
    wait(3);
    EXPECT_TRUE(bar.allowUseSkills());
}

}  // namespace
