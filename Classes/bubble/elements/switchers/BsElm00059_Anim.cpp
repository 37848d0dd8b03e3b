#include "bubble/elements/switchers/BsElm00059_Anim.h"

#include <fmt/format.h>
#include "bubble/elements/switchers/BsElm00059.h"
#include "bubble_sdk/Utils/CoreFunc_Random.h"

using enum BsEventType;

void BsElm00059_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_59");
    _refreshUI();
}

void BsElm00059_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    if (type != Round) return showBubbleMark();
    const bool opens = BsElm00059::isOpen(*element);
    // The lid comes down over the mark, which shows again once the shell has opened: a closed shell's bubble has no
    // colour to mark.
    if (!opens) showColorMark(BsBubColor_None);
    playTimeline(opens ? "关闭_到_打开" : "打开_到_关闭", [this] { _refreshUI(); });
}

void BsElm00059_Anim::onSkinsChanged() {
    showBubbleMark();
}

void BsElm00059_Anim::_refreshUI() {
    if (!element()) return;
    showBubbleMark();
    if (BsElm00059::isOpen(*element())) return playRandomIdle("打开态_随机");
    playTimeline(fmt::format("关闭态_随机{}", BsUtils::getRandomIndexForRatioArray({25, 25, 50}) + 1),
                 [this] { _refreshUI(); });
}
