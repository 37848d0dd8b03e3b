/*
 * Lifts the real rainbow button into a tutorial node and returns it at the first tap. `show`
 * places the tip and arrow at world positions and adds a touch catcher. The tap plays the exit,
 * restores the button, calls `onDone` and removes the guide after a short delay.
 */
#include "bubble/SkillsModule/SkillsBtnRainbow_Guide.h"

#include "bubble/SkillsModule/SkillsBtnRainbow.h"
#include "bubble_sdk/Utils/ui/BlankButton.h"
#include "bubble_sdk/Utils/ui/BsBlockTouch.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

using namespace engine;

bool SkillsBtnRainbow_Guide::init(SkillsBtnRainbow* button) {
    if (!button || !Node::init()) return false;
    _button = button;
    _blocker = BsBlockTouch::create();
    addChild(_blocker);
    _scene = QCoreLayer::Layer("道具_充能彩虹_新手");
    if (!_scene) return false;
    addChild(_scene);
    CoreFunc::smartScaleHeightNoContentSize(_scene->getOutletByName("fit_node"));
    _tips = _scene->getOutletByName("tips");
    _arrow = _scene->getOutletByName("arrow");
    return true;
}

void SkillsBtnRainbow_Guide::show(Vec2 arrowWorldPos, Vec2 tipsWorldPos, std::function<void()> onDone) {
    _scene->playAnim("进入");
    Node* home = _button->getParent();
    // Taken before the move, since the new parent may have another position and scale.
    const Vec2 place = CoreFunc::getWorldPosition(_button);
    const float scale = CoreFunc::getWorldScale(_button);
    CoreFunc::toOtherLayer(_button, this);
    CoreFunc::setWorldScale(_button, scale);
    if (_tips) CoreFunc::setWorldPosition(_tips, tipsWorldPos);
    if (_arrow) CoreFunc::setWorldPosition(_arrow, arrowWorldPos);

    auto* closer = BlankButton::create();
    addChild(closer);
    closer->setActionOnTouchBegan([this, home, place, scale, onDone = std::move(onDone)](Node* catcher) {
        // The catcher outlives the first tap for a moment; this keeps a second one from running
        // `onDone` again.
        if (_done) return true;
        _done = true;
        _scene->playAnim("退出");
        if (home) {
            // Must happen before the guide is removed, or the button would go with it.
            CoreFunc::toOtherLayer(_button, home);
            CoreFunc::setWorldPosition(_button, place);
            CoreFunc::setWorldScale(_button, scale);
        }
        if (onDone) onDone();
        _blocker->removeFromParent();
        _blocker = nullptr;
        // The catcher can't be removed inside its own handler, which holds these captures. The
        // guide stays longer, leaving time for the exit timeline.
        CoreFunc::delayNodeFunction([catcher] { catcher->removeFromParent(); }, this, 0);
        CoreFunc::delayNodeFunction([this] { removeFromParent(); }, this, kLingerAfterTap);
        return true;
    });
}
