/*
 * Runs the rock crust: a neighbouring match removes the crust alone, while an explosion kills the
 * whole bubble.
 */
#include "bubble/elements/breakables/BsElm00029.h"

using enum BsEventType;

void BsElm00029::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    // Colour 0 stands for none; the paint bomb, for one, takes no paint from such a shot.
    overrides.setAttribute(BsAttr::kColor, 0);
}

BsEventReturn BsElm00029::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case Explode:
            // Death is sent to the bubble, since `destroy` would remove only this element.
            answer.add(newSkill({element()->getBubble(), time, BSE_Dead_Data{}}));
            answer.stop = true;
            break;
        case Collision:
        case Round: answer.stop = true; break;
        case NeighborMatchColor: answer.destroy = true; break;
        case ModifyAttribs: modifyAttribsButColor(data, answer); break;
        default: processBodyDefaults(type, time, data, answer);
    }
    return answer;
}
