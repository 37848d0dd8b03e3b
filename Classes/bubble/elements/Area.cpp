/*
 * Turns an element's area parameter into the offsets it covers: the seven of kFlower when large,
 * otherwise the caller's own small shape.
 */
#include "bubble/elements/Area.h"

namespace elements {

bool isLargeArea(const BsValueMap& params) {
    const BsValue& area = optionalValue(params, kAreaParam);
    return area.getType() == BsValue::Type::String && area.asString() == kLargeArea;
}

std::vector<engine::Vec2> areaOffsets(const BsValueMap& params, std::span<const engine::Vec2> small) {
    if (isLargeArea(params)) return {kFlower.begin(), kFlower.end()};
    return {small.begin(), small.end()};
}

}  // namespace elements
