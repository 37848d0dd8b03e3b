/*
 * Checks the codecs and text helpers on fixed inputs whose results are known, going both ways
 * where a conversion can be undone. Refused input shows as an empty optional, which the tests read
 * as false, and Base64 can add a reason through an optional error text. The number readers work
 * differently: they have no failure result, so unreadable text gives 0 and a value out of range
 * gives the nearest end of its type. Apart from the file digests, which use a scratch folder, the
 * tests share no state.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <limits>

#include "base/Base64.h"
#include "base/Compression.h"
#include "base/Md5.h"
#include "base/Strings.h"
#include "base/Utf8.h"
#include "support/Sandbox.h"

using namespace base;
using namespace std::string_literals;

TEST(Base64, CodesEveryPadding) {
    // The s suffix keeps the zero byte that opens the last case, where a plain literal would end
    // at once. Its bytes 00 FF FE split into the sextets 0, 15, 63 and 62, which reaches both
    // signs at the end of the alphabet.
    for (const auto& [bytes, text] : {std::pair{""s, ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"\0\xFF\xFE"s, "AP/+"}}) {
        EXPECT_EQ(base64Encode(bytes), text);
        EXPECT_EQ(base64Decode(text), bytes);
    }
}

TEST(Base64, SaysWhyATextIsRefused) {
    // The last case has an allowed length, but its padding stands before the end, so it is refused
    // as a wrong character and not as wrong padding.
    for (const auto& [text, why] :
         {std::pair{"abc", "divisible by 4"}, {"a===", "padding"}, {"ab!d", "character"}, {"a=bc", "character"}}) {
        std::string error;
        EXPECT_FALSE(base64Decode(text, &error));
        EXPECT_THAT(error, testing::HasSubstr(why));
    }
}

TEST(Md5, DigestsTextsAndFiles) {
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // A million bytes are exactly 15,625 blocks of 64, so the digest's own padding needs one more
    // block.
    const auto file = support::writeFile(support::scratchFolder() / "a", std::string(1'000'000, 'a'));
    EXPECT_EQ(md5HexOfFile(file), "7707d6ae4e027c70eea2a935c2296f21");
    EXPECT_FALSE(md5HexOfFile(file + "?"));
    EXPECT_FALSE(md5HexOfFile(support::scratchFolder()));
}

TEST(Compression, RoundTripsAndRefusesCutOrOversizedStreams) {
    const std::string bytes(300'000, 'x');
    for (const Framing framing : {Framing::Gzip, Framing::Zlib, Framing::Raw}) {
        const std::string packed = compress(bytes, framing);
        EXPECT_EQ(decompress(packed, framing), bytes);
        // Without a framing, the stream must be recognised by its header. Raw deflate has none, so
        // it is refused here although it unpacks when named.
        EXPECT_EQ(decompress(packed).has_value(), framing != Framing::Raw);
        // Two bytes less cut into the checksum trailer of gzip and zlib, while the packed data
        // before it is still complete; a raw stream loses the end of its data.
        EXPECT_FALSE(decompress(packed.substr(0, packed.size() - 2), framing));
        // The last argument caps the unpacked size: 299,999 is one byte too few for these 300,000.
        EXPECT_FALSE(decompress(packed, framing, bytes.size() - 1));
    }
    EXPECT_TRUE(compress("", Framing::Gzip).starts_with("\x1F\x8B"));
}

TEST(Utf8, ConvertsEveryWidthAndRefusesIllFormedText) {
    EXPECT_EQ(utf8::toUtf32("aé泡😀"), U"aé泡😀");
    EXPECT_EQ(utf8::toUtf16("aé泡😀"), u"aé泡😀");
    EXPECT_EQ(utf8::fromUtf16(u"aé泡😀"), "aé泡😀");
    // Counts code points: the text is 10 bytes and 5 UTF-16 units long, but 4 characters.
    EXPECT_EQ(utf8::length("aé泡😀"), 4u);
    // In order: a continuation byte alone, a slash in two bytes instead of one, a character cut
    // short, the surrogate D800, and 110000, one past the last code point.
    for (const char* bad : {"\x80", "\xC0\xAF", "\xE6\xB3", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(utf8::toUtf32(bad));
    EXPECT_FALSE(utf8::fromUtf16(std::u16string(1, 0xD83D)));
    // The cut character becomes one replacement mark, and the z after it is not swallowed.
    EXPECT_EQ(utf8::toUtf32Lossy("\xE6z"), U"\uFFFDz");
}

TEST(Strings, FormatsAndSplits) {
    EXPECT_EQ(base::format("%300s|%d", "", 7), std::string(300, ' ') + "|7");
    // Three separators always make four fields, so empty ones at either end are kept.
    EXPECT_THAT(split(",a,,", ","), testing::ElementsAre("", "a", "", ""));
    // The search goes on behind the inserted text; searching that again would find an "a" each
    // time and never end.
    EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(trim(" \t\n"), "");
}

TEST(Strings, ReadNumbersThatAreAlwaysFiniteAndWithinTheirType) {
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    constexpr double kDoubleMax = std::numeric_limits<double>::max();
    const std::string fourHundredDigits = "1" + std::string(399, '0');
    const struct {
        // Each text goes through all four readers. "2.5e1}" is 2 to the integer readers, which
        // stop at the point, and 25 to the others, which take the exponent and stop at the brace.
        std::string_view text;
        int integer;
        int64_t wide;
        double real;
        float single;
    } cases[] = {
        {" +12abc", 12, 12, 12, 12},
        {"2.5e1}", 2, 2, 25, 25},
        {"x", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"-99999999999", INT_MIN, -99999999999, -99999999999, -99999999999.0f},
        {"2147483648", INT_MAX, 2147483648, 2147483648, 2147483648.0f},
        {"99999999999999999999", INT_MAX, INT64_MAX, 1e20, 1e20f},
        // Words, not numbers: a NaN or an infinity passed every range check of the callers.
        {"nan", 0, 0, 0, 0},
        {"-nan", 0, 0, 0, 0},
        {"NaN(7)", 0, 0, 0, 0},
        {"inf", 0, 0, 0, 0},
        {"-Infinity", 0, 0, 0, 0},
        {"infx", 0, 0, 0, 0},
        // Beyond a double, its largest of the sign, as 1e300 is beyond a float: the callers' range checks see it
        // where it read as 0 before; too close to 0, 0.
        {"1e400", 1, 1, kDoubleMax, kFloatMax},
        {"-1e400", -1, -1, -kDoubleMax, -kFloatMax},
        {fourHundredDigits, INT_MAX, INT64_MAX, kDoubleMax, kFloatMax},
        {"-0.5e99999999999999999999", 0, 0, -kDoubleMax, -kFloatMax},
        {"0x1p5000", 0, 0, kDoubleMax, kFloatMax},
        {"-0x.01p-2000", 0, 0, 0, 0},
        {"1e-400", 1, 1, 0, 0},
        {"0.0000000001e-320", 0, 0, 0, 0},
        {"1e39", 1, 1, 1e39, kFloatMax},
        {"-1e300", -1, -1, -1e300, -kFloatMax},
        {"3.4028234e38", 3, 3, 3.4028234e38, kFloatMax},
        // Hexadecimal, as the C conversion of a decimal reads it; an integer stops at the x.
        {"0x10", 0, 0, 16, 16},
        {" -0X1p3", 0, 0, -8, -8},
        {"0x.8", 0, 0, 0.5, 0.5},
        {"0xg", 0, 0, 0, 0},
        {"0x-1", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toInt(c.text), c.integer);
        EXPECT_EQ(toInt64(c.text), c.wide);
        // The comparison is exact: a NaN equals nothing and would fail in any case, while -0
        // passes for 0.
        EXPECT_EQ(toDouble(c.text), c.real);
        EXPECT_EQ(toFloat(c.text), c.single);
    }
}

TEST(Strings, AWholeTextIsUtf8AndACutLeavesItsLastLineUnended) {
    const struct {
        std::string_view text;
        bool whole;
        // What follows the last line break, without a trailing CR; the whole text if it has no
        // break.
        std::string_view unended;
    } cases[] = {
        {"", true, ""},
        {"a\n", true, ""},
        {"开始\r\nb\r\n", true, ""},
        {"a\nb", true, "b"},
        {"a\r\nb\r", true, "b"},  // cut between the CR and the LF
        {"one line", true, "one line"},
        {"a\n\xE6\xB3", false, "\xE6\xB3"},  // cut inside a character
        {"\xFF\xFE\n", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWholeText(c.text), c.whole) << c.text;
        EXPECT_EQ(unendedLine(c.text), c.unended) << c.text;
    }
}
