#include "bubble/elements/cannons/BsElm00040_Anim.h"

#include <utility>

#include "bubble/elements/cannons/BsElm00040.h"
#include "bubble/elements/cannons/DirectionWord.h"

namespace {

std::string wordOf(const BsElementObj& blaster) {
    return directionWord(BsElm00040::getDirection(blaster.getAttribute(BsAttr::kDirection).asString()));
}

}  // namespace

void BsElm00040_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    _shownWord = wordOf(*element);
    loadScene("elm_40", _shownWord + "_常态_循环");
}

void BsElm00040_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (const std::string word = wordOf(*element); word != _shownWord) {
        playTimeline(std::exchange(_shownWord, word) + "_旋转_" + word);
    }
    if (!BsElmBomb::setsOff(type)) return;
    playLocalEffect("ef_elm_40", _shownWord);
    playSound("Sound_Bubble_40");
}
