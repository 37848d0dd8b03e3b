/*
 * Keeps the timer's count, which starts from the element's attribute and drops by one each round.
 * An explosion or a colour match destroys the timer before that.
 */
#include "bubble/elements/countdowns/BsElm20003.h"

#include "bubble/board/BsKind.h"

using enum BsEventType;

void BsElm20003::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    _hitPoints = element->getAttribute(BsAttr::kHitPoints).asInt();
}

BsEventReturn BsElm20003::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode || type == MatchColor;
    if (type == Round) _countDown(answer);
    processCoverDefaults(type, time, data, answer);
    return answer;
}

void BsElm20003::_countDown(BsEventReturn& answer) {
    // The view reads the count from this attribute, so each change must be sent.
    answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kHitPoints, --_hitPoints}}});
    // From 2 to 1 the answer ends here; from 1 to 0 the bubble is replaced.
    if (_hitPoints > 0) return;
    answer.destroy = true;
    answer.add(newSkill({element()->getBubble(), board()->getTime(), BSE_Drop_Data{}}));
    BSR_NewBubble_Data stone = newBubble(BsKind::kStone, element()->getGridIndex());
    stone.elements[0].initParams.initialParams["ignore_exp"] = true;
    answer.add(stone);
}
