/*
 * Pins down the loosely typed value that events and element records are stored in: its
 * conversions, its comparison, its copies and the numbered keys of each record. Comparison is
 * lopsided for maps, so the record tests compare in both directions. The colour tests at the end
 * treat a colour as one bit of an int.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Json.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsRecords.h"
#include "bubble/board/BsUtils.h"

TEST(BsValue, ConvertsLeniently) {
    const struct {
        BsValue value;
        int asInt;
        bool asBool;
        const char* asString;
    } cases[] = {
        {2.9f, 2, true, "2.9000001"},    {-0.25, 0, true, "-0.2500000000000000"},
        {true, 1, true, "true"},         {"12abc", 12, true, "12abc"},
        {"false", 0, false, "false"},    {"0", 0, false, "0"},
        {"00", 0, true, "00"},           {"", 0, true, ""},
        {BsValueArray{1}, 0, false, ""}, {{}, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.getDescription());
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    // A double beyond a float's range, as a JSON file may give one, reads as the largest float.
    EXPECT_EQ(BsValue(-1e300).asFloat(), -std::numeric_limits<float>::max());
    // The word is not taken as an infinity but as text without a number.
    EXPECT_EQ(BsValue("inf").asDouble(), 0);
}

TEST(BsValue, ComparesWithinOneTypeAndMapsByTheLeftOnesEntries) {
    const struct {
        BsValue a, b;
        bool aEqualsB, bEqualsA;
    } cases[] = {
        {1, 1.0f, false, false},
        {0.0f, 1e-8f, true, true},
        {0.0, 1e-15, false, false},
        {NAN, NAN, false, false},
        {INFINITY, INFINITY, true, true},
        {BsValueArray{1, "x"}, BsValueArray{1, "x"}, true, true},
        {BsValueArray{1}, BsValueArray{1, "x"}, false, false},
        // A map is looked up entry by entry in the other, and the sizes are not compared.
        {BsValueMapIntKey{{0, 1}}, BsValueMapIntKey{{0, 1}, {1, 2}}, true, false},
        {BsValueMapIntKey{{0, 1}}, BsValueMapIntKey{{0, 2}}, false, false},
        {BsValueMap{}, BsValueMap{{"a", 1}}, true, false},
        {BsValueMap{}, BsValueMap{}, true, true},
        {BsValueMap{{"a", 1}}, BsValueMap{{"b", 1}}, false, false},
        {BsValueArray{BsValueMap{{"a", 1}}}, BsValueArray{BsValueMap{{"a", 1}, {"b", 2}}}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b.getDescription());
        EXPECT_EQ(c.a == c.b, c.aEqualsB);
        EXPECT_EQ(c.b == c.a, c.bEqualsA);
        EXPECT_EQ(c.a != c.b, !c.aEqualsB);
    }
}

TEST(BsValue, CopiesDeeplyAndTakesAPartOfItself) {
    BsValue value = BsValueMap{{"list", BsValueArray{"kept"}}};
    BsValue copy = value;
    copy.asValueMap()["list"].asValueArray().clear();
    // The right side lives inside the value being overwritten, so it has to be taken out before
    // the old map is released. The move on the next line needs the same care.
    value = value.at("list");
    value = std::move(value.asValueArray()[0]);
    // Resetting to the type already held keeps the content; a change of type replaces it with that
    // type's default, here 0.
    value.reset(BsValue::Type::String);
    EXPECT_EQ(value, "kept");
    value.reset(BsValue::Type::Int);
    EXPECT_EQ(value, 0);
}

TEST(BsValue, DescribesParsedJson) {
    // JSON numbers arrive as doubles, hence the long 1.0000000000000000, and null becomes an empty
    // value.
    const BsValue value = BsUtils::jsonToBsValue(base::Json::parse(R"({"a": [1, "x", null], "b": true})"));
    EXPECT_EQ(value.getDescription(),
              "\n{\n\ta: \n\t[\n\t\t0: 1.0000000000000000\n\t\t1: x\n\t\t2: \n\t]\n\tb: true\n}\n");
}

TEST(BsRecords, KeepTheirKeys) {
    using Keys = BsValueMapIntKey;
    BsEvent event(7, 1.5f, BSE_Dead_Data{{2, 0.5f, {{"x", 1}}}, false});
    event.extra["why"] = 3;
    // The keys are fixed numbers and may have gaps: this record goes from 1 to 3. Closing the gap
    // would make stored records unreadable.
    const Keys animation{{0, 2}, {1, 0.5f}, {3, BsValueMap{{"x", 1}}}};
    const BsValue expected =
        Keys{{0, 7}, {1, 1.5f}, {2, 7}, {3, Keys{{0, animation}, {1, false}}}, {4, BsValueMap{{"why", 3}}}};
    // A map equals any larger one, so both orders are asked: a key lost on the way fails one of them.
    EXPECT_EQ(event.serialize(), expected);
    EXPECT_EQ(expected, event.serialize());
    EXPECT_EQ(expected.as<BsEvent>().serialize(), expected);
    EXPECT_EQ(expected, expected.as<BsEvent>().serialize());

    const BsElementInitParams params{1, 2, 3, {{4, -5}}, {{"a", {true, "v"}}}, {{"p", 6}}, {{BsEventType::Round, 8}}};
    // The offset 4, -5 must come out as floats, because an int never equals a float here. Event
    // types serve as int keys, so Round appears as 11.
    const BsValue layout = Keys{{0, 1},
                                {1, 2},
                                {2, 3},
                                {3, BsValueArray{Keys{{0, 4.0f}, {1, -5.0f}}}},
                                {4, BsValueMap{{"a", Keys{{0, true}, {1, "v"}}}}},
                                {5, BsValueMap{{"p", 6}}},
                                {6, Keys{{11, 8}}}};
    EXPECT_EQ(params.serialize(), layout);
    EXPECT_EQ(layout.as<BsElementInitParams>().serialize(), layout);

    // A record with required keys throws when they are missing, while an explosion reads even an
    // empty value and gets no options.
    EXPECT_THROW(BsValue(Keys{}).as<BSE_Collision_Data>(), std::out_of_range);
    EXPECT_TRUE(BsValue().as<BSE_Explode_Data>().options.empty());
}

TEST(BsColorUtils, SplitsAndNamesColours) {
    // 0x0A is 2 + 8, split from the lowest bit up. In -1 all 32 bits are set, which gives 32
    // entries.
    EXPECT_EQ(BsColorUtils::getColors(0x0A), (std::vector{BsBubColor_Red, BsBubColor_Green}));
    EXPECT_EQ(BsColorUtils::getColors(-1).size(), 32u);
    // No bit, two bits, and one bit above the highest colour 128: the display name falls back to
    // blue, but the string form throws.
    for (int notOne : {0, 3, 256}) {
        EXPECT_EQ(BsColorUtils::getColorIndex(notOne), -1);
        EXPECT_EQ(BsColorUtils::colorToName(notOne), "蓝");
        EXPECT_THROW(BsColorUtils::colorToString(notOne), std::out_of_range);
    }
    EXPECT_EQ(BsColorUtils::colorToString(128), "light_blue");
    EXPECT_EQ(BsColorUtils::colorIndexToName(7), "青");
    // Red is 2 and the last word is 128, together 130. The repeated red counts once, and the
    // second word adds nothing.
    EXPECT_EQ(BsColorUtils::parseColorWords("红,浅蓝,红,青"), 130);
}
