/*
 * Checks scene layers built from binary scene files: how they look up named nodes, report misses,
 * stop the game or leave a piece out, answer touches and play timelines. The fixture puts one
 * "dialog" scene on a stage, and that scene holds a nested "gem" scene with outlets of its own.
 * Misses are verified twice, in the captured log and in the list of missing assets. The timeline
 * tests step the stage's clock, so their checks depend on how much time has been run before them.
 */
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

#include <gmock/gmock.h>

#include "bubble_sdk/Utils/ui/QCoreBtn.h"
#include "bubble_sdk/Utils/ui/QCoreLayerCache.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "engine/text/Label.h"
#include "engine_ext/nodes/BlockTouchLayer.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/stage/Stage.h"

namespace {

using namespace engine;
using testing::Contains;
using testing::ElementsAre;

class SceneLayer : public testing::Test {
protected:
    SceneLayer() {
        FileUtils::getInstance()->addSearchPath(BUBBLE_FIXTURE_DIR "/bin");
        dialog = stage.add(QCoreLayer::Layer("dialog"));
    }

    // Gives the raw scene file, so that a test can damage it or store it under another name.
    static std::string bytesOf(const std::string& name) {
        return FileUtils::getInstance()->getStringFromFile(name + ".sandove");
    }

    support::Stage stage;
    support::LogCapture log;
    // The stage's scene holds this layer, so once it is removed the pointer may dangle; a test
    // that checks for this takes a weak reference first.
    QCoreLayer* dialog;
};

// Stands in for a game class that a scene names, and counts the calls of a selector bound to it.
struct Special : QCoreLayer {
    void onCancel(Ref*, Control::EventType) { ++cancels; }
    int cancels = 0;
};

TEST_F(SceneLayer, FindsItsOwnOutletsAndReportsOthers) {
    auto* gem = dialog->getOutletByName<QCoreLayer>("gem");
    EXPECT_EQ(dialog->getOutletNameByNode(gem), "gem");
    EXPECT_EQ(gem->getAnimTime("spin"), 1);
    EXPECT_NE(gem->getOutletByName("shine"), nullptr);

    // Lookup stays within one scene: "shine" belongs to gem, so gem finds it and dialog does not.
    EXPECT_EQ(dialog->getOutletByName("shine"), nullptr);
    EXPECT_EQ(log.count("场景无这个变量shine"), 1);
    EXPECT_EQ(log.count("The scene dialog.sandove has no node shine"), 1);
    // A timeline that does not exist is listed as missing too, under its own prefix.
    dialog->playAnim("wave");
    EXPECT_THAT(MissingAssets::list(), ElementsAre("outlet:dialog.sandove/shine", "timeline:dialog.sandove/wave"));

    // Once the node has left and a frame has passed, its name leads to null and not to a node that
    // is gone.
    gem->removeFromParent();
    stage.step();
    EXPECT_EQ(dialog->findOutlet("gem"), nullptr);
}

TEST_F(SceneLayer, GivesNothingForASceneThatIsNoLayer) {
    std::string orphan = bytesOf("dialog");
    // Three letters replace three, so the file keeps its length and only the nested scene's name
    // changes, to xxx.sandove, which does not exist. A scene whose nested scene cannot be loaded
    // counts as missing itself.
    support::writeAsset("orphan.sandove", orphan.replace(orphan.find("gem.sandove"), 3, "xxx"));
    for (const std::string name : {"absent", "plain", "orphan"}) {
        EXPECT_EQ(QCoreLayer::Layer(name), nullptr);
        EXPECT_GT(log.count(name), 0);
        EXPECT_THAT(MissingAssets::list(), Contains("scene:" + name + ".sandove"));
    }
}

TEST_F(SceneLayer, ASceneThatTheGameCannotDoWithoutStopsItWithTheFilesName) {
    std::string cut = bytesOf("dialog");
    // Half of the file is a scene that exists but cannot be read to its end; it must stop the game
    // just as an absent one does.
    support::writeAsset("cut.sandove", cut.substr(0, cut.size() / 2));
    EXPECT_NE(QCoreLayer::requireLayer("dialog"), nullptr);
    for (const std::string name : {"absent", "cut"}) {
        EXPECT_THAT([&] { QCoreLayer::requireLayer(name); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(name + ".sandove")));
    }
}

TEST_F(SceneLayer, FindsTheSceneThatHoldsABarrierToTouches) {
    // Buttons take the touches only where they are.
    EXPECT_EQ(QCoreLayer::findTouchBarrier(*dialog), std::nullopt);
    auto* holder = stage.add(Node::create());
    QCoreLayer* barrier = QCoreLayer::Layer("barrier");
    holder->addChild(barrier);
    // Hidden, for it may show.
    barrier->getChildren().front()->setVisible(false);
    // The answer is the name of the scene that holds the barrier, even while the barrier is
    // hidden.
    EXPECT_EQ(QCoreLayer::findTouchBarrier(*holder), "barrier");
    // A barrier that belongs to no loaded scene gives an empty name, which differs from nullopt,
    // the answer when there is no barrier. It is added before the other is removed, so the holder
    // always contains one.
    holder->addChild(BlockTouchLayer::create());
    barrier->removeFromParent();
    EXPECT_EQ(QCoreLayer::findTouchBarrier(*holder), "");
}

TEST_F(SceneLayer, ANodeThatALayerNeedsStopsTheGameUnlessWhatItBelongsToCanBeLeftOut) {
    EXPECT_EQ(dialog->requireOutlet<QCoreLayer>("gem"), dialog->findOutlet("gem"));
    // The first requirement is met, since gem has "shine"; the second throws, since dialog has
    // not. The message must therefore name dialog's scene.
    const auto needsShine = [&]() -> QCoreLayer* {
        dialog->getOutletByName<QCoreLayer>("gem")->requireOutlet("shine");
        return dialog->requireOutlet<QCoreLayer>("shine");
    };
    EXPECT_THAT(needsShine, testing::ThrowsMessage<std::runtime_error>(
                                testing::AllOf(testing::HasSubstr("'shine'"), testing::HasSubstr("dialog.sandove"))));

    // The same failure inside buildOrLeaveOut becomes a null result, one log line and an entry in
    // the missing list.
    EXPECT_EQ(QCoreLayer::buildOrLeaveOut(needsShine), nullptr);
    EXPECT_EQ(log.count("dialog.sandove has no node 'shine'"), 1);
    EXPECT_THAT(MissingAssets::list(), Contains("outlet:dialog.sandove/shine"));
    // Only a missing node makes a piece that can be left out: any other fault still ends the game.
    EXPECT_THROW(QCoreLayer::buildOrLeaveOut([]() -> QCoreLayer* { throw std::runtime_error("table"); }),
                 std::runtime_error);
}

// To a layer that reads a node as one kind, a node of another kind is a missing one, however it asks for it; a node of
// the kind asked for, or of a kind derived from it, is given.
TEST_F(SceneLayer, ANodeOfAnotherKindIsTakenAsMissing) {
    EXPECT_NE(dialog->getOutletByName<Control>("ok"), nullptr);
    EXPECT_NE(dialog->getOutletByName<Layer>("gem"), nullptr);
    EXPECT_NE(dialog->requireOutlet<Control>("ok"), nullptr);

    // Four ways of asking follow: a typed lookup, a typed find, a text setter that needs a Label
    // and a binding that needs a Control. Each logs the kind found and the kind wanted.
    EXPECT_EQ(dialog->getOutletByName<Label>("ok"), nullptr);
    EXPECT_EQ(dialog->findOutlet<QCoreLayer>("ok"), nullptr);
    dialog->setOutletText("gem", "Paused");
    dialog->bindControlSelector(dialog, "gem", &QCoreLayer::onButtonClick);
    EXPECT_EQ(log.count("The node ok of the scene dialog.sandove is a VUZNodeButton where a Label is asked for"), 1);
    EXPECT_EQ(log.count("The node ok of the scene dialog.sandove is a VUZNodeButton where a QCoreLayer is asked"), 1);
    EXPECT_EQ(log.count("The node gem of the scene dialog.sandove is a QCoreLayer where a Label is asked for"), 1);
    EXPECT_EQ(log.count("The node gem of the scene dialog.sandove is a QCoreLayer where a Control is asked for"), 1);
    // The message for an absent name must not appear, for the nodes are there and only their kind
    // is wrong.
    EXPECT_EQ(log.count("场景无这个变量"), 0);
    // Each node is listed once, though "ok" was asked for twice under different kinds.
    EXPECT_THAT(MissingAssets::list(), ElementsAre("outlet:dialog.sandove/gem", "outlet:dialog.sandove/ok"));

    const auto needsTitle = [&]() -> QCoreLayer* { return dialog->requireOutlet<QCoreLayer>("ok"); };
    EXPECT_THAT(needsTitle, testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(
                                "the node 'ok' of the scene dialog.sandove, which is a VUZNodeButton where a "
                                "QCoreLayer is needed")));
    EXPECT_EQ(QCoreLayer::buildOrLeaveOut(needsTitle), nullptr);
    EXPECT_EQ(log.count("The node 'ok' of the scene dialog.sandove is a VUZNodeButton where a QCoreLayer is needed, so "
                        "what it shows is left out"),
              1);
}

// The empty layer that stands in for a scene that cannot be built tells its misses by that scene's name.
TEST_F(SceneLayer, AStandInForALostSceneBearsItsName) {
    QCoreLayer* standIn = QCoreLayer::standIn("lost");
    standIn->setOutletText("title", "Paused");
    EXPECT_EQ(log.count("The scene lost.sandove has no node title"), 1);
    EXPECT_THAT(MissingAssets::list(), ElementsAre("outlet:lost.sandove/title"));
}

TEST_F(SceneLayer, LeavesOutTheTextAndTheLookOfANodeThatIsMissing) {
    auto* gem = dialog->getOutletByName<QCoreLayer>("gem");
    // On gem the node exists, so the setter takes effect and logs nothing; the counts of one below
    // come from dialog alone.
    gem->setOutletVisible("shine", false);
    EXPECT_FALSE(gem->getOutletByName("shine")->isVisible());
    dialog->setOutletVisible("shine", false);
    dialog->setOutletText("title", "Paused");
    EXPECT_EQ(log.count("场景无这个变量shine"), 1);
    EXPECT_EQ(log.count("The scene dialog.sandove has no node shine"), 1);
    EXPECT_EQ(log.count("场景无这个变量title"), 1);
    EXPECT_EQ(log.count("The scene dialog.sandove has no node title"), 1);
}

TEST_F(SceneLayer, PrefersPreloadedFiles) {
    auto* cache = QCoreLayerCache::getInstance();
    // The bytes of gem are stored under dialog's name, so finding "shine" proves that the layer
    // was built from the cache and not from the file.
    cache->cache("dialog.sandove", bytesOf("gem"));
    // Empty contents do not replace the entry: the two loads below still find "shine", with or
    // without the extension in the name.
    cache->cache("dialog.sandove", "");
    EXPECT_NE(QCoreLayer::Layer("dialog")->findOutlet("shine"), nullptr);
    EXPECT_NE(QCoreLayer::Layer("dialog.sandove")->findOutlet("shine"), nullptr);
    // Bytes that cannot be read as a scene make the load fall back to the file, where "ok" is
    // found.
    cache->cache("dialog.sandove", "\xff\xff");
    EXPECT_NE(QCoreLayer::Layer("dialog")->findOutlet("ok"), nullptr);
}

TEST_F(SceneLayer, AnswersButtonsAndTouches) {
    // The scene gives its layer a name of the game's, which the content compiler knows.
    const QCoreLayer::Loaders loaders{{"MTipsUI", sandove::LoaderOf<Special>::loader()}};
    dialog = stage.add(QCoreLayer::Layer("dialog", loaders));
    auto& special = dynamic_cast<Special&>(*dialog->getOutletByName("special"));
    std::string heard;
    // This button gets a selector of its own, so its click raises cancels and is not heard by the
    // general click callback.
    dialog->bindControlSelector(&special, "cancel", &Special::onCancel);
    dialog->buttonClickCallback = [&](Ref* sender, auto) {
        heard += dialog->getOutletNameByNode(static_cast<Node*>(sender));
    };
    dialog->touchBeganCallback = [&] { heard += "["; };
    dialog->touchEndedCallback = [&] { heard += "]"; };
    dialog->addTouchListener();

    // The result holds one button name and one begin and end pair: taps taken by a button do not
    // reach the touch callbacks, and the "cancel" click adds nothing to heard.
    for (const Vec2& point : {Vec2(400, 400), Vec2(400, 600), Vec2(100, 100), Vec2(300, 100)}) stage.tap(point);
    EXPECT_EQ(heard, "ok[]");
    EXPECT_EQ(special.cancels, 1);
}

TEST_F(SceneLayer, WaitsPlaysCountsDownCuesAndLeaves) {
    std::vector<int> cues;
    bool ended = false;
    dialog->callFuncCallback = [&](Node*, int left) { cues.push_back(left); };
    // The timeline starts after 0.5 seconds and the layer is removed at its end. The callback
    // records whether the parent is already gone, so ended turns true only if removal comes first.
    dialog->playAnim(
        "open", [&] { ended = !dialog->getParent(); }, true, 0.5, false);
    // At 0.45 seconds the delay still runs and the layer is hidden; at 0.9 it is shown and both
    // cues have come, with the number left counting down from 2 to 1.
    stage.run(0.45);
    EXPECT_FALSE(dialog->isVisible());
    stage.run(0.45);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_THAT(cues, ElementsAre(2, 1));
    EXPECT_FALSE(ended);

    // Taken while the layer is still alive, to show that its removal at the end also frees it.
    const WeakRef weak(dialog);
    stage.run(0.2);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(weak);
}

TEST_F(SceneLayer, ATimelineAskedForWithANodeCallbackReplacesTheEarlierRequest) {
    bool earlierEnded = false;
    Node* heard = nullptr;
    // This request would remove the layer at its end. The next one comes before any frame has
    // passed and must cancel both its callback and that removal.
    dialog->playAnim(
        "open", [&] { earlierEnded = true; }, true);
    dialog->playAnimN(
        "close", [&](Node* node) { heard = node; }, 0.2f, true);
    // Halfway through the 0.2 second delay the layer is visible, unlike in the test above, where
    // the last argument was false.
    stage.run(0.1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(heard, nullptr);
    stage.run(0.5);
    EXPECT_EQ(heard, dialog);
    EXPECT_FALSE(earlierEnded);
    EXPECT_NE(dialog->getParent(), nullptr) << "the earlier request's removal went with it";
}

TEST_F(SceneLayer, AnEndCallbackMayPlayAnotherTimeline) {
    std::string heard;
    // The captured word is too long for a string's inline buffer in common libraries, so it lives
    // on the heap. Playing "close" replaces the stored callback while it runs; if that destroyed
    // the running one, word.back() would read freed memory. The "a" comes at the end of "open" and
    // the "!" at the end of "close".
    dialog->playAnim("open", [&, word = std::string(40, 'a')] {
        dialog->playAnim("close", [&] { heard += "!"; });
        heard += word.back();
    });
    stage.run(1);
    EXPECT_EQ(heard, "a!");

    int picks = 0;
    // The third call starts a timeline of another name, which must end the picking: after another
    // second the count is still 3.
    dialog->playAnimInRange("idle", [&] {
        if (++picks == 3) dialog->playAnim("open");
    });
    stage.run(0.4);
    EXPECT_EQ(dialog->getRunningSequenceName(), "open");
    stage.run(1);
    EXPECT_EQ(picks, 3);
}

TEST_F(SceneLayer, KeepsPickingNumberedTimelines) {
    const auto playedWithin = [&](int frames) {
        std::set<std::string> names;
        // The loop's first clause runs 0.2 seconds before any name is collected, so that a
        // timeline begun under earlier settings can finish. Then one name is taken per frame.
        for (stage.run(0.2); frames-- > 0; stage.step()) names.insert(dialog->getRunningSequenceName());
        return names;
    };
    dialog->playAnimInRange("idle");
    EXPECT_THAT(playedWithin(300), ElementsAre("idle1", "idle2", "idle3"));
    // The ratios weigh the numbered timelines in order, so 0, 5, 0 leaves only idle2 to be picked.
    dialog->randomAnimRatios = {0, 5, 0};
    EXPECT_THAT(playedWithin(100), ElementsAre("idle2"));
    // No numbered timeline begins with "nap": nothing plays, and the miss is logged once rather
    // than on each frame.
    dialog->playAnimInRange("nap");
    EXPECT_THAT(playedWithin(10), ElementsAre(""));
    EXPECT_EQ(log.count("nap"), 1);
}

TEST_F(SceneLayer, ReplaysItsAutoplayTimelineOnEnteringOnlyWhenAsked) {
    // The reference keeps gem alive while it is off the stage between removal and adding.
    const RefPtr gem = stage.add(QCoreLayer::Layer("gem"));
    stage.run(1.1);
    // After 1.1 seconds the autoplay timeline has turned "shine" to 100. Entering again keeps that
    // rotation without the reset and starts from 0 with it.
    for (const bool reset : {false, true}) {
        gem->setResetAuto(reset);
        gem->removeFromParent();
        stage.add(gem.get());
        EXPECT_EQ(gem->getOutletByName("shine")->getRotation(), reset ? 0 : 100);
    }
}

TEST(SceneButton, TakesOneClickUntilResetAndMayAnswerItLater) {
    support::Stage stage;
    auto* button = stage.add(new QCoreBtn);
    // The stage already holds the button, so the reference from new can be given up here.
    button->autorelease();
    int clicks = 0;
    // Adds 1 only when the sender is the button itself, so a wrong sender would show up as a
    // missing click.
    button->setClickCallBack([&](Ref* sender, Control::EventType) { clicks += sender == button; });

    button->onClickSceneButton(button, Control::EventType::TouchUpInside);
    EXPECT_EQ(clicks, 0) << "not clickable before its scene is loaded or it is reset";
    button->resetButton();
    // Two clicks follow one reset, and only the first is answered.
    button->onClickSceneButton(button, Control::EventType::TouchUpInside);
    button->onClickSceneButton(button, Control::EventType::TouchUpInside);
    EXPECT_EQ(clicks, 1);

    // With a delay of 0.3 seconds the click is still unanswered at 0.2 and answered at 0.4.
    button->setClickDelay(0.3f);
    button->resetButton();
    button->onClickSceneButton(button, Control::EventType::TouchUpInside);
    stage.run(0.2);
    EXPECT_EQ(clicks, 1);
    stage.run(0.2);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
