/*
 * Settles whether an explosion destroys the stone: the mere presence of "ignore_exp" protects it,
 * whatever its value, and the body defaults then work on that answer.
 */
#include "bubble/elements/obstacles/BsElm0008.h"

void BsElm0008::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    _ignoresExplosions = params.contains("ignore_exp");
}

BsEventReturn BsElm0008::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == BsEventType::Explode && !_ignoresExplosions;
    processBodyDefaults(type, time, data, answer);
    return answer;
}
