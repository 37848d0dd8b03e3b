#include "bubble/elements/collectables/BsElmCollectable.h"

BsEventReturn BsElmCollectable::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = _collectedBy.contains(type);
    processOther(type, time, data, answer);
    if (answer.destroy) {
        answer.customAnimation.duration = _keepTime;
        game()->invokeMethod(kFinishedMethod, time + _finishedAfter);
    }
    return answer;
}
