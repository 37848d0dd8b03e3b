/*
 * Claims the target's cells at init, then answers an explosion or a fall with a report to the game
 * and the target's destruction.
 */
#include "bubble/elements/collectables/BsElm30001.h"

#include "bubble/elements/Area.h"

void BsElm30001::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    overrides.setOccArea(elements::areaOffsets(params, elements::kTriangleDown));
}

BsEventReturn BsElm30001::processEvent(BsEventType type, float, const BsValue&) {
    BsEventReturn answer;
    if (type != BsEventType::Explode && type != BsEventType::Drop) return answer;
    // The count is one per target, whether it covers three cells or seven.
    game()->invokeMethod(kReachedMethod, BsValueMap{{"delta_count", 1}, {"grid_idx", element()->getGridIndex()}});
    answer.destroy = true;
    return answer;
}
