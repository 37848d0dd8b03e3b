#include "tarvenn_sdk/TarVennClass/ad_worth/ChannelPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <regex>
#include <string>

using ad::event::ChannelPattern;

TEST(ChannelPattern, MatchesTheWholeTextAsTheRulesWereWritten) {
    const struct {
        const char* pattern;
        const char* text;
        bool holds;
    } cases[] = {
        {"unityads", "unityads", true},
        {"unityads", "unityads_int", false},  // a part is not enough
        {"unityads.*", "unityads_int", true},
        {"Organic", "organic", false},  // no flags: the case counts
        {"(?:google|meta)_\\d{2,3}", "meta_123", true},
        {"(?:google|meta)_\\d{2,3}", "meta_1234", false},
        {"[^_]+_\\w+", "abc_x9_", true},
        {"a\\sb", "a\tb", true},
        {"a.*?b", "axxb", true},
        {"^ab$", "ab", true},
        {"\\$\\{x\\}", "${x}", true},
        {"", "", true},
        {"", "a", false},
        // Bytes, as before: two dots take one character of two bytes.
        {"..", "\xC3\xA9", true},
        {".", "\xC3\xA9", false},
        {"\xE6\xB8\xA0\xE9\x81\x93.*",
         "\xE6\xB8\xA0\xE9\x81\x93"
         "42",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.text);
        const ChannelPattern pattern(c.pattern);
        ASSERT_TRUE(pattern.isValid()) << pattern.refusalOf("a test");
        EXPECT_EQ(pattern.refusalOf("a test"), "");
        EXPECT_EQ(pattern.matches(c.text, "channel"), c.holds);
    }
}

// The rules are written for the standard matcher of the ECMAScript grammar, which reads some texts otherwise than
// the linear engine: "." and the line ends, "\\s" and the vertical tab, "[]" and "[^]", "\\b" in a class, the
// letters that the grammar gives no meaning, and forms that only the engine takes. Random expressions of those pieces
// are held against the standard matcher on short texts of the bytes that tell them apart.
TEST(ChannelPattern, ReadsAnExpressionAsTheStandardMatcherOfTheRulesGrammarDoes) {
    constexpr std::array pieces = {"a",
                                   "b",
                                   ".",
                                   "\\s",
                                   "\\S",
                                   "[ab]",
                                   "[^a]",
                                   "[\\s]",
                                   "[\\S.]",
                                   "[]",
                                   "[^]",
                                   "[[:alpha:].]",
                                   "\\r",
                                   "\\v",
                                   "\\A",
                                   "\\z",
                                   "\\Q",
                                   "\\E",
                                   "\\p",
                                   "\\a",
                                   "[\\b]",
                                   "\\b",
                                   "\\x41",
                                   "\\x4",
                                   "\\d",
                                   "\\w",
                                   "(",
                                   ")",
                                   "(?:",
                                   "(?i)",
                                   "(?s)",
                                   "(?P<n>",
                                   "|",
                                   "*",
                                   "+",
                                   "?",
                                   "*?",
                                   "{1,2}",
                                   "{2}",
                                   "{",
                                   "{,2}",
                                   "^",
                                   "$",
                                   "\\0",
                                   "\\1",
                                   "\\12",
                                   "1",
                                   "[[=a=]]",
                                   "[[.a.]]",
                                   "[[:alpha]",
                                   "]",
                                   "}",
                                   "[]a]",
                                   "[a-]",
                                   "\\-",
                                   "[\\d:]",
                                   "\\f",
                                   "\\n",
                                   "\\t",
                                   "\\c",
                                   "\\u0041",
                                   "\\x{41}",
                                   "[a-z]",
                                   "[z-a]",
                                   "[\\w-]",
                                   "[\\d-z]",
                                   "[.]",
                                   "[$^]",
                                   "(?=",
                                   "(?!",
                                   "\\B",
                                   "\\W",
                                   "\\D",
                                   "\\",
                                   "[\\]]",
                                   "[a\\]]",
                                   "\\/",
                                   "\\ ",
                                   ",",
                                   "[\\x41-\\x5a]",
                                   "[-a]",
                                   "[a-\\x41]",
                                   "[\\0]",
                                   "\\0001",
                                   "\\C",
                                   "\\pN",
                                   "\\P{L}",
                                   "\\Z",
                                   "\\G",
                                   "[[:digit:]-a]",
                                   "[[:^alpha:]]",
                                   "[^[:space:]]",
                                   "\\.",
                                   "\\*",
                                   "\\k",
                                   "\\e",
                                   "(?<a>",
                                   "(?<=a)",
                                   "\\xzz",
                                   "[\\c]",
                                   "{1}",
                                   "{1,}",
                                   "a{0}",
                                   "{0,0}",
                                   "\\u",
                                   "[\\u0041]",
                                   "\\cJ"};
    constexpr std::array bytes = {'a', 'b',    'A',  'z',    'p', 'Q',  '\r', '\n', '\v', '\t', ' ', '\b',
                                  '.', '\x07', '\0', '\x01', '1', '\n', ':',  '=',  '[',  ']',  '}'};
    // What the standard matcher takes and a pattern refuses: a count of a count ("a*+", "a{2}?*"), which the
    // grammar has not, and what the linear engine has not.
    constexpr std::array kBeyondTheEngine = {
        "bad repetition operator",   "a back reference",   "of the locale",
        "the escape \"\\c\"",        "the escape \"\\u\"", "invalid perl operator: (?=",
        "invalid perl operator: (?!"};
    std::mt19937 random(67);
    const auto pick = [&](const auto& from) { return from[random() % from.size()]; };
    int compared = 0;
    int refused = 0;
    for (int round = 0; round < 50000; ++round) {
        std::string expression;
        for (int n = 1 + static_cast<int>(random() % 5); n > 0; --n) expression += pick(pieces);
        std::optional<std::regex> standard;
        try {
            standard.emplace(expression, std::regex::ECMAScript);
        } catch (const std::regex_error&) {
        }
        const ChannelPattern pattern(expression);
        SCOPED_TRACE(expression);
        if (!standard) {
            ++refused;
            EXPECT_FALSE(pattern.isValid());
            continue;
        }
        if (!pattern.isValid()) {
            const std::string line = pattern.refusalOf("a test");
            const bool known = std::any_of(kBeyondTheEngine.begin(), kBeyondTheEngine.end(),
                                           [&](const char* why) { return line.find(why) != std::string::npos; });
            EXPECT_TRUE(known) << line;
            continue;
        }
        for (int t = 0; t < 8; ++t) {
            std::string text;
            for (int n = static_cast<int>(random() % 4); n > 0; --n) text += pick(bytes);
            ++compared;
            EXPECT_EQ(pattern.matches(text, "channel"), std::regex_match(text, *standard)) << "on \"" << text << '"';
        }
    }
    // Enough of both to find a fault in one expression of ten thousand.
    EXPECT_GT(compared, 100000);
    EXPECT_GT(refused, 20000);
}

TEST(ChannelPattern, AnExpressionThatNeedsBacktrackingOrDoesNotCompileHoldsForNothingAndSaysWhy) {
    // The back reference and the look-aheads are of the rules' grammar, but need a matcher whose time can grow
    // beyond any bound in the text.
    for (const char* expression : {"(a)\\1", "(?=a)a", "(?!b)a", "\\cA", "(unclosed", "[a-", "*a", "a{2,1}", "(?i)a",
                                   "a{,2}", "^*a", "(a)\\10", "a\\12", "[[=a=]]", "[[.a.]]", "[[:alpha]"}) {
        SCOPED_TRACE(expression);
        const ChannelPattern pattern(expression);
        EXPECT_FALSE(pattern.isValid());
        for (const char* text : {"a", "aa", "", "\x01"}) EXPECT_FALSE(pattern.matches(text, "channel"));
        const std::string line = pattern.refusalOf("the condition \"channelName\"");
        EXPECT_NE(
            line.find(std::string("The pattern \"") + expression + "\" of the condition \"channelName\" never holds"),
            std::string::npos)
            << line;
        EXPECT_NE(line.find("【AWE】正则表达式错误！"), std::string::npos) << line;
    }
    const ChannelPattern tooLong(std::string(ChannelPattern::kLongest + 1, 'a'));
    EXPECT_FALSE(tooLong.isValid());
    EXPECT_NE(tooLong.refusalOf("the weight \"w\"").find("of 257 bytes of the weight \"w\" never holds"),
              std::string::npos);
}

// Within 256 bytes, counts can make a program that took the engine most of a second to compile, at every booked ad
// value for a weight: such an expression is refused in milliseconds, and never holds. The largest that a channel name
// needs is still taken.
TEST(ChannelPattern, AnExpressionOfManyCountsIsRefusedSoon) {
    const auto filled = [](std::string_view head, std::string_view piece, std::string_view tail) {
        std::string expression(head);
        while (expression.size() + piece.size() + tail.size() <= ChannelPattern::kLongest) expression += piece;
        return expression + std::string(tail);
    };
    for (const std::string& expression : {filled("(?:", "a{0,999}|", "b)*"), filled("", ".{0,999}x", ""),
                                          filled("", "[^a]{999}", ""), filled("", "(?:.|a){999}", "")}) {
        SCOPED_TRACE(expression);
        const auto start = std::chrono::steady_clock::now();
        const ChannelPattern pattern(expression);
        EXPECT_FALSE(pattern.matches(std::string(ChannelPattern::kLongest, 'a'), "channel"));
        EXPECT_FALSE(pattern.matches(std::string(ChannelPattern::kLongest, 'x'), "channel"));
        // About 10 ms on a loaded machine, where the engine's default took 750 ms unloaded.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
        EXPECT_NE(pattern.refusalOf("a test").find("pattern too large"), std::string::npos)
            << pattern.refusalOf("a test");
    }
    const ChannelPattern widest("[a-z0-9_]{1,256}");
    EXPECT_TRUE(widest.matches(std::string(ChannelPattern::kLongest, 'a'), "channel"));
}

TEST(ChannelPattern, TakesTimeLinearInTheTextWhereABacktrackingMatcherTakesSeconds) {
    // Each of these took the standard matcher more than ten seconds for a text of 32 bytes, and doubles with every
    // byte more; a linear matcher takes microseconds for the longest text that is matched.
    const struct {
        const char* pattern;
        std::string text;
    } cases[] = {
        {"([a-z0-9]+_?)*", std::string(31, 'a') + "!"},
        {"([a-z0-9]+_?)*", std::string(ChannelPattern::kLongest - 1, 'a') + "!"},
        {"(a+)+b", std::string(ChannelPattern::kLongest, 'a')},
        {"(a|aa)*c", std::string(ChannelPattern::kLongest, 'a')},
        {"(.*a){20}", std::string(ChannelPattern::kLongest - 1, 'a') + "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern + std::string(" on ") + std::to_string(c.text.size()) + " bytes");
        const ChannelPattern pattern(c.pattern);
        ASSERT_TRUE(pattern.isValid()) << pattern.refusalOf("a test");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(pattern.matches(c.text, "channel"));
        // A bound a thousand times what it takes, for a machine under load and the checkers.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}
