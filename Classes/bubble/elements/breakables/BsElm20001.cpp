/*
 * Destroys the ice on an explosion or colour match, then runs the cover defaults for every event.
 */
#include "bubble/elements/breakables/BsElm20001.h"

using enum BsEventType;

BsEventReturn BsElm20001::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode || type == MatchColor;
    processCoverDefaults(type, time, data, answer);
    return answer;
}
