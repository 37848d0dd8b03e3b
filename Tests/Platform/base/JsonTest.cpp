#include "base/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using base::Json;

TEST(Json, WritesBothStylesWithKeysInByteOrder) {
    const Json json =
        Json::Object{{"b", Json::Array{1, 0.1, 2.0, NAN, true}}, {"Z", "\"泡\"\n\x01"}, {"a", Json::Object{}}};
    EXPECT_EQ(json.dump(), R"({"Z":"\"泡\"\n\u0001","a":{},"b":[1,0.10000000000000001,2,null,true]})");
    EXPECT_EQ(json.dump(Json::Style::Spaced),
              R"({"Z": "\"泡\"\n\u0001", "a": {}, "b": [1, 0.10000000000000001, 2, null, true]})");
}

TEST(Json, ReadsLenientlyAndKeepsNumbersExact) {
    const auto json = Json::parse(R"({"id": 9007199254740993, "half": -2.5, "huge": 1e300, "list": ["\ud83d\ude00"]})");
    EXPECT_EQ(json["id"].asInt64(), 9007199254740993);
    EXPECT_EQ(json["half"].asInt(), -2);
    EXPECT_EQ(json["huge"].asInt(), INT_MAX);
    EXPECT_EQ(json["huge"].asFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(json["list"][0].asString(), "😀");
    EXPECT_EQ(json["list"][0].asInt(), 0);
    EXPECT_EQ(json["half"].asString(), "");
    EXPECT_TRUE(json["list"][7]["deeper"].isNull());
    EXPECT_EQ(Json::parse(json.dump()), json);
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
    EXPECT_TRUE(Json::parse(std::string(200, '[') + std::string(200, ']')).isArray());
}
