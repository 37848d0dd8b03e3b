/*
 * Plays the crack when a neighbouring group leaves the lantern standing, and otherwise a burst
 * picked by the reported hit points.
 */
#include "bubble/elements/tough/BsElm10029_Anim.h"

#include "bubble/elements/tough/BsElmTough.h"

using enum BsEventType;

void BsElm10029_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_10029", "常态1");
}

void BsElm10029_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (answer.destroy && type != Drop) {
        // An answer without a report reads as 0 and so takes the burst of state 2.
        playGameEffect("ef_elm_10029", BsElmTough::bloodOf(answer) < 1 ? "状态2_爆炸" : "状态1_爆炸");
    } else if (!answer.destroy && type == NeighborMatchColor) {
        playTimeline("常态1->常态2");
    }
}
