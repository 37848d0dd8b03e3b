#pragma once

#include <functional>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

class BsGameLayer;

/// Makes a node that lies on the running scene leave, silently, when the level does.
void leaveWithLevel(engine::Node* node, engine::Node* level);

/// The base of the tutorials that teach a control. They lie above their level and leave with it.
class LevelGuide : public engine::Layer {
public:
    using Action = std::function<void()>;

protected:
    /// Loads the scene of the tip and writes the text into it.
    bool initWithTip(BsGameLayer* layer, const std::string& sceneName, int textId);
    /// Runs the callback and removes the tutorial.
    void end();

    BsGameLayer* _gameLayer = nullptr;
    QCoreLayer* _tip = nullptr;
    Action _onEnd;
};
