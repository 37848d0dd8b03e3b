/*
 * Tests the popups that offer rewards for videos, mostly by calling their click handlers and
 * reward functions directly, because no real video is ready in a test run. Most tests start the
 * game through the shared fixture with launch, then open a popup, act on it and let game time pass
 * before looking for what is left of it. The free-gold tests also set the wall clock before
 * launching, since their limits depend on the day and on the time since the last tap. The layout
 * tests build a game of their own for each height and language and compare areas in a common
 * coordinate space. The last two give each language a process of its own.
 */
#include <limits>
#include <string>

#include "HomeFixture.h"
#include "base/Clock.h"
#include "base/Utf8.h"
#include "bubble/HomeUI/book/BubbleBookUI.h"
#include "bubble/HomeUI/book/BubbleGamePlay.h"
#include "bubble/HomeUI/gift/MLevelLayerVideo.h"
#include "bubble/HomeUI/gold/GoldButton.h"
#include "bubble/HomeUI/lives/UnlimitedLivesTips.h"
#include "bubble/HomeUI/settings/MSettingView.h"
#include "bubble/HomeUI/shortcuts/FreeGoldShortcut.h"
#include "bubble/HomeUI/shortcuts/FreeGoldUI.h"
#include "bubble/HomeUI/video/MAddStepVideo.h"
#include "bubble/HomeUI/video/MLevelVideo.h"
#include "bubble/HomeUI/video/MLevelVideoModule.h"
#include "bubble/HomeUI/video/MTipsUI.h"
#include "bubble/level/BsGameLayer.h"
#include "engine/core/UserDefault.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace {

using namespace support;
using Offers = HomeFixture;

// Follows the count of remaining showings through three offers. It starts at 2, opening an offer
// takes one away, and choosing to watch gives it back, while closing does not. Each offer must end
// with one unrewarded call at most, however often its buttons are pressed.
TEST_F(Offers, TheBoosterOfferCountsItsShowingsAndActsOnce) {
    launch(1);
    MLevelVideoModule* counters = MLevelVideoModule::getInstance();
    EXPECT_FALSE(counters->isCanShow(1));
    int unrewarded = 0, rewarded = 0;
    const auto offer = [&] {
        return MLevelVideo::popUp(
            3, [&] { ++unrewarded; }, [&] { ++rewarded; });
    };

    EXPECT_EQ(counters->getShowTimes(), 2);
    MLevelVideo* first = offer();
    EXPECT_EQ(counters->getShowTimes(), 1);
    first->onWatchVideoClick(nullptr, {});
    EXPECT_EQ(counters->getShowTimes(), 2);
    // The offer has already been answered by the first click, so neither this second click nor the
    // close may give back another showing or start a second ending.
    first->onWatchVideoClick(nullptr, {});
    first->onCloseClick(nullptr, {});
    EXPECT_EQ(counters->getShowTimes(), 2);
    // No video is ready: the offer goes a second later, unrewarded.
    game->wait(0.9);
    EXPECT_EQ(unrewarded, 0);
    game->wait(1.5);
    EXPECT_EQ(unrewarded, 1);
    EXPECT_FALSE(find<MTipsUI>());
    EXPECT_FALSE(find<MLevelVideo>());

    // With no showings left, opening an offer must not take the count below 0, and closing it
    // leaves the count where it was.
    counters->setShowTimes(0);
    offer()->onCloseClick(nullptr, {});
    EXPECT_EQ(counters->getShowTimes(), 0);
    MLevelVideo* third = offer();
    // The count is damaged while the offer is open, so the showing that the click gives back is
    // added to a bad value. The result must still read as 0.
    counters->setShowTimes(-5);
    third->onWatchVideoClick(nullptr, {});
    EXPECT_EQ(counters->getShowTimes(), 0);
    game->wait(2);
    // One call for each of the three offers: the first and third ended without a video, the second
    // was closed.
    EXPECT_EQ(unrewarded, 3);
    EXPECT_EQ(rewarded, 0);

    // The second argument decides whether the failures are kept: at 18 the 7 is dropped and the
    // count reads 0, at 19 it is kept.
    counters->setFailedTimes(7, 18);
    EXPECT_EQ(counters->getFailedTimes(), 0);
    counters->setFailedTimes(7, 19);
    EXPECT_EQ(counters->getFailedTimes(), 7);
}

// Calls the reward handler twice on one offer, as if the end of the video were reported twice.
// Both the booster and the rewarded callback must come from the first call alone.
TEST_F(Offers, AWatchedBoosterVideoGrantsOneBoosterOnce) {
    launch(1);
    int rewarded = 0;
    MLevelVideo* offer = MLevelVideo::popUp(
        3, [] {}, [&] { ++rewarded; });
    // Adds up the four kinds of booster, so that the test holds whichever kind the offer grants.
    const auto boosters = [] {
        int count = 0;
        for (ItemProp item : {ItemProp_Bomb, ItemProp_Rocket, ItemProp_Dye, ItemProp_PlusThreeBalls}) {
            count += ItemModule::getInstance()->getItemCount(item);
        }
        return count;
    };
    const int before = boosters();
    offer->onVideoRewarded();
    offer->onVideoRewarded();
    game->wait(2);
    EXPECT_EQ(boosters() - before, 1);
    EXPECT_EQ(rewarded, 1);
}

// Checks the two ways in which the panel of more balls goes: by the offer's close handler, and
// together with its level while still open.
TEST_F(Offers, TheBallsPanelIsOneAtATimeAndLeavesWithItsLevel) {
    launch(1);
    game->openLevel(2);
    auto* offer = MAddStepVideo::create(Game::level());
    Game::level()->addChild(offer, 10000);
    // No video is ready, so the button never shows, whatever the level.
    offer->logic(3);
    EXPECT_FALSE(offer->getButton());

    // The handler is called directly because the button is not there to be pressed. The second
    // call must find the panel open and add no other.
    offer->onAddClick(nullptr);
    offer->onAddClick(nullptr);
    EXPECT_EQ(findAll<MTipsUI>().size(), 1u);
    offer->onCloseClick(nullptr, {});
    game->wait(1);
    EXPECT_FALSE(find<MTipsUI>());

    offer->onAddClick(nullptr);
    // A weak reference does not keep the panel alive, so it turns false only if closing the level
    // really destroys the panel.
    const engine::WeakRef<MTipsUI> panel = offer->getPanel();
    Game::scene().levelClose();
    game->finishLoading();
    EXPECT_FALSE(panel);
}

TEST_F(Offers, APauseOpenedAndClosedManyTimesLeavesNothingInItsLevel) {
    launch(1);
    game->openLevel(2);
    game->wait(3);
    // Counted once the level has run for a while, as the number that every round of pausing has to
    // return to. A panel that left even one node behind would raise it by 3 after the three
    // rounds.
    const size_t children = Game::level()->getChildrenCount();
    for (int round = 0; round < 3; ++round) {
        press("btn_pause");
        ASSERT_TRUE(find<MSettingView>());
        press("btn_close", 1);
        EXPECT_FALSE(find<MSettingView>());
    }
    EXPECT_EQ(Game::level()->getChildrenCount(), children);
}

// Adds to the home fixture what the free-gold tests share: a fixed moment to set the clock to, the
// stored count of videos, and a panel whose closings are counted.
struct FreeGold : HomeFixture {
    static constexpr int64_t kNoon = 1'800'000'000;
    // Reads the store itself, not the panel, because the two can differ: a stored 1000 is shown as
    // 5 videos.
    static int stored() { return engine::UserDefault::getInstance()->getIntegerForKey(FreeGoldUI::kTimesKey); }
    FreeGoldUI* open() {
        auto* panel = FreeGoldUI::create();
        // The callback holds the fixture's this pointer, so the panel must not call it after the
        // test has ended.
        panel->popup([this] { ++closes; });
        return panel;
    }
    int closes = 0;
};

// Opening the panel writes today's date and a count of 0 to the store. Each granted video then
// raises the count, and the shortcut goes by that count and the date.
TEST_F(FreeGold, TheShortcutShowsUntilTheFifthVideoOfTheDay) {
    base::WallClock::setSeconds(kNoon);
    launch(1);
    auto* shortcut = outlet<FreeGoldShortcut>("control") ? find<FreeGoldShortcut>() : find<FreeGoldShortcut>();
    ASSERT_TRUE(shortcut);
    EXPECT_TRUE(shortcut->isShow());
    FreeGoldUI* panel = open();
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(FreeGoldUI::kDayKey), FreeGoldUI::today());
    EXPECT_EQ(stored(), 0);
    for (int video = 1; video <= 5; ++video) {
        FreeGoldUI::grantVideoReward(panel);
        // True after videos 1 to 4 and false after the fifth, without the shortcut being told or
        // rebuilt in between.
        EXPECT_EQ(shortcut->isShow(), video < 5);
    }
    EXPECT_EQ(gold(), 5 * FreeGoldUI::kGoldPerVideo);
    // The day after, the count starts again.
    base::WallClock::setSeconds(kNoon + 24 * 3600);
    // Asked before checkData runs, so the shortcut has to notice the new day by itself and not
    // wait for the panel to reset the count.
    EXPECT_TRUE(shortcut->isShow());
    panel->checkData();
    EXPECT_EQ(panel->getTimes(), 0);
}

TEST_F(FreeGold, TheBarShowsTheDaysVideosAndTheHomeCounterFollows) {
    base::WallClock::setSeconds(kNoon);
    launch(1);
    FreeGoldUI* panel = open();
    for (int i = 0; i < 3; ++i) FreeGoldUI::grantVideoReward(panel);
    // Three of the five daily videos fill 3 / 5 = 60 percent of the bar and leave 5 - 3 = 2 to
    // watch.
    EXPECT_EQ(outlet<engine::ProgressTimer>("progress")->getPercentage(), 60);
    EXPECT_EQ(textOf("btn_label_retains"), "2");
    EXPECT_EQ(textOf("progress_cur"), "3");
    EXPECT_EQ(textOf("lbl_count"), std::to_string(3 * FreeGoldUI::kGoldPerVideo));
}

// Stores counts inside and outside the range of 0 to 5 and checks what a newly opened panel makes
// of them. Values below the range read as 0 and those above it as 5, so watched and left add up to
// 5 in every case.
TEST_F(FreeGold, ADamagedCountReadsWithinTheDaysVideos) {
    base::WallClock::setSeconds(kNoon);
    launch(1);
    const struct {
        int stored;
        const char *watched, *left;
    } cases[] = {{2, "2", "3"}, {-3, "0", "5"}, {1000, "5", "0"}, {std::numeric_limits<int>::max(), "5", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The count is only kept for the day stored beside it. With another day there, the panel
        // would start again from 0 and the case would test nothing.
        engine::UserDefault::getInstance()->setStringForKey(FreeGoldUI::kDayKey, FreeGoldUI::today());
        engine::UserDefault::getInstance()->setIntegerForKey(FreeGoldUI::kTimesKey, c.stored);
        FreeGoldUI* panel = open();
        EXPECT_EQ(textOf("progress_cur"), c.watched);
        EXPECT_EQ(textOf("btn_label_retains"), c.left);
        // A video granted on top counts from what was read, and never past an int.
        FreeGoldUI::grantVideoReward(panel);
        // The new count is the limited value plus one: -3 is read as 0 and becomes 1, while 1000
        // and the largest int are both read as 5 and become 6. Adding to the raw largest int would
        // overflow.
        EXPECT_EQ(stored(), std::stoi(c.watched) + 1);
        // Closed and given time to leave, so that the labels looked up by name in the next case
        // belong to the next panel.
        panel->onClickClose(nullptr, {});
        game->wait(1);
    }
}

// Taps at 0, 59 and 60 seconds. The one at 59 is refused and the one at 60 accepted, so the minute
// runs from the last accepted tap: if a refused tap restarted it, only one second would have
// passed at 60.
TEST_F(FreeGold, ASecondTapWithinAMinuteOnlyPrompts) {
    base::WallClock::setSeconds(kNoon);
    launch(1);
    FreeGoldUI* panel = open();
    QCoreLayer* prompt = panel->getPromptLayer();
    // The first tap of the run is accepted: no video is ready, so it prompts too.
    for (const auto& [after, accepted] : {std::pair{0, true}, {59, false}, {60, true}}) {
        SCOPED_TRACE(after);
        base::WallClock::setSeconds(kNoon + after);
        // The stored count makes the two outcomes differ. At 5 an accepted tap stops at the day's
        // limit and leaves the prompt hidden, while at 0 a visible prompt can only mean that the
        // tap was refused for coming too soon.
        engine::UserDefault::getInstance()->setIntegerForKey(FreeGoldUI::kTimesKey, accepted ? 5 : 0);
        prompt->setVisible(false);
        panel->onClickPurchase(nullptr, {});
        // At the day's limit an accepted tap does nothing more; a refused one prompts whatever the count.
        EXPECT_EQ(prompt->isVisible(), !accepted);
        if (!accepted) base::WallClock::setSeconds(kNoon);
    }
    panel->onClickPromptOK(nullptr, {});
    EXPECT_FALSE(prompt->isVisible());
}

// Separates the reward from the life of the panel. The box's own button and the close give no gold
// and no item, and the video's reward arrives when the panel is already gone.
TEST_F(FreeGold, AVideoThatEndsAfterThePanelStillCountsOnceAndTheBoxGrantsNothing) {
    base::WallClock::setSeconds(kNoon);
    launch(1);
    FreeGoldUI* panel = open();
    const engine::WeakRef<FreeGoldUI> gone(panel);
    panel->onClickGetReward(nullptr, {});
    panel->onClickClose(nullptr, {});
    game->wait(1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(ItemModule::getInstance()->getItemCount(ItemProp_None), 0);

    // The reference is empty by now, so the grant must do its work on the stored count and the
    // gold without touching a panel.
    FreeGoldUI::grantVideoReward(gone);
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(gold(), FreeGoldUI::kGoldPerVideo);
}

}  // namespace

namespace {

using namespace support;
using NewPopups = HomeFixture;

// Opens each popup over a node that counts the touches reaching it, and taps near two opposite
// corners and at a point in between. A popup that covers only its own picture would let the corner
// taps through.
TEST_F(NewPopups, NoTouchPassesThrough) {
    launch(3);
    game->openLevel(2);
    TouchesBeneath beneath(Game::scene());

    // Adds the node to the prompt layer and hands it back, so that an entry of the list can
    // create, add and return its popup in one expression.
    const auto added = [](engine::Node* node) {
        Game::scene().addUI2PromptLayer(node);
        return node;
    };
    const std::function<engine::Node*()> popups[] = {
        [] {
            auto* panel = FreeGoldUI::create();
            panel->popup({});
            return panel;
        },
        [&] { return added(BubbleBookUI::create()); },
        [&] {
            auto* demo = BubbleGamePlay::create();
            added(demo);
            demo->play("book_demo_1", "", {});
            return demo;
        },
        [] {
            UnlimitedLivesTips::getInstance()->show({});
            return UnlimitedLivesTips::getInstance();
        },
        [] { return MTipsUI::popUp("Video_prop", "option2Click", "out"); },
        [] { return MTipsUI::popUp("关卡内_视频面板_加球", "option1Click", "out"); },
        [] { return MLevelLayerVideo::popUp(Game::level(), {}); },
        [] {
            auto* guide = QCoreLayer::Layer("guide_team");
            Game::scene().addUI2PromptLayer(guide);
            // This layer is bare, without a popup class of its own, so the listener that holds the
            // touches is asked for here.
            guide->addTouchListener();
            return guide;
        },
    };
    for (const auto& open : popups) {
        // The entries have no names, so a failure is told by the popup's index in the list.
        SCOPED_TRACE(&open - popups);
        engine::Node* popup = open();
        game->wait(0.5);
        for (const engine::Vec2& point : {engine::Vec2(2, 2), {638, 1134}, {100, 568}}) game->tap(point);
        EXPECT_EQ(beneath.count, 0);
        // Removed directly, not through its own way of closing, so that the next popup is tested
        // alone over the counter.
        popup->removeFromParent();
        game->wait(0.1);
    }
    // With every popup gone the same tap must arrive. Without this check, a counter that never
    // received anything would pass all the cases above.
    game->tap({2, 2});
    EXPECT_EQ(beneath.count, 1);
}

// The "Left today:" line of the free-gold panel reads in the order of its language, and stays on the paper below the
// video button, whatever the height of the phone.

/// The free-gold panel at one height of phone, in one language.
struct FreeGoldPhone {
    const char* language;
    int height;
    // Set by hand for each case and not worked out from the language, so the expected order does
    // not depend on the code under test.
    bool rightToLeft;
};

// Does not build on the home fixture, because each case needs a game started with its own height
// and language.
class FreeGoldLine : public testing::TestWithParam<FreeGoldPhone> {
protected:
    /// Where a node's content lies, in the space of another.
    static engine::Rect areaIn(const engine::Node& node, const engine::Node& space) {
        const engine::Size size = node.getContentSize();
        // Both corners go through world coordinates, so the scale and position of every parent
        // count. A node 100 wide that is drawn at half size in an unscaled space gives a width of
        // 50. This holds for nodes that are not rotated, since only two corners are converted.
        const engine::Vec2 low = space.convertToNodeSpace(node.convertToWorldSpace({0, 0}));
        const engine::Vec2 high = space.convertToNodeSpace(node.convertToWorldSpace({size.width, size.height}));
        return {low, engine::Size(high.x - low.x, high.y - low.y)};
    }
};

// Finds the line from its count label, then compares the places of count, title, paper and button
// in the space of the frame that holds them all.
TEST_P(FreeGoldLine, TheCountFollowsItsLabelInReadingOrderOnThePaper) {
    const FreeGoldPhone phone = GetParam();
    Game game(GameOptions{.height = phone.height, .language = phone.language});
    game.finishLoading();
    FreeGoldUI* panel = FreeGoldUI::create();
    panel->popup({});
    game.wait(1);

    const auto* count = panel->getMainLayer()->getOutletByName<engine::Label>("btn_label_retains");
    ASSERT_TRUE(count);
    const engine::Node& line = *count->getParent();
    // The panel: its wooden border, then its paper, then what lies on them.
    const engine::Node& frame = *line.getParent()->getParent();
    const engine::Label* title = nullptr;
    for (engine::Node* child : line.getChildren()) {
        // The last child other than the count decides, and one that is not a label gives null,
        // which the assertion below catches.
        if (child != count) title = dynamic_cast<const engine::Label*>(child);
    }
    ASSERT_TRUE(title);
    const engine::Rect countArea = areaIn(*count, frame);
    const engine::Rect titleArea = areaIn(*title, frame);
    // The areas must not even touch: read from the right, the count ends left of where the title
    // begins, and the other way round otherwise.
    if (phone.rightToLeft) {
        EXPECT_LT(countArea.maxX(), titleArea.minX());
    } else {
        EXPECT_LT(titleArea.maxX(), countArea.minX());
    }
    EXPECT_NEAR(titleArea.midY(), countArea.midY(), 1);

    std::vector<const engine::Scale9Sprite*> pictures;
    for (engine::Node* child : frame.getChildren()) {
        if (const auto* sprite = dynamic_cast<const engine::Scale9Sprite*>(child)) pictures.push_back(sprite);
    }
    ASSERT_GE(pictures.size(), 2u);
    // The pictures are in the order of the frame's children, with the border at 0 and the paper at
    // 1, which is why at least two are needed.
    const engine::Rect paper = areaIn(*pictures[1], frame);
    const auto* watch = panel->getMainLayer()->getOutletByName("btn_purchase");
    ASSERT_TRUE(watch);
    const engine::Rect button = areaIn(*watch, frame);
    for (const engine::Rect& area : {countArea, titleArea}) {
        EXPECT_GE(area.minX(), paper.minX());
        EXPECT_LE(area.maxX(), paper.maxX());
        EXPECT_GE(area.minY(), paper.minY());
        // The upper limit is the lower edge of the button and not the top of the paper, as y grows
        // upwards and the button lies on the paper too.
        EXPECT_LE(area.maxY(), button.minY());
    }
}

// The title of the "No video yet" prompt stays on its ribbon, clear of the close button, in every language: a long
// translation is drawn smaller, a short one at its own size.
TEST_P(FreeGoldLine, ThePromptTitleKeepsClearOfTheCloseButton) {
    const FreeGoldPhone phone = GetParam();
    Game game(GameOptions{.height = phone.height, .language = phone.language});
    game.finishLoading();
    // The time of the last tap outlasts a panel, so it is cleared to have this tap treated as a
    // first one, whatever ran before in the same process.
    FreeGoldUI::forgetLastTap();
    FreeGoldUI* panel = FreeGoldUI::create();
    panel->popup({});
    panel->onClickPurchase(nullptr, {});
    game.wait(1);

    QCoreLayer* prompt = panel->getPromptLayer();
    ASSERT_TRUE(prompt->isVisible());
    auto* title = prompt->getOutletByName<engine::Label>("lbl_title");
    const auto* close = prompt->getOutletByName("btn_close");
    ASSERT_TRUE(title && close);
    const engine::Node& ribbon = *title->getParent();
    const engine::Rect closeArea = areaIn(*close, ribbon);
    // Counted in characters and not bytes, because letters are fetched by character. A Chinese
    // character takes three bytes in UTF-8, so a count of bytes would run past the end.
    const size_t length = base::utf8::length(title->getString());
    int drawn = 0;
    for (size_t i = 0; i < length; ++i) {
        const engine::Sprite* letter = title->getLetter(static_cast<int>(i));
        // A character without a picture has nothing to measure. Those with one are counted, so
        // that a title that draws nothing fails below.
        if (!letter) continue;
        ++drawn;
        const engine::Rect area = areaIn(*letter, ribbon);
        EXPECT_LT(area.maxX(), closeArea.minX()) << "letter " << i;
        // The ribbon measures x from its middle, so the button's edge is mirrored for the left
        // side. If the button began at 200, letters would have to stay between -200 and 200.
        EXPECT_GT(area.minX(), -closeArea.minX()) << "letter " << i;
    }
    EXPECT_GT(drawn, 0);
}

// The title of the infinite-lives tip keeps to its ribbon's raised band, clear of the folds at either end, as the
// longer Arabic words would not.
TEST_P(FreeGoldLine, TheInfiniteLivesTitleKeepsToItsRibbon) {
    /// How far each fold of a ribbon reaches in from its end, less the outline that a letter's picture carries
    /// beyond the text's box.
    constexpr float kRibbonFold = 50 - 4;
    const FreeGoldPhone phone = GetParam();
    Game game(GameOptions{.height = phone.height, .language = phone.language});
    game.finishLoading();
    MPlayerData::getInstance()->setInfinitLifeCD(3725);
    UnlimitedLivesTips* tip = UnlimitedLivesTips::getInstance();
    tip->show({});
    game.wait(1);

    auto* title = tip->getOutletByName<engine::Label>("lbl_title");
    ASSERT_TRUE(title);
    const engine::Node& ribbon = *title->getParent();
    // The first child gives the ribbon's width, and half of it is the distance from the middle to
    // either end. A ribbon 400 wide leaves 400 / 2 - 46 = 154 on each side for the letters.
    const float reach = areaIn(*ribbon.getChildren().front(), ribbon).size.width / 2 - kRibbonFold;
    int drawn = 0;
    for (size_t i = 0; i < base::utf8::length(title->getString()); ++i) {
        const engine::Sprite* letter = title->getLetter(static_cast<int>(i));
        if (!letter) continue;
        ++drawn;
        const engine::Rect area = areaIn(*letter, ribbon);
        EXPECT_LT(area.maxX(), reach) << "letter " << i;
        EXPECT_GT(area.minX(), -reach) << "letter " << i;
    }
    EXPECT_GT(drawn, 0);
}

// Arabic runs at three heights, as the language that reads from the right, and the others at one
// or two. Each case runs all three layout tests.
INSTANTIATE_TEST_SUITE_P(Phones, FreeGoldLine,
                         testing::Values(FreeGoldPhone{"en", 1136, false}, FreeGoldPhone{"zh", 1136, false},
                                         FreeGoldPhone{"ar", 1136, true}, FreeGoldPhone{"ar", 960, true},
                                         FreeGoldPhone{"ar", 1400, true}, FreeGoldPhone{"en", 960, false}),
                         [](const auto& phone) {
                             // Gives names such as ar_960. The test library wants them unique and
                             // made of letters, digits and underscores, so two cases may not share
                             // both language and height.
                             return std::string(phone.param.language) + "_" + std::to_string(phone.param.height);
                         });

// The desktop's stand-in for a rewarded video speaks the player's language, as every other screen does.
TEST(VideoStandIn, SpeaksThePlayersLanguage) {
    const struct {
        const char* language;
        std::vector<std::string> lines;
    } cases[] = {
        {"en", {"VIDEO AD PLACEHOLDER", "Desktop stand-in: the reward comes after 3 s", "[ Cancel: no reward ]"}},
        {"zh", {"视频广告（模拟）", "桌面版模拟：3秒后发放奖励", "[ 取消：不发奖励 ]"}},
        {"ar", {"إعلان فيديو (تجريبي)", "نسخة سطح المكتب: تصل المكافأة بعد 3 ث", "[ إلغاء: بلا مكافأة ]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // A process of its own gives each language a fresh game, with nothing kept in memory from
        // the language before.
        runInChildProcess([&c] {
            Game game(GameOptions{.language = c.language});
            game.finishLoading();
            ad::AdPlatformUtils::init("stand-in", "", 300);
            ad::AdPlatformUtils::show("stand-in");
            // Long enough for the screen to appear, and well short of the 3 seconds after which
            // its text promises the reward.
            game.wait(0.2);
            std::vector<std::string> shown;
            for (engine::Label* label : findAll<engine::Label>()) {
                // A label can be visible itself while a parent is hidden, so the whole chain is
                // checked before its text counts as shown.
                if (label->hasVisibleParents()) shown.push_back(label->getString());
            }
            // Arabic is shaped on its way into a label: compare with the same text given to a label.
            engine::Label* probe = engine::Label::createWithSystemFont("", "Arial", 20);
            for (const std::string& line : c.lines) {
                probe->setString(line);
                EXPECT_NE(std::ranges::find(shown, probe->getString()), shown.end()) << line;
            }
        });
    }
}

// So do the desktop's own dialogs: the offer of a new version, also the one that must be taken, and the notice before
// the game closes to restart. With no screen to show them they go to the log, buttons and all.
TEST(DesktopDialogs, SpeakThePlayersLanguage) {
    const struct {
        const char* language;
        std::vector<std::string> lines;
    } cases[] = {
        {"en",
         {"A new version is available. [Update | Later]", "A new version is available. [Update | Quit]",
          "The game has to close. Please start it again. [Close]"}},
        {"zh",
         {"有新版本可用。 [更新 | 以后再说]", "有新版本可用。 [更新 | 退出]", "游戏需要关闭，请重新启动。 [关闭]"}},
        {"ar",
         {"يتوفر إصدار جديد. [تحديث | لاحقًا]", "يتوفر إصدار جديد. [تحديث | خروج]",
          "يجب إغلاق اللعبة. يُرجى تشغيلها من جديد. [إغلاق]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        runInChildProcess([&c] {
            Game game(GameOptions{.language = c.language});
            game.finishLoading();
            // Starts after loading, so that only what is logged from here on is counted.
            const LogCapture log;
            // The three calls match the three lines of each case in order. The first two share
            // their message and differ in the second button, Later or Quit, which is why the lines
            // are compared with their buttons.
            TarvennPlatform::showUpdateGameDialog("store", false);
            TarvennPlatform::forceUpdateGame("store");
            TarvennPlatform::restartApplication(0);
            game.wait(0.1);
            for (const std::string& line : c.lines) EXPECT_EQ(log.count(line), 1) << line;
        });
    }
}

}  // namespace
