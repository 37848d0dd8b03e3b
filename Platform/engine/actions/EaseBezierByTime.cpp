/*
 * Bends progress through a cubic Bézier timing curve before handing it to the wrapped action.
 */
#include "engine/actions/EaseBezierByTime.h"

namespace engine {

EaseBezierByTime* EaseBezierByTime::create(ActionInterval* inner) {
    // Null also arrives here from an inner action that has no reverse, such as MoveTo, and makes
    // reverse() return null in turn.
    return inner ? autoreleased(new EaseBezierByTime(inner)) : nullptr;
}

void EaseBezierByTime::setBezierParamer(float p1x, float p1y, float p2x, float p2y) {
    _p1x = p1x;
    _p1y = p1y;
    _p2x = p2x;
    _p2y = p2y;
}

EaseBezierByTime* EaseBezierByTime::clone() const {
    auto* copy = create(_inner ? _inner->clone() : nullptr);
    // A new easing starts with all four values at 0, so they have to be carried over separately.
    if (copy) copy->setBezierParamer(_p1x, _p1y, _p2x, _p2y);
    return copy;
}

EaseBezierByTime* EaseBezierByTime::reverse() const {
    auto* reversed = create(_inner ? _inner->reverse() : nullptr);
    if (reversed) reversed->setBezierParamer(_p2y, _p2x, _p1y, _p1x);
    return reversed;
}

void EaseBezierByTime::update(float t) {
    _inner->update(easing::bezierByTime(_p1x, _p1y, _p2x, _p2y, t));
}

}  // namespace engine
