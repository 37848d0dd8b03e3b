#include <gtest/gtest.h>

#include <limits>

#include "engine/core/UserDefault.h"
#include "texmerge/DataDefault.h"

namespace {

using mtp::Json11Utils;

TEST(Json11Utils, NumberTextsInRadix64) {
    Json11Utils doc;
    doc.setUInt64ListForKey("k", {10, 4095}, 2);
    EXPECT_EQ(doc.getStringForKey("k"), "0A__");
    std::vector<uint64_t> out;
    doc.getUInt64ListForKey("k", out, 3);
    EXPECT_TRUE(out.empty());
    doc.getUInt64ListForKey("k", out, 2);
    EXPECT_EQ(out, (std::vector<uint64_t>{10, 4095}));
    // A width of 0 reads nothing instead of dividing by it.
    out.clear();
    doc.getUInt64ListForKey("k", out, 0);
    EXPECT_TRUE(out.empty());

    testing::internal::CaptureStdout();
    EXPECT_EQ(Json11Utils::uint64ToStr(4096, 2), ".0");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("============error======{num = 64}===="), std::string::npos);
    // Beyond 64 bits only leading zeros are added.
    EXPECT_EQ(Json11Utils::uint64ToStr(65, 13), "0000000000011");
    EXPECT_EQ(Json11Utils::uint64ToStr(0), "");

    EXPECT_EQ(Json11Utils::vectorUint64ToString({1, 64, 0}), "011021000");
    const struct {
        const char* text;
        std::vector<uint64_t> values;
    } reads[] = {{"011021000", {1, 64, 0}}, {"0", {0}}, {"", {}}, {"5", {}}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.text);
        std::vector<uint64_t> values;
        Json11Utils::stringToVectorUint64(r.text, values);
        EXPECT_EQ(values, r.values);
    }
}

TEST(Json11Utils, ReadsTakeTheirKindOrTheDefault) {
    Json11Utils doc;
    doc.setIntegerForKey("i", 7);
    doc.setFloatForKey("f", 2.75f);
    doc.setStringForKey("s", "x");
    EXPECT_FLOAT_EQ(doc.getFloatForKey("i"), 7.0f);
    EXPECT_EQ(doc.getIntegerForKey("f"), 2);
    EXPECT_EQ(doc.getIntegerForKey("s", -1), -1);
    EXPECT_EQ(doc.getBoolForKey("absent", true), true);
    EXPECT_TRUE(doc.getItems().at("absent").isNull());

    doc.setVec2ListForKey("pi", {{1.5f, 2.25f}}, true);
    doc.setVec2ListForKey("pf", {{1.5f, 2.25f}}, false);
    std::vector<engine::Vec2> points;
    doc.getVec2ListForKey("pi", points);
    doc.getVec2ListForKey("pf", points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], engine::Vec2(1, 2));
    EXPECT_EQ(points[1], engine::Vec2(1.5f, 2.25f));
    doc.setIntArrayForKey("odd", {1, 2, 3});
    points.clear();
    doc.getVec2ListForKey("odd", points);
    EXPECT_TRUE(points.empty());

    ASSERT_TRUE(doc.initWithString(R"({"m": {"-3": 4, "x": 5, "y": "z"}})"));
    std::map<int, int> ints{{9, 9}};
    doc.getMap_IntIntForKey("m", ints);
    EXPECT_EQ(ints, (std::map<int, int>{{-3, 4}, {0, 0}, {9, 9}}));  // "x" then "y" both read as key 0

    doc.setDataForKey("d", std::string("\0\1\2", 3));
    EXPECT_EQ(doc.getDataForKey("d"), std::string("\0\1\2", 3));
    EXPECT_FALSE(doc.initWithString("{broken"));
    EXPECT_EQ(doc.getDataForKey("d"), std::string("\0\1\2", 3));
}

TEST(Json11Utils, StoredNumbersOfAnySizeReadAsInts) {
    Json11Utils doc;
    ASSERT_TRUE(
        doc.initWithString(R"({"big": 1e300, "small": -1e300, "cut": -2.9, "list": [3e10, 1.5], "m": {"1": 5e20}})"));
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    EXPECT_EQ(doc.getIntegerForKey("big"), most);
    EXPECT_EQ(doc.getIntegerForKey("small"), least);
    EXPECT_EQ(doc.getIntegerForKey("cut"), -2);
    EXPECT_EQ(doc.getIntArrayForKey("list"), (std::vector<int>{most, 1}));
    std::map<int, int> map;
    doc.getMap_IntIntForKey("m", map);
    EXPECT_EQ(map, (std::map<int, int>{{1, most}}));
}

TEST(DataDefault, WritesOnlyWhatChanged) {
    auto* store = engine::UserDefault::getInstance();
    {
        mtp::DataDefault doc;
        doc.setMainDataKey("doc");
        doc.getIntegerForKey("read");  // a read is no change
        EXPECT_TRUE(doc.flush());
        EXPECT_EQ(store->getStringForKey("doc"), "");
        doc.setIntegerForKey("a", 1);
        // Switching to the key in use keeps the unsaved value pending.
        doc.setMainDataKey("doc");
        doc.setDataEncrypt(true);
        EXPECT_TRUE(doc.isChanged());
        doc.flush();
        EXPECT_EQ(store->getStringForKey("doc"), R"({"a":1,"read":null})");
        doc.setIntegerForKey("b", 2);
    }
    // Destruction flushes.
    EXPECT_EQ(store->getStringForKey("doc"), R"({"a":1,"b":2,"read":null})");

    mtp::DataDefault other;
    other.setIntegerForKey("kept", 3);
    other.setMainDataKey("nothing-stored");
    EXPECT_EQ(other.getIntegerForKey("kept"), 3);
    other.setMainDataKey("doc");
    EXPECT_EQ(other.getIntegerForKey("b"), 2);
    EXPECT_FALSE(other.isChanged());
}

TEST(DataDefault, FlushesOnItsBackgroundEvent) {
    mtp::DataDefault doc;
    doc.setMainDataKey("bg");
    doc.setBackEvent("appEnterBackground");
    doc.setStringForKey("s", "v");
    engine::EventDispatcher::getInstance()->dispatch("appEnterBackground");
    EXPECT_FALSE(doc.isChanged());
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("bg"), R"({"s":"v"})");
}

}  // namespace
