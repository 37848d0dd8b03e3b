/*
 * Breaks lines, polygons and circles into quads and queues them as one command. Shapes reach the
 * two vectors through addQuad, which appends one quad and one colour, so both keep the same length
 * and index. The shapes stay until clear, and draw can run on them again and again.
 */
#include "engine/render/DrawNode.h"

#include "engine/render/LineStrip.h"
#include "engine/render/Renderer.h"

namespace engine {

DrawNode* DrawNode::create(float lineWidth) {
    DrawNode* node = engine::create<DrawNode>();
    node->setLineWidth(lineWidth);
    return node;
}

void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
    // The last two corners swap places: callers go round the quad, while it is stored in zigzag
    // order, a, b, d, c.
    _quads.push_back({{Vec3(a, 0)}, {Vec3(b, 0)}, {Vec3(d, 0)}, {Vec3(c, 0)}});
    _colors.push_back(color.toBytes());
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    const Vec2 ends[] = {from, to};
    Vec2 strip[4];
    lineToStrip(ends, _lineWidth, strip);
    addQuad(strip[0], strip[1], strip[3], strip[2], color);
}

void DrawNode::drawPoly(std::span<const Vec2> points, bool closed, const Color4F& color) {
    for (size_t i = 1; i < points.size(); ++i) drawLine(points[i - 1], points[i], color);
    // With two points a closing line would only retrace the first.
    if (closed && points.size() > 2) drawLine(points.back(), points.front(), color);
}

void DrawNode::drawSolidPoly(std::span<const Vec2> points, const Color4F& color) {
    for (size_t i = 2; i < points.size(); i += 2) {
        // A fan around the first point, two triangles to a quad: five points give 0, 1, 2, 3 and
        // then 0, 3, 4, 4.
        addQuad(points[0], points[i - 1], points[i], points[std::min(i + 1, points.size() - 1)], color);
    }
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, int segments, const Color4F& color) {
    std::vector<Vec2> points;
    for (int i = 0; i < segments; ++i) points.push_back(center + rotated({radius, 0}, 2 * kPi * i / segments));
    drawSolidPoly(points, color);
}

void DrawNode::clear() {
    _quads.clear();
    _colors.clear();
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (_quads.empty()) return;
    const int opacity = getDisplayedOpacity();
    for (size_t i = 0; i < _quads.size(); ++i) {
        // Starts from the stored colour, so opacity does not build up over draws: alpha 128 at
        // opacity 128 gives 64 each time.
        const auto alpha = static_cast<uint8_t>(_colors[i].a * opacity / 255);
        _quads[i].setColor(_blendFunc.vertexColorFor(Color4B(_colors[i].rgb(), alpha)));
    }
    _command.init(_globalZOrder, nullptr, getProgramState(), _blendFunc, _quads, transform);
    renderer->addCommand(&_command);
}

}  // namespace engine
