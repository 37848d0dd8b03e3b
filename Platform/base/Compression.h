#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

/// What surrounds a deflate stream.
enum class Framing { Gzip, Zlib, Raw };

inline constexpr int kDefaultCompression = -1;
inline constexpr size_t kDefaultInflateLimit = size_t{256} << 20;

std::string compress(std::string_view bytes, Framing framing, int level = kDefaultCompression);

/// Nothing when the stream is damaged, cut short, or would grow beyond `limit` bytes.
std::optional<std::string> decompress(std::string_view bytes, Framing framing, size_t limit = kDefaultInflateLimit);

/// Accepts gzip and zlib framing alike.
std::optional<std::string> decompress(std::string_view bytes);

}  // namespace base
