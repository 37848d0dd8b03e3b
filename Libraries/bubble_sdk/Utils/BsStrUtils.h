#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

/// Reads and writes the short separated lists of csv cells, level files and debug commands.
///
/// A `parseTo` adds to its output and leaves it alone when the text is empty. A piece that is no number reads as 0.
namespace BsStrUtils {

/// Reports every piece, empty ones too: n separators give n + 1 calls. An empty text gives none.
void splitByChar(const std::string& text, char separator, const std::function<void(int start, int length)>& callback);

/// Reads the numbers on both sides of the first separator. False, with the outputs untouched, when there is none.
bool parseTo(const std::string& text, int& first, int& second, char separator);

void parseTo(const std::string& text, std::vector<int>& out, char separator);
/// Whole numbers only: each is cut toward zero, so "2.75,-1.5" gives 2 and -1. A map of floats keeps fractions.
void parseTo(const std::string& text, std::vector<float>& out, char separator);
void parseTo(const std::string& text, std::vector<std::string>& out, char separator);
void parseTo(const std::string& text, std::set<int>& out, char separator);
void parseTo(const std::string& text, std::set<std::string>& out, char separator);

// Items without the pair separator are skipped. Of two items with one key, a map keeps the later.
void parseTo(const std::string& text, std::map<int, int>& out, char itemSeparator, char pairSeparator);
void parseTo(const std::string& text, std::map<std::string, int>& out, char itemSeparator, char pairSeparator);
void parseTo(const std::string& text, std::map<std::string, float>& out, char itemSeparator, char pairSeparator);
void parseTo(const std::string& text, std::map<std::string, std::string>& out, char itemSeparator, char pairSeparator);
void parseTo(const std::string& text, std::vector<std::pair<int, int>>& out, char itemSeparator, char pairSeparator);

std::string toString(const std::vector<int>& values, char separator);
std::string toString(const std::set<std::string>& values, char separator);
std::string toString(const std::map<int, int>& entries, char itemSeparator, char pairSeparator);
std::string toString(const std::vector<std::pair<int, int>>& pairs, char itemSeparator, char pairSeparator);

}  // namespace BsStrUtils
