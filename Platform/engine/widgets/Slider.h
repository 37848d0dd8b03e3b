/*
 * Declares a slider built from three pictures, a bar, a progress strip and a ball, all placed from
 * one stored percentage. Touch handlers change that percentage and tell the listener, while a call
 * to setPercent() from outside only moves the pictures.
 */
#pragma once

#include <functional>

#include "engine/widgets/Widget.h"

namespace engine {

/// A horizontal bar with a ball that a finger moves between 0 and 100 percent.
class Slider : public Widget {
public:
    // A touch gives BallDown first, then PercentageChanged for each new value, and BallUp or
    // BallCancel last.
    enum class EventType { PercentageChanged, BallDown, BallUp, BallCancel };
    using Listener = std::function<void(Ref* sender, EventType event)>;

    static Slider* create();

    bool init() override;
    void needsLayout() override;

    void loadBarTexture(const std::string& name, TextureResType type);
    void loadProgressBarTexture(const std::string& name, TextureResType type);
    void loadSlidBallTextureNormal(const std::string& name, TextureResType type);
    void loadSlidBallTexturePressed(const std::string& name, TextureResType type);
    void loadSlidBallTextureDisabled(const std::string& name, TextureResType type);

    /// Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return _percent; }

    /// Replaces the listener, which hears of touches but not of setPercent().
    void addEventListener(Listener listener) { _listener = std::move(listener); }

    bool isTouchInside(const Touch* touch) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    // Sets the percentage from the finger's x, held to the ends of the bar.
    void follow(const Touch* touch);
    void notify(EventType event);

    // Null until init() has added the pictures as protected children.
    StatePicture* _bar = nullptr;
    StatePicture* _progress = nullptr;
    StatePicture* _ball = nullptr;
    // Stays within 0 to 100, as setPercent() is its only writer.
    int _percent = 0;
    Listener _listener;
};

}  // namespace engine
