#include <gmock/gmock.h>

#include "engine_ext/nodes/BlockTouchLayer.h"
#include "engine_ext/nodes/EditorVuzSafeAreaLayer.h"
#include "engine_ext/nodes/EditorVuzSafeAreaManager.h"
#include "engine_ext/nodes/LbNumberIncrease.h"
#include "engine_ext/nodes/VUZEditBox.h"
#include "engine_ext/nodes/VUZEditBoxDelegate.h"
#include "engine_ext/nodes/VUZNodeButton.h"
#include "engine_ext/nodes/VuzLabel.h"
#include "support/stage/BlockFont.h"
#include "support/stage/ControlRecorder.h"
#include "support/stage/Stage.h"

using namespace engine;
using support::Stage;
using testing::ElementsAre;

TEST(VuzLabel, DrawsTheFrontOverTheBackAndIsAsLargeAsBoth) {
    support::writeBlockFont("front", U"a");
    support::writeBlockFont("back", U"ab");
    Stage stage(Stage::kOffscreenGL, {50, 50});
    VuzLabel* label = stage.add(VuzLabel::create());
    label->setFrontBMFontFilePath("front.fnt");
    label->setBackBMFontFilePath("back.fnt");
    label->setFrontColor(Color3B::kRed);
    label->setBackColor(Color3B::kBlue);
    label->setString("ab");
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
    EXPECT_TRUE(support::looksLike(stage.pixel(5, 10), Color3B::kRed));
    EXPECT_TRUE(support::looksLike(stage.pixel(15, 10), Color3B::kBlue));
}

TEST(SafeAreaLayer, StaysOnTheSafeArea) {
    Stage stage;
    Director::getInstance()->setSafeAreaInsets(40, 20);
    Node* layer = VuzSafeAreaLayer::create();
    layer->setPosition(Vec2(5, 5));
    layer->setContentSize({1, 1});
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 20, 640, 1076));

    const RefPtr<Node> preview = EditorVuzSafeAreaLayer::create();
    EditorVuzSafeAreaLayer::create();
    stage.step();
    EditorVuzSafeAreaManager::getInstance()->updateSafeAreaRect({2, 4, 30, 40});
    EXPECT_EQ(preview->getBoundingBox(), Rect(2, 4, 30, 40));
}

TEST(LbNumberIncrease, CountsByFramesButNeverPastTheEnd) {
    const struct {
        float duration;
        int from, to, frames;
        const char* shown;
    } cases[] = {
        {1, 0, 600, 0, "0"}, {1, 5, 635, 3, "36"}, {1, 100, 0, 90, "0"}, {1, 0, 600, 90, "600"}, {0, 0, 7, 1, "7"}};
    for (const auto& c : cases) {
        Label* label = Label::create();
        auto* action = vuzaction::LbNumberIncrease::create(c.duration, c.from, c.to);
        action->startWithTarget(label);
        for (int frame = 0; frame < c.frames; ++frame) action->update(0);
        EXPECT_EQ(label->getString(), c.shown);
        action->stop();
        EXPECT_EQ(label->getString(), std::to_string(c.to));
    }
}

TEST(VUZEditBox, CallsOnlyTheCallbacksThatAreSet) {
    Stage stage;
    VUZEditBox* box = stage.add(VUZEditBox::create());
    Ref* returned = nullptr;
    auto delegate = std::make_unique<VUZEditBoxDelegate>();
    delegate->setReturnEvent([&](Ref* sender) { returned = sender; });
    box->setDelegate(std::move(delegate));
    box->openKeyboard();
    InputDispatcher::getInstance()->insertText("hi\n");
    EXPECT_EQ(returned, box);
}

TEST(VUZNodeButton, SoundsAndGivesUpAPressThatStrays) {
    struct Sounds : vuzprotocol::VuzAudioImpl {
        std::vector<std::string> played;
        void playAudio(const std::string&, const std::string& event, bool,
                       const std::vector<vuzprotocol::AudioParam>&) override {
            played.push_back(event);
        }
    };
    const auto sounds = std::make_shared<Sounds>();
    vuzprotocol::VuzAudio::getInstance()->setAudioImpl(sounds);
    Stage stage;
    auto* button = stage.add(sandove::VUZNodeButton::create());
    button->setPreferredSize({200, 200});
    button->setPosition(100, 100);
    button->setTouchMovedCanceled(true, 20);
    button->setTouchDownAudioData("ui", "", {}, false);
    button->setTouchUpInsideAudioData("ui", "click", {}, false);
    const auto recorder = support::ControlRecorder::on(button);

    for (const float end : {125, 110}) {
        stage.touchDown({100, 100});
        stage.touchMove({130, 100});
        stage.touchMove({end, 100});
        stage.touchUp({end, 100});
    }
    EXPECT_THAT(recorder->take(), ElementsAre(1, 16, 16, 64, 1, 16, 8, 32));
    EXPECT_THAT(sounds->played, ElementsAre("click"));
}

TEST(BlockTouchLayer, SwallowsTouchesOnlyWhileItAndItsAncestorsAreShown) {
    Stage stage;
    auto* button = stage.add(sandove::VUZNodeButton::create());
    button->setPreferredSize({200, 200});
    button->setPosition(100, 100);
    const auto recorder = support::ControlRecorder::on(button);
    Node* popup = stage.add(Node::create());
    popup->setLocalZOrder(1);
    auto* blocker = BlockTouchLayer::create();
    popup->addChild(blocker);

    const struct {
        bool popupShown, blockerShown;
        bool reachesButton;
    } cases[] = {{true, true, false}, {false, true, true}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        popup->setVisible(c.popupShown);
        blocker->setVisible(c.blockerShown);
        stage.touchDown({100, 100});
        stage.touchUp({100, 100});
        EXPECT_EQ(!recorder->take().empty(), c.reachesButton) << c.popupShown << c.blockerShown;
    }
}
