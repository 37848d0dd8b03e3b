#include "tarvenn_sdk/TarVennClass/ad_worth/ChannelPattern.h"

#include <re2/re2.h>

#include <cctype>
#include <cstdint>
#include <utility>

#include "base/Log.h"

namespace ad::event {
namespace {

constexpr const char* kBadPattern = "【AWE】正则表达式错误！";

/// The memory that the engine may give one expression, in bytes. Its time to compile grows with the program: within 256
/// bytes of counts ("a{0,999}|a{0,999}|…") the default of 8 MiB took most of a second on the main thread, where this
/// refuses such an expression in milliseconds; the largest that a channel name needs ("[a-z0-9_]{1,256}") takes a few
/// KiB.
constexpr int64_t kEngineMemory = 256 * 1024;

/// Bytes, as the standard matcher of `char` read them: "." takes one byte of a UTF-8 character, as it always has. The
/// engine's own message goes into `refusalOf` and no further.
re2::RE2::Options matchingOptions() {
    re2::RE2::Options options;
    options.set_encoding(re2::RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    options.set_max_mem(kEngineMemory);
    return options;
}

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The length of a count "{n}", "{n,}" or "{n,m}" at the start of `rest`; 0 when it is not one.
size_t countLength(std::string_view rest) {
    size_t at = 1;
    const auto digits = [&] {
        const size_t from = at;
        while (at < rest.size() && isDigit(rest[at])) ++at;
        return at > from;
    };
    if (!digits()) return 0;
    if (at < rest.size() && rest[at] == ',') {
        ++at;
        digits();
    }
    return at < rest.size() && rest[at] == '}' ? at + 1 : 0;
}

/// The engine's name of a named class of the rules' grammar, which takes a name in any case and "d", "s" and "w" as
/// the classes of their escapes; empty for a name that the rules' grammar has not.
std::string_view engineClassName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "d") return "digit";
    if (lower == "s") return "space";
    if (lower == "w") return "word";
    for (const std::string_view known : {"alnum", "alpha", "blank", "cntrl", "digit", "graph", "lower", "print",
                                         "punct", "space", "upper", "xdigit"}) {
        if (lower == known) return known;
    }
    return {};
}

/// The rules' expression in the engine's own grammar, where the two read the same text differently: "." takes no
/// line end ("\r" as well as "\n"), "\s" takes the vertical tab, "[]" is a class of nothing and "[^]" of any byte,
/// "\b" in a class is the backspace, and a letter that the rules' grammar gives no meaning is that letter
/// ("\A", "\z", "\Q", "\p" are the engine's anchors, quotes and classes). The forms that the rules' grammar
/// refuses and the engine takes (a group "(?" other than "(?:", "(?=" and "(?!", a brace that is no count, "\x"
/// without two hex digits, a count of an assertion, a class "[=" or "[." of the locale, a named class not closed),
/// and a back reference, which the engine would read as an octal number, are refused: `reason` says why, and the
/// result is empty. "\0" is the null character, as the rules' grammar reads it.
std::string inEngineGrammar(std::string_view expression, std::string& reason) {
    std::string out;
    bool inClass = false;
    bool afterAssertion = false;  // after "^", "$", "\b" or "\B", which the grammar gives no count
    bool afterSet = false;        // in a class, after a class of its own ("\d", "[:alpha:]"), which starts no range
    for (size_t at = 0; at < expression.size(); ++at) {
        const char c = expression[at];
        if (std::exchange(afterAssertion, false) && std::string_view("*+?{").find(c) != std::string_view::npos) {
            reason = "a count of an assertion";
            return {};
        }
        if (c == '\\') {
            if (at + 1 == expression.size()) {
                out += c;  // the engine refuses a lone backslash at the end, as the rules' grammar does
                continue;
            }
            const char next = expression[++at];
            afterSet = inClass && std::string_view("dDsSwW").find(next) != std::string_view::npos;
            switch (next) {
                case 's': out += inClass ? "[:space:]" : "[[:space:]]"; continue;
                case 'S': out += inClass ? "[:^space:]" : "[[:^space:]]"; continue;
                case 'b':
                    out += inClass ? "\\x08" : "\\b";
                    afterAssertion = !inClass;
                    continue;
                case 'B':
                    out += "\\B";
                    afterAssertion = !inClass;
                    continue;
                case 'x':
                    if (at + 2 >= expression.size() || !isHex(expression[at + 1]) || !isHex(expression[at + 2])) {
                        reason = "\\x without two hex digits";
                        return {};
                    }
                    out += "\\x";
                    continue;
                case '0':
                    // The null character: the engine would read the digits after it as an octal number.
                    out += "\\x00";
                    continue;
                case '1':
                case '2':
                case '3':
                case '4':
                case '5':
                case '6':
                case '7':
                case '8':
                case '9':
                    // A back reference, which the engine reads as an octal number before another digit.
                    reason = "a back reference";
                    return {};
                case 'd':
                case 'D':
                case 'w':
                case 'W':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                case 'v':
                    out += c;
                    out += next;
                    continue;
                case 'c':
                case 'u':
                    // A control character and one of 16 bits, which the engine has not.
                    reason = fmt::format("the escape \"\\{}\"", next);
                    return {};
                default:
                    if (std::isalpha(static_cast<unsigned char>(next))) {
                        out += next;
                    } else {
                        out += c;
                        out += next;
                    }
                    continue;
            }
        }
        if (inClass) {
            // A named class "[:alpha:]" is read whole, so that its "]" does not end the class around it. The
            // rules' grammar takes "[:" only as the start of one, and "[=" and "[." as classes of a locale, which
            // the engine reads as their characters.
            const char opened = c == '[' && at + 1 < expression.size() ? expression[at + 1] : '\0';
            if (opened == '=' || opened == '.') {
                reason = fmt::format("a class \"[{}\" of the locale", opened);
                return {};
            }
            if (opened == ':') {
                const size_t named = expression.find(":]", at + 2);
                if (named == std::string_view::npos) {
                    reason = "a named class that is not closed";
                    return {};
                }
                const std::string_view name = engineClassName(expression.substr(at + 2, named - at - 2));
                if (name.empty()) {
                    reason = fmt::format("the named class \"{}\" is of no form of the rules' grammar",
                                         expression.substr(at, named + 2 - at));
                    return {};
                }
                out += fmt::format("[:{}:]", name);
                at = named + 1;
                afterSet = true;
                continue;
            }
            if (c == '-' && std::exchange(afterSet, false) && at + 1 < expression.size() && expression[at + 1] != ']') {
                reason = "a range from a class";
                return {};
            }
            afterSet = false;
            if (c == ']') inClass = false;
            out += c;
            continue;
        }
        const std::string_view rest = expression.substr(at);
        if (c == '[') {
            const size_t negated = rest.size() > 1 && rest[1] == '^' ? 1 : 0;
            if (rest.size() > 1 + negated && rest[1 + negated] == ']') {
                out += negated ? "[\\x00-\\xff]" : "[^\\x00-\\xff]";
                at += 1 + negated;
                continue;
            }
            inClass = true;
            out += negated ? "[^" : "[";
            at += negated;
            continue;
        }
        if (c == '.') {
            out += "[^\\n\\r]";
            continue;
        }
        if (c == '(' && rest.size() > 1 && rest[1] == '?' &&
            (rest.size() == 2 || (rest[2] != ':' && rest[2] != '=' && rest[2] != '!'))) {
            reason = fmt::format("a group \"{}\" is of no form of the rules' grammar", rest.substr(0, 3));
            return {};
        }
        if (c == '{') {
            const size_t length = countLength(rest);
            if (length == 0) {
                reason = "a brace that is no count";
                return {};
            }
            out += rest.substr(0, length);
            at += length - 1;
            continue;
        }
        afterAssertion = c == '^' || c == '$';
        out += c;
    }
    return out;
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
    std::string reason;
    const std::string translated = inEngineGrammar(expression, reason);
    if (!reason.empty()) {
        _refused = fmt::format("\"{}\"", expression);
        _reason = std::move(reason);
        return;
    }
    auto regex = std::make_unique<const re2::RE2>(translated, matchingOptions());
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
