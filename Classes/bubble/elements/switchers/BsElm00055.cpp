#include "bubble/elements/switchers/BsElm00055.h"

using enum BsEventType;

namespace {

constexpr char kBreaksCollision[] = "中断碰撞";
constexpr int kOpacityAction = 4;
constexpr float kFadeTime = 0.1f;

}  // namespace

void BsElm00055::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    // It starts with the switches that a flip into its state gives, all three on for a ghost and off for a solid one,
    // so a solid ghost keeps its bubble's colour and stops the aim line like any bubble. Passable from the start, it
    // would let the aim line and the shot go through it while it shows solid, and a colour hidden while solid would
    // leave it unmatchable until its first flip.
    const bool ghost = isGhost(*element);
    overrides.setAttribute(BsAttr::kColor, 0, ghost);
    overrides.setAttribute(BsAttr::kCrossable, 1, ghost);
    overrides.setAttribute(kBreaksCollision, false, ghost);
}

BsEventReturn BsElm00055::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case Explode: (isGhost(*element()) ? answer.stop : answer.destroy) = true; break;
        case Collision:
        case MatchColor:
        case NeighborMatchColor: answer.stop = isGhost(*element()); break;
        case Round:
            if (isOwnRound(data) && isVisible()) _flip(time, answer);
            break;
        case ModifyAttribs: modifyAttribsButColor(data, answer); break;
        case StateSwitch: _reapply(time, answer); break;
        default: processCoverDefaults(type, time, data, answer);
    }
    return answer;
}

void BsElm00055::_flip(float time, BsEventReturn& answer) const {
    const bool ghost = bubble()->getAttribute(BsAttr::kGhost).asInt() != kGhost;
    answer.add(
        BSR_UpdateAttribs_Data{{{BsAttr::kGhost, ghost ? kGhost : kSolid}},
                               {{BsAttr::kCrossable, ghost}, {BsAttr::kColor, ghost}, {kBreaksCollision, ghost}}});
    answer.add(newSkill(_getOpacityEvent(ghost, time)));
    answer.stop = !ghost;
}

void BsElm00055::_reapply(float time, BsEventReturn& answer) const {
    const bool ghost = isGhost(*element());
    BSR_UpdateAttribs_Data update;
    if (!ghost) update.enables.emplace_back(BsAttr::kColor, false);
    update.enables.emplace_back(BsAttr::kCrossable, ghost);
    answer.add(update);
    answer.add(newSkill(_getOpacityEvent(ghost, time)));
}

BsEvent BsElm00055::_getOpacityEvent(bool ghost, float time) const {
    return {element()->getBubble(), time,
            BSE_ModifyAttribs_Data{{kOpacityAction, kFadeTime, {{"opacity", ghost ? 128 : 255}}}}};
}
