#pragma once

#include "engine/core/Device.h"

namespace engine {

struct GLContextAttrs;

/// The base of the game's application object: the hooks of its life, and what it may ask of the device.
class Application : public Device {
public:
    /// The application that exists, or null.
    static Application* getInstance();
    Application();
    Application(const Application&) = delete;
    virtual ~Application();

    // The host calls these. Background and foreground strictly alternate; a call out of turn does nothing.

    /// False when the game could not start.
    bool launch();
    /// Cancels the touches under way first.
    void enterBackground();
    void enterForeground();
    /// Goes to the background first, since that is where the game saves, and finishes pending writes.
    void terminate();
    bool isInBackground() const { return _state == State::Background; }

    /// Called before the view is made, with RGBA 8888, depth 24 and stencil 8 filled in.
    virtual void initGLContextAttrs(GLContextAttrs& /*attrs*/) {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillTerminate() {}

private:
    enum class State { New, Foreground, Background, Ended };

    State _state = State::New;
};

}  // namespace engine
