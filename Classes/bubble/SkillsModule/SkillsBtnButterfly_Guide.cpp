/*
 * Plays the butterfly tutorial in two stages. `show` waits out the entry timeline, flies the
 * bubble to the button's fly target and, on arrival, calls `onArrived` and goes on to `_showBtn`.
 * That stage moves the real button into this node and counts taps: the first changes the tip's
 * text, the second puts the button back, calls `onDone` and removes the guide. `init` must have
 * succeeded before `show`, which uses the scene unchecked.
 */
#include "bubble/SkillsModule/SkillsBtnButterfly_Guide.h"

#include "bubble/SkillsModule/SkillsBtnButterfly.h"
#include "bubble_sdk/Utils/ui/BlankButton.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "sandove/SandoveAnim/SandoveAnim.h"

using namespace engine;

bool SkillsBtnButterfly_Guide::init(SkillsBtnButterfly* button) {
    if (!button || !Node::init()) return false;
    _button = button;
    _scene = QCoreLayer::Layer("道具_充能蝴蝶_新手");
    if (!_scene) return false;
    addChild(_scene);
    CoreFunc::smartScaleHeightNoContentSize(_scene->getOutletByName("fit_node"));
    // Later uses check these three for null, so a scene that lacks one still runs through to
    // `onDone`.
    _bubble = _scene->getOutletByName<QCoreLayer>("qc_bub");
    _tips = _scene->getOutletByName<QCoreLayer>("tips");
    _arrow = _scene->getOutletByName<QCoreLayer>("arrow");
    if (_tips) _tips->setVisible(false);
    if (_arrow) _arrow->setVisible(false);
    return true;
}

void SkillsBtnButterfly_Guide::show(Vec2 arrowWorldPos, Vec2 tipsWorldPos, Action onArrived, Action onDone) {
    _scene->playAnim("进入");
    const auto fly = [this, arrowWorldPos, tipsWorldPos, onArrived, onDone] {
        const auto arrive = [this, arrowWorldPos, tipsWorldPos, onArrived, onDone] {
            if (_bubble) _bubble->removeFromParent();
            _bubble = nullptr;
            if (onArrived) onArrived();
            _showBtn(arrowWorldPos, tipsWorldPos, onDone);
        };
        const Node* landing = _button->getFlyTargetNode();
        // Without a bubble or a landing node the flight is skipped, but the arrival still runs, so
        // `onArrived` is called and the button stage starts.
        if (!_bubble || !landing) return arrive();
        const Vec2 target = _bubble->getParent()->convertToNodeSpace(CoreFunc::getWorldPosition(landing));
        const RefPtr path = sandove::SandoveAnim::createFromAnimFile("3连胜_蝴蝶充能道具_飞.anim");
        float duration = 0;
        if (path) {
            path->startPoint = _bubble->getPosition();
            path->endPoint = target;
            duration = path->duration;
            _bubble->runAction(Spawn::create(path->getAction(false), ScaleTo::create(duration, 1.0f)));
        }
        CoreFunc::delayNodeFunction(arrive, this, duration);
    };
    CoreFunc::delayNodeFunction(fly, this, _scene->getAnimTime("进入"));
}

void SkillsBtnButterfly_Guide::_showBtn(Vec2 arrowWorldPos, Vec2 tipsWorldPos, Action onDone) {
    Node* home = _button->getParent();
    // Place and scale are read before the button changes parent, and kept in world terms so that
    // they hold under either parent.
    const Vec2 place = CoreFunc::getWorldPosition(_button);
    const float scale = CoreFunc::getWorldScale(_button);
    CoreFunc::toOtherLayer(_button, this);
    CoreFunc::setWorldScale(_button, scale);
    if (_tips) {
        _tips->setVisible(true);
        _tips->playAnim("新手_进入");
        CoreFunc::setWorldPosition(_tips, tipsWorldPos);
    }
    if (_arrow) {
        _arrow->setVisible(true);
        _arrow->playAnim("循环");
        CoreFunc::setWorldPosition(_arrow, arrowWorldPos);
    }
    auto* catcher = BlankButton::create();
    addChild(catcher);
    catcher->setActionOnTouchBegan([this, home, place, scale, onDone = std::move(onDone)](Node*) {
        ++_taps;
        if (_taps == 1) {
            if (_tips) _tips->playAnim("新手_文本切换");
        } else if (_taps == 2) {
            if (home) {
                // The button must go home before the guide is removed, or it would leave the scene
                // as the guide's child.
                CoreFunc::toOtherLayer(_button, home);
                CoreFunc::setWorldPosition(_button, place);
                CoreFunc::setWorldScale(_button, scale);
            }
            if (onDone) onDone();
            // Removal is put off because this handler belongs to the guide's own child. A third
            // tap before then matches neither count and does nothing.
            CoreFunc::delayNodeFunction([this] { removeFromParent(); }, this, 0);
        }
        return true;
    });
}
