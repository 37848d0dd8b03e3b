/*
 * Cuts a sprite's picture down to the share given by a percentage and queues the result as quads.
 * draw() rebuilds the quads on each call, through buildBar() or buildSweep(), and both place their
 * corners with vertexAt(). The quads and the command are members because the renderer only borrows
 * them until the frame is drawn.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr float kFullTurn = 2 * kPi;
/// Clockwise from twelve o'clock.
const Vec2 kCorners[] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};

/// Where a ray from `center` leaves the unit square.
Vec2 edgePoint(const Vec2& center, const Vec2& direction) {
    float distance = std::numeric_limits<float>::max();
    for (int axis : {0, 1}) {
        // An axis the ray barely moves along sets no limit, and dividing by it would blow up. The
        // nearer of the remaining sides wins: from (0.5, 0.5) along (1, 0) the distance is 0.5,
        // which gives (1, 0.5).
        if (std::abs(direction[axis]) < 1e-6f) continue;
        distance = std::min(distance, ((direction[axis] > 0) - center[axis]) / direction[axis]);
    }
    return center + direction * distance;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* timer = engine::create<ProgressTimer>();
    timer->setSprite(sprite);
    return timer;
}

ProgressTimer::ProgressTimer() {
    Node::setAnchorPoint(Vec2(0.5f));
}

void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    resetBySpriteFrame();
}

void ProgressTimer::resetBySpriteFrame() {
    if (_sprite) setContentSize(_sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) {
    // The comparison is false for NaN too, which therefore becomes 0.
    _percentage = percentage > 0 ? std::min(percentage, 100.0f) : 0;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = glm::clamp(midpoint, 0.0f, 1.0f);
}

Vertex ProgressTimer::vertexAt(const Vec2& fraction) const {
    Rect picture = _sprite->getPictureRect();
    Vec2 source = fraction;
    for (int axis : {0, 1}) {
        if (!(axis == 0 ? _sprite->isFlippedX() : _sprite->isFlippedY())) continue;
        source[axis] = 1 - source[axis];
        // A flip also mirrors where the picture lies within the content: 60 wide at 10 in a
        // content of 100 moves to 100 - 60 - 10 = 30.
        picture.origin[axis] = (_sprite->getContentSize().toVec2() - picture.size.toVec2() - picture.origin)[axis];
    }
    return {Vec3(picture.origin + fraction * picture.size.toVec2(), 0), {}, _sprite->getTexCoordAt(source)};
}

void ProgressTimer::buildBar() {
    // With rate (1, 0) at 25 percent, x gets 1 - 0.75 = 0.25 and y stays 1.
    const Vec2 extent = glm::clamp(1.0f - _barChangeRate * (1 - _percentage / 100), 0.0f, 1.0f);
    // The bar is centred on the midpoint, then pushed back inside the sprite. An extent of 0.25
    // starts at 0.375 for midpoint 0.5, but at 0 for midpoint 0, so that it grows from the left
    // edge.
    const Vec2 low = glm::clamp(_midpoint - extent / 2.0f, Vec2(0), 1.0f - extent);
    const Vec2 high = low + extent;
    _quads.push_back({vertexAt({low.x, high.y}), vertexAt(low), vertexAt(high), vertexAt({high.x, low.y})});
}

void ProgressTimer::buildSweep() {
    // An anticlockwise sweep is the mirror image of a clockwise one.
    const auto oriented = [this](const Vec2& point) { return _reverse ? Vec2(1 - point.x, point.y) : point; };
    const Vec2 center = oriented(_midpoint);
    Vertex previous = vertexAt(oriented({center.x, 1}));
    const auto sweepTo = [&](const Vec2& point) {
        const Vertex next = vertexAt(oriented(point));
        // Giving `next` twice folds the quad into a single triangle.
        _quads.push_back({vertexAt(_midpoint), previous, next, next});
        previous = next;
    };

    const float angle = kFullTurn * _percentage / 100;
    for (const Vec2& corner : kCorners) {
        const Vec2 towards = glm::abs(corner - center);
        // The side is taken from the corner, not from the sign of the difference, so that with the
        // midpoint on the left edge the top left corner counts as a full turn and not as 0. At 50
        // percent with a central midpoint, the corners at 45 and 135 degrees are passed, 225 stops
        // the loop, and the last triangle ends at the middle of the bottom edge.
        const float fromUp = std::atan2(towards.x, corner.y > 0 ? towards.y : -towards.y);
        if ((corner.x > 0 ? fromUp : kFullTurn - fromUp) > angle) break;
        sweepTo(corner);
    }
    sweepTo(edgePoint(center, {std::sin(angle), std::cos(angle)}));
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (!_sprite || !_sprite->getTexture()) return;
    _quads.clear();
    if (_type == Type::Bar) {
        buildBar();
    } else if (_percentage > 0) {
        buildSweep();
    }
    if (_quads.empty()) return;

    const Color4F own(Color4B(getDisplayedColor(), getDisplayedOpacity()));
    const Color4F tint(Color4B(_sprite->getColor(), _sprite->getOpacity()));
    // Channels multiply as fractions, so half over half leaves a quarter. Premultiplying comes
    // last, to use the combined alpha.
    const Color4B color = Color4F(own.r * tint.r, own.g * tint.g, own.b * tint.b, own.a * tint.a).toBytes();
    for (Quad& quad : _quads) quad.setColor(_sprite->isOpacityModifyRGB() ? premultiplied(color) : color);
    _command.init(_globalZOrder, _sprite->getTexture(), getProgramState(), _sprite->getBlendFunc(), _quads, transform);
    renderer->addCommand(&_command);
}

bool ProgressTimer::useMergedAtlases(const std::set<std::string>& atlases) {
    if (!_sprite || !_sprite->useMergedAtlases(atlases)) return false;
    resetBySpriteFrame();
    return true;
}

}  // namespace engine
