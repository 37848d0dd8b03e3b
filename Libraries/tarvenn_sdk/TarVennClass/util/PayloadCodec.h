#pragma once

#include <string>

/// The text encodings that the gateways speak. Decoders give an empty text for anything that they cannot read.
namespace tarvenn::payload {

/// gzip of the text up to its first NUL.
std::string gzip(const std::string& text);

/// zlib, then URL-safe Base64.
std::string compress(const std::string& bytes);
std::string decompress(const std::string& text);

/// The upload encoding: gzip, URL-safe Base64, neighbouring characters swapped, and a filler from `randomString` before
/// every ten. It has no key: it keeps payloads from being read at a glance, no more.
std::string encode(const std::string& text, std::string (*randomString)(int length));
std::string decode(const std::string& text);

}  // namespace tarvenn::payload
