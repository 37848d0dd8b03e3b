/*
 * Small stateless helpers for formatting, cutting, encoding and parsing texts, and for reading and
 * appending to files. Parsing, number conversion and replacing rest on the base library; splitting
 * and percent-encoding are done here character by character.
 */
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"

#include <cctype>
#include <fstream>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Strings.h"

std::string GTFormat(const char* format, ...) {
    constexpr size_t kMaxLength = 102400 - 1;
    va_list args;
    va_start(args, format);
    std::string text = base::formatV(format, args);
    va_end(args);
    // The limit counts bytes, not characters.
    if (text.size() > kMaxLength) text.resize(kMaxLength);
    return text;
}

std::string replaceString(const std::string& text, const std::string& pattern, const std::string& replacement) {
    return pattern.empty() ? text : base::replaceAll(text, pattern, replacement);
}

std::string deleteSubString(std::string text, const std::string& pattern) {
    if (pattern.empty()) return text;
    // Searches from the start each time, because a removal can form a new match before the cut:
    // taking "ab" from "aabb" leaves "ab", which then goes too.
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern))
        text.erase(at, pattern.size());
    return text;
}

std::vector<std::string> split1(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces;
    rt_split(text, separators, pieces);
    return pieces;
}

void rt_split(const std::string& text, const std::string& separators, std::vector<std::string>& out) {
    // Opens a fresh piece, so that a text already at the end of `out` is not extended. "a,,b," cut
    // at "," gives "a", "", "b" and "", and an empty text gives one empty piece.
    out.emplace_back();
    for (const char c : text) {
        if (separators.find(c) == std::string::npos) {
            out.back() += c;
        } else {
            out.emplace_back();
        }
    }
}

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Must be unsigned: `isalnum` is undefined for negative values, and the shift has to give 0 to
    // 15 as an index. A space, 0x20, becomes "%20".
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += {'%', kHex[c >> 4], kHex[c & 0xF]};
        }
    }
    return out;
}

int string2Int(const std::string& text) {
    return base::toInt(text);
}

float string2Float(const std::string& text) {
    return base::toFloat(text);
}

std::optional<base::Json> parseJson(std::string_view text) {
    std::string error;
    base::Json json = base::Json::parse(text, &error);
    // The error text decides, not the value, because "null" is valid JSON.
    if (!error.empty()) return std::nullopt;
    return json;
}

void write_string_to_file_append(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::app) << text << '\n';
}

std::string readFileWithPath(const std::string& path) {
    std::string text = base::readFile(path).value_or("");
    // Lines are joined with nothing between them; carriage returns stay.
    std::erase(text, '\n');
    return text;
}

int64_t getTime() {
    return base::WallClock::nowSeconds();
}
