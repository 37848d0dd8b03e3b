#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/text/BitmapFontDescription.h"
#include "engine/text/Font.h"

namespace engine {

class SpriteFrame;

/// A font of ready-made pictures, whose unit is the pixel of its pages. A page is the sprite frame of its name if
/// there is one, and otherwise a picture beside the font file.
class BitmapFont : public Font {
public:
    ~BitmapFont() override;

    /// The shared font of that file; null when it or a page is missing or damaged. `imageOffset` is where the pages
    /// start within their pictures. The merge area only helps to find the pages of a font that is not loaded yet.
    /// A character that the font lacks takes no room, and is reported once among the missing assets.
    static std::shared_ptr<BitmapFont> get(const std::string& fontFile, Vec2 imageOffset = {},
                                           const std::string& mergeId = "");

    /// It never changes, so other threads may read it while the font is held.
    const BitmapFontDescription& getDescription() const { return _description; }
    Texture* getTexture(int page = 0) const;

    float getLineHeight() const override { return static_cast<float>(_description.lineHeight); }
    std::optional<float> getAdvance(char32_t code) override;
    float getKerning(char32_t left, char32_t right) override { return _description.getKerning(left, right); }
    std::optional<GlyphImage> getImage(char32_t code, const Raster& raster) override;

private:
    BitmapFont(std::string fontFile, BitmapFontDescription description, Vec2 imageOffset);

    std::string _fontFile;
    BitmapFontDescription _description;
    Vec2 _imageOffset;
    std::vector<RefPtr<SpriteFrame>> _pages;
};

}  // namespace engine
