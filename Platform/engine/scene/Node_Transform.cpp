/*
 * Turns a node's position, scale, rotation, skew and anchor into one matrix, built only when asked
 * for. The geometry setters write through _setGeometry(), which marks the transform stale when a
 * value really changes, and getNodeToParentTransform() then rebuilds its cached matrix on the next
 * request. World transforms chain those matrices up the parents. A normalized position is a
 * fraction of the parent's content size and is worked out again when that size changes.
 */
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

template <typename T>
void Node::_setGeometry(T& field, const T& value) {
    if (field == value) return;
    field = value;
    _invalidateTransform();
}

// The two marks are cleared apart: getNodeToParentTransform() resets _transformStale and leaves
// kFlagTransformDirty pending.
void Node::_invalidateTransform() {
    _transformStale = true;
    _pendingFlags |= kFlagTransformDirty;
}

void Node::setPosition(float x, float y) {
    _positionIsNormalized = false;
    _setGeometry(_position, Vec2(x, y));
}

void Node::setPositionZ(float z) {
    _setGeometry(_positionZ, z);
}

void Node::setPosition3D(const Vec3& position) {
    setPositionZ(position.z);
    setPosition(position.x, position.y);
}

void Node::setNormalizedPosition(const Vec2& fraction) {
    _normalizedPosition = fraction;
    _positionIsNormalized = true;
    _applyNormalizedPosition();
}

// Without a parent the fraction just stays stored. With (0.5, 0.5) in a parent of 200 by 100, the
// position becomes (100, 50).
void Node::_applyNormalizedPosition() {
    if (!_positionIsNormalized || !_parent) return;
    setPosition(_normalizedPosition * _parent->_contentSize.toVec2());
    // setPosition() ends the normalized mode, so without this the next resize of the parent would
    // pass the node by.
    _positionIsNormalized = true;
}

void Node::setScale(float scale) {
    _setGeometry(_scale, Vec3(scale));
}
void Node::setScale(float x, float y) {
    _setGeometry(_scale, Vec3(x, y, _scale.z));
}
void Node::setScaleX(float scale) {
    _setGeometry(_scale.x, scale);
}
void Node::setScaleY(float scale) {
    _setGeometry(_scale.y, scale);
}
void Node::setScaleZ(float scale) {
    _setGeometry(_scale.z, scale);
}

void Node::setRotation(float degrees) {
    _setGeometry(_rotationSkew, Vec2(degrees));
}
void Node::setRotationSkewX(float degrees) {
    _setGeometry(_rotationSkew.x, degrees);
}
void Node::setRotationSkewY(float degrees) {
    _setGeometry(_rotationSkew.y, degrees);
}

void Node::setRotation3D(const Vec3& degrees) {
    _setGeometry(_tilt, Vec2(degrees));
    _setGeometry(_rotationSkew, Vec2(degrees.z));
}

void Node::setRotationQuat(const Quaternion& rotation) {
    // z is taken from what is left once x is undone, which stays exact where y is a right angle and x is arbitrary.
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const double x = std::atan2(m[1][2], m[2][2]);
    const double y = std::atan2(-m[0][2], std::hypot(m[0][0], m[0][1]));
    const double z =
        std::atan2(std::sin(x) * m[2][0] - std::cos(x) * m[1][0], std::cos(x) * m[1][1] - std::sin(x) * m[2][1]);
    // z changes sign because _rotationSkew counts clockwise: a quarter turn counterclockwise about
    // z arrives here as z = 90 degrees and is stored as -90.
    setRotation3D(glm::degrees(glm::dvec3(x, y, -z)));
}

Quaternion Node::getRotationQuat() const {
    // Reads the x part of _rotationSkew alone, so it gives the full rotation only while both parts
    // are equal, as setRotation() leaves them.
    return Quaternion(glm::radians(Vec3(_tilt, -_rotationSkew.x)));
}

void Node::setSkewX(float degrees) {
    _setGeometry(_skew.x, degrees);
}
void Node::setSkewY(float degrees) {
    _setGeometry(_skew.y, degrees);
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _setGeometry(_anchorPoint, anchor);
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _setGeometry(_ignoreAnchorPointForPosition, ignore);
}

void Node::setContentSize(const Size& size) {
    // _setGeometry() has the same check but cannot keep its caller from raising the flag and
    // visiting the children.
    if (size == _contentSize) return;
    _setGeometry(_contentSize, size);
    _pendingFlags |= kFlagContentSizeDirty;
    for (Node* child : _protectedChildren) child->_applyNormalizedPosition();
    for (Node* child : _children) child->_applyNormalizedPosition();
}

Rect Node::getBoundingBox() const {
    const Rect content(Vec2(0), getContentSize());
    return content.transformed(getNodeToParentTransform());
}

void Node::setAdditionalTransform(const Mat4& transform) {
    // Starting from the identity means that a first call with the identity marks nothing stale.
    if (!_additionalTransform) _additionalTransform = std::make_unique<Mat4>(1);
    _setGeometry(*_additionalTransform, transform);
}

glm::mat3 Node::_rotationMatrix() const {
    glm::mat3 rotation(1);
    if (_rotationSkew != Vec2(0)) {
        const Vec2 angles = glm::radians(_rotationSkew);
        // Each part turns one axis. With both at 90 degrees, the x axis becomes (0, -1) and the y
        // axis (1, 0), a clockwise turn.
        rotation[0] = {std::cos(angles.y), -std::sin(angles.y), 0};
        rotation[1] = {std::sin(angles.x), std::cos(angles.x), 0};
    }
    if (_tilt != Vec2(0)) rotation *= glm::mat3_cast(Quaternion(glm::radians(Vec3(_tilt, 0))));
    return rotation;
}

const Mat4& Node::getNodeToParentTransform() const {
    if (!_transformStale) return _transform;
    _transformStale = false;

    glm::mat3 linear = _rotationMatrix();
    for (int axis = 0; axis < 3; ++axis) linear[axis] *= _scale[axis];
    if (_skew != Vec2(0)) {
        const Vec2 slopes = glm::tan(glm::radians(_skew));
        // Multiplied on the right, so skew acts before scale and rotation. A skew x of 45 degrees
        // moves the point (0, 1) to (1, 1).
        linear *= glm::mat3(1, slopes.y, 0, slopes.x, 1, 0, 0, 0, 1);
    }

    const Vec3 anchor(getAnchorPointInPoints(), 0);
    const Vec3 pivot = _ignoreAnchorPointForPosition ? getPosition3D() + anchor : getPosition3D();
    _transform = Mat4(linear);
    // Puts the anchor on the pivot whatever the rotation or scale. Unrotated at position (200,
    // 100) with the anchor at (50, 25), the origin lands on (150, 75), or on (200, 100) when the
    // anchor is ignored for position.
    _transform[3] = Vec4(pivot - linear * anchor, 1);
    if (_additionalTransform) _transform *= *_additionalTransform;
    return _transform;
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 transform = getNodeToParentTransform();
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent) {
        transform = ancestor->getNodeToParentTransform() * transform;
    }
    return transform;
}

}  // namespace engine
