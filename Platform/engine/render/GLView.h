#pragma once

#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

struct SDL_Window;

namespace engine {

/// The bits per pixel that a GL view is asked to have.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

/// The surface that is drawn on, with its OpenGL ES 2 context: a window, or memory. There is at most one at a time.
class GLView {
public:
    /// The custom event that follows the making of any context but the first. Textures and programs restore themselves.
    static constexpr const char* kRendererRecreatedEvent = "event_renderer_recreated";

    struct Options {
        std::string title;
        /// In screen coordinates. A window is made smaller when it would not fit the screen.
        int width = 640;
        int height = 1136;
        bool offscreen = false;
        bool fullscreen = false;
        GLContextAttrs attrs;
    };

    /// Null when there is no GL to be had; `error` then says why.
    static std::unique_ptr<GLView> create(const Options& options, std::string* error = nullptr);
    static std::unique_ptr<GLView> createOffscreen(int width, int height, std::string* error = nullptr);
    ~GLView();
    GLView(const GLView&) = delete;
    GLView& operator=(const GLView&) = delete;

    /// Null when there is none.
    static GLView* getCurrent();
    /// Tells the contexts of one process apart, so that GL names of an earlier one are not used. 0 when there is none.
    static unsigned getContextId();

    /// The whole surface, in pixels.
    Size getFrameSize() const;
    /// The shape that the picture keeps when the window changes; at first the size that was asked for.
    void setDesignSize(const Size& size) { _designSize = size; }
    const Size& getDesignSize() const { return _designSize; }
    /// The largest centred part of the surface that has the design shape.
    PixelRect getViewport() const;
    /// From a mouse position to design units; both count from the top left.
    Vec2 windowToDesign(const Vec2& point) const;

    /// Shows the frame. In a window it waits for the display's refresh.
    void swapBuffers();
    /// Waits until all drawing is done.
    void finish();
    /// The viewport as opaque RGBA. In a window, call it before swapBuffers.
    Image readPixels() const;

private:
    GLView() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _offscreen = false;
    Size _designSize;
};

/// The largest centred part of a surface of `frame` pixels that has the shape of `design`.
PixelRect fitViewport(const Size& frame, const Size& design);
/// From a point in a window of `window` screen units, whose surface has `frame` pixels (more of them on a dense
/// screen), to the design units of the viewport. Both points count from the top left.
Vec2 windowToDesign(const Vec2& point, const Size& window, const Size& frame, const Size& design);

/// Reads RGBA pixels of a framebuffer, top row first.
Image readFramebuffer(GLuint framebuffer, const PixelRect& area);

}  // namespace engine
