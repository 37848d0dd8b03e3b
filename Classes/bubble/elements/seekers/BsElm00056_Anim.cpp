/*
 * Shows the plane first as a scene on its bubble, then as a separate node in the foreground layer.
 * _hover hides the scene and creates that node at the release; _fly later moves it to the target,
 * so the release must be answered before the flight.
 */
#include "bubble/elements/seekers/BsElm00056_Anim.h"

#include "bubble/elements/Trail_Anim.h"
#include "bubble/elements/seekers/BsElm00056.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"

using namespace engine;
using enum BsEventType;

void BsElm00056_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_56");
    showBubbleMark();
    playRandomIdle("常态_随机");
}

void BsElm00056_Anim::onSkinsChanged() {
    showBubbleMark();
}

void BsElm00056_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    // The flight answer has destroy set as well, so going on would remove the node that is about
    // to fly.
    if (answer.actionAnimation.id == BsElm00056::kFlightAction) return _fly(answer.actionAnimation);
    playResultAnimation(answer);
    showBubbleMark();
    // A non-empty list of results in reply to one of these events is taken as the release.
    if (!answer.results.empty() && (type == Explode || type == MatchColor || type == AttribsChanged)) _hover();
    // Removed before it could fly.
    if (answer.destroy && _flyingNode) _flyingNode->removeFromParent();
}

void BsElm00056_Anim::_hover() {
    if (scene()) scene()->setVisible(false);
    _flyingNode = Node::create();
    _flyingNode->setPosition(getPosition());
    boardLayer()->getBubbleForegroundLayer()->addChild(_flyingNode.get());
    if (QCoreLayer* plane = QCoreLayer::Layer("ef_elm_56")) {
        _flyingNode->addChild(plane);
        plane->playAnim("准备飞");
    }
    playSound("Sound_Bubble_56");
}

void BsElm00056_Anim::_fly(const BsActionAnimation& flight) {
    Node* layer = boardLayer()->getBubbleForegroundLayer();
    // Sound and blast are due at arrival, when the plane's node is removed, so they hang on the
    // layer. The callback captures the game and not this view, whose element is destroyed at
    // take-off.
    BsUtils::delayNodeFunction([game = game()] { game->playSoundEffect("Sound_Bubble_56_1"); }, layer, flight.duration);
    if (QCoreLayer* blast = QCoreLayer::Layer("ef_elm_56_1")) {
        layer->addChild(blast);
        blast->setPosition({flight.params.at("endX").asFloat(), flight.params.at("endY").asFloat()});
        blast->playAnim("爆炸", {}, true, flight.duration, false);
    }
    // Without a hovering node there is nothing to move, but the sound and blast are already under
    // way.
    if (!_flyingNode) return;
    constexpr float kTrailSeconds = 0.6f;
    elements::addTrail(_flyingNode.get(), kTrailSeconds);
    _flyingNode->runAction(Sequence::create(createBsAction(flight), RemoveSelf::create()));
}
