/*
 * Checks that property lists survive writing and reading, that damaged ones fail with a single log
 * line, and how a Value converts between types. The conversions are a table, each row read as
 * number, text and truth.
 */
#include "engine/core/Plist.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/LogCapture.h"
#include "support/Sandbox.h"

using namespace engine;

TEST(Plist, ReadsWhatItWrites) {
    // Holds what is easily lost on the way: characters that need escaping, a blank and an empty
    // text, and an empty map.
    const Value value = ValueMap{{"a<b", ValueVector{1, 0.1, true, false, " ", "", "泡&"}}, {"empty", ValueMap{}}};
    EXPECT_EQ(plist::parse(plist::write(value)), value);
    EXPECT_EQ(plist::parseRect("{{1, -2.5},{3,4}}"), Rect(1, -2.5f, 3, 4));
    // Three numbers are no point, so the result is the default one rather than the first two.
    EXPECT_EQ(plist::parsePoint("{1,2,3}"), Vec2());
}

TEST(Plist, ADamagedFileIsNamedOnceAndAMissingOneIsNot) {
    // Well formed but 5,000 arrays deep, this is refused like the damaged texts; a parser that
    // recurses without a limit could exhaust the stack.
    std::string deep = "<plist>";
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    for (int i = 0; i < 5000; ++i) deep += "</array>";
    for (const std::string& text :
         {std::string("<plist><dict><key>a"), std::string("<plist><dict><true/></dict></plist>"), deep + "</plist>"}) {
        support::writeAsset("bad.plist", text);
        const support::LogCapture log;
        EXPECT_TRUE(plist::load("bad.plist").isNull());
        EXPECT_TRUE(plist::load("absent.plist").isNull());
        EXPECT_EQ(log.count("bad.plist"), 1);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(Value, ConvertsLeniently) {
    // Texts read as numbers as far as they start with one; numbers read as texts in their shortest form.
    const struct {
        Value value;
        int asInt;
        const char* asString;
        bool asBool;
    } cases[] = {
        {"12.9px", 12, "12.9px", true},
        {" -7", -7, " -7", true},
        {"abc", 0, "abc", true},
        {"false", 0, "false", false},
        {"0", 0, "0", false},
        {"", 0, "", false},
        {-2.9f, -2, "-2.9", true},
        {0.1f, 0, "0.1", true},
        {0.5, 0, "0.5", true},
        {1e20, 2147483647, "1e+20", true},
        {uint8_t{200}, 200, "200", true},
        {42, 42, "42", true},
        {true, 1, "true", true},
        {Value(), 0, "", false},
        {ValueVector{1}, 0, "", false},
    };
    // Fractions are cut toward zero and 1e20 stops at the largest int. Truth does not follow
    // asInt: 0.5 and "abc" are true though both give 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asString(), c.asString);
        EXPECT_EQ(c.value.asBool(), c.asBool);
    }
    EXPECT_EQ(Value("1e3").asFloat(), 1000);
    EXPECT_EQ(Value(1e300).asFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(Value("-inf").asDouble(), 0);
    EXPECT_TRUE(Value(1)["key"].isNull());
}
