#pragma once

#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace ad::event {

/// An ECMAScript expression of the ad-worth rules, matched against the whole of an install channel's text. The
/// standard compiler and matcher go one call deeper for each character of the expression and of the text, so both
/// are bounded where they come in: the rules' expression, and the channel that an attribution answer gave and the
/// stored install source kept.
class ChannelPattern {
public:
    /// Longer expressions and texts than any channel name are refused: such an expression never holds, and such a
    /// text matches no expression.
    static constexpr size_t kLongest = 256;

    /// An expression that does not compile, or is longer than `kLongest`, never holds.
    explicit ChannelPattern(const std::string& expression);

    bool isValid() const { return _regex.has_value(); }
    /// Whether `text`, named `what` in the line that refuses it, matches as a whole.
    bool matches(const std::string& text, std::string_view what) const;

private:
    std::optional<std::regex> _regex;
};

}  // namespace ad::event
