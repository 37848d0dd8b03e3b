#include "bubble/elements/collectables/BsElm10025.h"

#include "bubble/elements/Area.h"

namespace {

/// The view stays up to this long for its burst and flight.
constexpr float kViewSeconds = 10;

}  // namespace

void BsElm10025::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmCollectable::onInit(element, params, overrides);
    overrides.setOccArea(elements::areaOffsets(params, elements::kWedgeRight));
}

void BsElm10025::processOther(BsEventType, float, const BsValue&, BsEventReturn& answer) {
    if (answer.destroy) answer.actionAnimation.duration = kViewSeconds;
}
