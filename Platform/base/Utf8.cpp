/*
 * Converts between UTF-8, UTF-16 and UTF-32, with single code points as the common step. Reading
 * goes through `takeFront`, which decodes and checks one code point, and writing UTF-8 goes
 * through `append`, which refuses what is no scalar value. The strict conversions give up at the
 * first fault and drop what they had built, while the lossy one puts a replacement in its place
 * and reads on. UTF-16 is reached by way of UTF-32.
 */
#include "base/Utf8.h"

#include <algorithm>

namespace base::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogate = 0xD800;
constexpr char32_t kLowSurrogate = 0xDC00;
constexpr char32_t kSurrogateEnd = 0xE000;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kLast = 0x10FFFF;

/// By the number of continuation bytes: the smallest value that needs them, and the lead byte's marker.
constexpr char32_t kSmallest[] = {0, 0x80, 0x800, kFirstPaired};
constexpr unsigned char kLeadMarker[] = {0x00, 0xC0, 0xE0, 0xF0};

bool isScalar(char32_t c) {
    return c <= kLast && (c < kHighSurrogate || c >= kSurrogateEnd);
}

bool isContinuation(char byte) {
    return (byte & 0xC0) == 0x80;
}

/// Takes one code point off the front, or one byte when the front is ill-formed.
std::optional<char32_t> takeFront(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    if (lead < 0xC0 || lead >= 0xF8) return std::nullopt;

    const size_t count = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (text.size() < count) return std::nullopt;
    // Taking the marker off leaves the lead's payload bits, and each continuation byte adds six
    // more: E2 82 AC gives 2, then 0x82, then 0x20AC.
    char32_t c = lead - kLeadMarker[count];
    for (const char byte : text.substr(0, count)) {
        if (!isContinuation(byte)) return std::nullopt;
        c = c << 6 | (byte & 0x3F);
    }
    // Refuses overlong forms, such as C0 80 for 0, and encoded surrogates, such as ED A0 80 for
    // 0xD800.
    if (c < kSmallest[count] || !isScalar(c)) return std::nullopt;
    // Only a good sequence takes its continuation bytes along. After a fault just the lead is
    // gone, so a cut E2 82 becomes two replacements in the lossy reading.
    text.remove_prefix(count);
    return c;
}

}  // namespace

std::optional<std::u32string> toUtf32(std::string_view text) {
    std::u32string result;
    while (!text.empty()) {
        const auto c = takeFront(text);
        if (!c) return std::nullopt;
        result += *c;
    }
    return result;
}

std::u32string toUtf32Lossy(std::string_view text) {
    std::u32string result;
    while (!text.empty()) result += takeFront(text).value_or(kReplacement);
    return result;
}

std::optional<std::u16string> toUtf16(std::string_view text) {
    const auto wide = toUtf32(text);
    if (!wide) return std::nullopt;
    std::u16string result;
    for (const char32_t c : *wide) {
        if (c < kFirstPaired) {
            result += static_cast<char16_t>(c);
        } else {
            // U+1F600 less 0x10000 is 0xF600, whose upper bits, 0x3D, give D83D. The low ten bits,
            // 0x200, are the same without the subtraction and give DE00.
            result += static_cast<char16_t>(kHighSurrogate + ((c - kFirstPaired) >> 10));
            result += static_cast<char16_t>(kLowSurrogate + (c & 0x3FF));
        }
    }
    return result;
}

std::optional<std::string> fromUtf32(std::u32string_view text) {
    std::string result;
    for (const char32_t c : text) {
        if (!append(result, c)) return std::nullopt;
    }
    return result;
}

std::optional<std::string> fromUtf16(std::u16string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
        // A surrogate without its partner is left as it is, and `append` then refuses it, which
        // fails the whole conversion.
        if (c >= kHighSurrogate && c < kLowSurrogate && next >= kLowSurrogate && next < kSurrogateEnd) {
            c = kFirstPaired + ((c - kHighSurrogate) << 10) + (next - kLowSurrogate);
            ++i;
        }
        if (!append(result, c)) return std::nullopt;
    }
    return result;
}

bool append(std::string& text, char32_t codePoint) {
    if (!isScalar(codePoint)) return false;
    // The search for the shortest form goes down from three continuation bytes and ends at 0 at
    // the latest, as no value is below `kSmallest[0]`.
    int count = 3;
    while (codePoint < kSmallest[count]) --count;
    text += static_cast<char>(kLeadMarker[count] | codePoint >> (6 * count));
    while (count-- > 0) text += static_cast<char>(0x80 | (codePoint >> (6 * count) & 0x3F));
    return true;
}

size_t length(std::string_view text) {
    // Counts the bytes that begin a code point; nothing checks here that the text is well-formed.
    return text.size() - std::ranges::count_if(text, isContinuation);
}

}  // namespace base::utf8
