#include "bubble/elements/collectables/BsElmCollectable.h"

BsEventReturn BsElmCollectable::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = _collectedBy.contains(type);
    processOther(type, time, data, answer);
    // A board that moves the bubble would otherwise leave the item behind, in a cell that another bubble enters.
    if (type == BsEventType::SetGrid && movesWithItsBubble()) def_ProcessEvent_SetGrid(time, data, answer);
    if (answer.destroy) {
        answer.customAnimation.duration = _keepTime;
        game()->invokeMethod(kFinishedMethod, time + _finishedAfter);
    }
    return answer;
}
