/*
 * Opens an SDL window or an offscreen surface with a GL ES 2 context, and maps between its pixels
 * and the design size. GLView::create goes through hints, video start, attributes, window and
 * context in that order, since each step relies on those before it. A file-wide pointer holds the
 * one live view and a counter numbers the contexts. Drawing area, mouse positions and screenshots
 * all rest on fitViewport, so they agree on where the picture lies.
 */
#include "engine/render/GLView.h"

#include <SDL.h>

#include "engine/core/EventDispatcher.h"
#include "engine/render/VertexArray.h"

namespace engine {
namespace {

/// How much of the usable screen a new window may take; the rest is for its title bar.
constexpr float kScreenShare = 0.92f;

// Set only once a view is complete, and cleared by that view's destructor. The counter beside it
// never goes down, so a new context gets a number that no earlier one had.
GLView* currentView = nullptr;
unsigned contextsMade = 0;

// SDL reads these values when it makes the window and the context, so they must be set before
// openWindow.
void requestAttributes(const GLContextAttrs& attrs) {
    const std::pair<SDL_GLattr, int> values[] = {
        {SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES},
        {SDL_GL_CONTEXT_MAJOR_VERSION, 2},
        {SDL_GL_CONTEXT_MINOR_VERSION, 0},
        {SDL_GL_RED_SIZE, attrs.redBits},
        {SDL_GL_GREEN_SIZE, attrs.greenBits},
        {SDL_GL_BLUE_SIZE, attrs.blueBits},
        {SDL_GL_ALPHA_SIZE, attrs.alphaBits},
        {SDL_GL_DEPTH_SIZE, attrs.depthBits},
        {SDL_GL_STENCIL_SIZE, attrs.stencilBits},
    };
    for (const auto& [attribute, value] : values) SDL_GL_SetAttribute(attribute, value);
}

SDL_Window* openWindow(const GLView::Options& options) {
    Vec2 size(options.width, options.height);
    glm::ivec2 place(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!options.offscreen) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        SDL_Rect screen;
        if (options.fullscreen && SDL_GetDisplayBounds(0, &screen) == 0) {
            // A window manager makes the window fill the screen; where none answers, it must already be that large.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            size = Vec2(screen.w, screen.h);
            place = {screen.x, screen.y};
        } else if (SDL_GetDisplayUsableBounds(0, &screen) == 0) {
            // The cap of 1 means a window is shrunk but never enlarged, and both sides share one
            // factor to keep the shape. For 640 by 1136 on a usable area of 1920 by 1040, room is
            // about (2.76, 0.84), which gives 539 by 957.
            const Vec2 room = Vec2(screen.w, screen.h) * kScreenShare / size;
            size = glm::round(size * std::min({1.0f, room.x, room.y}));
        }
    }
    return SDL_CreateWindow(options.title.c_str(), place.x, place.y, static_cast<int>(size.x), static_cast<int>(size.y),
                            flags);
}

}  // namespace

std::unique_ptr<GLView> GLView::create(const Options& options, std::string* error) {
    const auto fail = [error](const char* reason) {
        if (error) *error = reason;
        return nullptr;
    };
    if (currentView) return fail("there is a GL view already");
    if (options.offscreen) {
        // The driver is chosen when video starts, so the hint must come first. The override
        // priority makes it win over the environment variable.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // With no event loop to hear of it, a signal must end the process as usual.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());

    // Made only after video has started, because its destructor shuts video down again. From here
    // on, each failed return cleans up through that destructor.
    std::unique_ptr<GLView> view(new GLView);
    // With no display SDL falls back on drawing into memory, and the game would run unseen.
    if (!options.offscreen && !SDL_GetHint(SDL_HINT_VIDEODRIVER) &&
        SDL_GetCurrentVideoDriver() == std::string_view("offscreen")) {
        // Only a fallback ends here; if the hint names a driver, the view is made with it.
        return fail("there is no display");
    }
    view->_offscreen = options.offscreen;
    view->_designSize = Size(Vec2(options.width, options.height));
    GLContextAttrs attrs = options.attrs;
    // A compositor would let the desktop show through a window that has alpha.
    if (!options.offscreen) attrs.alphaBits = 0;
    requestAttributes(attrs);
    view->_window = openWindow(options);
    if (view->_window) view->_context = SDL_GL_CreateContext(view->_window);
    if (!view->_context) return fail(SDL_GetError());

    if (!options.offscreen) SDL_GL_SetSwapInterval(1);
    // Image rows have no padding. An RGB888 row 3 pixels wide has 9 bytes, and GL's default
    // alignment of 4 would step 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    VertexArray::probeSupport();
    currentView = view.get();
    // The view is already current and the counter raised when the event goes out, so listeners
    // that ask for the context see the new one.
    if (++contextsMade > 1) EventDispatcher::getInstance()->dispatch(kRendererRecreatedEvent);
    return view;
}

std::unique_ptr<GLView> GLView::createOffscreen(int width, int height, std::string* error) {
    return create({.width = width, .height = height, .offscreen = true}, error);
}

// Also runs for a view that create gave up halfway, hence the null checks. The context goes before
// its window, and both before the video system.
GLView::~GLView() {
    if (currentView == this) currentView = nullptr;
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (_offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

GLView* GLView::getCurrent() {
    return currentView;
}

// The first view gives 1; after it is destroyed the result is 0, and the next view gives 2.
unsigned GLView::getContextId() {
    return currentView ? contextsMade : 0;
}

Size GLView::getFrameSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return Size(Vec2(size));
}

PixelRect GLView::getViewport() const {
    return fitViewport(getFrameSize(), _designSize);
}

Vec2 GLView::windowToDesign(const Vec2& point) const {
    glm::ivec2 windowSize;
    SDL_GetWindowSize(_window, &windowSize.x, &windowSize.y);
    // The qualifier is needed, as the member of the same name hides the free function.
    return engine::windowToDesign(point, Size(Vec2(windowSize)), getFrameSize(), _designSize);
}

void GLView::swapBuffers() {
    if (_offscreen) {
        glFlush();
    } else {
        SDL_GL_SwapWindow(_window);
    }
}

void GLView::finish() {
    glFinish();
}

Image GLView::readPixels() const {
    Image image = readFramebuffer(0, getViewport());
    const auto bytes = image.getData();
    // Alpha is every fourth byte, from index 3. What blending left there would otherwise make
    // parts of the picture see-through.
    for (size_t alpha = 3; alpha < bytes.size(); alpha += 4) bytes[alpha] = 255;
    return image;
}

// The tighter side sets the scale. A design of 640 by 1136 in a frame of 1280 by 1136 has room (2,
// 1), so it keeps its size with a margin of 320 on the left. Neither design side may be 0.
PixelRect fitViewport(const Size& frame, const Size& design) {
    const Vec2 room = frame.toVec2() / design.toVec2();
    const glm::ivec2 size(glm::round(design.toVec2() * std::min(room.x, room.y)));
    const glm::ivec2 margin = (glm::ivec2(frame.toVec2()) - size) / 2;
    return {margin.x, margin.y, size.x, size.y};
}

Vec2 windowToDesign(const Vec2& point, const Size& window, const Size& frame, const Size& design) {
    const PixelRect viewport = fitViewport(frame, design);
    // The viewport counts y from the bottom, as GL does, while points count from the top. A point
    // in the margin comes out negative or beyond the design size.
    const Vec2 topLeft(viewport.x, frame.height - static_cast<float>(viewport.y + viewport.height));
    return (point * frame.toVec2() / window.toVec2() - topLeft) * design.toVec2() /
           Vec2(viewport.width, viewport.height);
}

Image readFramebuffer(GLuint framebuffer, const PixelRect& area) {
    // The binding is put back at the end, so a read in the middle of drawing does not redirect it.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    Image image(area.width, area.height, PixelFormat::RGBA8888);
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, image.getData().data());
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    // GL delivers the bottom row first, and an Image holds the top row first.
    image.flipVertically();
    return image;
}

}  // namespace engine
