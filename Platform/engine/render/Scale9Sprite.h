#pragma once

#include "engine/render/Sprite.h"

namespace engine {

/// A sprite whose corners keep their size while its edges and middle stretch. The insets are in design units, from the
/// edges of the untrimmed picture; while all four are 0, the picture is cut in thirds.
class Scale9Sprite : public Sprite {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);

    /// Keeps a size that was chosen.
    void setSpriteFrame(SpriteFrame* frame) override;
    using Sprite::setSpriteFrame;
    void setContentSize(const Size& size) override;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    /// The picture's own size in design units.
    Size getOriginalSize() const { return Size(getUntrimmedSize() / getScaleFactor()); }

    void setInsetLeft(float inset) { setInset(_lowInsets.x, inset); }
    void setInsetBottom(float inset) { setInset(_lowInsets.y, inset); }
    void setInsetRight(float inset) { setInset(_highInsets.x, inset); }
    void setInsetTop(float inset) { setInset(_highInsets.y, inset); }
    float getInsetLeft() const { return _lowInsets.x; }
    float getInsetBottom() const { return _lowInsets.y; }
    float getInsetRight() const { return _highInsets.x; }
    float getInsetTop() const { return _highInsets.y; }
    /// Sets the insets from the middle part, which is given from the picture's top left.
    void setCapInsets(const Rect& middle);

private:
    void sliceAxis(int axis, float length, Slices& slices) const override;
    void setInset(float& inset, float value);

    Vec2 _lowInsets;
    Vec2 _highInsets;
    bool _sizeChosen = false;
};

}  // namespace engine
