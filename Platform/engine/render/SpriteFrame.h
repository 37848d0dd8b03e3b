#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

/// One picture within a texture. All its measures are in pixels.
class SpriteFrame : public Ref {
public:
    /// The whole texture; null for a null texture.
    static SpriteFrame* createWithTexture(Texture* texture);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize, float scaleFactor = 1);

    Texture* getTexture() const { return _texture.get(); }
    /// Its top left corner in the texture, and its upright size.
    const Rect& getRect() const { return _rect; }
    /// Whether it lies in the texture turned a quarter clockwise.
    bool isRotated() const { return _rotated; }
    /// From the centre of the untrimmed picture to that of the trimmed one, y up.
    const Vec2& getOffset() const { return _offset; }
    /// The size before transparent borders were trimmed.
    const Size& getOriginalSize() const { return _originalSize; }
    /// Pixels per design unit.
    float getScaleFactor() const { return _scaleFactor; }
    /// The size in design units of a sprite that shows it.
    Size getContentSize() const;
    /// `getRect()` as fractions of the texture's size.
    Rect getNormalizedRect() const;

    const std::string& getName() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    /// The tag of the atlas that it came from; empty for a frame made outside one.
    const std::string& getPlist() const { return _plist; }
    void setPlist(std::string tag) { _plist = std::move(tag); }

private:
    SpriteFrame() = default;

    RefPtr<Texture> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    float _scaleFactor = 1;
    std::string _name;
    std::string _plist;
};

}  // namespace engine
