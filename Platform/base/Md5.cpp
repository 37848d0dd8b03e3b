/*
 * Feeds bytes to OpenSSL's MD5, from memory at once or from a file in chunks, and returns the
 * digest in hex.
 */
#include "base/Md5.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>

#include "base/Strings.h"

namespace base {
namespace {

class Digest {
public:
    Digest() { EVP_DigestInit_ex(_context.get(), EVP_md5(), nullptr); }

    void add(std::string_view bytes) { EVP_DigestUpdate(_context.get(), bytes.data(), bytes.size()); }

    // Ends the computation, so nothing can be added afterwards.
    std::string finish() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned size = 0;
        EVP_DigestFinal_ex(_context.get(), digest, &size);
        return toHex({reinterpret_cast<const char*>(digest), size});
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> _context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

}  // namespace

std::string md5Hex(std::string_view bytes) {
    Digest digest;
    digest.add(bytes);
    return digest.finish();
}

std::optional<std::string> md5HexOfFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    Digest digest;
    // The last read falls short and ends the loop, but its bytes still count: a file of 20000
    // bytes adds 16384, then 3616.
    for (char chunk[16384]; file;) digest.add({chunk, static_cast<size_t>(file.read(chunk, sizeof chunk).gcount())});
    // Reaching the end does not set bad(); a read error does.
    if (file.bad()) return std::nullopt;
    return digest.finish();
}

}  // namespace base
