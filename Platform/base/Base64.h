#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

/// The standard alphabet, with "=" padding and no line breaks.
std::string base64Encode(std::string_view bytes);

/// Nothing for a text that is not Base64; `error` then says why.
std::optional<std::string> base64Decode(std::string_view text, std::string* error = nullptr);

}  // namespace base
