/*
 * Takes its occupied cells from the parameters at init, then turns hits into a hit-point report
 * and a destroy flag.
 */
#include "bubble/elements/tough/BsElm10030.h"

#include "bubble/elements/Area.h"

using enum BsEventType;

void BsElm10030::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmTough::onInit(element, params, overrides);
    overrides.setOccArea(elements::areaOffsets(params, elements::kTriangleDown));
}

BsEventReturn BsElm10030::processEvent(BsEventType type, float, const BsValue&) {
    BsEventReturn answer;
    if (type == Explode || type == Drop) {
        _hitPoints = 0;
        reportBlood(answer, _hitPoints);
        answer.destroy = true;
    } else if (type == Collision) {
        // Two collisions take the points from 2 to 1 to 0; decrementing first lets the report and
        // the test below see the same value.
        reportBlood(answer, --_hitPoints);
        answer.destroy = _hitPoints <= 0;
    }
    return answer;
}
