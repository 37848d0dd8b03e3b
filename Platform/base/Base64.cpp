/*
 * Converts between bytes and Base64 text with OpenSSL's block coders; the result's length is
 * worked out here, and decoding checks the text before the coder sees it.
 */
#include "base/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace base {
namespace {

bool isInAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

/// Runs one of OpenSSL's block coders, which write a terminator after their result.
std::string code(decltype(EVP_EncodeBlock)* coder, std::string_view input, size_t room) {
    std::string output(room + 1, '\0');
    coder(reinterpret_cast<unsigned char*>(output.data()), reinterpret_cast<const unsigned char*>(input.data()),
          static_cast<int>(input.size()));
    output.resize(room);
    return output;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    // Each started group of 3 bytes gives 4 characters, so 4 bytes give 8.
    return code(EVP_EncodeBlock, bytes, (bytes.size() + 2) / 3 * 4);
}

std::optional<std::string> base64Decode(std::string_view text, std::string* error) {
    const auto fail = [error](const char* why) {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.empty()) return "";
    if (text.size() % 4 != 0) return fail("Invalid base64 encoded data - Size not divisible by 4");
    const size_t padding = std::count(text.end() - 4, text.end(), '=');
    if (padding > 2) return fail("Invalid base64 encoded data - Found more than 2 padding signs");
    // Only the counted signs at the end are exempt, so "ab=c" is refused for its inner "=".
    if (!std::all_of(text.begin(), text.end() - padding, isInAlphabet)) {
        return fail("Invalid base64 encoded data - Invalid character");
    }
    std::string bytes = code(EVP_DecodeBlock, text, text.size() / 4 * 3);
    // The coder turns padding into zero bytes: "TQ==" decodes to 3 bytes, of which 1 is kept.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace base
