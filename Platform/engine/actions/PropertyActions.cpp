/*
 * PropertyAction reads the property when the action starts, asks for the end value and writes a
 * linear mix of the two on each update. Its subclasses supply the reading and writing, and the
 * rotations also their own end value. ActionFloat stands apart: it sets no property and hands its
 * number to a function.
 */
#include "engine/actions/PropertyActions.h"

#include <cmath>

#include "base/Numbers.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

/// Saturates, because an easing may overshoot; a NaN, which no range check stops, reads as 0.
uint8_t toByte(float value) {
    return base::truncate<uint8_t>(value);
}

}  // namespace

void PropertyAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The base call has to come first, because read() uses _target.
    _start = read();
    _end = endValue(_start);
}

void PropertyAction::update(float t) {
    // The end is written as it is, since the sum could miss it by a rounding error.
    write(t == 1 ? _end : _start + (_end - _start) * t);
}

Vec3 ScaleTo::read() const {
    return {_target->getScaleX(), _target->getScaleY(), _target->getScaleZ()};
}

void ScaleTo::write(const Vec3& value) {
    _target->setScaleX(value.x);
    _target->setScaleY(value.y);
    _target->setScaleZ(value.z);
}

Vec3 RotateBy::read() const {
    return {_target->getRotationSkewX(), _target->getRotationSkewY(), 0};
}

void RotateBy::write(const Vec3& value) {
    if (value.x == value.y) {
        _target->setRotation(value.x);
    } else {
        _target->setRotationSkewX(value.x);
        _target->setRotationSkewY(value.y);
    }
}

Vec3 RotateTo::endValue(const Vec3& start) const {
    // One turn is taken off at most, so an angle far beyond 360 still spins the node.
    const auto shorter = [](float from, float to) {
        // From 350 to 10, turn is -340, more than half a circle, so 20 is added instead and the
        // node ends at 370. From 0 to 720 it is cut to 360, one full spin.
        const float turn = to - std::fmod(from, 360.0f);
        return from + (std::abs(turn) > 180 ? turn - std::copysign(360.0f, turn) : turn);
    };
    return {shorter(start.x, _argument.x), shorter(start.y, _argument.y), 0};
}

Vec3 SkewTo::read() const {
    return {_target->getSkewX(), _target->getSkewY(), 0};
}

void SkewTo::write(const Vec3& value) {
    _target->setSkewX(value.x);
    _target->setSkewY(value.y);
}

Vec3 FadeTo::read() const {
    return Vec3(_target->getOpacity());
}

void FadeTo::write(const Vec3& value) {
    _target->setOpacity(toByte(value.x));
}

Vec3 TintTo::read() const {
    const Color3B color = _target->getColor();
    return {color.r, color.g, color.b};
}

void TintTo::write(const Vec3& value) {
    _target->setColor({toByte(value.r), toByte(value.g), toByte(value.b)});
}

void ActionFloat::update(float t) {
    // std::lerp gives exactly _from at 0 and _to at 1.
    if (_callback) _callback(std::lerp(_from, _to, t));
}

}  // namespace engine
