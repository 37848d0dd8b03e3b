#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace ad::event {

/// An expression of the ad-worth rules, matched against the whole of an install channel's text. The rules are written
/// in the ECMAScript grammar; they are matched by an engine whose time is linear in the text, as both the expression
/// (the hot-updatable rules) and the text (an attribution answer) come from outside and are matched on the main thread
/// at every booked ad value. That engine takes the grammar's common part, byte by byte as the standard matcher went:
/// an expression that needs more (a back reference, a look-ahead, a control escape) never holds, and `refusalOf`
/// says why.
class ChannelPattern {
public:
    /// Longer expressions and texts than any channel name are refused: such an expression never holds, and such a
    /// text matches no expression.
    static constexpr size_t kLongest = 256;

    /// An expression that does not compile, or is longer than `kLongest`, never holds.
    explicit ChannelPattern(const std::string& expression);
    ~ChannelPattern();
    ChannelPattern(ChannelPattern&&) noexcept;
    ChannelPattern& operator=(ChannelPattern&&) noexcept;

    bool isValid() const { return _regex != nullptr; }
    /// The line that tells why the expression never holds, naming `rule`, the rule of the ad-worth rules that holds
    /// it; empty when it is valid.
    std::string refusalOf(std::string_view rule) const;
    /// Whether `text`, named `what` in the line that refuses it, matches as a whole.
    bool matches(const std::string& text, std::string_view what) const;

private:
    std::unique_ptr<const re2::RE2> _regex;
    std::string _refused;  // the expression as the line names it, when it never holds
    std::string _reason;
};

}  // namespace ad::event
