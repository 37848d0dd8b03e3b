/*
 * Shows the egg's count and plays what each answer calls for. The logic sends the old and new
 * count along with a round's answer, so the view keeps no count itself.
 */
#include "bubble/elements/countdowns/BsElm10019_Anim.h"

#include "bubble/elements/countdowns/BsElm10019.h"

using enum BsEventType;

void BsElm10019_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_10019");
    _setLife(BsElm10019::kStartLife, BsElm10019::kStartLife, false);
}

void BsElm10019_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    if (const BsValueMap& params = answer.customAnimation.params; params.contains("life_old")) {
        const int life = params.at("life_new").asInt();
        // From 5 to 4, label1 shows 5 and label2 shows 4 while the countdown plays.
        _setLife(params.at("life_old").asInt(), life, true);
        if (life < 1) playTimeline("结束");
    }
    // An egg destroyed by any other event gets no burst.
    if (answer.destroy && (type == Dead || type == Explode)) playGameEffect("ef_elm_10019", "爆炸");
}

void BsElm10019_Anim::_setLife(int before, int now, bool animate) const {
    showNumber("label1", before);
    showNumber("label2", now);
    playTimeline(animate ? "倒计时" : "常态");
}
