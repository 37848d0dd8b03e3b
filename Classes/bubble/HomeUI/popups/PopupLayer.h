#pragma once

#include <functional>
#include <string>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// The base of popups: a layer around one scene, which leaves once its exit timeline has played.
class PopupLayer : public engine::Layer {
public:
    using Action = std::function<void()>;

    QCoreLayer* getSceneLayer() const { return _scene; }

protected:
    using EventType = engine::Control::EventType;

    /// Blocks the touches beneath the popup and loads its scene. The outlet `panel` shrinks to fit a short screen.
    bool initWithScene(const std::string& name, std::string_view panel = {});
    /// Puts the popup on top of the screen.
    void enter(const std::string& timeline, Action closeAction);
    /// Plays the timeline, runs the close action if it has not run yet, and removes the popup. Only the first call
    /// counts.
    void leave(const std::string& timeline);
    bool isLeaving() const { return _leaving; }
    /// Runs the action and forgets it.
    void runCloseAction();
    static void playOpenSound();

    QCoreLayer* _scene = nullptr;
    Action _closeAction;

private:
    bool _leaving = false;
};
