/*
 * Starts a random idle on binding, then bursts with effect and sound when the element explodes,
 * changes or dies loudly. A quiet death gets only what playResultAnimation and playFallSound do.
 */
#include "bubble/elements/chameleons/BsElm00009_Anim.h"

void BsElm00009_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_9");
    playRandomIdle("常态_循环");
}

void BsElm00009_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue& data,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (type == BsEventType::Explode || type == BsEventType::NeighborMatchColor || isLoudDeath(type, data)) {
        playGameEffect("ef_elm_9", "爆炸");
        playSound("Sound_Bubble_9");
    }
}
