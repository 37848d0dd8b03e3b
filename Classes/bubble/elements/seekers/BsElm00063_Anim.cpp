/*
 * Animates the bat with two spines: one sits on the bubble for the life of the view, the other is
 * made at the end and flies off alone. The results in the answer choose the first one's clip:
 * leaving the grid readies it, new skills make it fly, and a return to the grid puts it to rest.
 * An answer that destroys the element hides it and starts the second.
 */
#include "bubble/elements/seekers/BsElm00063_Anim.h"

#include <fmt/format.h>
#include <array>
#include "bubble_sdk/Utils/CoreFunc_Curves.h"
#include "bubble_sdk/Utils/CoreFunc_Random.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "bubble_sdk/Utils/ui/QCoreSpine.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

constexpr char kBat[] = "spine_bat";
constexpr float kBeyondScreen = 200;
constexpr float kDeepestDive = 300;
constexpr float kSecondsPerPoint = 0.12f / 60;
constexpr float kGrowTime = 0.3f;
constexpr std::array kLeavingScales = {1.0f, 1.5f, 1.8f};

}  // namespace

void BsElm00063_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    _bat = QCoreSpine::createSpineBubble(kBat, 1);
    addChild(_bat.get());
    // Over the bat, which hides its bubble's mark.
    loadScene("elm_63");
    showBubbleMark();
    _rest();
}

void BsElm00063_Anim::onSkinsChanged() {
    showBubbleMark();
}

void BsElm00063_Anim::onEventResponsed(BsElementObj*, BsEventType, float, const BsValue&, const BsEventReturn& answer) {
    playResultAnimation(answer);
    // Tested before the results, because the landing answer also returns the bubble to the grid
    // and would put the bat to rest.
    if (answer.destroy) return _playDeadAnim();
    showBubbleMark();
    // The first result of either kind decides and ends the loop, so the order in which the logic
    // adds them matters.
    for (const auto& [response, value] : answer.results) {
        if (response == BsResponseType::NewSkills) {
            _bat->play("fly", true, 0);
            return playSound("Sound_Bubble_48");
        }
        if (response == BsResponseType::BubbleAndGrid)
            return value.as<BSR_BubbleAndGrid_Data>().detach ? _bat->play("fly_ready", true, 0) : _rest();
    }
}

void BsElm00063_Anim::_rest() const {
    // The weights favour the middle clip: normal_2 gets 60 parts in 100, normal_1 and normal_3 get
    // 20 each. The index starts at 0, hence the added 1.
    _bat->play(fmt::format("normal_{}", BsUtils::getRandomIndexForRatioArray({20, 60, 20}) + 1), false, 0);
}

// The departing bat is a new node in the fixed foreground layer, so its flight does not depend on
// this view, whose element has just been destroyed.
void BsElm00063_Anim::_playDeadAnim() const {
    _bat->setVisible(false);
    if (scene()) scene()->setVisible(false);
    Node* layer = boardLayer()->getFixedForegroundLayer();
    const Vec2 start = foregroundPositionOf(element()->getGridIndex());
    QCoreSpine* bat = QCoreSpine::createSpineBubble(kBat, 1);
    layer->addChild(bat);
    bat->setPosition(start);
    // Held weakly, so the callback does nothing if the bat was removed before the clip ended.
    WeakRef<QCoreSpine> flying(bat);
    bat->playSpineAnim(
        "fly_ready",
        [flying] {
            if (!flying) return;
            flying->setToSetupPose();
            flying->playQueued("fly_start", true, 0);
        },
        false, false, 0);
    playSound("Sound_Bubble_48");

    // Leaves by the left or right edge at even odds, 200 points past it: on a screen 720 wide, at
    // -200 or 920.
    const float exitX =
        Random::range(0, 1) == 0 ? -kBeyondScreen : Director::getInstance()->getWinSize().width + kBeyondScreen;
    BezierConfig path;
    path.endPosition = {exitX, start.y - Random::real(0, kDeepestDive)};
    // Both control points lie on the line from start to end, so the path is straight and the bat
    // only slows a little midway.
    path.controlPoint1 = glm::mix(start, path.endPosition, 0.4f);
    path.controlPoint2 = glm::mix(start, path.endPosition, 0.6f);
    const float scale = kLeavingScales[Random::range(0, kLeavingScales.size() - 1)];
    // Growing and flying start together once "fly_ready" has run, and the node is removed when the
    // longer of them ends. Flight time follows the length at 0.002 seconds a point, so 600 points
    // take 1.2 seconds.
    bat->runAction(Sequence::create(
        DelayTime::create(bat->getAnimDuration("fly_ready")),
        Spawn::create(ScaleTo::create(kGrowTime, scale),
                      BezierTo::create(BsUtils::estimateBezierLength(start, path) * kSecondsPerPoint, path)),
        RemoveSelf::create()));
}
