/*
 * Runs the home screen's widgets inside a launched game: the lives counter, the tip for unlimited
 * lives, the navigation bar and the gift track. The tests set the player's data or a controller's
 * count, call the widget's tick or click handler directly, and then read labels, visibility and
 * running timelines by outlet name. Time has two sources here: the wall clock, which is pinned to
 * kNow where lives are counted, and game->wait, which lets animations and their callbacks run.
 * What a widget does at once is therefore checked before a wait, and what its animation brings
 * after it.
 */
#include "HomeFixture.h"
#include "base/Clock.h"
#include "bubble/HomeUI/gift/MLevelLayerVideo.h"
#include "bubble/HomeUI/lives/LifeValueNode.h"
#include "bubble/HomeUI/lives/UnlimitedLivesTips.h"
#include "bubble/HomeUI/nav/NavgationBar.h"
#include "bubble/HomeUI/popups/NoNetworkUI.h"
#include "bubble/app/QCoreHelper.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/powers/GamePowerController.h"
#include "bubble/level/powers/GamePowerLuckController.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/render/ProgressTimer.h"

namespace {

using namespace support;
using Widgets = HomeFixture;

constexpr int64_t kNow = 1'800'000'000;

// Builds the widget from its scene and puts it into the running one, because the tests read its
// labels by outlet name without passing the widget.
LifeValueNode* placeLives() {
    auto* lives = dynamic_cast<LifeValueNode*>(LifeValueNode::Layer());
    Game::scene().addChild(lives);
    return lives;
}

/// The look nodes that show, in the widget's table order.
std::vector<std::string> lookOf(const LifeValueNode* lives) {
    std::vector<std::string> shown;
    // Walks the widget's own table, so the expected lists in the test below have to follow that
    // order as well.
    for (const auto& look : LifeValueNode::kLooks) {
        if (lives->findOutlet(look.node)->isVisible()) shown.push_back(look.node);
    }
    return shown;
}

TEST_F(Widgets, LivesShowOneOfThreeLooksAndInfiniteWins) {
    launch(1);
    LifeValueNode* lives = placeLives();
    using Look = std::vector<std::string>;
    const struct {
        bool six, infinite, full;
        Look shown;
    } cases[] = {
        {false, false, false, {"life5_normal", "bg_normal", "cd_normal", "label_count", "icon5", "sprite_add"}},
        {false, false, true, {"life5_full", "bg_normal", "label_count", "icon5", "life_full"}},
        {false, true, true, {"life5_infinity", "bg_infinity", "cd_infinity", "icon_infinity", "icon5"}},
        {true, false, false, {"life6_nomal", "bg_normal", "cd_normal", "label_count", "icon6", "sprite_add"}},
        {true, true, false, {"life6_infinity", "bg_infinity", "cd_infinity", "icon_infinity", "icon6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Infinite is tested together with full and wins, as the third case shows. The six flag is
        // independent of both and swaps only the life and icon nodes.
        lives->setShown(c.six, c.infinite, c.full);
        EXPECT_EQ(lookOf(lives), c.shown);
    }
    // The setters keep their flags; the plain call does not.
    lives->setIsLifeInfinity(true);
    // The look expected next needs both flags, so this setter has to draw with the infinity that
    // the previous one kept.
    lives->setIsLife6Max(true);
    EXPECT_EQ(lookOf(lives), cases[4].shown);
}

TEST_F(Widgets, TheLivesCountdownGrantsWhatTheTimeEarned) {
    launch(1);
    base::WallClock::setSeconds(kNow);
    MPlayerData* player = MPlayerData::getInstance();
    LifeValueNode* lives = placeLives();
    // A life takes 1800 seconds. With 3 lives and 3700 seconds gone, two are earned and the stamp
    // moves to the 100 seconds left over, so 1700 remain and read 28:20. With 4 lives and 5400
    // seconds gone, three would be due, but the count stops at 5 and the stamp becomes kNow. A
    // stamp 1800 ahead would need 60:00, so it is pulled back to 1799 ahead, which reads 59:59.
    const struct {
        int livesBefore, ago, livesAfter;
        long stampAfter;
        const char *minutes, *seconds;
    } cases[] = {
        {3, 1799, 3, kNow - 1799, "00", "01"},
        {2, -60, 2, kNow + 60, "31", "00"},  // a stamp in the future earns nothing
        // One further ahead than the countdown can show is read as the furthest that it can, where it showed "53:20"
        // and stayed ahead.
        {2, -6800, 2, kNow + 1799, "59", "59"},
        {2, -1800, 2, kNow + 1799, "59", "59"},
        {2, -1799, 2, kNow + 1799, "59", "59"},
        {3, 3700, 5, kNow - 100, "28", "20"},
        {4, 5400, 5, kNow, "30", "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ago);
        player->setLife(c.livesBefore);
        player->setLifeTime(kNow - c.ago);
        lives->updateTime();
        EXPECT_EQ(player->getLife(), c.livesAfter);
        EXPECT_EQ(player->getLifeTime(), c.stampAfter);
        EXPECT_EQ(textOf("lbMinute"), c.minutes);
        EXPECT_EQ(textOf("lbSecond"), c.seconds);
        // The count is refreshed only when a life is gained.
        if (c.livesAfter > c.livesBefore) {
            EXPECT_EQ(textOf("label_count"), std::to_string(c.livesAfter));
        }
    }
    // Full: the next tick stops at once and leaves the labels.
    player->setLifeTime(kNow - 7000);
    // The last case left 5 lives. A stamp 7000 seconds old would be worth three more, so an
    // unchanged stamp shows that the tick did not count at all.
    lives->updateTime();
    EXPECT_EQ(textOf("lbMinute"), "30");
    EXPECT_EQ(player->getLifeTime(), kNow - 7000);
}

TEST_F(Widgets, InfiniteLifeCountsDownInHoursAndItsEndRefreshesOnce) {
    launch(1);
    base::WallClock::setSeconds(kNow);
    MPlayerData* player = MPlayerData::getInstance();
    player->setLife(2);
    LifeValueNode* lives = placeLives();
    // 3725 seconds split into 1 hour, 2 minutes and 5 seconds. Hours are not wrapped into days:
    // 360000 seconds read as 100, with a third digit.
    for (const auto& [left, hours, minutes, seconds] :
         {std::tuple{3725, "01", "02", "05"}, {360000, "100", "00", "00"}}) {
        player->setInfinitLifeCD(left);
        lives->updateTime();
        EXPECT_EQ(textOf("lbhour3"), hours);
        EXPECT_EQ(textOf("lbMinute3"), minutes);
        EXPECT_EQ(textOf("lbSecond3"), seconds);
    }
    // The ticks above set this flag, which is asked of the class and not of one widget. It lets a
    // later tick tell that infinite life has just ended.
    EXPECT_TRUE(LifeValueNode::wasInfinite());
    lives->refresh();
    EXPECT_TRUE(lives->findOutlet("icon_infinity")->isVisible());

    player->setInfinitLifeCD(0);
    // No refresh is called here: the first tick with nothing left has to clear the flag, drop the
    // infinite look and write the ordinary count of 2 by itself.
    lives->updateTime();
    EXPECT_FALSE(LifeValueNode::wasInfinite());
    EXPECT_FALSE(lives->findOutlet("icon_infinity")->isVisible());
    EXPECT_EQ(textOf("label_count"), "2");
}

TEST_F(Widgets, ATapOnTheLivesPulsesOnlyBelowTheMaximum) {
    launch(1);
    base::WallClock::setSeconds(kNow);
    MPlayerData* player = MPlayerData::getInstance();
    LifeValueNode* lives = placeLives();
    engine::Node* add = lives->findOutlet("sprite_add");
    for (const auto& [count, pulses] : {std::pair{MPlayerData::getMaxLife(), false}, {2, true}}) {
        SCOPED_TRACE(count);
        player->setLife(count);
        // Clears what an earlier round may have left running, so that an action found after the
        // tap was started by it.
        add->stopAllActions();
        lives->onLifeAddClick(nullptr, {});
        EXPECT_EQ(add->getNumberOfRunningActions() > 0, pulses);
        // With a network there is nothing to tell, and outside infinite life no tip.
        EXPECT_FALSE(find<NoNetworkUI>());
        EXPECT_FALSE(UnlimitedLivesTips::getInstance()->isShown());
    }
}

TEST_F(Widgets, TheUnlimitedLivesTipIsOnePanelThatClosesOnce) {
    launch(1);
    base::WallClock::setSeconds(kNow);
    MPlayerData::getInstance()->setInfinitLifeCD(3725);
    int closes = 0;
    UnlimitedLivesTips* tip = UnlimitedLivesTips::getInstance();
    // Tapping the widget during infinite life opens the tip.
    placeLives()->onLifeAddClick(nullptr, {});
    // The tip is already open from the tap. Showing it again must not add a second panel, yet it
    // has to take the new callback, which the close below is counted by.
    tip->show([&] { ++closes; });
    EXPECT_EQ(findAll<UnlimitedLivesTips>().size(), 1u);
    EXPECT_EQ(textOf("lbHour"), "01");
    EXPECT_EQ(textOf("lbSecond"), "05");
    tip->onButtonClick(nullptr, {});
    // A second click while the panel is on its way out must not run the callback again.
    tip->onButtonClick(nullptr, {});
    game->wait(1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(tip->getParent());
    EXPECT_FALSE(tip->isShown());
    // The tip outlives its removal from the scene: the same object is handed out and shown again,
    // so state left from one showing can reach the next.
    EXPECT_EQ(UnlimitedLivesTips::getInstance(), tip);

    // Shown again on its way out, it stays where it is and comes in again.
    tip->show({});
    // Shown with an empty callback, so closing has to cope with having nothing to call. The short
    // wait that follows ends before the panel has left.
    tip->onButtonClick(nullptr, {});
    game->wait(0.05);
    tip->show([&] { ++closes; });
    game->wait(1);
    EXPECT_TRUE(tip->getParent());
    EXPECT_TRUE(tip->isShown());
    EXPECT_EQ(findAll<UnlimitedLivesTips>().size(), 1u);
    tip->onButtonClick(nullptr, {});
    game->wait(1);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(tip->getParent());
}

TEST_F(Widgets, TheNavigationBarSelectsAndTagsWithoutAPager) {
    launch(1);
    auto* bar = NavgationBar::create();
    Game::scene().addChild(bar);
    // Tag 1 is the selected look and tag 0 the plain one; exactly one of them may show on a
    // button. The child with tag 1 beside the button's own node has to follow the selection too.
    const auto selected = [bar] {
        std::vector<bool> looks;
        for (int page = 0; page < NavgationBar::kPages; ++page) {
            looks.push_back(bar->getButton(page)->getChildByTag(1)->isVisible());
            EXPECT_NE(looks.back(), bar->getButton(page)->getChildByTag(0)->isVisible());
            EXPECT_EQ(looks.back(), bar->getButton(page)->getParent()->getChildByTag(1)->isVisible());
        }
        return looks;
    };
    EXPECT_EQ(selected(), (std::vector{false, false, true, false, false}));
    EXPECT_FALSE(isShown("tips_giftlife") || isShown("tips_guild"));
    game->wait(0.1);
    bar->onClickButton(bar->getButton(0), {});
    EXPECT_EQ(selected(), (std::vector{true, false, false, false, false}));
    // A sender that is none of the page buttons leaves the selection as it was.
    bar->onClickButton(bar, {});
    EXPECT_EQ(selected(), (std::vector{true, false, false, false, false}));

    // The mark shows as an exclamation sign even with a count of 0, a count shows as its number,
    // and with neither the tag is hidden, for which the table holds a null text.
    const struct {
        bool mark;
        int count;
        const char* shows;
    } tags[] = {{true, 0, "!"}, {false, 0, nullptr}, {false, 3, "3"}};
    for (const auto& tag : tags) {
        bar->setGuildTag(tag.mark, tag.count);
        EXPECT_EQ(isShown("tips_guild"), tag.shows != nullptr);
        if (tag.shows) {
            auto* guild = bar->getBarLayer()->getOutletByName<QCoreLayer>("tips_guild");
            EXPECT_EQ(guild->getOutletByName<engine::Label>("lbl_cnt")->getString(), tag.shows);
        }
    }
    bar->setGiftLifeCnt(2);
    EXPECT_TRUE(isShown("tips_giftlife"));
    bar->setGiftLifeCnt(0);
    EXPECT_FALSE(isShown("tips_giftlife"));
}

TEST_F(Widgets, TheGuildGuideClosesWhenTheGuildIsChosen) {
    launch(1);
    auto* bar = NavgationBar::create();
    Game::scene().addChild(bar);
    int calls = 0;
    bar->guideGuildClose();  // nothing to close
    bar->guideGuildShow([&] { ++calls; });
    engine::Node* group = bar->getBarLayer()->getOutletByName("gp_guild");
    // Taken while the guide holds the group under another parent. After the close the group is
    // back under its own parent, and its world position has to be this one still, although its
    // local coordinates belong to a different node.
    const engine::Vec2 place = CoreFunc::getWorldPosition(group);
    EXPECT_NE(group->getParent(), bar->getBarLayer()->getOutletByName("controll_node"));
    EXPECT_EQ(CoreFunc::getWorldPosition(group), place);
    bar->onClickButton(bar->getButton(NavgationBar::kGuildPage), {});
    // The guide counts as closed as soon as the guild is chosen, but its callback comes later,
    // during the wait, and once.
    EXPECT_FALSE(bar->isGuideOpen());
    EXPECT_EQ(calls, 0);
    game->wait(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(group->getParent(), bar->getBarLayer()->getOutletByName("controll_node"));
    EXPECT_EQ(CoreFunc::getWorldPosition(group), place);
    EXPECT_FALSE(outlet("shou"));
}

// Opens the gift panel with a chosen pair of counts: the current one, and the one that the track
// showed last. The difference between the two decides whether the track stands still, slides on or
// starts again.
struct GiftTrack : HomeFixture {
    MLevelLayerVideo* open(int count, int shownBefore) {
        GamePowerLuckController::getInstance()->setOpenBoxTime(count);
        // Built before the count that the track showed last is set, since building sets it to the current count.
        auto* panel = dynamic_cast<MLevelLayerVideo*>(
            QCoreLayer::Layer(MLevelLayerVideo::kScene, QCoreHelper::getNodeLoaderLibrary()));
        MLevelLayerVideo::setOpenTimes(shownBefore);
        panel->show(Game::level(), [this] { ++closes; });
        return panel;
    }
    static std::string playing(std::string_view outlet) {
        // Qualified because the parameter hides the function of the same name.
        return support::outlet<QCoreLayer>(outlet)->getRunningSequenceName();
    }
    // A member and not a local of open, since the panel calls back during a later wait, when open
    // has long returned.
    int closes = 0;
};

TEST_F(GiftTrack, AFreshTrackStandsAtTheFirstStation) {
    launch(1);
    game->openLevel(2);
    MLevelLayerVideo* panel = open(0, 0);
    EXPECT_EQ(playing("target1"), "normal_1");
    EXPECT_EQ(playing("target2"), "lock_2");
    EXPECT_EQ(playing("target3"), "lock_3");
    EXPECT_EQ(playing("gift"), "c_normal1");
    // Set to -50 percent, which the bar shows as empty.
    EXPECT_EQ(outlet<engine::ProgressTimer>("progress")->getPercentage(), 0);
    EXPECT_EQ(outlet("arrow")->getPosition(), outlet("target1")->getPosition());
    panel->onButtonClick(nullptr, {});
    // Hiding a panel that the click is already closing must not report the close twice.
    panel->hide();
    game->wait(1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(find<MLevelLayerVideo>());
}

TEST_F(GiftTrack, ARisingCountSlidesToItsStationAndMarksItsPower) {
    launch(1);
    game->openLevel(2);
    open(2, 1);
    // The power is marked as soon as the panel opens, before the track has moved.
    EXPECT_TRUE(Game::level()->getGamePowerController()->isUsePower(static_cast<OutPowerID>(5)));
    game->wait(0.6);  // the entry calls for the move
    EXPECT_EQ(MLevelLayerVideo::getOpenTimes(), 2);
    // Stops in the middle of the slide: the arrow has left the first station, and the wait after
    // it brings it to the second, at half of the bar.
    game->wait(0.2);
    EXPECT_GT(outlet("arrow")->getPositionX(), outlet("target1")->getPositionX());
    game->wait(0.5);
    EXPECT_NEAR(outlet<engine::ProgressTimer>("progress")->getPercentage(), 50, 0.01);
    EXPECT_EQ(outlet("arrow")->getPositionX(), outlet("target2")->getPositionX());
    EXPECT_EQ(playing("target2"), "change_2");
    EXPECT_EQ(playing("gift"), "in2");
}

TEST_F(GiftTrack, TheDescriptionSpeaksThePlayersLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "Watch ads continuously to get bigger gifts!"},
        {"zh", "连续观看广告，获得更大的礼物！"},
        {"ar", "شاهد الإعلانات باستمرار لتحصل على هدايا أكبر!"},
    };
    for (const auto& [language, shown] : cases) {
        SCOPED_TRACE(language);
        // The language is an option of the launch, so each one gets a game in a process of its
        // own. The bindings are captured by name with initialisers, since C++17 does not let a
        // lambda capture structured bindings directly.
        runInChildProcess([&, language = language, shown = shown] {
            game.emplace(GameOptions{.language = language});
            game->finishLoading();
            game->openLevel(2);
            open(1, 1);
            game->wait(0.6);  // the entry calls for the move, which writes the description
            // Arabic is shaped on its way into the label: compare with the translation given to the same label.
            auto* label = outlet<engine::Label>("lbl_add_desc");
            // Copied before the label is overwritten, so that both strings have gone through the
            // same shaping.
            const std::string written = label->getString();
            label->setString(shown);
            EXPECT_EQ(written, label->getString());
        });
    }
}

TEST_F(GiftTrack, ACountBeyondTheTrackStaysAtItsEnd) {
    launch(1);
    game->openLevel(2);
    // The gift's timeline follows the real count of 5, while the remembered count, the bonus text
    // and the arrow stop at the third and last station.
    open(5, 3);
    game->wait(0.5);
    EXPECT_EQ(playing("gift"), "in5");
    EXPECT_EQ(textOf("lb_add_prop"), "+3");
    EXPECT_EQ(MLevelLayerVideo::getOpenTimes(), 3);
    EXPECT_EQ(outlet("arrow")->getPosition(), outlet("target3")->getPosition());
    // A count that went down starts the track again at the next timeline.
    GamePowerLuckController::getInstance()->setOpenBoxTime(1);
    // The count of 1 is now below the remembered 3, so playing a timeline sets the memory back to
    // 0 and not to 1.
    find<MLevelLayerVideo>()->playAnim("进入");
    EXPECT_EQ(MLevelLayerVideo::getOpenTimes(), 0);
}

}  // namespace
