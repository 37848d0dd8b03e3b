#pragma once

#include <vector>

#include "engine/render/RenderCommand.h"
#include "engine/text/Font.h"

namespace engine {

class Renderer;

/// The quads of a label, in runs of one texture. It allocates nothing while the label stays as it is.
class LabelMesh {
public:
    enum class Layer { Outline, Fill };

    void clear();
    /// Glyphs are drawn in the order of adding. Their boxes are in the label's space; what lies outside `clip` is cut
    /// off.
    void add(const GlyphImage& image, Layer layer, const std::optional<Rect>& clip);
    /// Straight, not premultiplied, colours.
    void setColors(const Color4B& fill, const Color4B& outline);
    void draw(Renderer& renderer, float globalZ, const BlendFunc& blendFunc, const Mat4& transform);

private:
    struct Run {
        Texture* texture;
        Layer layer;
        size_t first;
        size_t count = 0;
        QuadCommand command;
    };

    std::vector<Quad> _quads;
    std::vector<Run> _runs;
    std::optional<std::pair<Color4B, Color4B>> _colors;
};

}  // namespace engine
