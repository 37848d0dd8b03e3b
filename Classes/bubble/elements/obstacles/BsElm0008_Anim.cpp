/*
 * Turns events on the stone into animation, fall sound and chips. The chips follow the event type
 * or a loud death, since answer.destroy is false for a stone that withstands the blast.
 */
#include "bubble/elements/obstacles/BsElm0008_Anim.h"

void BsElm0008_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_8");
    playRandomIdle("常态_随机");
}

void BsElm0008_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue& data,
                                      const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (type == BsEventType::Explode || isLoudDeath(type, data)) playGameEffect("ef_elm_8", "爆炸");
}
