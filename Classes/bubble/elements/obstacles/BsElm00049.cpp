/*
 * Claims the six neighbouring cells when it is set up. Drop is the one event it reacts to, so
 * explosions and matches leave it whole.
 */
#include "bubble/elements/obstacles/BsElm00049.h"

void BsElm00049::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    overrides.setOccArea({BsGrid::kDirections.begin(), BsGrid::kDirections.end()});
}

BsEventReturn BsElm00049::processEvent(BsEventType type, float, const BsValue&) {
    BsEventReturn answer;
    answer.destroy = type == BsEventType::Drop;
    return answer;
}
