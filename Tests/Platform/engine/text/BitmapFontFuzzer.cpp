/*
 * Parses arbitrary bytes as a bitmap font; at() throws if an accepted letter names a page that
 * does not exist.
 */
#include <cstdint>

#include "engine/text/BitmapFontDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const auto font = engine::BitmapFontDescription::parse({reinterpret_cast<const char*>(data), size})) {
        for (const auto& [code, letter] : font->letters) font->pages.at(letter.page);
    }
    return 0;
}
