#include "bubble/elements/switchers/BsElm00055_Anim.h"

#include <cstdlib>

#include <fmt/format.h>
#include "bubble/elements/switchers/BsElm00055.h"

using namespace engine;
using enum BsEventType;

void BsElm00055_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_55");
    _refreshUi(BsElm00055::isGhost(*element));
    showBubbleMark();
}

void BsElm00055_Anim::onSkinsChanged() {
    showBubbleMark();
}

void BsElm00055_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    // The little ghost cuts into its bubble's mark; a bubble in the sheet has no colour, so the mark goes with it.
    showBubbleMark();
    constexpr int kEscapeRoutes = 5;
    if (answer.destroy) {
        playLocalEffect("ef_elm_55", fmt::format("飞_随机{}", std::rand() % kEscapeRoutes + 1));
        playSound("Sound_Bubble_55");
    } else if (type == AttribsChanged) {
        _refreshUi(BsElm00055::isGhost(*element));
    }
}

void BsElm00055_Anim::_refreshUi(bool ghost) const {
    playTimeline(ghost ? "出现_到_隐藏" : "隐藏_到_出现");
}
