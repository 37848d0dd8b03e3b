/*
 * Checks two screens that cover a change of scene: the loading screen, which works through a list
 * of files, and the cover, which fades in and out. The loading tests write a list, open a second
 * loading screen over the home screen and start it, then move the game on by frames or seconds.
 * Weak references let the tests see when a screen has really been destroyed and not merely hidden.
 */
#include "HomeFixture.h"
#include "bubble/HomeUI/loading/BsSceneTransitionEffect.h"
#include "bubble/HomeUI/loading/LoadingLayer.h"
#include "engine/core/UserDefault.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

namespace {

using namespace support;

struct Loading : HomeFixture {
    /// A second loading screen over the home screen, for the list given as "res.json".
    static engine::WeakRef<LoadingLayer> open(std::string_view list) {
        writeAsset("res.json", list);
        auto* loading = LoadingLayer::create();
        Game::scene().addChild(loading, 20000);
        // The reference is weak, so the scene alone keeps the screen alive and a test can watch it
        // go.
        return loading;
    }
    static float percent() { return outlet<engine::ProgressTimer>("progress")->getPercentage(); }
    /// Whether the dot shows its mark, which "选中_常态" shows and "未选中_常态" hides.
    static bool dotMarked() { return outlet("dot")->getChildren().back()->isVisible(); }
};

TEST_F(Loading, CountsTheGroupsInTheirOrderAndHandsOverOnceAFrameAfterTheLast) {
    launch(1);
    // Pictures load over several frames; a file of no known kind is done at once.
    const auto loading = open(R"({"others": ["ad.json"], "plist": ["5_5_pJigsawLine.plist"], "sounds": ["x.mp3"],
                                  "image": ["5_5_pJigsaw.png"]})");
    const std::string before = textOf("lbl_loading");
    int first = 0, second = 0;
    loading.lock()->start([&] { ++first; });
    // A second start while the first is running is ignored, and its action never runs.
    loading.lock()->start([&] { ++second; });
    EXPECT_EQ(textOf("lbl_loading"), before);
    EXPECT_EQ(percent(), 0);

    std::vector<std::string> seen{before};
    int framesAtTheEnd = 0;
    // Pictures are decoded on other threads, in real time, however fast the frames go.
    for (int frame = 0; first == 0 && frame < 100'000; ++frame) {
        game->step();
        if (seen.back() != textOf("lbl_loading")) seen.push_back(textOf("lbl_loading"));
        // The loop ends with the frame that calls the action, so this counts the frames from the
        // last file up to the hand-over.
        if (seen.back() == "3/3,ad.json") ++framesAtTheEnd;
    }
    EXPECT_EQ(framesAtTheEnd, 2) << "the frame of the last file, and the next";
    // Two files may finish in the same frame, so the text for the second one may not be seen. The
    // text before the start, the first file and the last are certain.
    ASSERT_GE(seen.size(), 3u) << testing::PrintToString(seen);
    // Pictures come first although the list names them last, and the sound is not counted, which
    // leaves 3 files of 4.
    EXPECT_EQ(seen[1], "1/3,5_5_pJigsaw.png");
    EXPECT_EQ(seen.back(), "3/3,ad.json");
    EXPECT_EQ(percent(), 100);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(loading) << "the next screen is built under the fading one";

    // The screen is still fading after 0.25 s and gone by 0.35 s, and its action has not run
    // again.
    game->wait(0.25);
    EXPECT_TRUE(loading);
    game->wait(0.1);
    EXPECT_FALSE(loading);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(Loading, AnEmptyListCompletesAtOnceAtAFullBar) {
    launch(1);
    // An empty object, a text that is no JSON, and groups that hold a string or an object in place
    // of an array all count as nothing to load.
    for (const char* list : {"{}", "not json", R"({"image": "a.png", "plist": {}})"}) {
        SCOPED_TRACE(list);
        const auto loading = open(list);
        int calls = 0;
        loading.lock()->start([&] { ++calls; });
        EXPECT_EQ(percent(), 100);
        game->wait(0.5);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(loading);
    }
}

TEST_F(Loading, TheDotKeepsItsStateAcrossLaunches) {
    runInChildProcess([] {
        Game first;
        pass(0);
        first.finishLoading();
        open("{}");
        EXPECT_FALSE(dotMarked());
        first.runLine("press btn_dot");
        first.wait(0.5);
        EXPECT_TRUE(dotMarked());
        // The mark is stored as false. Asking with true as the default tells that value apart from
        // a missing key.
        EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("UserData_MainLayer_Dot", true));
    });
    // A new launch in another process, so the mark can only come from what was stored.
    launch(1);
    open("{}");
    EXPECT_TRUE(dotMarked());
    press("btn_dot");
    EXPECT_FALSE(dotMarked());
}

using Cover = HomeFixture;

TEST_F(Cover, EntersOnceAndLeavesOnlyWhenAsked) {
    launch(1);
    const engine::WeakRef cover = BsSceneTransitionEffect::create();
    Game::scene().addChild(cover.lock().get(), 100);
    const float in = cover.lock()->fadeIn();
    EXPECT_GT(in, 0);
    // A cover that has already entered has nothing more to play and gives 0.
    EXPECT_EQ(cover.lock()->fadeIn(), 0);
    game->wait(in);

    // With false the cover fades but stays in the scene. With true it takes just as long and is
    // then removed.
    const float out = cover.lock()->fadeOut(false);
    EXPECT_GT(out, 0);
    game->wait(out + 0.5);
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover.lock()->getParent());

    EXPECT_EQ(cover.lock()->fadeOut(true), out);
    game->wait(out + 0.1);
    EXPECT_FALSE(cover);
}

TEST_F(Cover, ATableWithoutRowsKeepsTheScenesOwnPicture) {
    launch(1);
    // A header without rows leaves no picture to choose. It is written after the launch and before
    // the cover is created.
    writeAsset("过场图片配置.csv", "id-int32,txt_key-int32,pic-string\n");
    // The same scene loaded on its own serves as the model. It is never added to the game's scene,
    // so looking up "bg_pic" there finds the cover's picture.
    const engine::RefPtr own = QCoreLayer::Layer("通用_加载界面");
    const engine::RefPtr cover = BsSceneTransitionEffect::create();
    Game::scene().addChild(cover, 100);
    const auto* picture = outlet<engine::Sprite>("bg_pic");
    EXPECT_EQ(picture->getSpriteFrame(), own->getOutletByName<engine::Sprite>("bg_pic")->getSpriteFrame());
    EXPECT_EQ(textOf("lb_intro"), own->getOutletByName<engine::Label>("lb_intro")->getString());

    const float in = cover->fadeIn();
    game->wait(in);
    game->wait(cover->fadeOut(true) + 0.1);
    // The test's own reference keeps the cover alive after its removal, so it can still be asked
    // for its parent.
    EXPECT_FALSE(cover->getParent());
}

}  // namespace
