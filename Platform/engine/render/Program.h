#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

/// A vertex and a fragment shader in GLSL ES 1.00. A shader declares those of these names that it uses:
///
///     attribute vec4 a_position;   attribute vec4 a_color;   attribute vec2 a_texCoord;
///     attribute vec4 a_extra0, a_extra1, a_extra2;
///     uniform mat4 u_viewProjection;   // world to clip space
///     uniform mat4 u_model;            // identity for sprites and all else batched: their vertices are in world space
///     uniform mat4 u_mvp;              // u_viewProjection * u_model
///     uniform sampler2D u_texture0;    // the node's own texture
///
/// Fragment shaders get a default float precision.
class Program : public Ref {
public:
    enum Attribute : GLuint { kPosition, kColor, kTexCoord, kExtra0, kExtra1, kExtra2, kAttributeCount };

    /// The stock vertex shader. It hands on `varying vec4 v_color` and `varying vec2 v_texCoord`.
    static const char* const kDefaultVertexShader;

    /// `header` goes before both texts; `defines` is a list such as "GLOW;STEPS 4". Gives null when a text is
    /// empty or (with a log line) does not compile. With no GL context, compiling waits for the first use.
    static Program* createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                      const std::string& header = {}, const std::string& defines = {});
    static Program* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile,
                                        const std::string& defines = {});
    /// Whether a shader's text is not damaged: UTF-8, with a `main` and its braces closed. Where nothing compiles
    /// shaders this is all that tells a cut one.
    static bool isWholeSource(std::string_view source);
    ~Program() override;

    /// Makes it current and sets the matrices. False when it cannot be used.
    bool use(const Mat4& viewProjection, const Mat4& model);
    /// -1 when there is no such uniform, or no GL context.
    GLint getUniformLocation(const std::string& name);

private:
    Program() = default;
    static Program* create(std::string label, const std::string& vertexSource, const std::string& fragmentSource,
                           const std::string& prefix);
    bool ensureLinked();

    /// What the log calls it.
    std::string _label;
    std::string _vertexSource;
    std::string _fragmentSource;
    GLuint _name = 0;
    unsigned _context = 0;
    GLint _viewProjectionLocation = -1;
    GLint _modelLocation = -1;
    GLint _mvpLocation = -1;
    std::unordered_map<std::string, GLint> _locations;
};

}  // namespace engine
