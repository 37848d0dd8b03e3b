#include "tarvenn_sdk/TarVennClass/ad_worth/ChannelPattern.h"

#include <re2/re2.h>

#include <utility>

#include "base/Log.h"

namespace ad::event {
namespace {

constexpr const char* kBadPattern = "【AWE】正则表达式错误！";

/// Bytes, as the standard matcher of `char` read them: "." takes one byte of a UTF-8 character, as it always has. The
/// engine's own message goes into `refusalOf` and no further.
re2::RE2::Options matchingOptions() {
    re2::RE2::Options options;
    options.set_encoding(re2::RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    return options;
}

}  // namespace

ChannelPattern::ChannelPattern(const std::string& expression) {
    if (expression.size() > kLongest) {
        _refused = fmt::format("of {} bytes", expression.size());
        _reason = fmt::format("more than the {} that a channel name needs", kLongest);
        // The weighting reads its patterns again at every booked ad value: told once a run, and each such pattern
        // is also reported as unusable when the rules are read.
        static bool told = false;
        if (!std::exchange(told, true)) {
            base::logWarning(
                "A pattern of the ad-worth rules is {} bytes long, more than the {} that a channel name "
                "needs; it never holds",
                expression.size(), kLongest);
        }
        return;
    }
    auto regex = std::make_unique<const re2::RE2>(expression, matchingOptions());
    if (!regex->ok()) {
        _refused = fmt::format("\"{}\"", expression);
        _reason = regex->error();
        return;
    }
    _regex = std::move(regex);
}

ChannelPattern::~ChannelPattern() = default;
ChannelPattern::ChannelPattern(ChannelPattern&&) noexcept = default;
ChannelPattern& ChannelPattern::operator=(ChannelPattern&&) noexcept = default;

std::string ChannelPattern::refusalOf(std::string_view rule) const {
    if (isValid()) return {};
    return fmt::format("{} The pattern {} of {} never holds: {}", kBadPattern, _refused, rule, _reason);
}

bool ChannelPattern::matches(const std::string& text, std::string_view what) const {
    if (!_regex) return false;
    if (text.size() > kLongest) {
        // Weighed at every booked ad value: told once a run.
        static bool told = false;
        if (!std::exchange(told, true)) {
            base::logWarning(
                "The {} of the install source is {} bytes long, more than the {} of any channel; it "
                "matches no pattern of the ad-worth rules",
                what, text.size(), kLongest);
        }
        return false;
    }
    return re2::RE2::FullMatch(text, *_regex);
}

}  // namespace ad::event
