/*
 * Shows the fountain, its spurt and the bubble in flight. A timer in the logic's answer starts the
 * throw and supplies its cell, colour and end, so the flying picture is removed at the moment when
 * the real bubble is due.
 */
#include "bubble/elements/launchers/BsElm10036_Anim.h"

#include <ranges>

#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "engine/actions/Actions.h"

using namespace engine;
using enum BsEventType;

namespace {

constexpr float kGrowth = 0.3f;

}  // namespace

void BsElm10036_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_10036", "常态");
}

void BsElm10036_Anim::onEventResponsed(BsElementObj*, BsEventType type, float time, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    for (const auto& [kind, value] : answer.results | std::views::reverse) {
        if (kind != BsResponseType::Timer) continue;
        const auto timer = value.as<BSR_Timer_Data>();
        playTimeline("发射");
        _throwBubble(timer.params.at("grid").asInt(), timer.params.at("color").asInt(), timer.time - time);
        break;
    }
    if (answer.destroy && (type == Dead || type == Explode)) playGameEffect("ef_elm_10036", "爆炸");
}

void BsElm10036_Anim::_throwBubble(int grid, int color, float duration) const {
    Node* carrier = addThrownBubble(color);
    // A position counts in the space of the node's own parent, so the fountain's place goes
    // through world space into that of the carrier's parent.
    carrier->setPosition(carrier->getParent()->convertToNodeSpace(BsUtils::getWorldPosition(this)));
    carrier->setScale(0);
    const Vec2 target = foregroundPositionOf(grid);
    // Growth takes 0.3 seconds and the flight 0.5; Spawn ends with the longer of the two, so the
    // removal waits for the landing.
    carrier->runAction(Sequence::create(
        Spawn::create(EaseExponentialIn::create(MoveTo::create(duration, target)), ScaleTo::create(kGrowth, 1)),
        RemoveSelf::create()));
}
