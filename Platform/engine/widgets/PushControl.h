#pragma once

#include "engine/widgets/Control.h"

namespace engine {

/// What all buttons share: a control that follows one finger from touch-down to touch-up and zooms while it is
/// pressed. It draws nothing.
class PushControl : public Control {
public:
    static constexpr int kZoomActionTag = 0x5A000001;

    bool init() override;
    void onEnter() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void setHighlighted(bool highlighted) override;
    bool isPushed() const { return _pushed; }

    /// Also sets the content size.
    virtual void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return _preferredSize; }
    void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }
    void setScaleRatio(float ratio) { _scaleRatio = ratio; }
    float getScaleRatio() const { return _scaleRatio; }

protected:
    /// Starts scaling `target` to what the present state asks for, in place of any earlier zoom.
    void zoom(Node* target) const;
    /// Whether the finger has given up the press, wherever it is now.
    virtual bool hasStrayed(const Touch*) const { return false; }
    /// Runs just before an event caused by a touch is sent.
    virtual void willSend(EventType) {}

private:
    void send(EventType event);

    Size _preferredSize;
    float _scaleRatio = 1.1f;
    bool _zoomOnTouchDown = true;
    bool _pushed = false;
    int _touchId = 0;
};

}  // namespace engine
