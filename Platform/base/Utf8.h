#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Conversions between UTF-8 and the wider encodings. Each gives nothing for ill-formed input.
namespace base::utf8 {

std::optional<std::u32string> toUtf32(std::string_view text);
std::optional<std::u16string> toUtf16(std::string_view text);
std::optional<std::string> fromUtf32(std::u32string_view text);
std::optional<std::string> fromUtf16(std::u16string_view text);

/// Never fails: each ill-formed byte becomes U+FFFD.
std::u32string toUtf32Lossy(std::string_view text);

/// False, leaving the text alone, for a surrogate or a value beyond U+10FFFF.
bool append(std::string& text, char32_t codePoint);

/// The number of code points.
size_t length(std::string_view text);

}  // namespace base::utf8
