#pragma once

#include <string>
#include <string_view>

namespace drive {

/// Reads the words after a command's name. What is missing, malformed or left over throws a message for the user.
class Arguments {
public:
    explicit Arguments(std::string_view text);

    bool empty() const { return _rest.empty(); }
    std::string word();
    /// A finite number.
    double number();
    /// A whole number of at least 1.
    int count();
    /// All that is left, blanks included; there must be something.
    std::string rest();
    /// Call it before acting, so that a mistyped command does nothing.
    void expectEnd() const;

private:
    std::string_view _take(size_t length);

    std::string_view _rest;
};

}  // namespace drive
