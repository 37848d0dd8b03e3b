/*
 * Builds timeline names from direction words and keeps in _shown the direction now on screen. An
 * answer that changes the direction attribute plays the swing from the old word to the new one;
 * firing then uses the updated word.
 */
#include "bubble/elements/cannons/BsElm00040_Anim.h"

#include <fmt/format.h>

#include "bubble/elements/bombs/BsElmBomb.h"

namespace {

// Indexed by Direction, so the order has to follow the enum.
constexpr const char* kWords[] = {"左", "左上", "右上", "右"};

}  // namespace

BsElm00040_Anim::Direction BsElm00040_Anim::_getDirection(const std::string& name) {
    if (name == "r") return Right;
    if (name == "rt") return RightTop;
    return name == "lt" ? LeftTop : Left;
}

const char* BsElm00040_Anim::_getDirectionAnimName(Direction direction) {
    return direction >= Left && direction <= Right ? kWords[direction] : kWords[Left];
}

void BsElm00040_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_40", "左_常态_循环");
    _shown = _getDirection(element->getAttribute(BsAttr::kDirection).asString());
    // Replaces the left-facing loop that the scene was loaded with by the one for the element's
    // own direction.
    playTimeline(fmt::format("{}_常态_循环", _getDirectionAnimName(_shown)));
}

void BsElm00040_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    // The last attribute update of the answer tells where it points now.
    for (auto result = answer.results.rbegin(); result != answer.results.rend(); ++result) {
        // The search runs backwards and ends at the first update it meets, even if that one does
        // not touch the direction.
        if (result->first != BsResponseType::UpdateAttribs) continue;
        const auto update = result->second.as<BSR_UpdateAttribs_Data>();
        if (const auto turned = update.values.find(BsAttr::kDirection); turned != update.values.end()) {
            const Direction direction = _getDirection(turned->second.asString());
            // An unchanged direction plays no swing. A change from "l" to "lt" plays "左_旋转_左上".
            if (direction != _shown) {
                playTimeline(
                    fmt::format("{}_旋转_{}", _getDirectionAnimName(_shown), _getDirectionAnimName(direction)));
                _shown = direction;
            }
        }
        break;
    }
    // Comes after the loop, so an answer that both turns and fires shows the effect for the new
    // direction.
    if (BsElmBomb::setsOff(type)) {
        playLocalEffect("ef_elm_40", _getDirectionAnimName(_shown));
        playSound("Sound_Bubble_40");
    }
    playFallSound(type);
}
