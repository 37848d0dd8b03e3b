#include "bubble/level/physics/BsElmPhysic_30001.h"

void BsElmPhysic_30001::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    overrides.overrideOccArea = true;
    const std::string area = requiredValue(params, kAreaParam).asString();
    if (area == kThreeCells) {
        overrides.occArea = {{0, 0}, Grid_LeftBottom, Grid_RightBottom};
    } else if (area == kSevenCells) {
        overrides.occArea = {{0, 0}};
        overrides.occArea.insert(overrides.occArea.end(), BsGrid::kDirections.begin(), BsGrid::kDirections.end());
    }
}

BsEventReturn BsElmPhysic_30001::processEvent(BsEventType type, float, const BsValue&) {
    BsEventReturn answer;
    answer.destroy = type == BsEventType::Drop || type == BsEventType::Explode;
    return answer;
}
