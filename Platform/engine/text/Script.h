/*
 * Tells a character's script by fixed code point ranges, with both ends included.
 */
#pragma once

namespace engine {

/// Chinese, Japanese and Korean characters, their punctuation included.
constexpr bool isCJKUnicode(char32_t code) {
    // The range from 0xFF00 also takes in full-width Latin, so U+FF21 counts as CJK.
    return (code >= 0x1100 && code <= 0x11FF) || (code >= 0x2E80 && code <= 0x9FFF) ||
           (code >= 0xAC00 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFFEF) ||
           (code >= 0x20000 && code <= 0x3FFFF);
}

constexpr bool isArabicUnicode(char32_t code) {
    return code >= 0x0600 && code <= 0x06F0;
}

constexpr bool isRussianUnicode(char32_t code) {
    return code >= 0x0400 && code <= 0x052F;
}

}  // namespace engine
