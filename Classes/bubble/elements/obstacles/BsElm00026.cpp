/*
 * An explosion, a fall or a group bursting beside it removes the cloud; other events go to the
 * cover defaults.
 */
#include "bubble/elements/obstacles/BsElm00026.h"

BsEventReturn BsElm00026::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case BsEventType::Explode:
        case BsEventType::Drop:
        case BsEventType::NeighborMatchColor: answer.destroy = true; break;
        default: processCoverDefaults(type, time, data, answer);
    }
    return answer;
}
