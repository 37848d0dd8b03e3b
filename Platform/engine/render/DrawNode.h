#pragma once

#include <span>
#include <vector>

#include "engine/render/RenderCommand.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/Node.h"

namespace engine {

/// A node that keeps plain shapes and draws them with its opacity. Colours are given not premultiplied.
class DrawNode : public Node, public BlendProtocol {
public:
    static DrawNode* create(float lineWidth = 2);

    void setLineWidth(float width) { _lineWidth = width; }

    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    /// The outline through the points.
    void drawPoly(std::span<const Vec2> points, bool closed, const Color4F& color);
    /// The polygon must be convex.
    void drawSolidPoly(std::span<const Vec2> points, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, int segments, const Color4F& color);
    void clear();

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    /// The corners go round the quad; a triangle repeats one.
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);

    float _lineWidth = 2;
    BlendFunc _blendFunc;
    std::vector<Quad> _quads;
    /// One for each quad, before the node's opacity.
    std::vector<Color4B> _colors;
    QuadCommand _command;
};

}  // namespace engine
