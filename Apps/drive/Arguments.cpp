/*
 * Cuts a command's text into words, numbers or a remainder. Each read takes from the front and
 * trims what is left, so an empty view means that nothing remains. The view owns no text: the line
 * it was made from must outlive it.
 */
#include "drive/Arguments.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "base/Strings.h"

namespace drive {
namespace {

constexpr std::string_view kBlanks = " \t";

template <typename T>
bool parse(std::string_view text, T& value) {
    // Parsing must reach the end of the text, so "12x" is refused although it starts with a
    // number.
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    return error == std::errc() && end == text.end();
}

}  // namespace

Arguments::Arguments(std::string_view text) : _rest(base::trim(text)) {}

std::string_view Arguments::_take(size_t length) {
    if (empty()) throw std::runtime_error("an argument is missing");
    // A length of npos, from a search that found no blank, takes all that is left.
    const std::string_view taken = _rest.substr(0, length);
    _rest = base::trim(_rest.substr(taken.size()));
    return taken;
}

std::string Arguments::word() {
    return std::string(_take(_rest.find_first_of(kBlanks)));
}

std::string Arguments::rest() {
    return std::string(_take(_rest.size()));
}

double Arguments::number() {
    const std::string text = word();
    double value = 0;
    // "inf" and "nan" parse as doubles, hence the second test.
    if (!parse(text, value) || !std::isfinite(value))
        throw std::runtime_error(fmt::format("\"{}\" is not a number", text));
    return value;
}

int Arguments::count() {
    const std::string text = word();
    int value = 0;
    // A value too large for an int fails in the parsing.
    if (!parse(text, value) || value < 1)
        throw std::runtime_error(fmt::format("\"{}\" is not a whole number above 0", text));
    return value;
}

void Arguments::expectEnd() const {
    if (!empty()) throw std::runtime_error(fmt::format("\"{}\" is one argument too many", _rest));
}

}  // namespace drive
