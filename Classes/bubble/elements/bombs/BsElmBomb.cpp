/*
 * Routes explosions and collisions to the kind's own `goOff` and all other events to the body
 * defaults.
 */
#include "bubble/elements/bombs/BsElmBomb.h"

BsEventReturn BsElmBomb::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (setsOff(type)) {
        goOff(type, time, data, answer);
        // Set after `goOff`, so a subclass cannot keep the bomb by clearing it.
        answer.destroy = true;
    } else {
        processBodyDefaults(type, time, data, answer);
    }
    return answer;
}

void BsElmBomb::explodeShot(BsEventType type, float time, const BsValue& data, std::vector<BsEvent>& events) {
    if (type == BsEventType::Collision) events.push_back(explodeCollider(time, data));
}
