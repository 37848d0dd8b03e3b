#pragma once

#include <vector>

#include "engine/render/RenderCommand.h"
#include "engine/render/VertexArray.h"
#include "engine/scene/Node.h"

/// The stencil of a polygon clipping node: its triangles, kept on the GPU and drawn in one call.
class PolygonStencilShape : public engine::Node {
public:
    static PolygonStencilShape* create() { return engine::create<PolygonStencilShape>(); }

    /// Three points a triangle, in the node's space.
    void setTriangles(const std::vector<engine::Vec2>& points);
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

private:
    void drawTriangles();

    std::vector<engine::Vertex> _vertices;
    /// The triangles must be uploaded before the next draw.
    bool _dirty = true;
    engine::VertexArray _gpuVertices;
    engine::CustomCommand _command;
    engine::Mat4 _drawTransform{1};
};
