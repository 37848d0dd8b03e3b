/*
 * Derives fixed-size fingerprints with HMAC-SHA-256 and seals values with AES-256-GCM. Sealing and
 * unsealing share one in-place transform, whose key is itself a fingerprint of the secret. A
 * sealed string carries its nonce and tag in front, so opening it takes only the secret.
 */
#include "kvstore/Cipher.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>

namespace kvstore::cipher {
namespace {

// Sealed bytes are the nonce, the tag, then the ciphertext.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr size_t kHeaderSize = kNonceSize + kTagSize;

unsigned char* bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

const unsigned char* bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

/// Transforms `data` in place. The tag is written when encrypting and checked when decrypting.
bool transform(std::string_view secret, bool encrypt, std::string& header, std::string& data) {
    // Stored keys start with a letter, so none of their fingerprints gives this one away.
    std::string key = fingerprint(secret, "#values");
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX* context = owner.get();
    unsigned char* tag = bytes(header) + kNonceSize;
    int length = 0;
    // The 32-byte fingerprint fits the AES-256 key, and 12 bytes is GCM's default nonce length, so
    // neither needs setting. Decrypting must set the expected tag before the final call, which
    // checks it; encrypting can read the tag only after that call.
    return EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, bytes(key), bytes(header), encrypt) &&
           EVP_CipherUpdate(context, bytes(data), &length, bytes(data), static_cast<int>(data.size())) &&
           (encrypt || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, kTagSize, tag)) &&
           EVP_CipherFinal_ex(context, bytes(data) + length, &length) &&
           (!encrypt || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, kTagSize, tag));
}

}  // namespace

std::string fingerprint(std::string_view secret, std::string_view text) {
    std::string digest(32, '\0');
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), bytes(text), text.size(), bytes(digest),
         nullptr);
    return digest;
}

std::optional<std::string> seal(std::string_view secret, std::string_view plain) {
    std::string header(kHeaderSize, '\0'), data(plain);
    // A nonce must not repeat under one key, so without random bytes nothing is sealed.
    if (RAND_bytes(bytes(header), kNonceSize) != 1 || !transform(secret, true, header, data)) return std::nullopt;
    return header + data;
}

std::optional<std::string> unseal(std::string_view secret, std::string_view sealed) {
    // An empty value seals to exactly 12 + 16 = 28 bytes; anything shorter has no whole header.
    if (sealed.size() < kHeaderSize) return std::nullopt;
    std::string header(sealed.substr(0, kHeaderSize)), data(sealed.substr(kHeaderSize));
    // Decryption fills the buffer before the tag is checked, so on failure its contents are
    // dropped.
    if (!transform(secret, false, header, data)) return std::nullopt;
    return data;
}

}  // namespace kvstore::cipher
