/*
 * Records the world positions of a moving head and draws them as a triangle strip that fades from
 * its tail. Each update ages the points, drops the dead ones, perhaps lays a new one at the head,
 * and then refreshes the strip and its texture coordinates. Points, states and vertices are
 * parallel arrays, oldest first, with two vertices to a point; resize and fadePoints keep their
 * lengths in step.
 */
#include "engine_ext/nodes/MotionStreakEasy.h"

#include "engine/render/LineStrip.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

using namespace engine;

MotionStreakEasy* MotionStreakEasy::create(float fade, float minSeg, float stroke, const Color3B& color,
                                           const std::string& file) {
    return create(fade, minSeg, stroke, color, TextureCache::getInstance()->addImage(file));
}

MotionStreakEasy* MotionStreakEasy::create(float fade, float minSeg, float stroke, const Color3B& color,
                                           Texture* texture) {
    auto* streak = autoreleased(new MotionStreakEasy);
    return streak->initWithFade(fade, minSeg, stroke, color, texture) ? streak : nullptr;
}

bool MotionStreakEasy::initWithFade(float fade, float minSeg, float stroke, const Color3B& color,
                                    const std::string& file) {
    return initWithFade(fade, minSeg, stroke, color, TextureCache::getInstance()->addImage(file));
}

bool MotionStreakEasy::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture* texture) {
    // Written as a negation so that a NaN fade is refused too.
    if (!texture || !(fade > 0)) return false;
    const float segment = minSeg == kAutomaticSegment ? stroke / 5 : minSeg;
    const float framesPerSecond = 1 / Director::getInstance()->getAnimationInterval();
    _stroke = stroke;
    _minSegmentSquared = segment * segment;
    _fadeDelta = 1 / fade;
    // The points that can be alive at one a frame, plus two: a fade of 0.5 s at 32 frames a second
    // gives 16 + 2 = 18.
    _maxPoints = static_cast<size_t>(static_cast<double>(fade) * framesPerSecond) + 2;
    resize(_maxPoints);  // So that updates never allocate.
    reset();
    _scratchStrip.resize(2 * _maxPoints);

    _command.func = [this] {
        Renderer::getInstance()->drawArrays(GL_TRIANGLE_STRIP, _vertices, {_texture, getProgramState(), _blendFunc},
                                            Mat4(1));
    };
    setIgnoreAnchorPointForPosition(true);
    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

// The laid points are already in world space, so the node adds no transform of its own; update
// converts the head through the parent instead.
const Mat4& MotionStreakEasy::getNodeToParentTransform() const {
    static const Mat4 kIdentity(1);
    return kIdentity;
}

void MotionStreakEasy::resize(size_t points) {
    _points.resize(points);
    _states.resize(points, 1);
    _vertices.resize(2 * points, {{}, Color4B(getDisplayedColor()), {}});
}

void MotionStreakEasy::tintWithColor(const Color3B& color) {
    setColor(color);
    // Each vertex keeps its alpha, which holds the fade of its point.
    for (Vertex& vertex : _vertices) vertex.color = Color4B(color, vertex.color.a);
}

void MotionStreakEasy::fadePoints(float dt) {
    for (float& state : _states) state -= dt * _fadeDelta;
    // Every point starts at 1 and loses the same amount, so the faded ones are always the oldest
    // and their count is the length of the front part to erase. With a fade of 0.5 s, a step of
    // 0.125 s takes 0.25, and a new point drops to 0.75, an alpha of 191.
    const auto faded = std::ranges::count_if(_states, [](float state) { return state <= 0; });
    _states.erase(_states.begin(), _states.begin() + faded);
    _points.erase(_points.begin(), _points.begin() + faded);
    _vertices.erase(_vertices.begin(), _vertices.begin() + 2 * faded);
    for (size_t i = 0; i < _vertices.size(); ++i) _vertices[i].color.a = static_cast<uint8_t>(_states[i / 2] * 255);
}

bool MotionStreakEasy::isFarEnough(Vec2 head) const {
    for (size_t back = 1; back <= std::min<size_t>(2, _points.size()); ++back) {
        const Vec2 step = head - _points[_points.size() - back];
        // The last point must be one segment away and the one before it about 1.41 segments, which
        // also turns down sharp reversals. For a segment of 10 the squared limits are 100 and 200.
        if (glm::dot(step, step) < static_cast<float>(back) * _minSegmentSquared) return false;
    }
    return true;
}

void MotionStreakEasy::widenFrom(size_t first) {
    if (_points.size() < 2) return;
    lineToStrip(_points, _stroke, _scratchStrip, first);
    for (size_t i = 2 * first; i < _vertices.size(); ++i) _vertices[i].position = Vec3(_scratchStrip[i], 0);
}

void MotionStreakEasy::update(float dt) {
    if (!started) return;
    fadePoints(dt);

    const Vec2 head = _parent ? _parent->convertToWorldSpace(_position) : _position;
    if (const size_t index = _points.size(); index < _maxPoints && isFarEnough(head)) {
        resize(index + 1);
        _points[index] = head;
        // Forces new texture coordinates: when one point fades and another is laid in the same
        // frame, the count alone would look unchanged.
        _texturedPoints = 0;
        // A lone point has no direction to be widened along, so the first is widened together with
        // the second.
        if (_fastMode) widenFrom(index == 1 ? 0 : index);
    }
    if (!_fastMode) widenFrom(0);

    if (std::exchange(_texturedPoints, _points.size()) == _points.size()) return;
    // The remainder picks the side of the ribbon and the quotient the point: four points get 0,
    // 0.25, 0.5 and 0.75 along the texture.
    for (size_t i = 0; i < _vertices.size(); ++i) _vertices[i].texCoord = Vec2(i % 2, i / 2) / Vec2(1, _points.size());
}

void MotionStreakEasy::draw(Renderer* renderer, const Mat4&, uint32_t) {
    if (_points.size() < 2) return;
    _command.init(_globalZOrder);
    renderer->addCommand(&_command);
}
