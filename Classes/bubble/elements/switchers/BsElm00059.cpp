/*
 * Passes events on to its bubble or stops them, by an open flag kept in the element's attributes.
 * Its own round flips that flag in the same update as the colour, dye and crossable overrides, so
 * they change together.
 */
#include "bubble/elements/switchers/BsElm00059.h"

using enum BsEventType;

void BsElm00059::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    overrides.setAttribute(BsAttr::kColor, 0, !isOpen(*element));
    overrides.setAttribute(BsAttr::kDye, 0);
    overrides.setAttribute(BsAttr::kCrossable, 0);
}

BsEventReturn BsElm00059::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    // Read once, before any change: the round case below needs the state that is being left.
    const bool open = isOpen(*element());
    switch (type) {
        case Explode:
            answer.destroy = true;
            answer.stop = !open;
            if (!open) answer.add(newSkill({element()->getBubble(), time, BSE_Dead_Data{}}));
            break;
        case Collision:
        case MatchColor:
        case NeighborMatchColor: answer.stop = !open; break;
        case ModifyAttribs:
            // Closed, the shell stops the change and does not apply it to itself either.
            answer.stop = !open;
            if (open) def_ProcessEvent_ModifyAttribs(time, data, answer);
            break;
        case Round:
            if (!isOwnRound(data)) break;
            // Since open is the old state, an open shell stores 0 and turns the three overrides
            // on; a closed one stores 1 and turns them off.
            answer.add(BSR_UpdateAttribs_Data{
                {{kOpen, open ? 0 : 1}}, {{BsAttr::kColor, open}, {BsAttr::kDye, open}, {BsAttr::kCrossable, open}}});
            break;
        default: processCoverDefaults(type, time, data, answer);
    }
    return answer;
}
