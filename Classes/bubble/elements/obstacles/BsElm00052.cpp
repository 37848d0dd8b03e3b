/*
 * Turns HangGroup into an explosion of the lantern's own bubble and removes the lantern in the
 * same answer.
 */
#include "bubble/elements/obstacles/BsElm00052.h"

BsEventReturn BsElm00052::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == BsEventType::HangGroup) {
        answer.add(newSkill({element()->getBubble(), BsEventType::Explode, time}));
    }
    // Set before the defaults run, as this assignment would overwrite a destroy that they had set.
    answer.destroy = type == BsEventType::HangGroup || type == BsEventType::Explode;
    processCoverDefaults(type, time, data, answer);
    return answer;
}
