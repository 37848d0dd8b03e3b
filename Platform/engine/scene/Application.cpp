/*
 * Runs the application through its states, where each transition checks the present state first,
 * so that a repeated or untimely call reaches no hook.
 */
#include "engine/scene/Application.h"

#include <utility>

#include "engine/core/TaskPool.h"
#include "engine/scene/InputDispatcher.h"

namespace engine {
namespace {

Application* application = nullptr;

}  // namespace

Application* Application::getInstance() {
    return application;
}

Application::Application() {
    application = this;
}

Application::~Application() {
    if (application == this) application = nullptr;
}

bool Application::launch() {
    if (_state != State::New) return false;
    _state = applicationDidFinishLaunching() ? State::Foreground : State::Ended;
    return _state == State::Foreground;
}

void Application::enterBackground() {
    if (_state != State::Foreground) return;
    _state = State::Background;
    InputDispatcher::getInstance()->cancelAllTouches();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (_state != State::Background) return;
    _state = State::Foreground;
    applicationWillEnterForeground();
}

void Application::terminate() {
    enterBackground();
    // From the foreground, enterBackground has just set Background; from the background it did
    // nothing, so its hook does not run twice. Before launch no hook runs, and Ended bars a later
    // launch.
    if (std::exchange(_state, State::Ended) != State::Background) return;
    applicationWillTerminate();
    TaskPool::getInstance()->finishPendingWork();
}

}  // namespace engine
