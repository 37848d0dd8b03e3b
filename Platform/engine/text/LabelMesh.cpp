/*
 * Builds a label's glyph quads and hands them to the renderer in batches. Adding a glyph extends
 * the last run or opens a new one, and drawing issues one command per run. Colours are filled in
 * by a separate step, which has to follow the last add and come before draw.
 */
#include "engine/text/LabelMesh.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

Vertex vertexAt(Vec2 point, const GlyphImage& image) {
    const Rect& box = image.box;
    const Size& size = image.pixels.size;
    // Measured from the top left of the whole glyph, so a clipped corner samples inside the
    // picture and nothing is squeezed.
    const Vec2 upright = Vec2(point.x - box.minX(), box.maxY() - point.y) / box.size.toVec2() * size.toVec2();
    // A rotated picture lies on its side: for a size of 10 by 20, the upright corner (0, 0) is
    // found at (20, 0).
    const Vec2 pixel = image.pixels.origin + (image.rotated ? Vec2(size.height - upright.y, upright.x) : upright);
    return {Vec3(point, 0), {}, pixel / image.texture->getContentSize().toVec2()};
}

}  // namespace

void LabelMesh::clear() {
    _quads.clear();
    _runs.clear();
}

void LabelMesh::add(const GlyphImage& image, Layer layer, const std::optional<Rect>& clip) {
    const Rect shown = clip ? image.box.intersected(*clip) : image.box;
    if (shown.size.width <= 0 || shown.size.height <= 0) return;

    // Only the last run can grow, because a run is a contiguous range of quads and drawing order
    // must hold.
    if (_runs.empty() || _runs.back().texture != image.texture || _runs.back().layer != layer) {
        _runs.push_back({image.texture, layer, _quads.size()});
    }
    ++_runs.back().count;
    const auto at = [&](float x, float y) { return vertexAt({x, y}, image); };
    _quads.push_back({at(shown.minX(), shown.maxY()), at(shown.minX(), shown.minY()), at(shown.maxX(), shown.maxY()),
                      at(shown.maxX(), shown.minY())});
    // New quads have no label colour yet, so the next setColors must not return early.
    _colors.reset();
}

void LabelMesh::setColors(const Color4B& fill, const Color4B& outline) {
    if (_colors == std::pair(fill, outline)) return;
    _colors = {fill, outline};
    for (const Run& run : _runs) {
        Color4B color = run.layer == Layer::Fill ? fill : outline;
        if (run.texture->hasPremultipliedAlpha()) color = premultiplied(color);
        for (Quad& quad : std::span(_quads).subspan(run.first, run.count)) {
            quad.tl.color = quad.bl.color = quad.tr.color = quad.br.color = color;
        }
    }
}

void LabelMesh::draw(Renderer& renderer, float globalZ, const BlendFunc& blendFunc, const Mat4& transform) {
    for (Run& run : _runs) {
        const auto quads = std::span(_quads).subspan(run.first, run.count);
        run.command.init(globalZ, run.texture, nullptr, blendFunc, quads, transform);
        renderer.addCommand(&run.command);
    }
}

}  // namespace engine
