/*
 * Makes an edit box of 100 by 30 with an empty picture path, and passes insets straight on to the
 * background sprite.
 */
#pragma once

#include "engine/render/Scale9Sprite.h"
#include "engine/widgets/EditBox.h"

/// The edit box of scene files: it starts without a background, whose picture and insets are set afterwards.
class VUZEditBox : public engine::EditBox {
public:
    static VUZEditBox* create() { return engine::create<VUZEditBox>(); }

    bool init() override { return initWithSizeAndBackgroundSprite(kInitialSize, "", TextureResType::LocalFile); }

    // The background sprite is the one place where insets are kept: setters write to it and
    // getters read it back. It is used unchecked, so there must be a background before an inset is
    // touched.
    void setInsetLeft(float inset) { getBackground()->setInsetLeft(inset); }
    void setInsetTop(float inset) { getBackground()->setInsetTop(inset); }
    void setInsetRight(float inset) { getBackground()->setInsetRight(inset); }
    void setInsetBottom(float inset) { getBackground()->setInsetBottom(inset); }
    float getInsetLeft() const { return getBackground()->getInsetLeft(); }
    float getInsetTop() const { return getBackground()->getInsetTop(); }
    float getInsetRight() const { return getBackground()->getInsetRight(); }
    float getInsetBottom() const { return getBackground()->getInsetBottom(); }

private:
    static constexpr engine::Size kInitialSize{100, 30};
};
