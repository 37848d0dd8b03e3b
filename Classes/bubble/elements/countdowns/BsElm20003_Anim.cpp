/*
 * Draws the timer from the element's attribute, which the logic updates each round. After every
 * event the bubble's mark is shown again, and the event type then picks the effect: a burst, the
 * turn to stone or a countdown step.
 */
#include "bubble/elements/countdowns/BsElm20003_Anim.h"

#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"

using enum BsEventType;

namespace {

constexpr char kScene[] = "elm_20003";
constexpr char kNumber[] = "lbl_num";
/// When the old number has shrunk away.
constexpr float kNumberSwap = 8.0f / 30;

}  // namespace

void BsElm20003_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene(kScene, "常态_静止");
    showBubbleMark();
    showNumber(kNumber, element->getAttribute(BsAttr::kHitPoints).asInt());
}

void BsElm20003_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    showBubbleMark();
    const int left = element->getAttribute(BsAttr::kHitPoints).asInt();
    if (type == Explode || type == MatchColor) {
        playLocalEffect(kScene, "倒计时_死亡");
        showNumber(kNumber, left);
    } else if (type == Round && left == 0) {
        playLocalEffect(kScene, "倒计时_石头");
    } else if (type == Round) {
        playTimeline("倒计时_减1");
        // From 3 to 2, the label still reads 3 when the timeline starts.
        BsUtils::delayNodeFunction([this, left] { showNumber(kNumber, left); }, this, kNumberSwap);
    }
}

void BsElm20003_Anim::onSkinsChanged() {
    showBubbleMark();
}
