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
/// at every booked ad value. The expression is put in that engine's grammar, where the two read a text otherwise
/// ("." and "\r", "\s" and the vertical tab, "[]", letters that the rules' grammar gives no meaning), and matched byte
/// by byte as the standard matcher went. An expression that needs more than the engine has (a back reference, a
/// look-ahead, a control escape), or that the rules' grammar refuses, never holds, and `refusalOf` says why.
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
