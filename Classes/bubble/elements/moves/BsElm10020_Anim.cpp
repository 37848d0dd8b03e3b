/*
 * Shows the tag of a move piece and, once its bubble is matched or exploded, flies a second tag to
 * the move counter. The worth comes from the same initial parameter and the same deltaOf as in the
 * logic, so both sides agree on it. The flight lasts as long as the logic's answer says, and the
 * logic's timer runs for the same time, so the count changes as the tag arrives.
 */
#include "bubble/elements/moves/BsElm10020_Anim.h"

#include <array>

#include "bubble/elements/moves/BsElm10020.h"
#include "bubble/elements/moves/MoveCounter.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"

using namespace engine;
using enum BsEventType;

namespace {

// A new style needs a row here and a case in deltaOf, as rows are found by the worth that deltaOf
// returns.
struct Style {
    int delta;
    const char* name;  ///< also the timeline of the flying tag
    const char* scene;
};
constexpr std::array<Style, 4> kStyles = {{{-3, BsElm10020::kMinusThree, "elm_10020_1"},
                                           {3, BsElm10020::kPlusThree, "elm_10020_2"},
                                           {5, BsElm10020::kPlusFive, "elm_10020_3"},
                                           {1, BsElm10020::kPlusOne, "elm_10020_4"}}};
/// The tag hangs where its bubble was before it flies.
constexpr float kPause = 0.5f;

// Null for a worth of 0, which no row has, so callers test the result before using it.
const Style* styleOf(int delta) {
    const auto found = std::ranges::find(kStyles, delta, &Style::delta);
    return found == kStyles.end() ? nullptr : &*found;
}

}  // namespace

void BsElm10020_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    _delta = BsElm10020::deltaOf(optionalValue(element->getInitParams().initialParams, BsElm10020::kStyle).asString());
    // A piece of no known style shows nothing, and is worth nothing.
    if (const Style* style = styleOf(_delta)) loadScene(style->scene, "常态");
}

void BsElm10020_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    if (type == Explode || type == MatchColor) _fly(answer.customAnimation.duration);
}

void BsElm10020_Anim::_fly(float duration) const {
    // The still tag hides at once, since the piece itself is destroyed only when the logic's timer
    // fires.
    if (scene()) scene()->setVisible(false);
    Node* layer = boardLayer()->getFixedForegroundLayer();
    // The carrier hangs on the foreground layer and runs the actions itself, so the flight doesn't
    // end with this node.
    Node* carrier = Node::create();
    layer->addChild(carrier);
    carrier->setPosition(layer->convertToNodeSpace(BsUtils::getWorldPosition(this)));
    if (QCoreLayer* tag = QCoreLayer::Layer("ef_elm_10020")) {
        carrier->addChild(tag);
        if (const Style* style = styleOf(_delta)) tag->playAnim(style->name);
    }
    // The game answers with a world position as an array of x and y. For any other answer the tag
    // waits out the same time where it is.
    const BsValue target = game()->invokeMethod(elements::kMovesFlightTargetMethod, {});
    ActionList steps{DelayTime::create(kPause)};
    if (target.getType() == BsValue::Type::Array && target.asValueArray().size() >= 2) {
        const Vec2 counter =
            layer->convertToNodeSpace({target.asValueArray()[0].asFloat(), target.asValueArray()[1].asFloat()});
        // Of a duration of 1.5 the pause takes 0.5 and the flight 1.0; a duration shorter than the
        // pause gives a flight of 0, not a negative one.
        steps.push_back(EaseBackIn::create(MoveTo::create(std::max(0.0f, duration - kPause), counter)));
    } else {
        steps.push_back(DelayTime::create(std::max(0.0f, duration - kPause)));
    }
    steps.push_back(RemoveSelf::create());
    carrier->runAction(Sequence::create(steps));
}
