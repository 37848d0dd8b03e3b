/*
 * Sends its own bubble a Turn event in its own rounds, with the sense of rotation fixed when the
 * element is initialised.
 */
#include "bubble/elements/switchers/BsElm00030.h"

using enum BsEventType;

bool BsElm00030::isClockwise(const BsValueMap& params) {
    const BsValue& sense = optionalValue(params, "顺时针");
    // A missing parameter means clockwise.
    return sense.isNull() || sense.asBool();
}

void BsElm00030::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    _clockwise = isClockwise(params);
}

BsEventReturn BsElm00030::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode;
    // The last value of the event is 0 for clockwise and 1 for the other way.
    if (type == Round && isOwnRound(data))
        answer.add(newSkill({element()->getBubble(), Turn, time, _clockwise ? 0 : 1}));
    processCoverDefaults(type, time, data, answer);
    return answer;
}
