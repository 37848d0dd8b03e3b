/*
 * Destroys the balloon on an explosion, collision or `HangGroup`, then runs the cover defaults for
 * every event.
 */
#include "bubble/elements/breakables/BsElm20005.h"

using enum BsEventType;

BsEventReturn BsElm20005::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode || type == Collision || type == HangGroup;
    processCoverDefaults(type, time, data, answer);
    return answer;
}
