#include "tarvenn_sdk/TarVennClass/ad_worth/ChannelPattern.h"

#include <utility>

#include "base/Log.h"

namespace ad::event {

ChannelPattern::ChannelPattern(const std::string& expression) {
    if (expression.size() > kLongest) {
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
    try {
        _regex.emplace(expression, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
    }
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
    return std::regex_match(text, *_regex);
}

}  // namespace ad::event
