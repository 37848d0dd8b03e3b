/*
 * Compresses and expands whole buffers in memory with zlib. Both directions describe the framing
 * through the window size and read the caller's bytes in place, so those must outlive the call.
 */
#include "base/Compression.h"

#define ZLIB_CONST
#include <zlib.h>

namespace base {
namespace {

// zlib takes the framing folded into its window size.
constexpr int kGzipFlag = 16;
constexpr int kDetectFlag = 32;
constexpr int kMemoryLevel = 8;

int windowBits(Framing framing) {
    // With zlib's MAX_WBITS of 15 this gives 31 for gzip, 15 for zlib and -15 for a bare deflate
    // stream.
    return framing == Framing::Gzip ? MAX_WBITS + kGzipFlag : framing == Framing::Zlib ? MAX_WBITS : -MAX_WBITS;
}

z_stream streamOver(std::string_view bytes) {
    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    return stream;
}

std::optional<std::string> inflateAll(std::string_view bytes, int bits, size_t limit) {
    z_stream stream = streamOver(bytes);
    if (inflateInit2(&stream, bits) != Z_OK) return std::nullopt;
    std::string output;
    int status = Z_OK;
    // A stream cut short ends the loop too, as inflate reports an error once it can make no
    // progress. The limit is checked after each chunk, so the output passes it by at most one
    // chunk before it is refused.
    while (status == Z_OK && output.size() <= limit) {
        char chunk[16384];
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        output.append(chunk, sizeof chunk - stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || output.size() > limit) return std::nullopt;
    return output;
}

}  // namespace

std::string compress(std::string_view bytes, Framing framing, int level) {
    z_stream stream = streamOver(bytes);
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits(framing), kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // The bound leaves room for the worst case, so a single call with Z_FINISH completes the
    // stream.
    std::string output(deflateBound(&stream, bytes.size()), '\0');
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    deflate(&stream, Z_FINISH);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return output;
}

std::optional<std::string> decompress(std::string_view bytes, Framing framing, size_t limit) {
    return inflateAll(bytes, windowBits(framing), limit);
}

std::optional<std::string> decompress(std::string_view bytes) {
    return inflateAll(bytes, MAX_WBITS + kDetectFlag, kDefaultInflateLimit);
}

}  // namespace base
