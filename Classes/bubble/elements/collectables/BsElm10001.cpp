/*
 * Answers a collision with a skill that explodes the collider, then passes Dead to
 * processDefaults.
 */
#include "bubble/elements/collectables/BsElm10001.h"

using enum BsEventType;

void BsElm10001::processOther(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) {
    if (type == Collision) answer.add(newSkill(explodeCollider(time, data)));
    processDefaults({Dead}, type, time, data, answer);
}
