/*
 * Spreads 92 coloured bubbles over a globe, and lets touches turn it or remove groups of one
 * colour. Each bubble keeps its unturned place; the one shared rotation is applied when the nodes
 * are placed and when a tap is tested. A drag changes that rotation at once and leaves a velocity
 * on release, which the scheduled update spends frame by frame. A tap finds a bubble, then its
 * connected group, and marks the group as removed without shortening the list, so that ids stay
 * valid as indices.
 */
#include "bubble/level/physics/BsGameLayerSphere.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <queue>

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/render/DrawNode.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Touch.h"

using namespace engine;

namespace {

constexpr float kSphereRadius = 200;
constexpr int kBubbleCount = 92;
constexpr float kBubbleRadius = 18;
constexpr int kCircleSides = 20;
// In radians, about 137.5 degrees. Turning by it from one point to the next keeps the points from
// lining up in columns.
constexpr float kGoldenAngle = 2.3999631f;

/// A touch that travels further is a drag.
constexpr float kTapTravel = 8;
constexpr float kDegreesPerPoint = 0.3f;
/// The share of the last movement that goes on after a release, and the share of that kept each frame.
constexpr float kFlingShare = 0.3f;
constexpr float kInertia = 0.95f;
// The square of 0.1 points a frame, so that the speed can be compared without a square root.
constexpr float kRestingSpeedSquared = 0.01f;
constexpr float kVanishSeconds = 0.25f;

/// 0 at the back of the globe and 1 at its front.
float depthOf(const Vec3& point) {
    return (point.z + kSphereRadius) / (2 * kSphereRadius);
}

// Half size at the back, 0.75 at the rim where z is 0, and full size at the front.
float scaleOf(const Vec3& point) {
    return 0.5f + 0.5f * depthOf(point);
}

}  // namespace

const std::array<Color4F, 6> BsGameLayerSphere::BUBBLE_COLORS = {{{1, 0.2f, 0.2f, 1},
                                                                  {0.2f, 0.8f, 0.2f, 1},
                                                                  {0.2f, 0.4f, 1, 1},
                                                                  {1, 0.9f, 0.1f, 1},
                                                                  {0.8f, 0.2f, 0.8f, 1},
                                                                  {1, 0.6f, 0.1f, 1}}};

bool BsGameLayerSphere::init() {
    if (!Layer::init()) return false;
    addChild(LayerColor::create({20, 20, 40, 255}), 0);
    _sphereRoot = Node::create();
    _sphereRoot->setPosition(getContentSize().toVec2() / 2.0f);
    addChild(_sphereRoot, 1);
    _initSphereBubbles();
    // The new nodes have no place on the globe until this call.
    _updateBubblePositions();
    schedule("sphere_update", [this](float dt) { _update(dt); });
    setTouchEnabled(true);
    return true;
}

// Walks down a spiral from the top pole (y = 1 for the first point) to the bottom one (y = -1 for
// the last) in equal steps of y, which gives each point an equal share of the surface. `count`
// must be at least 2, because the step divides by `count - 1`.
void BsGameLayerSphere::_generateSpherePoints(int count, float radius, std::vector<Vec3>& points,
                                              std::vector<Vec2>& angles) {
    points.clear();
    angles.clear();
    for (int i = 0; i < count; ++i) {
        const float turn = static_cast<float>(i) * kGoldenAngle;
        const float y = 1 - 2 * static_cast<float>(i) / static_cast<float>(count - 1);
        const float ring = std::sqrt(1 - y * y);
        const Vec3 direction(std::cos(turn) * ring, y, std::sin(turn) * ring);
        points.push_back(direction * radius);
        angles.emplace_back(std::atan2(direction.z, direction.x), std::acos(y));
    }
}

void BsGameLayerSphere::_initSphereBubbles() {
    std::vector<Vec3> points;
    std::vector<Vec2> angles;
    _generateSpherePoints(kBubbleCount, kSphereRadius, points, angles);
    for (int id = 0; id < kBubbleCount; ++id) {
        const int colorIndex = Random::range(0, BUBBLE_COLORS.size() - 1);
        _bubbles.push_back({colorIndex, points[id], angles[id], _createBubbleNode(colorIndex, kBubbleRadius)});
        _sphereRoot->addChild(_bubbles.back().node);
    }
}

Node* BsGameLayerSphere::_createBubbleNode(int colorIndex, float radius) {
    const Color4F& color = BUBBLE_COLORS[colorIndex % BUBBLE_COLORS.size()];
    std::array<Vec2, kCircleSides> rim;
    for (int k = 0; k < kCircleSides; ++k)
        rim[k] = rotated({radius, 0}, 2 * kPi * static_cast<float>(k) / kCircleSides);

    DrawNode* node = DrawNode::create();
    node->drawSolidPoly(rim, color);
    node->drawPoly(rim, true, {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1});
    node->drawSolidCircle(Vec2(-0.2f, 0.25f) * radius, 0.4f * radius, kCircleSides, {1, 1, 1, 0.3f});
    return node;
}

void BsGameLayerSphere::_turnBy(const Vec2& drag) {
    const Vec2 radians = glm::radians(drag * kDegreesPerPoint);
    // The new turn is multiplied on the left, so its axes are those of the screen however far the
    // globe has turned already. A drag of 10 points to the right turns it 3 degrees about y.
    // Normalizing stops rounding errors from piling up over many small turns.
    _rotation = glm::normalize(glm::angleAxis(radians.x, Vec3(0, 1, 0)) * glm::angleAxis(-radians.y, Vec3(1, 0, 0)) *
                               _rotation);
    _updateBubblePositions();
}

void BsGameLayerSphere::_updateBubblePositions() {
    for (const SphereBubble& bubble : _bubbles) {
        // A removed bubble has given up its node, so this test must come before any use of it.
        if (!bubble.alive) continue;
        const Vec3 point = _rotation * bubble.position;
        bubble.node->setPosition3D(point);
        bubble.node->setScale(scaleOf(point));
        bubble.node->setOpacity(static_cast<uint8_t>((0.3f + 0.7f * depthOf(point)) * 255));
        bubble.node->setLocalZOrder(static_cast<int>(depthOf(point) * 1000));
    }
}

bool BsGameLayerSphere::onTouchBegan(Touch*, Event*) {
    _dragging = false;
    _dragDistance = 0;
    _lastDelta = _velocity = Vec2(0);
    return true;
}

void BsGameLayerSphere::onTouchMoved(Touch* touch, Event*) {
    // Adds up the length of the path, not the distance from the start, so a touch that has become
    // a drag stays one even if the finger comes back.
    _dragDistance += glm::length(touch->getDelta());
    _dragging = _dragDistance > kTapTravel;
    if (!_dragging) return;
    _lastDelta = touch->getDelta();
    _turnBy(_lastDelta);
}

void BsGameLayerSphere::onTouchEnded(Touch* touch, Event*) {
    // Clearing the flag also lets `_update` run again, which stands still during a drag. A last
    // movement of 10 points leaves 3 points a frame, and the globe rests after 67 frames.
    if (std::exchange(_dragging, false)) {
        _velocity = _lastDelta * kFlingShare;
    } else if (const int id = _hitTestBubble(touch->getLocation()); id >= 0) {
        const std::set<int> group = _findConnectedSameColor(id);
        if (group.size() > 1) _eliminateBubbles(group);
    }
}

void BsGameLayerSphere::_update(float) {
    if (_dragging || glm::dot(_velocity, _velocity) <= kRestingSpeedSquared) return;
    _turnBy(_velocity);
    _velocity *= kInertia;
}

int BsGameLayerSphere::_hitTestBubble(const Vec2& location) const {
    const Vec2 local = _sphereRoot->convertToNodeSpace(location);
    int nearest = -1;
    float nearestZ = -1;
    for (int id = 0; id < kBubbleCount; ++id) {
        const Vec3 point = _rotation * _bubbles[id].position;
        if (!_bubbles[id].alive || point.z < 0 || point.z <= nearestZ) continue;
        // Compares on the flat screen, with a reach half as large again as the drawn radius: 27
        // points at the front and about 20 at the rim. Where bubbles overlap, the one with the
        // greater z wins.
        if (glm::distance(Vec2(point), local) >= kBubbleRadius * 1.5f * scaleOf(point)) continue;
        nearest = id;
        nearestZ = point.z;
    }
    return nearest;
}

bool BsGameLayerSphere::_isNeighbor(int a, int b) const {
    // Somewhat more than the spacing of evenly spread points.
    const float reach = kSphereRadius * 2 * std::sqrt(4.0f / kBubbleCount) * 1.3f;
    // The unturned places will do, since a rotation changes no distance. With 92 bubbles the reach
    // is about 108 points. A removed bubble is nobody's neighbour, so a group can't connect
    // through the gap that it left.
    return _bubbles[a].alive && _bubbles[b].alive && glm::distance(_bubbles[a].position, _bubbles[b].position) < reach;
}

std::set<int> BsGameLayerSphere::_findConnectedSameColor(int id) const {
    std::set<int> group{id};
    for (std::queue<int> open({id}); !open.empty(); open.pop()) {
        for (int other = 0; other < kBubbleCount; ++other) {
            if (_bubbles[other].colorIndex != _bubbles[id].colorIndex || !_isNeighbor(open.front(), other)) continue;
            // The set doubles as the list of visited bubbles: only a first insertion is queued, so
            // each bubble is expanded once and the search ends.
            if (group.insert(other).second) open.push(other);
        }
    }
    return group;
}

void BsGameLayerSphere::_eliminateBubbles(const std::set<int>& ids) {
    for (const int id : ids) {
        if (!std::exchange(_bubbles[id].alive, false)) continue;
        auto* vanish = Spawn::create(ScaleTo::create(kVanishSeconds, 0), FadeOut::create(kVanishSeconds));
        // The entry lets go of the node, which removes itself after the animation. Until then
        // `_updateBubblePositions` passes it over, and so doesn't overwrite its shrinking scale
        // and fading opacity.
        std::exchange(_bubbles[id].node, nullptr)->runAction(Sequence::create(vanish, RemoveSelf::create()));
    }
}
