/*
 * Shows the resting loop while idle and, when an event sets the cannon off, plays a local effect
 * turned to the firing angle.
 */
#include "bubble/elements/cannons/BsElm00033_Anim.h"

#include "bubble/elements/bombs/BsElmBomb.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

void BsElm00033_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    bindPointer(loadScene("elm_33", "常态_循环"));
}

void BsElm00033_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (!BsElmBomb::setsOff(type)) return;
    // Turns first, so that the effect below takes the angle of the shot that struck.
    aimAlongShot(type, answer);
    if (auto* firing = playLocalEffect("elm_33", "发射")) firing->setRotation(_getAngle(direction()));
}
