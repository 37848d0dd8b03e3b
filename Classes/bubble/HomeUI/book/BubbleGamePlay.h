#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/widgets/Control.h"

class QCoreLayer;

/// How one bubble plays: its demonstration scene with a text, until OK.
class BubbleGamePlay : public engine::Node {
public:
    static BubbleGamePlay* create() { return engine::create<BubbleGamePlay>(); }

    /// Loads the demonstration and opens it. `onEnd` runs once it has closed; it may be empty. A demonstration that
    /// cannot be built, or lacks its OK button, is left out: the popup leaves at once, and `onEnd` runs.
    void play(const std::string& sceneName, const std::string& text, std::function<void()> onEnd);
    void onBtnClick(engine::Ref* sender, engine::Control::EventType event);

    QCoreLayer* getSceneLayer() const { return _scene; }

private:
    void _leaveOut();

    QCoreLayer* _scene = nullptr;
    std::function<void()> _onEnd;
};
