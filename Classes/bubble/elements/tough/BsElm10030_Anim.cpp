/*
 * Picks the small or large look once, from the parameters, and keeps that choice so the breaking
 * effect fits the scene.
 */
#include "bubble/elements/tough/BsElm10030_Anim.h"

#include "bubble/elements/Area.h"

using enum BsEventType;

void BsElm10030_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    _small = !elements::isLargeArea(element->getInitParams().initialParams);
    loadScene(_small ? "elm_10030" : "elm_10030_1", "状态1");
}

void BsElm10030_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (answer.destroy && type != Drop) {
        playGameEffect(_small ? "ef_elm_10030" : "ef_elm_10030_1", "爆炸");
    } else if (!answer.destroy && type == Collision) {
        // With two hit points, the one collision it can survive is the first, so this is the
        // cracked look.
        playTimeline("状态2");
    }
}
