/*
 * Counts down the armoured block's hit points, copying each new value to the attribute that the
 * view reads.
 */
#include "bubble/elements/breakables/BsElm00041.h"

using enum BsEventType;

void BsElm00041::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    _hitPoints = element->getAttribute(BsAttr::kHitPoints).asInt();
}

BsEventReturn BsElm00041::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case Explode: _takeHit(answer); break;
        case Collision:
            _takeHit(answer);
            answer.add(newSkill(explodeCollider(time, data)));
            break;
        case NeighborMatchColor:
            // `insert` reports false for a match already felt, so one group touching the block
            // with several bubbles costs it one point.
            if (_matchesFelt.insert(data.as<BSE_NeighborMatchColor_Data>().matchId).second) _takeHit(answer);
            break;
        default: processBodyDefaults(type, time, data, answer);
    }
    return answer;
}

// From 2 points, the first hit stores 1 and the block stays; the second stores 0 and destroys it.
void BsElm00041::_takeHit(BsEventReturn& answer) {
    answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kHitPoints, --_hitPoints}}});
    answer.destroy = _hitPoints < 1;
}
