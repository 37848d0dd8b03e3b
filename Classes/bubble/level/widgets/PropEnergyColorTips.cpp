/*
 * Shows two coloured balls in a tip, then moves them out into the running scene and throws them to
 * their targets. A single sequence on the layer sets the whole course: the entry, the exit, the
 * throw, a wait as long as the flight, the caller's callback and the removal.
 */
#include "bubble/level/widgets/PropEnergyColorTips.h"

#include "bubble/data/MPlayerData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/ui/BsBlockTouch.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr char kScene[] = "关卡内_幸运颜色提示";
constexpr float kFlightSeconds = 0.7f;
constexpr float kJumpHeight = 150;
constexpr float kLandedScale = 0.3f;

/// The ball removes itself on arrival, so it does not stay behind when the tip goes early.
void throwBall(const RefPtr<Node>& ball, const Vec2& target) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // Read while the ball still hangs in the tip, because its position is lost once it has no
    // parent.
    const Vec2 start = CoreFunc::getWorldPosition(ball);
    // The reference held by the parameter keeps the ball alive between its two parents.
    ball->removeFromParent();
    scene->addChild(ball);
    ball->setPosition(scene->convertToNodeSpace(start));
    // Shrinking and jumping run side by side for the same time, so the ball reaches its smallest
    // size as it lands.
    ball->runAction(ScaleTo::create(kFlightSeconds, kLandedScale));
    ball->runAction(Sequence::create(JumpTo::create(kFlightSeconds, scene->convertToNodeSpace(target), kJumpHeight, 1),
                                     RemoveSelf::create()));
}

}  // namespace

PropEnergyColorTips* PropEnergyColorTips::create(BsGameLayer* layer) {
    return autoreleased(new PropEnergyColorTips(layer->getContentSize()));
}

PropEnergyColorTips::PropEnergyColorTips(const Size& size) : _tipsScene(QCoreLayer::Layer(kScene, size)) {
    // Without its scene the tip is an empty layer, which ends at once and still charges the boosters.
    if (!_tipsScene) _tipsScene = QCoreLayer::standIn(kScene);
    addChild(BsBlockTouch::create());
    addChild(_tipsScene);
}

void PropEnergyColorTips::show(int leftColor, int rightColor, const Vec2& leftTarget, const Vec2& rightTarget,
                               std::function<void()> done) {
    // The balls leave the scene when they fly, and go when they land: they are held weakly.
    const auto paint = [left = WeakRef(_tipsScene->getOutletByName<Sprite>("sp_left")), leftColor,
                        right = WeakRef(_tipsScene->getOutletByName<Sprite>("sp_right")), rightColor] {
        // A ball that has landed and gone is passed over when the colours change.
        if (left) left->setSpriteFrame(BsGameLayer::getNormalBubbleSpriteName(leftColor));
        if (right) right->setSpriteFrame(BsGameLayer::getNormalBubbleSpriteName(rightColor));
    };
    paint();
    // The listener keeps its own copy of the painter, since it may be called long after this
    // method has returned.
    addCustomListener(MPlayerData::kColorBlindnessChangedEvent, [paint](CustomEvent&) { paint(); });
    // Runs from the sequence after this method has returned, so the targets, which come in as
    // references, are captured as copies.
    const auto fly = [=, this] {
        _tipsScene->stopAllActions();
        for (const auto& [outlet, target] : {std::pair("nd_left", leftTarget), {"nd_right", rightTarget}}) {
            if (Node* ball = _tipsScene->getOutletByName(outlet)) throwBall(ball, target);
        }
    };
    _tipsScene->playAnim("进入");
    // With an entry of 1 second and an exit of 0.5, the balls fly at 1.5 and the callback runs at
    // 2.2. It comes before the removal, so the layer is still in place while it runs.
    runAction(Sequence::create(
        DelayTime::create(_tipsScene->getAnimTime("进入")), CallFunc::create([this] { _tipsScene->playAnim("退出"); }),
        DelayTime::create(_tipsScene->getAnimTime("退出")), CallFunc::create(fly), DelayTime::create(kFlightSeconds),
        CallFunc::create(std::move(done)), RemoveSelf::create()));
}
