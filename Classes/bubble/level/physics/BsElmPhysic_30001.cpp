#include "bubble/level/physics/BsElmPhysic_30001.h"

void BsElmPhysic_30001::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    const std::string area = requiredValue(params, kAreaParam).asString();
    // Only the two known areas replace the cells that the element came with: an area named otherwise keeps them, so
    // the target still stands on the board instead of covering no cell at all.
    if (area == kThreeCells) {
        overrides.setOccArea({{0, 0}, Grid_LeftBottom, Grid_RightBottom});
    } else if (area == kSevenCells) {
        std::vector<engine::Vec2> cells{{0, 0}};
        cells.insert(cells.end(), BsGrid::kDirections.begin(), BsGrid::kDirections.end());
        overrides.setOccArea(std::move(cells));
    }
}

BsEventReturn BsElmPhysic_30001::processEvent(BsEventType type, float, const BsValue&) {
    BsEventReturn answer;
    answer.destroy = type == BsEventType::Drop || type == BsEventType::Explode;
    return answer;
}
