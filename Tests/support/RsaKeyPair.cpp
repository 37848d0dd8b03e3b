/*
 * Makes an RSA key pair, keeps both halves as PEM text, and encrypts with the public half.
 * encrypt() reads the key back from its PEM at each call, cuts the plaintext into pieces that fit
 * a padded block, and encodes the joined blocks once at the end.
 */
#include "support/RsaKeyPair.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

#include "base/Base64.h"

namespace support {
namespace {

/// The room that PKCS#1 v1.5 padding takes in each block.
constexpr size_t kPaddingBytes = 11;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

std::string pemOf(EVP_PKEY* key, bool isPrivate) {
    const Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    if (isPrivate) {
        // The traditional form is headed "RSA PRIVATE KEY", unlike PKCS#8.
        PEM_write_bio_PrivateKey_traditional(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    } else {
        PEM_write_bio_PUBKEY(bio.get(), key);
    }
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return {data, static_cast<size_t>(size)};
}

}  // namespace

RsaKeyPair::RsaKeyPair(int bits) {
    const Key key(EVP_RSA_gen(bits), EVP_PKEY_free);
    _privatePem = pemOf(key.get(), true);
    _publicPem = pemOf(key.get(), false);
}

std::string RsaKeyPair::encrypt(const std::string& plain) const {
    const Bio bio(BIO_new_mem_buf(_publicPem.data(), static_cast<int>(_publicPem.size())), BIO_free);
    const Key key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                              EVP_PKEY_CTX_free);
    EVP_PKEY_encrypt_init(context.get());
    EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING);
    const size_t blockSize = static_cast<size_t>(EVP_PKEY_get_size(key.get()));
    // With 1024 bits a block is 128 bytes and a piece 117, so 200 bytes go as 117 and 83 and give
    // 256 bytes before Base64. An empty plaintext gives no block.
    const size_t piece = blockSize - kPaddingBytes;
    std::string cipher;
    for (size_t offset = 0; offset < plain.size(); offset += piece) {
        std::string block(blockSize, '\0');
        // Goes in as the room in the block and comes back as the bytes written, so it is set anew
        // for each piece.
        size_t written = block.size();
        EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(block.data()), &written,
                         reinterpret_cast<const unsigned char*>(plain.data() + offset),
                         std::min(piece, plain.size() - offset));
        cipher.append(block.data(), written);
    }
    return base::base64Encode(cipher);
}

}  // namespace support
