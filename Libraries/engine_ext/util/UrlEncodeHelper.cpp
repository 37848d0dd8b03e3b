/*
 * Converts text to and from query-string form one byte at a time, so a UTF-8 character of several
 * bytes becomes several escapes.
 */
#include "engine_ext/util/UrlEncodeHelper.h"

#include <string_view>

namespace {

bool isUpper(int c) {
    return c >= 'A' && c <= 'Z';
}

bool isLower(int c) {
    return c >= 'a' && c <= 'z';
}

bool isUnreserved(char c) {
    return isUpper(c) || isLower(c) || (c >= '0' && c <= '9') ||
           std::string_view("-_.~").find(c) != std::string_view::npos;
}

// Takes hex digits of either case: 'b' and 'B' both give 11.
int digitValue(unsigned char c) {
    return isUpper(c) ? c - 'A' + 10 : isLower(c) ? c - 'a' + 10 : c - '0';
}

}  // namespace

char ToHex(unsigned char x) {
    return static_cast<char>(x <= 9 ? '0' + x : 'A' + x - 10);
}

std::string UrlEncodeHelper::url_encode(const std::string& text) {
    std::string encoded;
    for (const char c : text) {
        // Unsigned, so the shift gives 0 to 15 for bytes above 127 too: 0xE9 becomes %E9.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(c)) {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += {'%', ToHex(byte >> 4), ToHex(byte & 15)};
        }
    }
    return encoded;
}

std::string UrlEncodeHelper::url_decode(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            // For %2B this gives 16 * 2 + 11 = 43, a plus sign, which is how a literal plus
            // survives beside the "+" for a space.
            decoded += static_cast<char>(16 * digitValue(text[i + 1]) + digitValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i] == '+' ? ' ' : text[i];
        }
    }
    return decoded;
}
