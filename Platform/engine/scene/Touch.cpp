/*
 * Stores a touch's points as the view gives them and converts them through the director each time
 * a world point is asked for.
 */
#include "engine/scene/Touch.h"

#include "engine/scene/Director.h"

namespace engine {

void Touch::setTouchInfo(int id, float x, float y, float force, float maxForce) {
    _id = id;
    _force = force;
    _maxForce = maxForce;
    _previousPoint = std::exchange(_point, Vec2(x, y));
    // On the first call _previousPoint has just received the initial zero, so it is overwritten to
    // make getDelta() start at zero.
    if (!std::exchange(_started, true)) _startPoint = _previousPoint = _point;
}

Vec2 Touch::getLocation() const {
    return Director::getInstance()->convertToGL(_point);
}
Vec2 Touch::getPreviousLocation() const {
    return Director::getInstance()->convertToGL(_previousPoint);
}
Vec2 Touch::getStartLocation() const {
    return Director::getInstance()->convertToGL(_startPoint);
}

}  // namespace engine
