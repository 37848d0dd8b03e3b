/*
 * Draws a fixed scene with plain OpenGL ES 2 and times it, as a unit in which other figures can be
 * given. The scene's pieces become one array of triangles and its atlas one texture, so a frame is
 * a clear and a single draw call. Both public functions go through draw, which borrows the current
 * GL view or creates one that lasts until the GL objects are deleted.
 */
#include "support/reference/ReferenceFrame.h"

#include <stdexcept>

#include "engine/render/GLView.h"
#include "support/Figure.h"
#include "support/reference/ReferenceScene.h"

// Only the GL view comes from the engine: a yardstick must not change with what it measures.
namespace bench {
namespace {

using engine::Vec2;

constexpr const char* kVertexShader = R"(
attribute vec4 corner;
varying vec2 texCoord;
void main() {
    gl_Position = vec4(corner.xy, 0.0, 1.0);
    texCoord = corner.zw;
})";

constexpr const char* kFragmentShader = R"(
precision highp float;
varying vec2 texCoord;
uniform sampler2D atlas;
void main() { gl_FragColor = texture2D(atlas, texCoord); })";

GLuint makeProgram() {
    const GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair(GL_VERTEX_SHADER, kVertexShader), {GL_FRAGMENT_SHADER, kFragmentShader}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // Only marks the shader: GL keeps it while it is attached and frees it with the program.
        glDeleteShader(shader);
    }
    // Takes effect at the next link, so it must come first; draw feeds the corners to attribute 0.
    glBindAttribLocation(program, 0, "corner");
    glLinkProgram(program);
    return program;
}

GLuint makeTexture(const engine::Image& image) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.getWidth(), image.getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.getData().data());
    // The default filter needs mipmaps, and without them the texture would sample as black. ES 2
    // also wants the clamping below, since the atlas is 698 pixels wide, which is not a power of
    // two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
    return texture;
}

/// Each corner is a clip-space position and a texture coordinate.
std::vector<engine::Vec4> makeTriangles(const ReferenceScene& scene) {
    const Vec2 screen(ReferenceScene::kWidth, ReferenceScene::kHeight);
    const Vec2 atlas(scene.atlas.getWidth(), scene.atlas.getHeight());
    std::vector<engine::Vec4> corners;
    for (const auto& [source, position] : scene.pieces) {
        const Vec2 size = source.size.toVec2();
        for (Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(0, 1), Vec2(1, 0), Vec2(1, 1)}) {
            // Positions count up from the bottom and atlas rows down from the top, hence 1 -
            // corner.y. The backdrop's corner (0, 0) gets the position (-1, -1) and the texture
            // coordinate (0, 1).
            corners.emplace_back((position + corner * size) / screen * 2.0f - 1.0f,
                                 (source.origin + Vec2(corner.x, 1 - corner.y) * size) / atlas);
        }
    }
    return corners;
}

/// Draws the reference frame in the current GL view, or else in one of its own. Timed, it then gives the seconds that
/// one more frame takes; untimed, it draws the one frame and gives 0.
double draw(bool timed) {
    std::unique_ptr<engine::GLView> ownView;
    if (!engine::GLView::getCurrent()) {
        std::string error;
        ownView = engine::GLView::createOffscreen(ReferenceScene::kWidth, ReferenceScene::kHeight, &error);
        if (!ownView) throw std::runtime_error("The reference frame needs OpenGL ES 2: " + error);
    }

    const ReferenceScene scene;
    const auto corners = makeTriangles(scene);
    const GLuint program = makeProgram();
    const GLuint texture = makeTexture(scene.atlas);
    glUseProgram(program);
    glViewport(0, 0, ReferenceScene::kWidth, ReferenceScene::kHeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableVertexAttribArray(0);
    // GL reads the corners from this memory at each draw, so the vector must stay alive and
    // unchanged until the last frame.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, corners.data());

    const auto drawFrame = [&corners] {
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
        // Waits until the drawing is done; otherwise little more than the issuing of the commands
        // would be timed.
        glFinish();
    };
    drawFrame();  // Software GL compiles its shaders now.
    const double seconds = timed ? secondsPerCall(drawFrame) : 0;
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    return seconds;
}

}  // namespace

double referenceFrameSeconds() {
    // A throw from draw leaves this unset, and the next call tries again.
    static const double seconds = draw(true);
    return seconds;
}

void drawReferenceFrameOnce() {
    draw(false);
}

}  // namespace bench
