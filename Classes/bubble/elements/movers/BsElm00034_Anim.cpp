/*
 * Shows the gear's idle, turning and explosion, and asks BsElm00034 about the rotate event and the
 * sense of the turn, so that logic and view judge them alike.
 */
#include "bubble/elements/movers/BsElm00034_Anim.h"

#include "bubble/elements/movers/BsElm00034.h"

void BsElm00034_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_34");
    const std::string sense = element->getAttribute(BsAttr::kDirection).asString();
    if (sense == "ccw") playTimeline("逆时针_常态_循环");
    if (sense == "cw") playTimeline("顺时针_常态_循环");
}

void BsElm00034_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float, const BsValue& data,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (type == BsEventType::Explode) playLocalEffect("ef_elm_34", "爆炸");
    // This follows the event, not the answer, so the turn also plays when no bubble is moved.
    if (BsElm00034::isRotateEvent(type, data)) {
        playTimeline(BsElm00034::isCounterClockwise(*element) ? "逆时针_旋转" : "顺时针_旋转");
        playSound("Sound_Bubble_34");
    }
}
