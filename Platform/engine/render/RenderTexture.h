#pragma once

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

/// An RGBA texture that nodes can be drawn into, at any time: call begin, visit them, call end. One unit of their space
/// is one pixel. The texture holds the bottom row first, so a sprite shows it upright when it is flipped in y.
class RenderTexture : public Ref {
public:
    /// Null when a side is below 1 or above Image::kMaxSide. Stencil clipping inside it needs `depthAndStencil`.
    static RenderTexture* create(int width, int height, bool depthAndStencil = false);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(const Color4F& color = {});
    /// Draws what was visited since begin, at once.
    void end();

    Texture* getTexture() const { return _texture; }
    /// Its premultiplied pixels, top row first; nothing when there is no GL context.
    std::optional<Image> newImage();

private:
    RenderTexture() = default;
    /// 0 when there is no GL context.
    GLuint getFramebuffer();

    RefPtr<Texture> _texture;
    bool _depthAndStencil = false;
    GLuint _framebuffer = 0;
    GLuint _renderbuffer = 0;
    unsigned _context = 0;
};

}  // namespace engine
