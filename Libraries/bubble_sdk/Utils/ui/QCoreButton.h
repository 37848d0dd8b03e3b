#pragma once

#include <functional>

#include "engine/widgets/ControlButton.h"

/// A control callback: the sender and what happened to it.
using ClickCallback = std::function<void(engine::Ref*, engine::Control::EventType)>;

/// An invisible button that zooms another node while pressed, and takes one click until it is reset.
class QCoreButton : public engine::ControlButton {
public:
    void setClickCallBack(ClickCallback callback) { _clickCallback = std::move(callback); }
    void setScaleTarget(engine::Node* target) { _scaleTarget = target; }
    virtual void resetButton() { _clickable = true; }
    void onButtonClick(engine::Ref* sender, EventType event);

    void onEnter() override;
    void onExit() override;
    /// Keeps the size that it was given.
    void needsLayout() override {}
    void setHighlighted(bool highlighted) override;

private:
    ClickCallback _clickCallback;
    bool _clickable = true;
    engine::WeakRef<engine::Node> _scaleTarget;
};
