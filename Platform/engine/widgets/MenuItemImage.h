#pragma once

#include "engine/widgets/Control.h"
#include "engine/widgets/MenuItem.h"

namespace engine {

class SpriteFrame;
class StatePicture;

/// A menu item that shows a picture for each state. The normal one gives its size and stands in for the others.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create() { return engine::create<MenuItemImage>(); }

    bool init() override;

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame) { setFrame(Control::State::Highlighted, frame); }
    void setDisabledSpriteFrame(SpriteFrame* frame) { setFrame(Control::State::Disabled, frame); }
    /// The picture of the present state.
    SpriteFrame* getSpriteFrame() const;

protected:
    void onStateChanged() override;

private:
    void setFrame(Control::State state, SpriteFrame* frame);
    Control::State getLook() const;

    StatePicture* _picture = nullptr;
};

}  // namespace engine
