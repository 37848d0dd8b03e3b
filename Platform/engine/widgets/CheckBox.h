#pragma once

#include <functional>

#include "engine/widgets/Widget.h"

namespace engine {

/// A box that a tap ticks or clears; Control::isSelected() tells which.
class CheckBox : public Widget {
public:
    enum class EventType { Selected, Unselected };
    using Listener = std::function<void(Ref* sender, EventType event)>;

    static CheckBox* create();

    bool init() override;
    void needsLayout() override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void loadTextureBackGround(const std::string& name, TextureResType type);
    /// Shown while the box is pressed.
    void loadTextureBackGroundSelected(const std::string& name, TextureResType type);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType type);
    void loadTextureFrontCross(const std::string& name, TextureResType type);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType type);

    /// Replaces the listener, which hears of taps but not of setSelected().
    void addEventListener(Listener listener) { _listener = std::move(listener); }

private:
    StatePicture* _background = nullptr;
    StatePicture* _cross = nullptr;
    Listener _listener;
};

}  // namespace engine
