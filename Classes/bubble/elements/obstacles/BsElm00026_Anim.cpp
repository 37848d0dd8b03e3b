/*
 * Shows the cloud and bursts it, with its sound, only for an explosion or a match beside it; a
 * fall ends before the effect.
 */
#include "bubble/elements/obstacles/BsElm00026_Anim.h"

#include "bubble_sdk/Utils/CoreFunc_Random.h"

void BsElm00026_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    // The shape is picked anew at each binding, so each of the three needs a still timeline of its
    // own.
    loadScene("elm_26", CoreFunc::randomString("云", 1, 3) + "_常态_静止");
}

void BsElm00026_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (type != BsEventType::Explode && type != BsEventType::NeighborMatchColor) return;
    playLocalEffect("ef_elm_26", "爆炸");
    playSound("Sound_Bubble_26");
}
