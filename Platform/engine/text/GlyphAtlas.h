#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace engine {

/// The textures into which glyphs are drawn on demand. All fonts and sizes share them, so that their labels batch.
class GlyphAtlas {
public:
    static constexpr int kPageSide = 1024;

    static GlyphAtlas* getInstance();

    /// Stores an A8 picture for good and tells where; none when it is larger than a page.
    std::optional<GlyphImage> add(const Image& picture);

private:
    /// A row of pictures of about one height.
    struct Shelf {
        int top;
        int height;
        int used = 0;
    };

    Shelf& findShelf(int width, int height);

    std::vector<RefPtr<Texture>> _pages;
    std::vector<Shelf> _shelves;  ///< Of the last page.
};

}  // namespace engine
