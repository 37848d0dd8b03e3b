/*
 * Answers a neighbour's colour match by putting a plain element in its own place; an explosion
 * destroys it without a successor.
 */
#include "bubble/elements/chameleons/BsElm00009.h"

#include "bubble/board/BsKind.h"

BsEventReturn BsElm00009::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == BsEventType::NeighborMatchColor) {
        BsElementCreateParams plain = newElement(BsKind::kNormal, element()->getGridIndex());
        plain.initParams.attributes[BsAttr::kColor] = {true, data.as<BSE_NeighborMatchColor_Data>().elementColor};
        answer.add(BSR_NewElement_Data{element()->getBubble(), plain});
    }
    // A colour match destroys this element as well, since the plain one replaces it in the same
    // bubble.
    answer.destroy = type == BsEventType::NeighborMatchColor || type == BsEventType::Explode;
    processBodyDefaults(type, time, data, answer);
    return answer;
}
