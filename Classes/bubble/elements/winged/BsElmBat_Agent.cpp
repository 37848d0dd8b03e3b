/*
 * Ignores everything except Drop and Dead, either of which destroys the placeholder.
 */
#include "bubble/elements/winged/BsElmBat_Agent.h"

BsEventReturn BsElmBat_Agent::processEvent(BsEventType type, float, const BsValue&) {
    BsEventReturn answer;
    answer.destroy = type == BsEventType::Drop || type == BsEventType::Dead;
    return answer;
}
