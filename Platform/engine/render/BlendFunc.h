#pragma once

#include <GLES2/gl2.h>

#include "engine/render/Vertex.h"

namespace engine {

/// The source and destination blend factors, as GL numbers.
struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    static const BlendFunc kDisable;
    static const BlendFunc kAlphaPremultiplied;
    static const BlendFunc kAlphaNonPremultiplied;
    static const BlendFunc kAdditive;

    bool operator==(const BlendFunc&) const = default;

    /// Whether drawing transparent black changes nothing.
    bool leavesTargetWhenTransparent() const { return dst == GL_ONE || dst == GL_ONE_MINUS_SRC_ALPHA; }
    /// The vertex colour that gives `color` with these factors: premultiplied, unless they multiply by alpha
    /// themselves.
    Color4B vertexColorFor(const Color4B& color) const { return src == GL_SRC_ALPHA ? color : premultiplied(color); }

    /// Makes this the GL blend state.
    void apply() const;
};

inline constexpr BlendFunc BlendFunc::kDisable{GL_ONE, GL_ZERO};
inline constexpr BlendFunc BlendFunc::kAlphaPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::kAlphaNonPremultiplied{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::kAdditive{GL_SRC_ALPHA, GL_ONE};

}  // namespace engine
