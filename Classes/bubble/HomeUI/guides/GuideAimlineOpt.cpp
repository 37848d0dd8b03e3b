/*
 * Lets an animated hand steer the shooter's aim line. init() builds the tip and the demonstration,
 * show() starts the updates, and the first touch ends the guide through end().
 */
#include "bubble/HomeUI/guides/GuideAimlineOpt.h"

#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/ShooterLayer.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"

bool GuideAimlineOpt::init(BsGameLayer* layer) {
    constexpr int kTipText = 127;
    auto* demo = QCoreLayer::Layer("关卡内_操作教学_移动演示");
    if (!demo || !initWithTip(layer, "关卡内_操作教学_瞄准射击", kTipText)) return false;
    // The hand is what aims in the demonstration.
    _hand = demo->requireOutlet("touch_node");
    setTouchEnabled(true);
    _tip->playAnim("进入");

    CoreFunc::smartScaleHeightNoContentSize(demo);
    addChild(demo);
    // Both the hand and the real aim line must start from the launcher, so the demonstration is
    // placed on it.
    demo->setPosition(convertToNodeSpace(layer->getShootWorldPosForUI()));
    return true;
}

void GuideAimlineOpt::show(const Action& onEnd) {
    _onEnd = onEnd;
    // Nothing moves the aim before this call.
    scheduleUpdate();
}

void GuideAimlineOpt::update(float) {
    // Each frame passes the hand's place on as if a finger had moved there.
    _gameLayer->getShooterLayer()->invokeTouchMove(CoreFunc::getWorldPosition(_hand));
}

bool GuideAimlineOpt::onTouchBegan(engine::Touch*, engine::Event*) {
    end();
    return false;  // The same touch aims the first shot.
}
