#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <span>

#include "engine/render/Vertex.h"

namespace engine {

/// Vertices kept on the GPU in the engine's record, for nodes whose shape changes seldom. Where the context offers
/// shareable vertex array objects, the attribute layout is recorded once in one; otherwise each draw points the
/// attributes into the buffer. A new GL context makes both again on the next upload or draw.
class VertexArray {
public:
    VertexArray() = default;
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;
    ~VertexArray();

    /// Replaces what the buffer holds. `usage` is GL_STATIC_DRAW or GL_DYNAMIC_DRAW.
    void upload(std::span<const Vertex> vertices, GLenum usage = GL_STATIC_DRAW);
    /// Draws the first `count` of the uploaded vertices (all with -1) with the program, textures and blending that are
    /// current, and counts the batch. Nothing when none were uploaded in this context.
    void draw(GLenum mode, GLsizei count = -1);
    /// Gives the GPU objects back.
    void release();

    /// How many vertices the buffer holds.
    size_t size() const { return isCurrent() ? _count : 0; }
    /// Whether the layout lives in a vertex array object; decided when the GPU objects are made.
    bool usesVertexArrayObject() const { return isCurrent() && _vao != 0; }

    /// Finds out whether the current context offers shareable vertex array objects, and tells the engine
    /// configuration. The GL view calls it after making a context.
    static bool probeSupport();

private:
    bool isCurrent() const;
    void create();
    void bind() const;
    void unbind() const;

    GLuint _buffer = 0;
    GLuint _vao = 0;
    /// The GL context that the names belong to; 0 for none.
    unsigned _context = 0;
    size_t _count = 0;
};

}  // namespace engine
