#pragma once

#include <fmt/format.h>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "support/Sandbox.h"

namespace support {

/// Writes the assets NAME.fnt and NAME.png: a bitmap font whose characters are white blocks that fill a cell of 10 by
/// 20 design units, and whose space is an empty cell. It is drawn at twice the design size.
inline void writeBlockFont(const std::string& name, std::u32string_view characters = U"abcdefgh0123456789") {
    std::string font = fmt::format(
        "info face=\"Blocks\" size=40 scaleRatio=2\ncommon lineHeight=40 base=32\npage id=0 file=\"{}.png\"\n"
        "char id=32 xadvance=20\n",
        name);
    for (const char32_t code : characters) {
        font += fmt::format("char id={} x=0 y=0 width=20 height=40 xadvance=20\n", static_cast<uint32_t>(code));
    }
    writeAsset(name + ".fnt", font);

    const std::string picture = scratchFolder() / (name + ".png");
    engine::Image(20, 40, engine::PixelFormat::RGB888, std::vector<uint8_t>(20 * 40 * 3, 255)).saveToFile(picture);
    writeAsset(name + ".png", engine::FileUtils::getInstance()->getStringFromFile(picture));
}

}  // namespace support
