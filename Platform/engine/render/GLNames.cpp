/*
 * Looks up GL constants by name in a fixed table, scanned from the top until both family and name
 * match. The caller supplies the result for a name that is not found, so nothing is reported here.
 */
#include "engine/render/GLNames.h"

#include "base/Strings.h"

namespace engine {
namespace {

using enum GLNameKind;

// The family is part of the key because names repeat: NEAREST and LINEAR stand under both
// MinFilter and MagFilter. Names must be in upper case here, or the lookup cannot match them.
constexpr struct {
    GLNameKind kind;
    std::string_view name;
    GLenum value;
} kNames[] = {
    {BlendFactor, "ZERO", GL_ZERO},
    {BlendFactor, "ONE", GL_ONE},
    {BlendFactor, "SRC_COLOR", GL_SRC_COLOR},
    {BlendFactor, "ONE_MINUS_SRC_COLOR", GL_ONE_MINUS_SRC_COLOR},
    {BlendFactor, "SRC_ALPHA", GL_SRC_ALPHA},
    {BlendFactor, "ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA},
    {BlendFactor, "DST_ALPHA", GL_DST_ALPHA},
    {BlendFactor, "ONE_MINUS_DST_ALPHA", GL_ONE_MINUS_DST_ALPHA},
    {BlendFactor, "DST_COLOR", GL_DST_COLOR},
    {BlendFactor, "ONE_MINUS_DST_COLOR", GL_ONE_MINUS_DST_COLOR},
    {BlendFactor, "SRC_ALPHA_SATURATE", GL_SRC_ALPHA_SATURATE},
    {MinFilter, "NEAREST", GL_NEAREST},
    {MinFilter, "LINEAR", GL_LINEAR},
    {MinFilter, "NEAREST_MIPMAP_NEAREST", GL_NEAREST_MIPMAP_NEAREST},
    {MinFilter, "LINEAR_MIPMAP_NEAREST", GL_LINEAR_MIPMAP_NEAREST},
    {MinFilter, "NEAREST_MIPMAP_LINEAR", GL_NEAREST_MIPMAP_LINEAR},
    {MinFilter, "LINEAR_MIPMAP_LINEAR", GL_LINEAR_MIPMAP_LINEAR},
    {MagFilter, "NEAREST", GL_NEAREST},
    {MagFilter, "LINEAR", GL_LINEAR},
    {Wrap, "REPEAT", GL_REPEAT},
    {Wrap, "CLAMP_TO_EDGE", GL_CLAMP_TO_EDGE},
    {Face, "BACK", GL_BACK},
    {Face, "FRONT", GL_FRONT},
    {Face, "FRONT_AND_BACK", GL_FRONT_AND_BACK},
    {Winding, "CW", GL_CW},
    {Winding, "CCW", GL_CCW},
    {Comparison, "NEVER", GL_NEVER},
    {Comparison, "LESS", GL_LESS},
    {Comparison, "EQUAL", GL_EQUAL},
    {Comparison, "LEQUAL", GL_LEQUAL},
    {Comparison, "GREATER", GL_GREATER},
    {Comparison, "NOTEQUAL", GL_NOTEQUAL},
    {Comparison, "GEQUAL", GL_GEQUAL},
    {Comparison, "ALWAYS", GL_ALWAYS},
};

}  // namespace

GLenum parseGLName(GLNameKind kind, std::string_view name, GLenum fallback) {
    const std::string upper = base::toUpper(name);
    for (const auto& entry : kNames) {
        // A name from another family does not count: "repeat" asked for as a MagFilter gives the
        // fallback. GL_ZERO is itself 0, so a result of 0 does not prove that the name was
        // unknown.
        if (entry.kind == kind && entry.name == upper) return entry.value;
    }
    return fallback;
}

}  // namespace engine
