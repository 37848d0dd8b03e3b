#pragma once

#include <GLES2/gl2.h>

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

    /// Makes this the GL blend state.
    void apply() const;
};

inline constexpr BlendFunc BlendFunc::kDisable{GL_ONE, GL_ZERO};
inline constexpr BlendFunc BlendFunc::kAlphaPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::kAlphaNonPremultiplied{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::kAdditive{GL_SRC_ALPHA, GL_ONE};

}  // namespace engine
