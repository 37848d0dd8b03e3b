#include <gmock/gmock.h>

#include "base/Base64.h"
#include "base/Compression.h"
#include "base/Md5.h"
#include "base/Strings.h"
#include "base/Utf8.h"
#include "support/Sandbox.h"

using namespace base;
using namespace std::string_literals;

TEST(Base64, CodesEveryPadding) {
    for (const auto& [bytes, text] : {std::pair{""s, ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"\0\xFF\xFE"s, "AP/+"}}) {
        EXPECT_EQ(base64Encode(bytes), text);
        EXPECT_EQ(base64Decode(text), bytes);
    }
}

TEST(Base64, SaysWhyATextIsRefused) {
    for (const auto& [text, why] :
         {std::pair{"abc", "divisible by 4"}, {"a===", "padding"}, {"ab!d", "character"}, {"a=bc", "character"}}) {
        std::string error;
        EXPECT_FALSE(base64Decode(text, &error));
        EXPECT_THAT(error, testing::HasSubstr(why));
    }
}

TEST(Md5, DigestsTextsAndFiles) {
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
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
        EXPECT_EQ(decompress(packed).has_value(), framing != Framing::Raw);
        EXPECT_FALSE(decompress(packed.substr(0, packed.size() - 2), framing));
        EXPECT_FALSE(decompress(packed, framing, bytes.size() - 1));
    }
    EXPECT_TRUE(compress("", Framing::Gzip).starts_with("\x1F\x8B"));
}

TEST(Utf8, ConvertsEveryWidthAndRefusesIllFormedText) {
    EXPECT_EQ(utf8::toUtf32("aé泡😀"), U"aé泡😀");
    EXPECT_EQ(utf8::toUtf16("aé泡😀"), u"aé泡😀");
    EXPECT_EQ(utf8::fromUtf16(u"aé泡😀"), "aé泡😀");
    EXPECT_EQ(utf8::length("aé泡😀"), 4u);
    for (const char* bad : {"\x80", "\xC0\xAF", "\xE6\xB3", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(utf8::toUtf32(bad));
    EXPECT_FALSE(utf8::fromUtf16(std::u16string(1, 0xD83D)));
    EXPECT_EQ(utf8::toUtf32Lossy("\xE6z"), U"\uFFFDz");
}

TEST(Strings, FormatsSplitsAndParses) {
    EXPECT_EQ(base::format("%300s|%d", "", 7), std::string(300, ' ') + "|7");
    EXPECT_THAT(split(",a,,", ","), testing::ElementsAre("", "a", "", ""));
    EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(trim(" \t\n"), "");
    EXPECT_EQ(toInt(" +12abc"), 12);
    EXPECT_EQ(toInt("-99999999999"), INT_MIN);
    EXPECT_EQ(toDouble("2.5e1}"), 25);
    EXPECT_EQ(toDouble("x"), 0);
}

TEST(Strings, AWholeTextIsUtf8AndACutLeavesItsLastLineUnended) {
    const struct {
        std::string_view text;
        bool whole;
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
