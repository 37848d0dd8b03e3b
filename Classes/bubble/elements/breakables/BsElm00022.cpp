/*
 * Pops the foam on a hit, a blast or a crowded cell.
 */
#include "bubble/elements/breakables/BsElm00022.h"

using enum BsEventType;

BsEventReturn BsElm00022::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case Explode:
        case Collision: answer.destroy = true; break;
        // The foam's own bubble counts as one, so only a second occupant pops it.
        case GridOccChanged: answer.destroy = board()->findBubblesCount(element()->getGridIndex()) > 1; break;
        default: processBodyDefaults(type, time, data, answer);
    }
    return answer;
}
