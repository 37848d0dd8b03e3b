/*
 * Shows the rounds left by playing the timeline named after the number that the logic puts in its
 * answer.
 */
#include "bubble/elements/moves/BsElm10024_Anim.h"

#include "bubble/elements/moves/BsElm10024.h"

void BsElm10024_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_10024", std::to_string(BsElm10024::kEvery));
}

void BsElm10024_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    const auto left = answer.customAnimation.params.find(BsElm10024::kCountdown);
    // Events that don't count a round carry no number and leave the picture as it is. From the
    // starting 3 the rounds bring 2, 1 and then 3 again, since the counter is reset before it is
    // reported.
    if (left != answer.customAnimation.params.end() && left->second.asInt() >= 1 &&
        left->second.asInt() <= BsElm10024::kEvery)
        playTimeline(std::to_string(left->second.asInt()));
    if (type == BsEventType::Explode && answer.destroy) {
        game()->playEffect(board()->getLayout()->gridToBoard(BsGrid::indexToGrid(element->getGridIndex())),
                           "ef_elm_10024", "爆炸");
    }
}
