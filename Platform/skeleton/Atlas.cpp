/*
 * Reads atlas text line by line into pages and regions, then works out texture coordinates from
 * the sizes of the loaded page images. Parsing is all or nothing: one line it can't read drops the
 * whole atlas. Texture work is separate, so an atlas parsed without textures keeps zero
 * coordinates until `loadTextures` runs. Regions refer to their page by index, which stays valid
 * while the page list grows.
 */
#include "skeleton/Atlas.h"

#include <charconv>

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "engine/render/TextureCache.h"

namespace skeleton {

namespace {

// Splits on tabs and keeps empty fields, so "a", tab, tab, "b" gives three. There is at least one
// field even for an empty line, so the caller may read `parts[0]` unchecked. The views point into
// the caller's text.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> result;
    for (size_t start = 0;;) {
        const size_t end = line.find('\t', start);
        result.push_back(line.substr(start, end - start));
        if (end == std::string_view::npos) return result;
        start = end + 1;
    }
}

template <typename T>
bool number(std::string_view text, T& value) {
    // The whole field must be the number: "12px", "+12", or a trailing carriage return fails, and
    // with it the line.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

/// The folder of the atlas file, so that pages are found beside it.
std::string folderOf(const std::string& file) {
    // The slash is kept, so "ui/hero.atlas" gives "ui/" and the page name can be appended
    // directly.
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

std::unique_ptr<Atlas> Atlas::load(const std::string& file, bool createTextures) {
    const auto text = engine::FileUtils::getInstance()->getContents(file);
    if (!text) {
        base::logWarning("Atlas {} is not read: it cannot be opened", file);
        engine::MissingAssets::report("atlas", file);
        return nullptr;
    }
    return parse(*text, file, createTextures);
}

std::unique_ptr<Atlas> Atlas::parse(std::string_view text, const std::string& origin, bool createTextures) {
    auto atlas = std::make_unique<Atlas>();
    atlas->_file = origin;
    int lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Blank lines are skipped after counting, so the number in the warning matches the file.
        if (line.empty()) continue;
        const auto parts = fields(line);
        bool understood = false;
        if (parts[0] == "page" && parts.size() == 2 && !parts[1].empty()) {
            atlas->_pages.push_back({folderOf(origin) + std::string(parts[1]), nullptr});
            understood = true;
        } else if (parts[0] == "region" && parts.size() == 11 && !atlas->_pages.empty()) {
            Region region;
            // A region belongs to the page read last, which is why one that comes before any page
            // is refused above.
            region.page = static_cast<int>(atlas->_pages.size()) - 1;
            region.name = parts[1];
            int rotated = 0;
            understood = number(parts[2], region.x) && number(parts[3], region.y) && number(parts[4], region.width) &&
                         number(parts[5], region.height) && number(parts[6], rotated) && rotated >= 0 && rotated <= 1 &&
                         number(parts[7], region.offsetX) && number(parts[8], region.offsetY) &&
                         number(parts[9], region.originalWidth) && number(parts[10], region.originalHeight) &&
                         region.x >= 0 && region.y >= 0 && region.width > 0 && region.height > 0;
            region.rotate = rotated == 1;
            if (understood) atlas->_regions.push_back(std::move(region));
        }
        if (!understood) {
            base::logWarning("Atlas {} is not read: line {} is not understood", origin, lineNumber);
            return nullptr;
        }
    }
    if (createTextures) atlas->loadTextures();
    return atlas;
}

void Atlas::loadTextures() {
    for (Page& page : _pages) {
        // Pages that already have a texture are skipped, so a second call retries only those that
        // failed.
        if (page.texture) continue;
        page.texture = engine::TextureCache::getInstance()->addImage(page.name);
        if (!page.texture) continue;
        page.width = page.texture->getContentSize().width;
        page.height = page.texture->getContentSize().height;
    }
    for (Region& region : _regions) {
        const Page& page = _pages[region.page];
        // Without a page size the coordinates keep their old values, and there is no division by
        // zero.
        if (page.width <= 0 || page.height <= 0) continue;
        // A rotated region lies on the page turned a quarter, so its rectangle there is height by width.
        const float w = static_cast<float>(region.rotate ? region.height : region.width);
        const float h = static_cast<float>(region.rotate ? region.width : region.height);
        // A rotated region at x 10, 30 wide and 20 high, on a page 100 wide, gets u 0.1 and u2
        // 0.3.
        region.u = region.x / page.width, region.v = region.y / page.height;
        region.u2 = (region.x + w) / page.width, region.v2 = (region.y + h) / page.height;
    }
}

const Atlas::Region* Atlas::findRegion(const std::string& name) const {
    // The first region wins when names repeat. The pointer is into the atlas's own list, so it
    // must not outlive the atlas.
    for (const Region& region : _regions)
        if (region.name == name) return &region;
    return nullptr;
}

}  // namespace skeleton
