/*
 * Keeps vertices in a GL buffer and draws them from there. The GL names belong to the context that
 * made them: an upload in another context makes new ones, while a draw or release there makes no
 * GL call. probeSupport fills the file-wide table of entry points, and create reads it to decide
 * whether the attribute layout goes into an array object. From then on a non-zero _vao tells bind
 * and unbind which way to go.
 */
#include "engine/render/VertexArray.h"

#include <GLES2/gl2ext.h>
#include <SDL.h>

#include <algorithm>
#include <string_view>

#include "engine/core/EngineConfig.h"
#include "engine/render/GLView.h"
#include "engine/render/Program.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

/// The entry points of GL_OES_vertex_array_object, which GL ES 2 does not export; null until a context offers them.
struct ArrayObjectCalls {
    PFNGLGENVERTEXARRAYSOESPROC gen = nullptr;
    PFNGLBINDVERTEXARRAYOESPROC bind = nullptr;
    PFNGLDELETEVERTEXARRAYSOESPROC remove = nullptr;
};
ArrayObjectCalls calls;

bool hasExtension(std::string_view name) {
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list) return false;
    // Names are separated by spaces, and one may be the start of another.
    for (std::string_view rest(list); !rest.empty();) {
        // find gives npos for the last name, so the minimum takes what is left. Looking for "a" in
        // "a_b a" drops 4 characters, then matches the remaining 1.
        const size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == name) return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

template <typename Call>
Call lookUp(const char* name) {
    return reinterpret_cast<Call>(SDL_GL_GetProcAddress(name));
}

void describeAttributes() {
    const auto point = [](GLuint attribute, GLint count, GLenum type, size_t offset) {
        // Colour bytes are normalised, so that 255 reaches the shader as 1.0. The offset counts
        // from the start of the buffer, which must be bound before this runs.
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, count, type, type == GL_UNSIGNED_BYTE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    point(Program::kPosition, 3, GL_FLOAT, offsetof(Vertex, position));
    point(Program::kColor, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    point(Program::kTexCoord, 2, GL_FLOAT, offsetof(Vertex, texCoord));
}

}  // namespace

bool VertexArray::probeSupport() {
    calls = {};
    if (hasExtension("GL_OES_vertex_array_object")) {
        // SDL asks EGL, which the GL ES context was made with.
        calls = {lookUp<PFNGLGENVERTEXARRAYSOESPROC>("glGenVertexArraysOES"),
                 lookUp<PFNGLBINDVERTEXARRAYOESPROC>("glBindVertexArrayOES"),
                 lookUp<PFNGLDELETEVERTEXARRAYSOESPROC>("glDeleteVertexArraysOES")};
        // All three or none: the other methods test only gen, or a _vao that gen made, before they
        // call bind or remove.
        if (!calls.gen || !calls.bind || !calls.remove) calls = {};
    }
    EngineConfig::setShareableVAOsSupported(calls.gen != nullptr);
    return calls.gen != nullptr;
}

VertexArray::~VertexArray() {
    release();
}

bool VertexArray::isCurrent() const {
    return _context != 0 && _context == GLView::getContextId();
}

void VertexArray::release() {
    // In another context the same numbers may name other objects, so there they are only
    // forgotten.
    if (isCurrent()) {
        if (_vao) calls.remove(1, &_vao);
        glDeleteBuffers(1, &_buffer);
    }
    _buffer = _vao = 0;
    _context = 0;
    _count = 0;
}

void VertexArray::create() {
    // Names of an earlier context are gone with it.
    _buffer = _vao = 0;
    _count = 0;
    _context = GLView::getContextId();
    glGenBuffers(1, &_buffer);
    if (!EngineConfig::supportsShareableVAOs() || !calls.gen) return;
    calls.gen(1, &_vao);
    calls.bind(_vao);
    // An attribute pointer records the buffer bound at that moment, so the buffer comes before the
    // layout. Later uploads keep the buffer's name, and the recorded layout stays valid.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    describeAttributes();
    calls.bind(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexArray::upload(std::span<const Vertex> vertices, GLenum usage) {
    if (!GLView::getCurrent()) return;
    if (!isCurrent()) create();
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), usage);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    _count = vertices.size();
}

void VertexArray::bind() const {
    if (_vao) return calls.bind(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    describeAttributes();
}

void VertexArray::unbind() const {
    if (_vao) return calls.bind(0);
    // The renderer's own draws read client memory, which a bound buffer would turn into offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexArray::draw(GLenum mode, GLsizei count) {
    if (!isCurrent() || _count == 0) return;
    // A count beyond the buffer is cut: 10 asked of 6 uploaded draws 6.
    const auto drawn = count < 0 ? static_cast<GLsizei>(_count) : std::min(count, static_cast<GLsizei>(_count));
    if (drawn == 0) return;
    bind();
    glDrawArrays(mode, 0, drawn);
    unbind();
    Renderer::getInstance()->addDrawnBatch(static_cast<size_t>(drawn));
}

}  // namespace engine
