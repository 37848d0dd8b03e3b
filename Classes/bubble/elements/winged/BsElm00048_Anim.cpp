/*
 * Plays the bat's idle, its carrying flight and its escape. The answers of the logic drive it: new
 * skills start the carrying timeline, and a landing brings back the idle. When the element is
 * destroyed, the scene is hidden and a separate effect node in the foreground layer flies off by
 * itself.
 */
#include "bubble/elements/winged/BsElm00048_Anim.h"

#include <cstdlib>

#include "bubble_sdk/Utils/CoreFunc_Curves.h"
#include "bubble_sdk/Utils/CoreFunc_Random.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

constexpr char kCarry[] = "带球_开始飞行";
constexpr char kSqueak[] = "Sound_Bubble_48";
constexpr char kStartle[] = "准备飞";
constexpr float kEscapeScales[] = {1, 1.5f, 1.8f};
constexpr int kEscapeWeights[] = {30, 30, 30};
constexpr float kGrowSeconds = 0.3f;
/// Seconds for 60 units of the path.
constexpr float kSecondsPer60 = 0.12f;
constexpr float kEscapeBeyondEdge = 200;
constexpr float kDeepestDive = 300;

FiniteTimeAction* escapeFrom(const Vec2& start) {
    // The weights are equal, so each of the three scales has a chance of 30 in 90.
    const int look = BsUtils::getRandomIndexForRatioArray(kEscapeWeights, static_cast<int>(std::size(kEscapeWeights)));
    const float scale = kEscapeScales[look];
    const float width = Director::getInstance()->getWinSize().width;
    // A draw below 0.5 leaves by the left edge, any other by the right.
    const float x = CoreFunc::randomUnit() * 2 - 1 < 0 ? -kEscapeBeyondEdge : width + kEscapeBeyondEdge;
    const Vec2 end(x, start.y - kDeepestDive * CoreFunc::randomUnit());
    BezierConfig path;
    // Both control points lie on the line from start to end, so the path is straight.
    path.controlPoint1 = glm::mix(start, end, 0.4f);
    path.controlPoint2 = glm::mix(start, end, 0.6f);
    path.endPosition = end;
    // The time grows with the distance: 600 units take 600 / 60 * 0.12 = 1.2 seconds.
    const float seconds = CoreFunc::estimateBezierLength(start, path) / 60 * kSecondsPer60;
    return Spawn::create(BezierTo::create(seconds, path), ScaleTo::create(kGrowSeconds, scale));
}

}  // namespace

void BsElm00048_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_48");
    showBubbleMark();
    playRandomIdle("常态_随机");
}

void BsElm00048_Anim::onSkinsChanged() {
    showBubbleMark();
}

void BsElm00048_Anim::onEventResponsed(BsElementObj*, BsEventType, float, const BsValue&, const BsEventReturn& answer) {
    playResultAnimation(answer);
    // Returns before the bubble mark is refreshed and before results are read, so a dying bat
    // doesn't start a carrying timeline.
    if (answer.destroy) return _playDeadAnim();
    showBubbleMark();
    for (const auto& [response, value] : answer.results) {
        if (response == BsResponseType::NewSkills) {
            playTimeline(kCarry);
            playSound(kSqueak);
        } else if (response == BsResponseType::BubbleAndGrid) {
            // The landing timer answers with detach false, which ends the carrying pose.
            value.as<BSR_BubbleAndGrid_Data>().detach ? playTimeline(kCarry) : playRandomIdle("常态_随机");
        }
    }
}

void BsElm00048_Anim::_playDeadAnim() const {
    if (scene()) scene()->setVisible(false);
    playSound(kSqueak);
    QCoreLayer* bat = QCoreLayer::Layer("ef_elm_48");
    if (!bat) return;
    Node* layer = boardLayer()->getFixedForegroundLayer();
    layer->addChild(bat);
    // The position must be set before the sequence is built, because escapeFrom reads it at once
    // to lay out the path.
    bat->setPosition(foregroundPositionOf(element()->getGridIndex()));
    bat->playAnim(kStartle, [bat] { bat->playAnim("飞循环"); });
    // The escape waits out the startle timeline. RemoveSelf then takes the effect off the layer,
    // as this view doesn't keep hold of it.
    bat->runAction(Sequence::create(DelayTime::create(bat->getAnimTime(kStartle)), escapeFrom(bat->getPosition()),
                                    RemoveSelf::create()));
}
