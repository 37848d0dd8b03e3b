#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/Json.h"

// Helpers for texts, numbers and small files that the SDK's components share. An empty pattern matches nothing.

/// printf into a text of at most 102399 bytes.
std::string GTFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string replaceString(const std::string& text, const std::string& pattern, const std::string& replacement);
inline std::string GTReplace(const std::string& text, const std::string& pattern, const std::string& replacement) {
    return replaceString(text, pattern, replacement);
}
/// Also removes the occurrences that a removal brings together.
std::string deleteSubString(std::string text, const std::string& pattern);

/// Cuts at each character of `separators`. Empty pieces are kept, the last one too.
std::vector<std::string> split1(const std::string& text, const std::string& separators);
/// Appends the same pieces to `out`.
void rt_split(const std::string& text, const std::string& separators, std::vector<std::string>& out);

/// Percent-encodes everything but the unreserved characters, so that outside texts cannot end or extend a query.
std::string percentEncode(std::string_view text);

int string2Int(const std::string& text);
float string2Float(const std::string& text);
inline std::string int2String(int value) {
    return std::to_string(value);
}
inline std::string long2String(long value) {
    return std::to_string(value);
}

/// What a stream reads from the start of the text; `fallback` for an empty one.
template <class T>
T string_to_type(const std::string& text, const T& fallback) {
    if (text.empty()) return fallback;
    T value{};
    std::istringstream(text) >> value;
    return value;
}

/// Appends the values between separators. A final separator adds none.
template <class T>
void string2Vector(std::vector<T>& out, const std::string& text, char separator) {
    std::istringstream stream(text);
    for (std::string piece; std::getline(stream, piece, separator);) out.push_back(string_to_type(piece, T{}));
}

/// Nothing when the text is not JSON, which sets that apart from "null".
std::optional<base::Json> parseJson(std::string_view text);

/// Adds the text and a line end to the file, silently doing nothing when it cannot be opened. It appends, as its name
/// says: a file opened at its end for output without the append mode would be emptied first, and what it held lost.
void write_string_to_file_append(const std::string& path, const std::string& text);
/// The file without its line feeds; empty when it cannot be read.
std::string readFileWithPath(const std::string& path);

/// Whole seconds since 1970, in 64 bits: a count of 32 would run out at 2038-01-19 03:14:08 UTC.
int64_t getTime();
