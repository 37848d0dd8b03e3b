/*
 * Redirects drawing into a texture through a framebuffer that is made when first needed. begin()
 * pushes the framebuffer onto the renderer as its target, and end() pops it, which is when the
 * collected commands are drawn. The framebuffer belongs to one GL context and is made anew when
 * another is current.
 */
#include "engine/render/RenderTexture.h"

#include <GLES2/gl2ext.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GLView.h"

namespace engine {
namespace {

/// How far nodes may stand out of the plane z = 0, either way, before they are cut.
constexpr float kDepthRange = 4096;

PixelRect areaOf(const Texture& texture) {
    return {0, 0, texture.getPixelsWide(), texture.getPixelsHigh()};
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, bool depthAndStencil) {
    if (std::min(width, height) < 1 || std::max(width, height) > Image::kMaxSide) return nullptr;
    RenderTexture* target = autoreleased(new RenderTexture);
    target->_texture = Texture::create(Image(width, height, PixelFormat::RGBA8888));
    target->_depthAndStencil = depthAndStencil;
    return target;
}

RenderTexture::~RenderTexture() {
    // In another context the same numbers may name someone else's objects, so they are deleted
    // only where they were made.
    if (!_framebuffer || _context != GLView::getContextId()) return;
    glDeleteFramebuffers(1, &_framebuffer);
    // GL ignores the name 0, which stands here when no depth and stencil were asked for.
    glDeleteRenderbuffers(1, &_renderbuffer);
}

GLuint RenderTexture::getFramebuffer() {
    if (!GLView::getCurrent()) return 0;
    if (_context == GLView::getContextId()) return _framebuffer;
    // Names from an earlier context are overwritten below, not deleted, since they mean nothing in
    // this one.
    _context = GLView::getContextId();

    // This may run in the middle of other drawing, so the framebuffer bound before is put back at
    // the end.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    if (_depthAndStencil) {
        glGenRenderbuffers(1, &_renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffer);
        // One packed buffer serves both depth and stencil, hence the two attachments of the same
        // name.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, _texture->getPixelsWide(),
                              _texture->getPixelsHigh());
        for (GLenum attachment : {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, _renderbuffer);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    return _framebuffer;
}

void RenderTexture::begin() {
    const Size size = _texture->getContentSize();
    // The projection puts (0, 0) at the bottom left and (width, height) at the top right. With no
    // GL context the framebuffer is 0, but the target is pushed all the same, so each begin()
    // still needs its end().
    Renderer::getInstance()->pushTarget(getFramebuffer(), areaOf(*_texture),
                                        glm::ortho(0.0f, size.width, 0.0f, size.height, -kDepthRange, kDepthRange));
}

void RenderTexture::beginWithClear(const Color4F& color) {
    begin();
    if (!GLView::getCurrent()) return;
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTexture::end() {
    Renderer::getInstance()->popTarget();
}

std::optional<Image> RenderTexture::newImage() {
    if (!GLView::getCurrent()) return std::nullopt;
    // Commands visited since an open begin() are not in these pixels yet, because they are drawn
    // only at end().
    return readFramebuffer(getFramebuffer(), areaOf(*_texture));
}

}  // namespace engine
