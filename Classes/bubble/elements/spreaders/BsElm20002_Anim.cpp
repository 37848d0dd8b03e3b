/*
 * Shows the tar and refreshes the bubble's mark on binding, events and skin changes; a destroying
 * answer adds a blast.
 */
#include "bubble/elements/spreaders/BsElm20002_Anim.h"

void BsElm20002_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    // Tar that has spread carries the mark and plays its growth; other tar starts still.
    loadScene("elm_20002", element->getInitParams().initialParams.contains("anim") ? "生成" : "常态_静止");
    showBubbleMark();
}

void BsElm20002_Anim::onSkinsChanged() {
    showBubbleMark();
}

void BsElm20002_Anim::onEventResponsed(BsElementObj*, BsEventType, float, const BsValue&, const BsEventReturn& answer) {
    playResultAnimation(answer);
    showBubbleMark();
    if (answer.destroy) playLocalEffect("ef_elm_20002", "爆炸");
}
