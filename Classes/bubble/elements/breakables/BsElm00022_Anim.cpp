/*
 * Shows the foam idling at random and bursting when an event pops it.
 */
#include "bubble/elements/breakables/BsElm00022_Anim.h"

using enum BsEventType;

void BsElm00022_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_22");
    playRandomIdle("常态_");
}

void BsElm00022_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    // A change of occupancy does not always pop the foam, so the type alone is not enough.
    if (answer.destroy && (type == Explode || type == Collision || type == GridOccChanged))
        playLocalEffect("ef_elm_22", "爆炸");
}
