/*
 * Puts widgets on a simulated stage, touches them as a finger would and checks the events they
 * report, their state or the pixels they draw. stage.run lets time pass where a zoom has to
 * finish. Tests that read pixels ask for an offscreen GL stage and use plain coloured frames from
 * addFrame. Those frames are found by name in a shared cache, so addFrame has to run before a
 * widget loads the name. The video player does without a stage, since only its calls and events
 * count.
 */
#include <gmock/gmock.h>

#include "engine/render/LayerColor.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/VideoPlayer.h"
#include "support/stage/ControlRecorder.h"
#include "support/stage/Stage.h"

using namespace engine;
using support::ControlRecorder;
using support::looksLike;
using support::Stage;
using testing::ElementsAre;

namespace {

constexpr auto kFrame = Widget::TextureResType::SpriteFrame;

// The bytes run red, green, blue for each pixel, so the index modulo 3 picks the channel: byte 4
// is the green of the second pixel. The frame is registered under its name and also returned, for
// setters that take the frame itself.
SpriteFrame* addFrame(const std::string& name, Color3B color) {
    Image image(20, 20, PixelFormat::RGB888);
    for (size_t i = 0; i < image.getData().size(); ++i)
        image.getData()[i] = std::array{color.r, color.g, color.b}[i % 3];
    SpriteFrame* frame = SpriteFrame::createWithTexture(Texture::create(image));
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    return frame;
}

// The button is centred on its position and so covers 30 to 70 on both axes; the touches and
// pixels of the tests rely on that.
ControlButton* addButton(Stage& stage) {
    ControlButton* button = stage.add(ControlButton::create());
    button->setPreferredSize({40, 40});
    button->setPosition(50, 50);
    return button;
}

}  // namespace

TEST(ControlButton, FollowsTheFingerAndZooms) {
    Stage stage;
    ControlButton* button = addButton(stage);
    const auto recorder = ControlRecorder::on(button);
    stage.touchDown({50, 50});
    stage.run(0.1);
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
    for (const float x : {55, 200, 210, 50}) stage.touchMove({x, 50});
    stage.touchUp({50, 50});
    stage.run(0.1);
    EXPECT_FLOAT_EQ(button->getScale(), 1);
    // One number for each step: down is 1, the move to 55 stays inside (2), 200 leaves (16), 210
    // moves on outside (4), 50 enters again (8), and the finger lifts inside (32).
    EXPECT_THAT(recorder->take(), ElementsAre(1, 2, 16, 4, 8, 32));

    // A hidden parent and a disabled button are tried one after the other, so the scene is shown
    // again before the button is disabled. Taking the events above emptied the recorder.
    stage.scene()->setVisible(false);
    stage.tap(button);
    stage.scene()->setVisible(true);
    button->setEnabled(false);
    stage.tap(button);
    EXPECT_THAT(recorder->take(), ElementsAre());
}

TEST(ControlButton, SurvivesHandlersThatRemoveItOrItsTargets) {
    Stage stage;
    ControlButton* button = addButton(stage);
    const auto first = ControlRecorder::on(button);
    const auto unbound = ControlRecorder::on(button);
    auto destroyed = ControlRecorder::on(button);
    const auto last = ControlRecorder::on(button);
    stage.step();
    // Runs in the middle of the dispatch of TouchDown, before the other three targets have had
    // their turn. The one unbound here must hear nothing, the destroyed one must not be called,
    // and the last must still be told although the button has left the stage.
    first->onEvent = [&] {
        button->removeTargetWithActionForControlEvents(unbound, nullptr, Control::EventType::TouchDown);
        destroyed.reset();
        button->removeFromParent();
    };
    stage.touchDown({50, 50});
    EXPECT_THAT(unbound->take(), ElementsAre());
    EXPECT_THAT(last->take(), ElementsAre(1));
}

TEST(ControlButton, ComesBackUnpressedWhenTheFingerLiftedWhileItWasAway) {
    Stage stage;
    // The reference keeps the button alive while it has no parent.
    const RefPtr<ControlButton> button(addButton(stage));
    stage.touchDown({50, 50});
    stage.run(0.1);
    button->removeFromParent();
    stage.add(button.get());
    // The finger is still down, so the button comes back as pressed as it left.
    EXPECT_TRUE(button->isHighlighted());

    button->removeFromParent();
    // The button is off the stage and can't hear this, so it has to find out on its return that
    // its finger is gone.
    stage.touchUp({50, 50});
    stage.add(button.get());
    stage.run(0.1);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FLOAT_EQ(button->getScale(), 1);
}

TEST(Widget, ComesBackUnpressedWhenTheFingerLiftedWhileItWasAway) {
    const std::function<Widget*()> makers[] = {[] { return CheckBox::create(); }, [] { return Slider::create(); }};
    for (const auto& make : makers) {
        Stage stage;
        const RefPtr<Widget> widget(stage.add(make()));
        // Lets the size set next stand; otherwise the size would come from the textures, and none
        // is loaded here.
        widget->ignoreContentAdaptWithSize(false);
        widget->setContentSize({40, 40});
        widget->setPosition(50, 50);
        stage.touchDown({50, 50});
        widget->removeFromParent();
        stage.add(widget.get());
        EXPECT_TRUE(widget->isHighlighted());

        widget->removeFromParent();
        stage.touchUp({50, 50});
        stage.add(widget.get());
        EXPECT_FALSE(widget->isHighlighted());
    }
}

TEST(ControlButton, ShowsEachStateAndFallsBackToTheNormalOne) {
    using State = Control::State;
    Stage stage(Stage::kOffscreenGL, {100, 100});
    ControlButton* button = addButton(stage);
    button->setTitleForState("i", State::Normal);
    button->setTitleForState("off", State::Disabled);
    button->setBackgroundSpriteForState(LayerColor::create(Color4B(Color3B::kRed), 1, 1), State::Normal);
    button->setBackgroundSpriteFrameForState(addFrame("blue", Color3B::kBlue), State::Highlighted);
    // The point is just inside the button's corner, clear of the title in the middle.
    EXPECT_TRUE(looksLike(stage.pixel(32, 32), Color3B::kRed));
    button->setHighlighted(true);
    EXPECT_TRUE(looksLike(stage.pixel(32, 32), Color3B::kBlue));
    // Highlighted has a background of its own but no title, so the title is the normal one.
    // Disabled below is the reverse: its own title over the normal red.
    EXPECT_EQ(button->getTitleLabel()->getString(), "i");
    button->setEnabled(false);
    EXPECT_TRUE(looksLike(stage.pixel(32, 32), Color3B::kRed));
    EXPECT_EQ(button->getTitleLabel()->getString(), "off");
}

TEST(Menu, ActivatesTheItemOnWhichTheFingerLifts) {
    Stage stage;
    Menu* menu = stage.add(Menu::create());
    std::vector<int> activated;
    for (const int x : {50, 100}) {
        MenuItemImage* item = MenuItemImage::create();
        item->setNormalSpriteFrame(addFrame("red", Color3B::kRed));
        item->setPosition(static_cast<float>(x), 50);
        item->setCallback([&activated, x](Ref*) { activated.push_back(x); });
        menu->addChild(item);
    }
    // The first drag ends on the second item and activates that one, the next ends on neither and
    // activates none, and the tap activates the first: 100, then 50.
    stage.drag({50, 50}, {100, 50});
    stage.drag({50, 50}, {50, 200});
    stage.tap({50, 50});
    EXPECT_THAT(activated, ElementsAre(100, 50));
}

TEST(CheckBox, TogglesOnATap) {
    Stage stage(Stage::kOffscreenGL, {100, 100});
    addFrame("red", Color3B::kRed);
    addFrame("blue", Color3B::kBlue);
    CheckBox* box = stage.add(CheckBox::create());
    box->setPosition(50, 50);
    box->loadTextureBackGround("red", kFrame);
    box->loadTextureFrontCross("blue", kFrame);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&](Ref*, CheckBox::EventType event) { events.push_back(event); });

    stage.tap(box);
    EXPECT_TRUE(looksLike(stage.pixel(50, 50), Color3B::kBlue));
    // The box is as large as its frame, 40 to 60, so this finger lifts outside and the box stays
    // selected. The next tap therefore clears it.
    stage.drag({50, 50}, {90, 90});
    stage.tap(box);
    EXPECT_TRUE(looksLike(stage.pixel(50, 50), Color3B::kRed));
    EXPECT_THAT(events, ElementsAre(CheckBox::EventType::Selected, CheckBox::EventType::Unselected));
}

TEST(Slider, FillsItsBarUpToTheFinger) {
    Stage stage(Stage::kOffscreenGL, {100, 100});
    addFrame("red", Color3B::kRed);
    addFrame("blue", Color3B::kBlue);
    Slider* slider = stage.add(Slider::create());
    slider->ignoreContentAdaptWithSize(false);
    // The bar spans 0 to 100 across the stage, so a finger's x is also the percentage.
    slider->setContentSize({100, 10});
    slider->setPosition(50, 50);
    slider->loadBarTexture("red", kFrame);
    slider->loadProgressBarTexture("blue", kFrame);

    // The finger ends far above the bar, yet its x still counts: 30. The pixels at 28 and 32 lie
    // on either side of that edge.
    stage.drag({10, 50}, {30, 90});
    EXPECT_EQ(slider->getPercent(), 30);
    EXPECT_TRUE(looksLike(stage.pixel(28, 50), Color3B::kBlue));
    EXPECT_TRUE(looksLike(stage.pixel(32, 50), Color3B::kRed));
    stage.drag({10, 50}, {500, 50});
    EXPECT_EQ(slider->getPercent(), 100);
}

TEST(EditBox, TakesTypingWhileItHasTheKeyboard) {
    // Declared before the stage, so that it outlives the box, which is given only its address.
    struct : EditBoxDelegate {
        std::vector<std::string> heard;
        void editBoxTextChanged(EditBox*, const std::string& text) override { heard.push_back(text); }
        void editBoxReturn(EditBox*) override { heard.push_back("return"); }
    } delegate;
    Stage stage;
    auto* keyboard = InputDispatcher::getInstance();
    EditBox* box = stage.add(EditBox::create({100, 30}));
    box->setPosition(100, 100);
    box->setDelegate(&delegate);
    box->setMaxLength(3);

    stage.tap(box);
    // The limit of 3 counts characters, not bytes, so the b is cut off. Deleting then takes away
    // the whole last character, the newline ends the editing, and the x after it goes unheard.
    keyboard->insertText("a中文b");
    keyboard->deleteBackward();
    keyboard->insertText("\n");
    keyboard->insertText("x");
    EXPECT_THAT(delegate.heard, ElementsAre("a中文", "a中", "return"));

    box->setText("");
    box->setInputMode(EditBox::InputMode::Decimal);
    stage.tap(box);
    // The x and the second point are dropped, which leaves 1.5, just within the limit of 3.
    keyboard->insertText("1x..5");
    EXPECT_EQ(box->getText(), "1.5");
    stage.tap({400, 400});
    EXPECT_FALSE(box->isEditing());

    stage.tap(box);
    // Removed while it is being edited, the box must let go of the keyboard, or the dispatcher
    // would keep pointing to it.
    box->removeFromParent();
    EXPECT_EQ(keyboard->getTextInputDelegate(), nullptr);
}

TEST(VideoPlayer, ReportsEachChangeOfStateOnce) {
    using enum VideoPlayer::EventType;
    VideoPlayer* player = VideoPlayer::create();
    std::vector<VideoPlayer::EventType> events;
    player->addEventListener([&](Ref*, VideoPlayer::EventType event) { events.push_back(event); });
    // Without a file this does nothing, and it is not remembered for when the name is set. The
    // pause before playing and the second play in a row change no state either, so they send no
    // event.
    player->play();
    player->setFileName("intro.mp4");
    player->pause();
    player->play();
    player->play();
    player->pause();
    player->stop();
    EXPECT_THAT(events, ElementsAre(Playing, Paused, Stopped));
}
