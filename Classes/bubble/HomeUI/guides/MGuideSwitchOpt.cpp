#include "bubble/HomeUI/guides/MGuideSwitchOpt.h"

#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"

bool MGuideSwitchOpt::init(BsGameLayer* layer) {
    constexpr int kTipText = 131;
    return initWithTip(layer, "关卡内_操作教学_交换球", kTipText) && addMask();
}

bool MGuideSwitchOpt::addMask() {
    constexpr float kHighlightScale = 1.3f;
    Node* place = _tip->getOutletByName("anchor_mask");
    auto* highlight = place ? QCoreLayer::Layer("通用_新手提示_高亮") : nullptr;
    if (!highlight) return false;
    place->addChild(highlight);
    highlight->setScale(kHighlightScale);
    // The guide waits for a tap on its button and blocks the level until then, so without one that a touch can land
    // on (a scene that lacks it, left it out for a size that no button can take, or gives it no area where it is
    // placed, its anchor's scale included) it is left out and the level goes on, as for a missing scene.
    highlight->requireOutlet<engine::Control>("action_btn");
    highlight->bindControlSelector(this, "action_btn", &MGuideSwitchOpt::onClickMaskBtn);

    const engine::Vec2 launcher = _gameLayer->getShootWorldPosForUI();
    for (engine::Node* node : {static_cast<engine::Node*>(highlight), _tip->getOutletByName("shou")}) {
        if (node) node->setPosition(node->getParent()->convertToNodeSpace(launcher));
    }
    return true;
}

void MGuideSwitchOpt::finish() {
    if (std::exchange(_finished, true)) return;
    _gameLayer->getShooterUI()->invokeClickSwitch();
    _tip->playAnim("退出", [this] { end(); });
}
