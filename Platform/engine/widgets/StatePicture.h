#pragma once

#include <map>

#include "engine/render/Sprite.h"
#include "engine/widgets/Control.h"

namespace engine {

/// A part of a widget: a sprite with a frame for each state, of which the normal one stands in for those not given.
class StatePicture : public Sprite {
public:
    /// Makes one as a protected child of `widget`.
    static StatePicture* addTo(Node& widget);

    /// Null takes the state's frame away.
    void setFrame(Control::State state, SpriteFrame* frame);
    SpriteFrame* getFrame(Control::State state) const;
    /// Shows the state's frame, centred on `centre`; hides when there is none.
    void show(Control::State state, Vec2 centre);
    /// Cuts off all but that share of the width, from the left.
    void setShownFraction(float fraction) { _shownFraction = fraction; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    std::map<Control::State, RefPtr<SpriteFrame>> _frames;
    float _shownFraction = 1;
};

}  // namespace engine
