/*
 * Pins down how JSON is written, read and refused. Reading a value as the wrong type, or through a
 * missing element, gives zero, an empty text or null, so callers can chain lookups without checks.
 * A text that cannot be parsed gives null as well, and the error text tells it from a real null.
 */
#include "base/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using base::Json;

TEST(Json, WritesBothStylesWithKeysInByteOrder) {
    // Z comes before a by its byte value. The NaN, which JSON cannot express, is written as null,
    // and 0.1 with the 17 digits that bring the same double back.
    const Json json =
        Json::Object{{"b", Json::Array{1, 0.1, 2.0, NAN, true}}, {"Z", "\"泡\"\n\x01"}, {"a", Json::Object{}}};
    EXPECT_EQ(json.dump(), R"({"Z":"\"泡\"\n\u0001","a":{},"b":[1,0.10000000000000001,2,null,true]})");
    EXPECT_EQ(json.dump(Json::Style::Spaced),
              R"({"Z": "\"泡\"\n\u0001", "a": {}, "b": [1, 0.10000000000000001, 2, null, true]})");
}

TEST(Json, ReadsLenientlyAndKeepsNumbersExact) {
    const auto json = Json::parse(R"({"id": 9007199254740993, "half": -2.5, "huge": 1e300, "list": ["\ud83d\ude00"]})");
    // This is 2^53 + 1, which a double would round to an even neighbour, so integers must be held
    // as integers.
    EXPECT_EQ(json["id"].asInt64(), 9007199254740993);
    EXPECT_EQ(json["half"].asInt(), -2);
    EXPECT_EQ(json["huge"].asInt(), INT_MAX);
    EXPECT_EQ(json["huge"].asFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(json["list"][0].asString(), "😀");
    EXPECT_EQ(json["list"][0].asInt(), 0);
    EXPECT_EQ(json["half"].asString(), "");
    EXPECT_TRUE(json["list"][7]["deeper"].isNull());
    EXPECT_EQ(Json::parse(json.dump()), json);
    // asInt cuts -2.5 to -2, but comparison uses the full value.
    EXPECT_NE(json["half"], Json(-2));
}

TEST(Json, BadTextGivesNullAndAnError) {
    for (const std::string& text :
         {std::string(), std::string("{\"a\":1"), std::string("[1] 2"), std::string("1\0x", 3),
          std::string(100'000, '['), std::string(201, '[') + std::string(201, ']')}) {
        std::string error;
        EXPECT_TRUE(Json::parse(text, &error).isNull()) << text.substr(0, 20);
        EXPECT_NE(error, "");
    }
    // Nesting may go 200 deep; the 201 brackets above are refused although they are balanced.
    EXPECT_TRUE(Json::parse(std::string(200, '[') + std::string(200, ']')).isArray());
}

TEST(Json, RefusesANumberBeyondADoubleAndReadsOneTooCloseToZeroAsZero) {
    // The parser refuses a large exponent itself; digits alone, or with a smaller exponent, went past it and read as 0.
    for (const std::string& number : {"1" + std::string(400, '0'), std::string("100e307"), std::string("-99.5E+307"),
                                      "0.0" + std::string(400, '9') + "e310", std::string("1e999")}) {
        std::string error;
        EXPECT_TRUE(Json::parse("{\"hp\": " + number + "}", &error).isNull()) << number;
        // The first 21 characters are the message without the number that follows.
        EXPECT_EQ(error.substr(0, 21), "Number too big to be ") << number;
    }
    for (const std::string& number : {std::string("1e-999"), std::string("-0.0001e-330"), std::string("1000e-330"),
                                      "0." + std::string(400, '0') + "1", std::string("0e-99999999999")}) {
        const Json json = Json::parse("[" + number + "]");
        ASSERT_TRUE(json.isArray()) << number;
        EXPECT_EQ(json[0].asDouble(), 0) << number;
    }
    EXPECT_EQ(Json::parse("[1.7976931348623157e308]")[0].asDouble(), std::numeric_limits<double>::max());
    // 17 digits and 292 zeros make 309 digits: the largest double written out, which must still
    // pass.
    EXPECT_EQ(Json::parse("[17976931348623157" + std::string(292, '0') + "]")[0].asDouble(),
              std::numeric_limits<double>::max());
}
