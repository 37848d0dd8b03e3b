#pragma once

#include <string>
#include <vector>

/// Replacing and splitting text, and notations for numbers. An empty pattern replaces nothing.
namespace CoreFunc {

/// Replaces the first occurrence. The caller releases the result with `free`.
[[nodiscard]] char* replace(const char* text, const char* pattern, const char* replacement);
/// Replaces the first occurrence. The result is `text` itself, or lasts until the next `replace_str` or `replaceAll`.
const char* replace_str(const char* text, const char* pattern, const char* replacement);
/// Repeats `replace_str` until the pattern is gone, so the replacement must not bring it back. Replacing stops, with a
/// line, before the text would grow beyond a mebibyte or its own length.
const char* replaceAll(const char* text, const char* pattern, const char* replacement);
/// Replaces only the first character of each occurrence: "bc" by "X" turns "abcd" into "aXcd".
std::string replace(const std::string& text, const std::string& pattern, const std::string& replacement);
/// Replaces each whole occurrence, left to right.
std::string replaceCompress(const std::string& text, const std::string& pattern, const std::string& replacement);

/// The pieces between any of the delimiters, empty ones too. An empty text is one empty piece.
std::vector<std::string> split(const std::string& text, const std::string& delimiters);
void split(const std::string& text, const std::string& delimiters, std::vector<std::string>& pieces);

int string2Int(const std::string& text);
std::string int2String(int value);
/// The text after the last dot, or all of it.
std::string suffixStr(const std::string& path);
/// With commas between the thousands from 1,000 to 999,999,999; plain otherwise.
std::string intConvertChar(int value);

/// The base-62 digit (0-9, A-Z, a-z) of a value from 0 to 61.
char vuz62char(int value);
int vuz62num(char digit);
/// -1 when a character lies outside '0' to 'z', or when the number is too large for an int.
int convert62To10(const std::string& text);
/// Padded with zeros to `width`. Values below 1 have no digits.
std::string convert10To62(int value, int width);

}  // namespace CoreFunc
