/*
 * Shows the butterfly on its bubble, then as a free node once it is released. _hover puts that
 * node in the fixed foreground layer, and _takeOff moves it to the board's layer and runs the
 * flight planned by the logic. The node isn't a child of this view, so it is held by weak
 * reference and removed by hand when the element is destroyed.
 */
#include "bubble/elements/winged/BsElm00050_Anim.h"

#include <cstdlib>

#include "bubble/elements/Trail_Anim.h"
#include "bubble/elements/winged/BsElm00050.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

using namespace engine;

namespace {

constexpr float kTrailSeconds = 0.3f;

}  // namespace

void BsElm00050_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_50", std::rand() % 2 == 1 ? "常态_随机1" : "常态_随机2");
    showBubbleMark();
}

void BsElm00050_Anim::onSkinsChanged() {
    showBubbleMark();
}

void BsElm00050_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    const BsActionAnimation& animation = answer.actionAnimation;
    // A flight is handled apart and returns early, so playResultAnimation never gets it.
    if (animation.id == BsElm00050::kFlightAction) {
        const float screenMoveTime = requiredValue(animation.params, "scr_move_time").asFloat();
        if (!_flyer) return;
        CoreFunc::delayNodeFunction(
            [view = WeakRef(this), animation] {
                if (view) view->_takeOff(animation);
            },
            _flyer.get(), screenMoveTime);
        return;
    }
    playResultAnimation(answer);
    showBubbleMark();
    using enum BsEventType;
    if (answer.destroy) {
        if (_flyer) _flyer->removeFromParent();
    } else if (!answer.results.empty() && (type == Explode || type == MatchColor || type == AttribsChanged)) {
        _hover();
    }
}

void BsElm00050_Anim::_hover() {
    if (scene()) scene()->setVisible(false);
    playSound("Sound_Bubble_50");
    Node* layer = boardLayer()->getFixedForegroundLayer();
    // The wings hang on a plain node, so the flight and the trail work even when the wing effect
    // fails to load.
    _flyer = Node::create();
    layer->addChild(_flyer.get());
    _flyer->setPosition(foregroundPositionOf(element()->getGridIndex()));
    _wings = QCoreLayer::Layer("ef_elm_50");
    if (!_wings) return;
    _flyer->addChild(_wings.get());
    _wings->playAnim("起飞_准备");
}

void BsElm00050_Anim::_takeOff(BsActionAnimation flight) {
    // On a second flight the node is already over the board; skipping the move also avoids adding
    // a second trail.
    if (_flyer->getParent() != boardLayer()->getBubbleForegroundLayer()) _moveOverBoard();
    // The logic planned from the element's cell, but the board may have scrolled under the
    // hovering butterfly, so the start is replaced with where it is now.
    flight.params["startX"] = _flyer->getPositionX();
    flight.params["startY"] = _flyer->getPositionY();
    _flyer->runAction(createBsAction(flight));
    if (_wings) _wings->playAnim("起飞");
}

void BsElm00050_Anim::_moveOverBoard() {
    // Leaving the parent could free the node, as _flyer is only weak; this strong reference keeps
    // it alive until the new layer owns it.
    const RefPtr<Node> flyer = _flyer.get();
    // The world position must be read while the node still has its old parent.
    const Vec2 position = boardLayer()->worldToBoard(CoreFunc::getWorldPosition(flyer.get()));
    flyer->removeFromParentAndCleanup(false);
    boardLayer()->getBubbleForegroundLayer()->addChild(flyer.get());
    flyer->setPosition(position);

    elements::addTrail(flyer.get(), kTrailSeconds);
}
