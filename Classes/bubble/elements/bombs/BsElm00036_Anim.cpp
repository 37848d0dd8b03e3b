/*
 * Shows the looping bomb and, when an event sets it off, its rays and sound, after the result
 * animation and fall sound that every event gets.
 */
#include "bubble/elements/bombs/BsElm00036_Anim.h"

#include "bubble/elements/bombs/BsElmBomb.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

namespace {

constexpr int kAboveOtherEffects = 1000;

}  // namespace

void BsElm00036_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_36", "常态_循环");
}

void BsElm00036_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (!BsElmBomb::setsOff(type)) return;
    // Without the effect there is nothing to reorder, and the sound still plays.
    if (auto* rays = playLocalEffect("ef_elm_36", "爆炸")) rays->setLocalZOrder(kAboveOtherEffects);
    playSound("Sound_Bubble_36");
}
