/*
 * Starts a copy made by a split with a sound and its birth timeline before the random idle, while
 * other splitters go straight to the idle. The mark is refreshed on binding, events and skin
 * changes.
 */
#include "bubble/elements/spreaders/BsElm20006_Anim.h"

using enum BsEventType;

void BsElm20006_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    const auto idle = [this] { playRandomIdle("常态_随机"); };
    loadScene("elm_20006");
    showBubbleMark();
    if (!element->getInitParams().initialParams.contains("anim")) return idle();
    playSound("sg_20006_appear");
    playTimeline("生成", idle);
}

void BsElm20006_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    showBubbleMark();
    // These are the two events on which the logic splits.
    if (type == Explode || type == MatchColor) playLocalEffect("ef_elm_20006", "爆炸");
}

void BsElm20006_Anim::onSkinsChanged() {
    showBubbleMark();
}
