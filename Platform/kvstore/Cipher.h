#pragma once

#include <optional>
#include <string>
#include <string_view>

/// What an encrypted store does to its keys and values.
namespace kvstore::cipher {

/// 32 bytes that stand for the text (HMAC-SHA-256).
std::string fingerprint(std::string_view secret, std::string_view text);

/// AES-256-GCM with a random nonce.
std::optional<std::string> seal(std::string_view secret, std::string_view plain);
/// Nothing when the secret is wrong or the bytes were changed.
std::optional<std::string> unseal(std::string_view secret, std::string_view sealed);

}  // namespace kvstore::cipher
