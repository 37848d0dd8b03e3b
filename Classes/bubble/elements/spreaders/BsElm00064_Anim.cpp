/*
 * Loads the slime's scene and refreshes the bubble's mark on binding, after every event and
 * whenever the skins change.
 */
#include "bubble/elements/spreaders/BsElm00064_Anim.h"

void BsElm00064_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_64", "normal_1");
    showBubbleMark();
}

void BsElm00064_Anim::onSkinsChanged() {
    showBubbleMark();
}

void BsElm00064_Anim::onEventResponsed(BsElementObj*, BsEventType, float, const BsValue&, const BsEventReturn& answer) {
    playResultAnimation(answer);
    showBubbleMark();
}
