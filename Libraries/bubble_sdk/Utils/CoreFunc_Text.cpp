#include "bubble_sdk/Utils/CoreFunc_Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/Log.h"
#include "base/Strings.h"

namespace CoreFunc {
namespace {

constexpr std::string_view kBase62Digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kBase = kBase62Digits.size();

bool replaceFirst(std::string& text, std::string_view pattern, std::string_view replacement) {
    const size_t at = text.find(pattern);
    if (pattern.empty() || at == std::string::npos) return false;
    text.replace(at, pattern.size(), replacement);
    return true;
}

/// A replacement may make the text grow with each round ("a" x 22 + "b", with "ab" by "bba", would give 2^22 letters,
/// and 40 letters 2^40): the replacing stops, with a line, before a result longer than this or than the text given.
constexpr size_t kLongestGrownResult = size_t{1} << 20;

/// What replacing the first occurrence again and again gives, until there is none: the text before the last
/// replacement holds none, and only an occurrence that ends after it can be the next first one, so each letter is read
/// once (and each letter of a replacement once more) where searching from the beginning each time takes a time that
/// grows with the square of the result.
std::string replacedUntilGone(std::string_view text, std::string_view pattern, std::string_view replacement) {
    std::string done;                               // holds no occurrence
    std::string ahead(text.rbegin(), text.rend());  // still to be read, taken from its back
    const size_t longest = std::max(kLongestGrownResult, text.size());
    while (!ahead.empty()) {
        done.push_back(ahead.back());
        ahead.pop_back();
        if (!done.ends_with(pattern)) continue;
        if (done.size() - pattern.size() + replacement.size() + ahead.size() > longest) {
            base::logError("Replacing \"{}\" by \"{}\" stops at {} bytes: the text would grow beyond {}", pattern,
                           replacement, done.size() + ahead.size(), longest);
            return done.append(ahead.rbegin(), ahead.rend());
        }
        done.resize(done.size() - pattern.size());
        ahead.append(replacement.rbegin(), replacement.rend());
    }
    return done;
}

/// The one buffer of `replace_str` and `replaceAll`, valid until the next call of either. It grows to hold any result
/// (a caller may build one of 50,000 letters), where one of a fixed 40,960 bytes would leave a longer result nowhere
/// to go; `replacedUntilGone` bounds what a growing replacement makes of it.
const char* keepUntilNextCall(std::string text) {
    static std::string buffer;
    buffer = std::move(text);
    return buffer.c_str();
}

}  // namespace

char* replace(const char* text, const char* pattern, const char* replacement) {
    std::string result = text;
    replaceFirst(result, pattern, replacement);
    return strdup(result.c_str());
}

const char* replace_str(const char* text, const char* pattern, const char* replacement) {
    std::string result = text;
    return replaceFirst(result, pattern, replacement) ? keepUntilNextCall(std::move(result)) : text;
}

// Each search starts again at the beginning, so that what a replacement joins with its neighbours is replaced too
// ("aabbc" without "ab" is "c"). A replacement that holds the pattern ("X" by "XX") would then be found again for ever:
// with such a one the search goes on after each replacement instead, and "aXa" becomes "aXXa".
const char* replaceAll(const char* text, const char* pattern, const char* replacement) {
    std::string result = text;
    if (!replaceFirst(result, pattern, replacement)) return text;
    if (std::strstr(replacement, pattern)) return keepUntilNextCall(base::replaceAll(text, pattern, replacement));
    return keepUntilNextCall(replacedUntilGone(text, pattern, replacement));
}

std::string replace(const std::string& text, const std::string& pattern, const std::string& replacement) {
    if (pattern.empty()) return text;
    std::string result;
    for (size_t at = 0; at < text.size(); ++at) {
        const bool startsHere = text.compare(at, pattern.size(), pattern) == 0;
        result += startsHere ? replacement : text.substr(at, 1);
    }
    return result;
}

std::string replaceCompress(const std::string& text, const std::string& pattern, const std::string& replacement) {
    return pattern.empty() ? text : base::replaceAll(text, pattern, replacement);
}

std::vector<std::string> split(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> pieces;
    split(text, delimiters, pieces);
    return pieces;
}

void split(const std::string& text, const std::string& delimiters, std::vector<std::string>& pieces) {
    size_t from = 0;
    for (size_t at; (at = text.find_first_of(delimiters, from)) != std::string::npos; from = at + 1) {
        pieces.push_back(text.substr(from, at - from));
    }
    pieces.push_back(text.substr(from));
}

int string2Int(const std::string& text) {
    return base::toInt(text);
}

std::string int2String(int value) {
    return std::to_string(value);
}

std::string suffixStr(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

std::string intConvertChar(int value) {
    if (value < 1000 || value > 999'999'999) return int2String(value);
    return fmt::format("{},{:03}", intConvertChar(value / 1000), value % 1000);
}

char vuz62char(int value) {
    return kBase62Digits.at(value);
}

int vuz62num(char digit) {
    const int code = static_cast<unsigned char>(digit);
    if (code < 'A') return code - '0';
    if (code < 'a') return code - 'A' + 10;
    return code <= 'z' ? code - 'a' + 36 : -1;
}

int convert62To10(const std::string& text) {
    int64_t total = 0;
    for (const char digit : text) {
        const int value = vuz62num(digit);
        total = total * kBase + value;
        if (value < 0 || total > std::numeric_limits<int>::max()) return -1;
    }
    return static_cast<int>(total);
}

std::string convert10To62(int value, int width) {
    std::string digits;
    for (; value > 0; value /= kBase) digits.insert(digits.begin(), vuz62char(value % kBase));
    return fmt::format("{:0>{}}", digits, std::max(width, 0));
}

}  // namespace CoreFunc
