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
/// integer out of range saturates. A decimal may be hexadecimal after "0x", as atof reads it; an integer may not, as
/// atoi reads it. A decimal is always finite: "nan", "inf" and "infinity" are no number and read as 0; one beyond the
/// range of a double gives the largest double of its sign (one too close to 0, 0), and one beyond a float's range the
/// largest float of its sign.
int toInt(std::string_view text);
/// Whether `toInt` reads the whole text, blanks aside: an optional sign and digits that an int holds. A word, a
/// fraction or an exponent ("1e300") reads only as far as its first digits go, and a number past an int's range as the
/// largest of its sign. An empty text, which reads as 0 by custom, counts as whole.
bool readsWholeAsInt(std::string_view text);
int64_t toInt64(std::string_view text);
double toDouble(std::string_view text);
float toFloat(std::string_view text);

/// Whether the magnitude of a number written in digits (with a point and an exponent, "e" or, in hexadecimal, "p",
/// perhaps) is 1 or more, however many digits and places it has. `number` may start with "-"; a hexadecimal one comes
/// without its "0x".
bool isAtLeastOne(std::string_view number, bool hexadecimal);

/// Two lower-case digits a byte.
std::string toHex(std::string_view bytes);

/// Whether a text file can be whole: it is UTF-8, as an overwrite or a cut inside a character is not. Its lines end in
/// LF or CR LF, the last perhaps in neither, so a cut between characters shows only in what the reader's own format
/// makes of the last line (`unendedLine`). An empty text is whole.
bool isWholeText(std::string_view text);

/// The text after the last line break, without the CR of a CR LF cut before its LF: the line that a cut would leave.
/// Empty when the text ends with a line break.
std::string_view unendedLine(std::string_view text);

}  // namespace base
