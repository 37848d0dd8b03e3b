#pragma once

#include "bubble_sdk/Utils/ui/QCoreButton.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// A scene that holds a button with the selector "onClickSceneButton". It takes one click until it is reset.
class QCoreBtn : public QCoreLayer {
public:
    /// Null, after a log line, unless the scene's root is a QCoreBtn.
    static QCoreBtn* Layer(const std::string& fileName);

    void setClickCallBack(ClickCallback callback) { _clickCallback = std::move(callback); }
    /// Seconds between a click and its callback.
    void setClickDelay(float delay) { _clickDelay = delay; }
    virtual void resetButton() { _clickable = true; }
    /// Restarts the particle system that is this outlet.
    virtual void resetParticle(const std::string& name);
    /// For subclasses that sound when clicked.
    virtual void ingroPlayEffect() { _playEffect = false; }

    virtual void onClickSceneButton(engine::Ref* sender, engine::Control::EventType event);
    /// Reports the last click after a delay.
    virtual void clScheduOnce(float delay);
    /// A hook for subclasses.
    virtual void clickBtnSechel(float /*dt*/) {}

    sandove::ControlSelector onResolveVUZControlSelector(engine::Ref* target, const std::string& name) override;
    void onNodeLoaded(engine::Node*, sandove::NodeLoader*) override { _clickable = true; }

private:
    void _reportClick() const;

    ClickCallback _clickCallback;
    /// Seconds from a click to its callback; at 0 a click answers at once.
    float _clickDelay = 0;
    bool _clickable = false;
    bool _playEffect = true;
    engine::WeakRef<engine::Ref> _lastSender;
    engine::Control::EventType _lastEvent{};
};

using QCoreBtnLoader = sandove::LoaderOf<QCoreBtn>;
