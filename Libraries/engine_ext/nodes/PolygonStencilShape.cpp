/*
 * Draws a list of triangles in white from a buffer on the GPU. setTriangles only changes the copy
 * in memory; the upload waits until the render command runs drawTriangles.
 */
#include "engine_ext/nodes/PolygonStencilShape.h"

#include "engine/render/Renderer.h"

using namespace engine;

void PolygonStencilShape::setTriangles(const std::vector<Vec2>& points) {
    _vertices.clear();
    for (const Vec2& point : points) _vertices.push_back({Vec3(point, 0), Color4B(Color3B::kWhite), {}});
    _dirty = true;
}

void PolygonStencilShape::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (_vertices.empty()) return;
    _drawTransform = transform;
    _command.init(_globalZOrder);
    if (!_command.func) _command.func = [this] { drawTriangles(); };
    renderer->addCommand(&_command);
}

void PolygonStencilShape::drawTriangles() {
    // Leaving here keeps _dirty set, so the upload is still made by the next draw that gets
    // through.
    if (!Renderer::getInstance()->applyPaint({}, _drawTransform)) return;
    // A new GL context has lost what was uploaded.
    if (std::exchange(_dirty, false) || _gpuVertices.size() != _vertices.size()) _gpuVertices.upload(_vertices);
    _gpuVertices.draw(GL_TRIANGLES);
}
