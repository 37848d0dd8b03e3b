#pragma once

#include <GLES2/gl2.h>

#include <string_view>

namespace engine {

/// The families of GL constants that material files name.
enum class GLNameKind { BlendFactor, MinFilter, MagFilter, Wrap, Face, Winding, Comparison };

/// The constant whose name, without "GL_" and in any case, is `name`; `fallback` when the family has none.
GLenum parseGLName(GLNameKind kind, std::string_view name, GLenum fallback);

}  // namespace engine
