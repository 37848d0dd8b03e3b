/*
 * Compiles and links pairs of shader texts, and does so again when the GL context changes. The
 * complete sources are kept for the object's whole life, because the GL name and the uniform
 * locations are good only in the context whose id is in _context. Both factories go through
 * create, which links at once if there is a context; otherwise the first use or getUniformLocation
 * does it through ensureLinked. isWholeSource stands apart: it judges the text alone and needs no
 * GL.
 */
#include "engine/render/Program.h"

#include <algorithm>
#include <cctype>

#include "base/Log.h"
#include "base/Strings.h"
#include "engine/core/FileUtils.h"
#include "engine/render/GLView.h"

namespace engine {
namespace {

// The order must match Program::Attribute, since link binds each name to its index here.
constexpr const char* kAttributeNames[Program::kAttributeCount] = {"a_position", "a_color",  "a_texCoord",
                                                                   "a_extra0",   "a_extra1", "a_extra2"};

// Medium precision may be 16 bits, too few to address the texels of a large atlas.
constexpr const char* kFragmentPrecision = R"(#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
)";

std::string defineLines(const std::string& defines) {
    std::string lines;
    for (const std::string& define : base::split(defines, ";")) {
        // "GLOW;STEPS 4" gives two lines, "#define GLOW" and "#define STEPS 4". Blank pieces are
        // dropped, so a trailing semicolon does no harm.
        if (!base::trim(define).empty()) lines += "#define " + define + "\n";
    }
    return lines;
}

std::string infoLog(GLuint object, decltype(glGetShaderInfoLog) read) {
    // GL cuts a longer log to fit and ends it with a zero; the line breaks are then replaced to
    // keep the report on one log line.
    char text[1024] = "";
    read(object, sizeof text, nullptr, text);
    return base::replaceAll(base::trim(text), "\n", "; ");
}

/// Gives the compiler's complaint when there is one.
std::optional<std::string> attachShader(GLuint program, GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);  // It lives on with the program.
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    return compiled ? std::nullopt : std::optional(infoLog(shader, glGetShaderInfoLog));
}

std::optional<std::string> link(GLuint program, const std::string& vertexSource, const std::string& fragmentSource) {
    if (auto error = attachShader(program, GL_VERTEX_SHADER, vertexSource)) return error;
    if (auto error = attachShader(program, GL_FRAGMENT_SHADER, fragmentSource)) return error;
    // Must come before glLinkProgram, as bindings take effect only at linking. Fixed slots let the
    // same vertex layout serve every program.
    for (GLuint i = 0; i < Program::kAttributeCount; ++i) glBindAttribLocation(program, i, kAttributeNames[i]);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? std::nullopt : std::optional(infoLog(program, glGetProgramInfoLog));
}

bool isIdentifierByte(char byte) {
    return std::isalnum(static_cast<unsigned char>(byte)) || byte == '_';
}

}  // namespace

const char* const Program::kDefaultVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

Program* Program::createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                    const std::string& header, const std::string& defines) {
    // The line break keeps a header that lacks one at its end from running into the first define.
    return create("A shader", vertexSource, fragmentSource, header + "\n" + defineLines(defines));
}

Program* Program::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile,
                                      const std::string& defines) {
    const FileUtils* files = FileUtils::getInstance();
    return create(vertexFile + " with " + fragmentFile, files->getStringFromFile(vertexFile),
                  files->getStringFromFile(fragmentFile), defineLines(defines));
}

bool Program::isWholeSource(std::string_view source) {
    if (!base::isWholeText(source)) return false;
    // A cut leaves a brace or a comment open, or, above the function, no main at all.
    int depth = 0;
    bool hasMain = false;
    for (size_t at = 0; at < source.size(); ++at) {
        const std::string_view rest = source.substr(at);
        if (rest.starts_with("//")) {
            // Without a line break the comment runs to the end of the text, and the scan stops
            // there.
            at = std::min(source.find('\n', at), source.size());
        } else if (rest.starts_with("/*")) {
            at = source.find("*/", at + 2);
            if (at == std::string_view::npos) return false;
            ++at;
        } else if (rest.starts_with("main") && (at == 0 || !isIdentifierByte(source[at - 1]))) {
            // Spaces may stand before the bracket, so "main (" counts, while "mainColor(" does
            // not; the check on the byte before rules out "domain(".
            hasMain = hasMain || base::trim(rest.substr(4)).starts_with('(');
        } else if (source[at] == '{' || source[at] == '}') {
            depth += source[at] == '{' ? 1 : -1;
            // Fails at once, because "} {" would otherwise add up to zero.
            if (depth < 0) return false;
        }
    }
    return hasMain && depth == 0;
}

Program* Program::create(std::string label, const std::string& vertexSource, const std::string& fragmentSource,
                         const std::string& prefix) {
    if (vertexSource.empty() || fragmentSource.empty()) return nullptr;
    Program* program = autoreleased(new Program);
    program->_label = std::move(label);
    // The #line directive restarts the count, so that the compiler's messages do not count the
    // lines of the prefix.
    program->_vertexSource = prefix + "#line 1\n" + vertexSource;
    // The precision comes before the prefix, so a header may already declare floats.
    program->_fragmentSource = kFragmentPrecision + prefix + "#line 1\n" + fragmentSource;
    // With no context the program is returned unlinked, and errors in it show only at first use.
    return !GLView::getCurrent() || program->ensureLinked() ? program : nullptr;
}

Program::~Program() {
    // In another context the same number may belong to a different program, so the name is deleted
    // only in the one that made it.
    if (_name && _context == GLView::getContextId()) glDeleteProgram(_name);
}

bool Program::ensureLinked() {
    if (!GLView::getCurrent()) return false;
    // A failed link leaves _name at 0 with the context noted, so a bad shader is compiled and
    // logged once per context, not at each draw.
    if (_context == GLView::getContextId()) return _name != 0;

    _context = GLView::getContextId();
    _locations.clear();
    _name = glCreateProgram();
    if (const auto error = link(_name, _vertexSource, _fragmentSource)) {
        base::logError("{} does not compile: {}", _label, *error);
        glDeleteProgram(std::exchange(_name, 0));
        return false;
    }
    _viewProjectionLocation = glGetUniformLocation(_name, "u_viewProjection");
    _modelLocation = glGetUniformLocation(_name, "u_model");
    _mvpLocation = glGetUniformLocation(_name, "u_mvp");
    return true;
}

bool Program::use(const Mat4& viewProjection, const Mat4& model) {
    if (!ensureLinked()) return false;
    glUseProgram(_name);
    const auto set = [](GLint location, const Mat4& matrix) {
        // The location is -1 when the shader does not use that matrix.
        if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, &matrix[0][0]);
    };
    set(_viewProjectionLocation, viewProjection);
    set(_modelLocation, model);
    set(_mvpLocation, viewProjection * model);
    return true;
}

GLint Program::getUniformLocation(const std::string& name) {
    if (!ensureLinked()) return -1;
    const auto [entry, isNew] = _locations.try_emplace(name);
    // A -1 is kept as well, so GL is asked once for each name until the context changes.
    if (isNew) entry->second = glGetUniformLocation(_name, name.c_str());
    return entry->second;
}

}  // namespace engine
