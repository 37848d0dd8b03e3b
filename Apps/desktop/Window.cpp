/*
 * Runs an application in an SDL window, all from one loop. Each round first hands every pending
 * event to the input dispatcher or the application, then asks the pacer how many fixed-length
 * frames are due, updates the scene that often and draws it once. In the background the loop
 * blocks on events and makes no frames. Pointer positions are turned from window into design
 * coordinates before they reach the dispatcher. The engine's singletons are fetched as the loop
 * object is built, so the runtime has to exist before it.
 */
#include "desktop/Window.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "base/Clock.h"
#include "desktop/FramePacer.h"
#include "engine/render/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/InputDispatcher.h"

namespace desktop {

using namespace engine;

namespace {

// All mouse input goes out under this one touch id, so that moves and the release belong to the
// press before them.
constexpr int kMouseTouch = 0;
/// How far a notch of the wheel drags, in design units: a twelfth of the design height, so that a few pass a screen.
constexpr float kWheelNotch = 96;

/// Feeds the window's events to the engine, and makes its frames.
class EventLoop {
public:
    explicit EventLoop(Application& application) : _application(application) {}

    void run() {
        // The pacer's last time starts at zero, so without this the first round would count the
        // clock's whole reading as owed and begin with a burst of frames.
        _pacer.restart(base::MonotonicClock::nowSeconds());
        while (!_closed) {
            SDL_Event event;
            // With no frames to make, the loop sleeps until something happens. The event that
            // wakes it is handled here, and the next line takes those queued behind it.
            if (_application.isInBackground() && SDL_WaitEvent(&event)) _handle(event);
            while (!_closed && SDL_PollEvent(&event)) _handle(event);
            // The events just handled may have closed the window or hidden it, so both are asked
            // again before a frame is made.
            if (_closed || _application.isInBackground()) continue;
            _followTextInput();
            _makeDueFrames();
        }
    }

private:
    // At 60 frames a second, 50 ms owed gives three updates and one drawing. If 5 ms of the 16.7
    // are owed nothing is due, and the loop sleeps for the remaining 11.7, cut to 11 whole
    // milliseconds.
    void _makeDueFrames() {
        const float interval = _director.getAnimationInterval();
        const int frames = _pacer.takeDueFrames(base::MonotonicClock::nowSeconds(), interval);
        if (frames == 0) {
            SDL_Delay(static_cast<Uint32>(_pacer.timeToNextFrame(interval) * 1000));
            return;
        }
        // Each update gets the same constant interval, however late it comes; only the state after
        // the last one is drawn.
        for (int i = 0; i < frames; ++i) _director.update(interval);
        _director.drawScene();
        _director.getGLView()->swapBuffers();
    }

    /// The system's input method is only on while an edit box has the keyboard.
    void _followTextInput() {
        const bool wanted = _input.getTextInputDelegate() != nullptr;
        // Starts or stops the input method only on a change, since this runs before each frame and
        // after each click.
        if (wanted == static_cast<bool>(SDL_IsTextInputActive())) return;
        wanted ? SDL_StartTextInput() : SDL_StopTextInput();
    }

    void _handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: _closed = true; break;
            case SDL_WINDOWEVENT: _handleWindow(event.window); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: _handleButton(event.button); break;
            // Motion is passed on whether or not the button is held.
            case SDL_MOUSEMOTION: _input.touchMoved(kMouseTouch, _toDesign(event.motion.x, event.motion.y)); break;
            case SDL_MOUSEWHEEL: _handleWheel(event.wheel); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: _handleKey(event.key); break;
            case SDL_TEXTINPUT: _input.insertText(event.text.text); break;
        }
    }

    void _handleWindow(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: _application.enterBackground(); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                _application.enterForeground();
                // The time spent in the background must not count as owed, or the return would
                // begin with several updates at once.
                _pacer.restart(base::MonotonicClock::nowSeconds());
                break;
            // The button's release would go to another window.
            case SDL_WINDOWEVENT_FOCUS_LOST: _input.cancelAllTouches(); break;
        }
    }

    void _handleButton(const SDL_MouseButtonEvent& event) {
        if (event.button != SDL_BUTTON_LEFT) return;
        const Vec2 point = _toDesign(event.x, event.y);
        // A release is passed on wherever the pointer is, so that a drag which leaves the picture
        // still ends. Only a press has to lie inside the design area.
        if (event.state == SDL_RELEASED) {
            _input.touchEnded(kMouseTouch, point);
        } else if (Rect(Vec2(0), _director.getWinSize()).contains(point)) {
            _input.touchBegan(kMouseTouch, point);
        }
        // The click may have given an edit box the keyboard or taken it away. Keys typed before
        // the next frame already need the input method in its new state.
        _followTextInput();
    }

    /// Turning the wheel away from oneself shows what lies above, as a finger dragging downwards does.
    void _handleWheel(const SDL_MouseWheelEvent& event) {
        // A flipped wheel reports its turns with the opposite sign, which this undoes.
        const float towards = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        // One notch away from oneself is (0, 1) here, and so a drag of 96 units downwards. The
        // sign of x is turned because a wheel turned to the right shows what lies to the right, as
        // a finger dragging left does.
        const Vec2 notches = Vec2(-event.preciseX, event.preciseY) * towards;
        if (notches == Vec2(0)) return;
        _input.wheelTurned(_toDesign(event.mouseX, event.mouseY), notches * kWheelNotch);
    }

    void _handleKey(const SDL_KeyboardEvent& event) {
        const bool pressed = event.state == SDL_PRESSED;
        const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
        switch (event.keysym.sym) {
            case SDLK_F11:
                // Without the test for repeats, a held key would switch back and forth.
                if (pressed && !event.repeat) _toggleFullscreen(event.windowID);
                break;
            case SDLK_BACKSPACE:
                // Repeats count here, so that holding the key goes on deleting.
                if (pressed) _input.deleteBackward();
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                if (pressed && alt && !event.repeat) _toggleFullscreen(event.windowID);
                if (pressed && !alt) _input.insertText("\n");
                break;
            case SDLK_ESCAPE:
                // Text input ends before the back key is sent. This line runs for press, repeat
                // and release alike, while the key itself goes out without the repeats.
                _input.endTextInput(_input.getTextInputDelegate());
                _sendKey(KeyCode::Back, event);
                break;
            case SDLK_APPLICATION: _sendKey(KeyCode::Menu, event); break;
        }
    }

    /// The window is also placed over the whole screen and back by hand, for where no window manager answers; its
    /// place is kept for when it leaves full screen.
    void _toggleFullscreen(Uint32 windowId) {
        SDL_Window* window = SDL_GetWindowFromID(windowId);
        SDL_Rect screen;
        // A display index below zero means failure, and the first display stands in. If the window
        // or the bounds cannot be had, nothing is changed.
        if (!window || SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &screen) != 0) return;
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
            // The place must be read before the window is moved over the screen, or leaving would
            // restore the full-screen size.
            SDL_Rect& place = _windowedPlace.emplace();
            SDL_GetWindowPosition(window, &place.x, &place.y);
            SDL_GetWindowSize(window, &place.w, &place.h);
            SDL_SetWindowPosition(window, screen.x, screen.y);
            SDL_SetWindowSize(window, screen.w, screen.h);
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        // Full screen is left first, so that the size and position that follow apply to an
        // ordinary window.
        SDL_SetWindowFullscreen(window, 0);
        const SDL_Rect place = _windowedPlace.value_or(_firstWindowedPlace(screen));
        SDL_SetWindowSize(window, place.w, place.h);
        SDL_SetWindowPosition(window, place.x, place.y);
    }

    /// For a game that started in full screen: as a window would have opened, in the design's shape.
    SDL_Rect _firstWindowedPlace(const SDL_Rect& screen) const {
        constexpr float kScreenShare = 0.9f;
        const Size design = _director.getGLView()->getDesignSize();
        // The smaller ratio lets the whole design fit. A design of 768 by 1152 on a screen of 1920
        // by 1080 gives 0.9375 * 0.9, a window of 648 by 972 at (636, 54).
        const float scale =
            std::min(static_cast<float>(screen.w) / design.width, static_cast<float>(screen.h) / design.height) *
            kScreenShare;
        const int width = static_cast<int>(design.width * scale);
        const int height = static_cast<int>(design.height * scale);
        return {screen.x + (screen.w - width) / 2, screen.y + (screen.h - height) / 2, width, height};
    }

    void _sendKey(KeyCode key, const SDL_KeyboardEvent& event) {
        // However long a key is held, the dispatcher sees one press and one release.
        if (event.repeat) return;
        event.state == SDL_PRESSED ? _input.keyPressed(key) : _input.keyReleased(key);
    }

    Vec2 _toDesign(int x, int y) const { return _director.getGLView()->windowToDesign(Vec2(x, y)); }

    Application& _application;
    Director& _director = *Director::getInstance();
    InputDispatcher& _input = *InputDispatcher::getInstance();
    FramePacer _pacer;
    // Empty until this loop first switches to full screen.
    std::optional<SDL_Rect> _windowedPlace;
    bool _closed = false;
};

}  // namespace

void runInWindow(const shell::Options& options, const shell::ApplicationFactory& makeApplication) {
    // The click that brings the window to the front counts as a touch too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Declared before the loop, so that the application and the engine outlive it.
    const shell::Runtime runtime(options, makeApplication);
    EventLoop(runtime.application()).run();
}

}  // namespace desktop
