#include "base/Strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/Numbers.h"
#include "base/Utf8.h"

namespace base {
namespace {

constexpr std::string_view kBlanks = " \t\n\v\f\r";

/// Skips what the C library skips and from_chars does not.
std::string_view numberStart(std::string_view text) {
    text = trim(text);
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    return text;
}

template <typename Int>
Int parseInteger(std::string_view text) {
    text = numberStart(text);
    Int value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range) {
        return text.starts_with('-') ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
    }
    return value;
}

/// The magnitude of a number that a double cannot hold: the largest double when it is 1 or more, else 0.
double beyondRange(std::string_view digits, bool hexadecimal) {
    return isAtLeastOne(digits, hexadecimal) ? std::numeric_limits<double>::max() : 0;
}

std::string shiftLetters(std::string_view text, char from, char to) {
    std::string result(text);
    for (char& c : result) {
        if (c >= from && c <= from + ('z' - 'a')) c = static_cast<char>(c - from + to);
    }
    return result;
}

}  // namespace

bool isAtLeastOne(std::string_view number, bool hexadecimal) {
    const size_t exponentAt = number.find_first_of(hexadecimal ? "pP" : "eE");
    int64_t exponent = 0;
    if (exponentAt != std::string_view::npos) {
        const std::string_view digits = number.substr(exponentAt + 1);
        const bool negative = digits.starts_with('-');
        // A bound far past any exponent that a double reaches, and far below what the sums here can take.
        constexpr int64_t kFarExponent = 1'000'000'000;
        for (const char digit : digits.substr(digits.starts_with('-') || digits.starts_with('+')))
            exponent = std::min(exponent * 10 + (digit - '0'), kFarExponent);
        if (negative) exponent = -exponent;
    }
    const std::string_view mantissa = number.substr(number.starts_with('-'), exponentAt - number.starts_with('-'));
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of(hexadecimal ? "123456789abcdefABCDEF" : "123456789");
    if (first == std::string_view::npos) return false;
    // The place of the first digit that is not 0, in powers of the exponent's base (two for a hexadecimal).
    const int64_t place =
        first < point ? static_cast<int64_t>(point - first) - 1 : -static_cast<int64_t>(first - point);
    return place * (hexadecimal ? 4 : 1) + exponent >= 0;
}

std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string text = formatV(pattern, args);
    va_end(args);
    return text;
}

std::string formatV(const char* pattern, va_list args) {
    char small[256];
    va_list firstPass;
    va_copy(firstPass, args);
    const int length = std::vsnprintf(small, sizeof small, pattern, firstPass);
    va_end(firstPass);
    if (length < 0) return {};
    if (static_cast<size_t>(length) < sizeof small) return std::string(small, length);

    std::string text(length, '\0');
    std::vsnprintf(text.data(), text.size() + 1, pattern, args);
    return text;
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    for (size_t at; !separator.empty() && (at = text.find(separator)) != text.npos;) {
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string text;
    for (const std::string& piece : pieces) {
        if (&piece != pieces.data()) text += separator;
        text += piece;
    }
    return text;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    return join(split(text, from), to);
}

std::string_view trim(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

bool readsWholeAsInt(std::string_view text) {
    text = trim(text);
    if (text.empty()) return true;
    if (text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::string toLower(std::string_view text) {
    return shiftLetters(text, 'A', 'a');
}

std::string toUpper(std::string_view text) {
    return shiftLetters(text, 'a', 'A');
}

int toInt(std::string_view text) {
    return parseInteger<int>(text);
}

int64_t toInt64(std::string_view text) {
    return parseInteger<int64_t>(text);
}

double toDouble(std::string_view text) {
    text = numberStart(text);
    double value = 0;
    // After "0x" the digits are hexadecimal, as the C conversion reads them ("0x10" is 16, "0x1p-2" a quarter); a
    // prefix with no digit after it is the number 0 that begins it.
    const bool negative = text.starts_with('-');
    const std::string_view magnitude = text.substr(negative ? 1 : 0);
    if (magnitude.size() > 2 && magnitude[0] == '0' && (magnitude[1] == 'x' || magnitude[1] == 'X')) {
        const char* digits = magnitude.data() + 2;
        const char* end = magnitude.data() + magnitude.size();
        const auto read = std::from_chars(digits, end, value, std::chars_format::hex);
        if (read.ptr != digits && *digits != '-' && *digits != '+') {
            if (read.ec == std::errc::result_out_of_range) value = beyondRange({digits, read.ptr}, true);
            return negative ? -value : value;
        }
        value = 0;
    }
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    // Beyond a double the number is the largest of its sign, as an int saturates, so that the callers' range checks
    // see it as far out as 1e300; what is too close to 0 is 0.
    if (read.ec == std::errc::result_out_of_range) {
        const double magnitude = beyondRange({text.data() + negative, read.ptr}, false);
        return negative ? -magnitude : magnitude;
    }
    // "nan" and "inf" are words to the reader, not numbers: every caller takes a quantity, and a NaN or an infinity
    // passes its range checks and reaches casts that no value outside the range may reach.
    return std::isfinite(value) ? value : 0;
}

float toFloat(std::string_view text) {
    return narrowToFloat(toDouble(text));
}

std::string toHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}

bool isWholeText(std::string_view text) {
    return utf8::toUtf32(text).has_value();
}

std::string_view unendedLine(std::string_view text) {
    const size_t lineBreak = text.rfind('\n');
    std::string_view line = lineBreak == std::string_view::npos ? text : text.substr(lineBreak + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

}  // namespace base
