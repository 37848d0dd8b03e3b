#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace skeleton {

/// The pictures a skeleton is drawn from: page textures and named rectangles on them, read from our ".atlas" text.
/// Each line is tab-separated: "page FILE" starts a page; "region NAME X Y WIDTH HEIGHT ROTATED OFFSETX OFFSETY
/// ORIGINALWIDTH ORIGINALHEIGHT" lies on the last page (pixels, from the page's top left; ROTATED is 0 or 1).
class Atlas {
public:
    struct Page {
        std::string name;  // The image file.
        engine::RefPtr<engine::Texture> texture;
        float width = 0, height = 0;  // Pixels; 0 until the texture is loaded.
    };
    struct Region {
        int page = 0;
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;
        bool rotate = false;
        float offsetX = 0, offsetY = 0;
        int originalWidth = 0, originalHeight = 0;
        float u = 0, v = 0, u2 = 0, v2 = 0;  // Texture coordinates, once the page is loaded.
    };

    /// Null, and a log line, when the file is missing or a line is not understood. With `createTextures`, page images
    /// are loaded at once through the engine's texture cache; otherwise on first `loadTextures`.
    static std::unique_ptr<Atlas> load(const std::string& file, bool createTextures = true);
    static std::unique_ptr<Atlas> parse(std::string_view text, const std::string& origin, bool createTextures);

    void loadTextures();
    const std::vector<Page>& getPages() const { return _pages; }
    const std::vector<Region>& getRegions() const { return _regions; }
    const Region* findRegion(const std::string& name) const;

private:
    std::string _file;
    std::vector<Page> _pages;
    std::vector<Region> _regions;
};

}  // namespace skeleton
