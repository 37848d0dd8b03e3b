#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

/// printf into a string of whatever length it takes.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string formatV(const char* pattern, va_list args) __attribute__((format(printf, 1, 0)));

/// Every piece between separators, empty ones too; an empty text is one empty piece.
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string_view trim(std::string_view text);

/// ASCII letters only.
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);

/// The number that the text starts with, or 0. As lenient as atoi and atof, but independent of the locale, and an
/// integer out of range saturates.
int toInt(std::string_view text);
int64_t toInt64(std::string_view text);
double toDouble(std::string_view text);
inline float toFloat(std::string_view text) {
    return static_cast<float>(toDouble(text));
}

/// Two lower-case digits a byte.
std::string toHex(std::string_view bytes);

/// Whether a text is UTF-8 and ends each of its lines, the last too, with a line break: the form of the text files of
/// the content pack, which a cut or an overwrite breaks. An empty text is whole.
bool isWholeText(std::string_view text);

}  // namespace base
