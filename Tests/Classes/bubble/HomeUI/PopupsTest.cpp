#include "HomeFixture.h"
#include "bubble/HomeUI/book/BubbleBookUI.h"
#include "bubble/HomeUI/book/BubbleGamePlay.h"
#include "bubble/HomeUI/gift/MLevelLayerVideo.h"
#include "bubble/HomeUI/guides/GuideBubbleNew.h"
#include "bubble/HomeUI/lives/UnlimitedLivesTips.h"
#include "bubble/HomeUI/nav/NavgationBar.h"
#include "bubble/HomeUI/popups/LevelLook.h"
#include "bubble/HomeUI/popups/MLevelUI.h"
#include "bubble/HomeUI/popups/NoNetworkUI.h"
#include "bubble/HomeUI/rating/EvaluateModule.h"
#include "bubble/HomeUI/rating/EvaluateUI.h"
#include "bubble/HomeUI/results/GameWinUI.h"
#include "bubble/HomeUI/results/LevelFailedUI.h"
#include "bubble/HomeUI/settings/MSettingViewUI.h"
#include "bubble/HomeUI/shop/ShopBuyItemUI.h"
#include "bubble/HomeUI/shop/ShopModule.h"
#include "bubble/HomeUI/video/MAddStepVideo.h"
#include "bubble/HomeUI/video/MLevelVideo.h"
#include "bubble/HomeUI/video/MTipsUI.h"
#include "bubble/data/MMapData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/ui/QCoreLayerCache.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "kvstore/Store.h"

namespace {

using namespace support;
using Popups = HomeFixture;

TEST_F(Popups, NoTouchPassesThrough) {
    launch(3);
    TouchesBeneath beneath(Game::scene());

    const std::function<engine::Node*()> popups[] = {[] { return MLevelUI::create(0); },
                                                     [] { return LevelFailedUI::create(0); },
                                                     GameWinUI::getInstance,
                                                     NoNetworkUI::create,
                                                     EvaluateUI::create,
                                                     MSettingViewUI::create,
                                                     GuideBubbleNew::create};
    for (const auto& make : popups) {
        engine::Node* popup = make();
        Game::scene().addChild(popup);
        for (const engine::Vec2& point : {engine::Vec2(2, 2), {638, 1134}, {100, 568}}) game->tap(point);
        EXPECT_EQ(beneath.count, 0) << &make - popups;
        popup->removeFromParent();
    }
    game->tap({2, 2});
    EXPECT_EQ(beneath.count, 1);
}

TEST_F(Popups, TheStartPopupDressesByDifficultyAndClosesOnce) {
    launch(1);
    const char* entries[] = {"普通_进入", "困难_进入", "超级困难_进入"};
    std::map<int, int> levelByDifficulty;
    for (int level = 0; level < MMapData::getInstance()->getMaxLevel(); ++level) {
        levelByDifficulty.emplace(MMapData::getInstance()->getLevelOfDiffculty(level), level);
    }
    for (const auto& [difficulty, level] : levelByDifficulty) {
        int closes = 0;
        auto* popup = MLevelUI::create(level);
        popup->show([&] { ++closes; });
        EXPECT_EQ(popup->getSceneLayer()->getRunningSequenceName(), entries[difficulty]);
        EXPECT_NE(isShown("tar_icon_bubble"), isShown("tar_icon_panda"));
        popup->close();
        popup->close();
        popup->onClickPlay(nullptr, {});
        game->wait(1);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(find<MLevelUI>());
        EXPECT_FALSE(Game::level());
    }
    for (const auto& [difficulty, entry] :
         {std::pair{1, entries[1]}, {2, entries[2]}, {5, entries[0]}, {-1, entries[0]}}) {
        EXPECT_EQ(LevelLook::timeline(difficulty, "进入"), entry);
    }
}

TEST_F(Popups, OnlyAFirstPassOfEveryFourteenthLevelAsksForARating) {
    launch(1);
    const struct {
        int level, firstPass;
        bool asks;
    } cases[] = {{0, 1, false}, {14, 0, false}, {15, 1, false}, {14, 1, true}, {28, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        GameWinUI::getInstance()->show(0, 0, -1, 0, 30);
        EXPECT_TRUE(isShown("nd_gold") && !isShown("nd_next"));
        EXPECT_EQ(textOf("lbl_gold_reward"), "30");
        GameWinUI::getInstance()->show(c.level, 0, 5, c.firstPass, 0);
        game->wait(0.5);
        EXPECT_TRUE(!isShown("nd_gold") && isShown("nd_next"));
        press("btnPlay");
        ASSERT_EQ(find<EvaluateUI>() != nullptr, c.asks);
        if (c.asks) press("btnClose");
        EXPECT_FALSE(find<GameWinUI>());
        game->finishLoading();
    }
}

TEST_F(Popups, TheFailedPopupNamesItsLevelAndDressesByDifficulty) {
    launch(1);
    auto* popup = LevelFailedUI::create(0);
    popup->show(nullptr);
    for (const char* label : {"lbLevel", "lbLevel1", "lbLevel2"}) EXPECT_EQ(textOf(label), "Level 1") << label;
    EXPECT_EQ(popup->getSceneLayer()->getRunningSequenceName(),
              LevelLook::timeline(MMapData::getInstance()->getLevelOfDiffculty(0), "进入"));
}

// No level of the campaign is hard yet, so these looks are seen nowhere else.
TEST_F(Popups, EveryDifficultyHasItsLooks) {
    launch(1);
    const engine::RefPtr start = QCoreLayer::Layer("关卡外_开始界面_普通");
    const engine::RefPtr failed = QCoreLayer::Layer("关卡内_失败界面");
    const engine::RefPtr node = QCoreLayer::Layer("地图_关卡点");
    for (int difficulty : {LevelLook::kNormal, LevelLook::kHard, LevelLook::kSuperHard}) {
        for (const QCoreLayer* popup : {start.get(), failed.get()}) {
            for (const char* timeline : {"进入", "退出"}) {
                const std::string name = LevelLook::timeline(difficulty, timeline);
                EXPECT_TRUE(popup->getSceneSequenceByName(name)) << popup->getLayerName() << " " << name;
            }
        }
        for (const char* state : {"未解锁", "完成常态", "解锁循环"}) {
            EXPECT_TRUE(node->getSceneSequenceByName(LevelLook::timeline(difficulty, state))) << difficulty << state;
        }
    }
}

// The purchase popup of every entry of the shop shows the icon of its first item, or none for an item without one,
// where entry 11, whose item has no name, asked for the icon timeline of no item. The fixture checks that nothing
// asked for is missing.
TEST_F(Popups, ThePurchasePopupOfEveryShopEntryAsksOnlyForIconsThatAreThere) {
    launch(1);
    ShopBuyItemUI* popup = ShopBuyItemUI::getInstance();
    ASSERT_TRUE(popup);
    const auto* icon = popup->getOutletByName<QCoreLayer>("item_icon");
    ASSERT_TRUE(icon);
    for (const auto& [id, entry] : ShopModule::getInstance()->getCatalogue()) {
        SCOPED_TRACE(id);
        popup->open(id, false, {});
        game->wait(0.1);
        const bool named = !entry.items.empty() && !ItemModule::getItemPropName(entry.items.begin()->first).empty();
        EXPECT_EQ(icon->isVisible(), named);
    }
}

TEST_F(Popups, StarsChooseBetweenRatingAndWriting) {
    launch(1);
    int closes = 0;
    EvaluateModule::getInstance()->showEvaluateTips([&] { ++closes; });
    game->wait(0.5);
    EXPECT_FALSE(isShown("btn_rate") || isShown("btn_email"));
    press("star_4");
    EXPECT_TRUE(isShown("btn_rate") && !isShown("btn_email"));
    press("star_1");
    EXPECT_TRUE(isShown("star_1_on") && !isShown("star_2_on") && !isShown("btn_rate"));
    press("btn_email");
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(EvaluateModule::getInstance()->isCanShow(14));
}

TEST_F(Popups, OneTapOfTheDeviceIdFlipsTheLogAndThePanelLeavesWhole) {
    launch(1);
    press("btn_setting");
    EXPECT_EQ(textOf("lbl_device_id").size(), 10);
    for (int tap = 1; tap <= 2 * MSettingViewUI::kDebugUnlockTaps; ++tap) {
        press("btn_debug", 0.1);
        EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey(CoreFunc::kLogSwitchKey),
                  tap >= MSettingViewUI::kDebugUnlockTaps);
    }
    press("btnClose");
    EXPECT_FALSE(find<MSettingViewUI>());
}

TEST_F(Popups, TheDeviceIdIsCutAtItsSeventhCharacter) {
    // As the host keeps it for the install.
    kvstore::Store::open("platform", engine::FileUtils::getInstance()->getDataFolder() + "host/")
        ->setString("RandomUUID", "äöüßäöüab");
    launch(1);
    press("btn_setting");
    EXPECT_EQ(textOf("lbl_device_id"), "äöüßäöü...");
    engine::MissingAssets::clear();  // the label's font draws no letters beyond ASCII, which ids use
}

TEST_F(Popups, ADeviceIdDamagedInTheStoreReachesTheLabelInWholeCharacters) {
    // A lone byte, a character cut after two of its three bytes, a lead byte at the end: each byte that is no part of
    // a whole character shows as one replacement character.
    kvstore::Store::open("platform", engine::FileUtils::getInstance()->getDataFolder() + "host/")
        ->setString("RandomUUID",
                    "\xFF"
                    "ab\xE6\xB8"
                    "cd\xC3");
    launch(1);
    press("btn_setting");
    EXPECT_EQ(textOf("lbl_device_id"), "\uFFFDab\uFFFD\uFFFDcd...");
    engine::MissingAssets::clear();
}

TEST_F(Popups, AnElementIsIntroducedFromItsFirstRowOnce) {
    launch(1);
    writeAsset("guide_bubble_ambrel.csv",
               "id-int32,show_level-int32,element_name-int32,element_png-string\n"
               "9,6,908040,popup_ball_stone.png\n4,6,908041,popup_ball_bomb.png\n");
    int row = -1;
    EXPECT_FALSE(GuideBubbleNew::existGuideInfo(GuideBubbleNew::Ambrel, 6, row));
    ASSERT_TRUE(GuideBubbleNew::existGuideInfo(GuideBubbleNew::LevelType{7}, 5, row));

    std::string calls;
    auto* guide = GuideBubbleNew::create();
    Game::scene().addChild(guide);
    guide->show(GuideBubbleNew::Ambrel, row, [&] { calls += "a", guide->removeFromParent(); });
    guide->show(GuideBubbleNew::Ambrel, 9, [&] { calls += "b"; });
    EXPECT_EQ(textOf("lbl_name"), "Bomb");
    game->wait(3);
    EXPECT_EQ(calls, "a");
}

/// Stands in for a damaged scene until it goes: one entry of its string table, a class or an outlet name, gets another
/// first letter. The reader then drops every node of that class, or finds no node of that name.
/// How many bytes the character that the UTF-8 byte begins takes.
size_t characterBytes(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

class DamagedScene {
public:
    DamagedScene(std::string scene, const std::string& entry)
        : _scene(std::move(scene)), _bytes(engine::FileUtils::getInstance()->getStringFromFile(_scene + ".sandove")) {
        // An entry of the table is its field number and wire type, its length, and its bytes.
        const std::string stored = std::string{'\x12', static_cast<char>(entry.size())} + entry;
        std::string damaged = _bytes;
        const size_t found = damaged.find(stored);
        EXPECT_NE(found, std::string::npos) << entry;
        // Its first character becomes as many X as it takes bytes, so that the name stays well-formed text.
        if (found != std::string::npos)
            damaged.replace(found + 2, characterBytes(entry.front()), characterBytes(entry.front()), 'X');
        QCoreLayerCache::getInstance()->cache(_scene, damaged);
    }
    ~DamagedScene() { QCoreLayerCache::getInstance()->cache(_scene, _bytes); }
    DamagedScene(const DamagedScene&) = delete;
    DamagedScene& operator=(const DamagedScene&) = delete;

private:
    std::string _scene;
    std::string _bytes;
};

// A popup whose scene lacks its way out would block every touch for good: it is left out, as without its scene. The
// way out goes with its node, or with the class of its button, whether it is bound by outlet or by selector.
/// Makes the popup from its scene with that entry damaged, and expects it left out: nothing of it stays on the screen,
/// and the miss is reported.
void expectLeftOut(Game& game, const std::string& scene, const std::string& damaged, const std::string& missing,
                   const std::function<engine::Node*()>& make) {
    const size_t before = Game::scene().getChildrenCount();
    {
        const DamagedScene damage(scene, damaged);
        EXPECT_EQ(make(), nullptr);
    }
    game.wait(0.5);
    EXPECT_EQ(Game::scene().getChildrenCount(), before) << "something of it stays on the screen";
    EXPECT_THAT(engine::MissingAssets::list(), testing::Contains(missing));
    engine::MissingAssets::clear();
}

/// The panel of the offer of more balls, opened as a level running late opens it.
MTipsUI* openAddBallsPanel() {
    auto* offer = MAddStepVideo::create(Game::level());
    Game::level()->addChild(offer);
    offer->onAddClick(nullptr);
    return offer->getPanel();
}

TEST_F(Popups, APopupWithoutItsWayOutIsLeftOut) {
    launch(1);
    game->openLevel(2);
    const auto book = [] {
        auto* book = BubbleBookUI::create();
        if (book) Game::scene().addUI2PromptLayer(book);
        return book;
    };
    const auto demo = [] {
        auto* demo = BubbleGamePlay::create();
        Game::scene().addUI2PromptLayer(demo);
        demo->play("book_demo_3", "", {});
        return demo->getParent() ? demo : nullptr;
    };
    // The guild guide's way out is the bar's guild button, which it lifts into its box.
    const auto guildGuide = []() -> engine::Node* {
        auto* bar = NavgationBar::create();
        Game::scene().addUI2PromptLayer(bar);
        bar->guideGuildShow({});
        const bool open = bar->isGuideOpen();
        bar->removeFromParent();
        return open ? bar : nullptr;
    };
    // The buttons of the panels bound by selector are all of one class.
    constexpr char kButtons[] = "VUZNodeButton";
    const struct {
        const char* scene;
        const char* damaged;
        /// What is missing, by kind and name.
        const char* kind;
        const char* node;
        std::function<engine::Node*()> make;
    } cases[] = {
        {"通用_提示_无网络", "btnClose", "outlet", "btnClose", NoNetworkUI::create},
        {"通用_评价界面_五星", "btnClose", "outlet", "btnClose", EvaluateUI::create},
        {"关卡内_失败界面", "btnClose", "outlet", "btnClose", [] { return LevelFailedUI::create(0); }},
        {"关卡外_图鉴界面", "btn", "outlet", "btn", book},
        {"book_demo_3", "btn_ok", "outlet", "btn_ok", demo},
        {"Video_prop", kButtons, "control", "option2Click", [] { return MLevelVideo::popUp(0, {}, {})->getPanel(); }},
        {"关卡内_视频面板_加球", kButtons, "control", "option1Click", openAddBallsPanel},
        {"tips_unlimitedLives", kButtons, "control", "onButtonClick", UnlimitedLivesTips::getInstance},
        {"道具_购买界面", kButtons, "control", "onCloseClick", ShopBuyItemUI::getInstance},
        {"guide_team", "box", "outlet", "box", guildGuide},
        {MLevelLayerVideo::kScene, kButtons, "control", "onButtonClick",
         [] { return MLevelLayerVideo::popUp(Game::level(), {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        expectLeftOut(*game, c.scene, c.damaged, fmt::format("{}:{}/{}", c.kind, c.scene, c.node), c.make);
    }
}

// A panel that holds every touch and goes when the timeline by which it leaves has played would stay for good without
// that timeline: it is left out too.
TEST_F(Popups, APopupWithoutTheTimelineByWhichItLeavesIsLeftOut) {
    launch(1);
    game->openLevel(2);
    const struct {
        const char* scene;
        const char* timeline;
        std::function<engine::Node*()> make;
    } cases[] = {
        {"Video_prop", "out", [] { return MLevelVideo::popUp(0, {}, {})->getPanel(); }},
        {"关卡内_视频面板_加球", "out", openAddBallsPanel},
        {"tips_unlimitedLives", "退出", UnlimitedLivesTips::getInstance},
        {"道具_购买界面", "退出", ShopBuyItemUI::getInstance},
        {MLevelLayerVideo::kScene, "out", [] { return MLevelLayerVideo::popUp(Game::level(), {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        expectLeftOut(*game, c.scene, c.timeline, fmt::format("timeline:{}/{}", c.scene, c.timeline), c.make);
    }
}

// What waits for a popup that is left out goes on at once: the chains of popups after a level, a tap on the lives.
TEST_F(Popups, WhatWaitsForAPopupThatIsLeftOutGoesOn) {
    launch(1);
    const struct {
        const char* scene;
        /// What the damage takes from the reader: the class of its root, so that the scene cannot be built, or its way
        /// out.
        const char* damaged;
        std::function<void(std::function<void()>)> open;
    } cases[] = {
        {"Video_prop", "MTipsUI", [](auto done) { MLevelVideo::popUp(0, done, [] { ADD_FAILURE() << "rewarded"; }); }},
        {"tips_unlimitedLives", "UnlimitedLivesTips", [](auto done) { UnlimitedLivesTips::popUp(done); }},
        {"book_demo_1", "QCoreLayer",
         [](auto done) {
             auto* demo = BubbleGamePlay::create();
             Game::scene().addUI2PromptLayer(demo);
             demo->play("book_demo_1", "", done);
         }},
        {MLevelLayerVideo::kScene, "MLevelLayerVideo", [](auto done) { MLevelLayerVideo::popUp(Game::level(), done); }},
        {"guide_team", "box",
         [](auto done) {
             auto* bar = NavgationBar::create();
             Game::scene().addUI2PromptLayer(bar);
             bar->guideGuildShow(done);
             bar->removeFromParent();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const size_t before = Game::scene().getChildrenCount();
        int calls = 0;
        {
            const DamagedScene damaged(c.scene, c.damaged);
            c.open([&] { ++calls; });
        }
        EXPECT_EQ(calls, 1);
        game->wait(0.5);
        EXPECT_EQ(Game::scene().getChildrenCount(), before);
        engine::MissingAssets::clear();
    }
}

}  // namespace
