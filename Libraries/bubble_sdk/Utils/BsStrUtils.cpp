/*
 * Turns separated text into containers and back. Reading goes through splitByChar, which reports
 * pieces as offsets; the templates above it cut out each piece, convert it by the container's
 * element type and add it to the output. Pairs are split once more at their own separator, and
 * maps are filled from a list of pairs. Writing joins formatted items without any escaping, so a
 * value that holds a separator does not read back as one piece.
 */
#include "bubble_sdk/Utils/BsStrUtils.h"

#include <fmt/format.h>

#include <cmath>

#include "base/Numbers.h"
#include "base/Strings.h"

namespace BsStrUtils {
namespace {

// Picks the conversion at compile time; a type other than int or float is taken as text,
// unchanged.
template <class T>
T read(const std::string& piece) {
    if constexpr (std::is_same_v<T, int>) {
        return base::toInt(piece);
    } else if constexpr (std::is_same_v<T, float>) {
        return base::toFloat(piece);
    } else {
        return piece;
    }
}

template <class Container>
void readList(const std::string& text, Container& out, char separator) {
    splitByChar(text, separator, [&](int start, int length) {
        // Inserting at the end suits both kinds of container: a vector appends, while a set takes
        // the position as a hint and drops duplicates.
        out.insert(out.end(), read<typename Container::value_type>(text.substr(start, length)));
    });
}

template <class First, class Second>
bool readPair(const std::string& text, First& first, Second& second, char separator) {
    // Only the first separator splits, so with ':' the text "a:b:c" gives "a" and "b:c" when both
    // sides are strings.
    const size_t at = text.find(separator);
    if (at == std::string::npos) return false;
    first = read<First>(text.substr(0, at));
    second = read<Second>(text.substr(at + 1));
    return true;
}

template <class First, class Second>
void readPairs(const std::string& text, std::vector<std::pair<First, Second>>& out, char itemSeparator,
               char pairSeparator) {
    splitByChar(text, itemSeparator, [&](int start, int length) {
        // A fresh pair for each item, so nothing carries over from the one before.
        std::pair<First, Second> pair;
        if (readPair(text.substr(start, length), pair.first, pair.second, pairSeparator)) out.push_back(pair);
    });
}

template <class Key, class Value>
void readMap(const std::string& text, std::map<Key, Value>& out, char itemSeparator, char pairSeparator) {
    std::vector<std::pair<Key, Value>> pairs;
    readPairs(text, pairs, itemSeparator, pairSeparator);
    // Assignment, not insertion, lets a later item win, also over an entry that the map held
    // before the call: "1:2,1:5" leaves 5 under 1.
    for (auto& [key, value] : pairs) out[key] = std::move(value);
}

template <class Container>
std::string writeList(const Container& values, char separator) {
    // The view covers exactly one character, since a lone char has no terminator. It points at the
    // parameter, which outlives the formatting.
    return fmt::format("{}", fmt::join(values, std::string_view(&separator, 1)));
}

template <class Container>
std::string writePairs(const Container& pairs, char itemSeparator, char pairSeparator) {
    std::vector<std::string> items;
    // Items follow the container's order, so a map is written by ascending key and a vector as it
    // stands.
    for (const auto& [first, second] : pairs) items.push_back(fmt::format("{}{}{}", first, pairSeparator, second));
    return writeList(items, itemSeparator);
}

}  // namespace

void splitByChar(const std::string& text, char separator, const std::function<void(int, int)>& callback) {
    // Without this, the call after the loop would report one empty piece for an empty text.
    if (text.empty()) return;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
        callback(static_cast<int>(start), static_cast<int>(end - start));
    }
    // The last piece has no separator after it. For "a,,b" the calls are (0, 1), (2, 0) and (3,
    // 1); a text that ends in a separator gets a final empty piece here.
    callback(static_cast<int>(start), static_cast<int>(text.size() - start));
}

bool parseTo(const std::string& text, int& first, int& second, char separator) {
    return readPair(text, first, second, separator);
}

void parseTo(const std::string& text, std::vector<int>& out, char separator) {
    readList(text, out, separator);
}

void parseTo(const std::string& text, std::vector<float>& out, char separator) {
    // Does not use readList, which would keep the fractions. The cut is made on the double, before
    // narrowing, so that rounding to float cannot first lift a value just below a whole number up
    // to it.
    splitByChar(text, separator, [&](int start, int length) {
        out.push_back(base::narrowToFloat(std::trunc(base::toDouble(text.substr(start, length)))));
    });
}

void parseTo(const std::string& text, std::vector<std::string>& out, char separator) {
    readList(text, out, separator);
}

void parseTo(const std::string& text, std::set<int>& out, char separator) {
    readList(text, out, separator);
}

void parseTo(const std::string& text, std::set<std::string>& out, char separator) {
    readList(text, out, separator);
}

void parseTo(const std::string& text, std::map<int, int>& out, char itemSeparator, char pairSeparator) {
    readMap(text, out, itemSeparator, pairSeparator);
}

void parseTo(const std::string& text, std::map<std::string, int>& out, char itemSeparator, char pairSeparator) {
    readMap(text, out, itemSeparator, pairSeparator);
}

void parseTo(const std::string& text, std::map<std::string, float>& out, char itemSeparator, char pairSeparator) {
    readMap(text, out, itemSeparator, pairSeparator);
}

void parseTo(const std::string& text, std::map<std::string, std::string>& out, char itemSeparator, char pairSeparator) {
    readMap(text, out, itemSeparator, pairSeparator);
}

void parseTo(const std::string& text, std::vector<std::pair<int, int>>& out, char itemSeparator, char pairSeparator) {
    readPairs(text, out, itemSeparator, pairSeparator);
}

std::string toString(const std::vector<int>& values, char separator) {
    return writeList(values, separator);
}

std::string toString(const std::set<std::string>& values, char separator) {
    return writeList(values, separator);
}

std::string toString(const std::map<int, int>& entries, char itemSeparator, char pairSeparator) {
    return writePairs(entries, itemSeparator, pairSeparator);
}

std::string toString(const std::vector<std::pair<int, int>>& pairs, char itemSeparator, char pairSeparator) {
    return writePairs(pairs, itemSeparator, pairSeparator);
}

}  // namespace BsStrUtils
