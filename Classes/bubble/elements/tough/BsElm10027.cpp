/*
 * Goes at an explosion, a collision or a HangGroup event, the last of which also blasts its own
 * bubble.
 */
#include "bubble/elements/tough/BsElm10027.h"

using enum BsEventType;

BsEventReturn BsElm10027::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode || type == Collision;
    // selfBlast sets destroy itself, so it must come after the assignment above.
    if (type == HangGroup) selfBlast(time, answer);
    processDefaults({Drop, Dead, ModifyAttribs, AttribsChanged, SetGrid}, type, time, data, answer);
    return answer;
}
