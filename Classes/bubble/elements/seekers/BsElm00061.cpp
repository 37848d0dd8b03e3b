/*
 * Opens the cage when an attribute change finds its bubble without a main element. The cage is
 * destroyed, and the same answer creates the butterflies in its cell and explodes them at that
 * very time.
 */
#include "bubble/elements/seekers/BsElm00061.h"

#include "bubble/board/BsKind.h"

using enum BsEventType;

void BsElm00061::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    _butterflyCount = butterflyCount(*element);
}

BsEventReturn BsElm00061::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == AttribsChanged && !hasMainElement()) _release(time, answer);
    processBodyDefaults(type, time, data, answer);
    return answer;
}

void BsElm00061::_release(float time, BsEventReturn& answer) const {
    answer.destroy = true;
    BSR_NewSkills_Data takeOff = newSkill();
    for (int i = 0; i < _butterflyCount; ++i) {
        const BSR_NewBubble_Data butterfly = newBubble(BsKind::kButterfly, element()->getGridIndex());
        answer.add(butterfly);
        takeOff.events.emplace_back(butterfly.bubbleId, time, BSE_Explode_Data{});
    }
    // The events name bubbles created in this same answer, so they go in behind them: a count of 2
    // gives two new bubbles, then one skill with two events.
    answer.add(takeOff);
}
