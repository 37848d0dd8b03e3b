/*
 * Turns text into compressed, URL-safe Base64 and back. `encode` adds a swap and fillers on top,
 * and `decode` undoes these in reverse order before ending in the same `decompress` that reads the
 * output of `compress`.
 */
#include "tarvenn_sdk/TarVennClass/util/PayloadCodec.h"

#include <algorithm>

#include "base/Base64.h"
#include "base/Compression.h"

namespace tarvenn::payload {
namespace {

// `encode` and `decode` both step by this, so payloads written with another value cannot be read.
constexpr size_t kCharactersPerFiller = 10;

std::string toUrlSafeBase64(std::string_view bytes) {
    std::string text = base::base64Encode(bytes);
    std::ranges::replace(text, '+', '-');
    std::ranges::replace(text, '/', '_');
    return text;
}

// Its own inverse, so both directions use it: "abcde" becomes "badce" and back. An odd last
// character stays in place.
std::string withPairsSwapped(std::string text) {
    for (size_t i = 0; i + 1 < text.size(); i += 2) std::swap(text[i], text[i + 1]);
    return text;
}

}  // namespace

std::string gzip(const std::string& text) {
    return base::compress(text.c_str(), base::Framing::Gzip);
}

std::string compress(const std::string& bytes) {
    return toUrlSafeBase64(base::compress(bytes, base::Framing::Zlib));
}

std::string decompress(const std::string& text) {
    // `c_str()` ends the text at its first NUL.
    std::string standard = text.c_str();
    std::ranges::replace(standard, '-', '+');
    std::ranges::replace(standard, '_', '/');
    return base::decompress(base::base64Decode(standard).value_or("")).value_or("");
}

std::string encode(const std::string& text, std::string (*randomString)(int length)) {
    const std::string swapped = withPairsSwapped(toUrlSafeBase64(gzip(text)));
    std::string result;
    // 25 characters go out as groups of 10, 10 and 5, each behind one filler, 28 in all.
    for (size_t i = 0; i < swapped.size(); i += kCharactersPerFiller) {
        result += randomString(1);
        result.append(swapped, i, kCharactersPerFiller);
    }
    return result;
}

std::string decode(const std::string& text) {
    std::string swapped;
    // Starts behind the first filler and steps by 11, passing those at 0, 11 and 22. `append`
    // stops at the end of a short last group.
    for (size_t i = 1; i < text.size(); i += kCharactersPerFiller + 1) swapped.append(text, i, kCharactersPerFiller);
    return decompress(withPairsSwapped(std::move(swapped)));
}

}  // namespace tarvenn::payload
