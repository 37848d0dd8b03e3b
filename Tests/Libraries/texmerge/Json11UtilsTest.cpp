/*
 * Pins how a JSON document object turns typed values into members and back, and how its persistent
 * variant saves them under a key in UserDefault. The document tests store through setters or parse
 * a text, then read through getters; output containers that are filled beforehand show what
 * survives a read. The last two tests follow a pending change from the setter to the store, which
 * it reaches by an explicit flush, by destruction or by a dispatched event. They set the main key
 * first where a save is checked, since it names the entry a flush writes.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/UserDefault.h"
#include "texmerge/DataDefault.h"

namespace {

using mtp::Json11Utils;

// A fixed width gives every value the same number of digits: with width 2, 10 becomes 0A and 4095,
// which is 63 * 64 + 63, becomes __.
TEST(Json11Utils, NumberTextsInRadix64) {
    Json11Utils doc;
    doc.setUInt64ListForKey("k", {10, 4095}, 2);
    EXPECT_EQ(doc.getStringForKey("k"), "0A__");
    std::vector<uint64_t> out;
    // Four characters do not divide into groups of three, so the read adds nothing.
    doc.getUInt64ListForKey("k", out, 3);
    EXPECT_TRUE(out.empty());
    doc.getUInt64ListForKey("k", out, 2);
    EXPECT_EQ(out, (std::vector<uint64_t>{10, 4095}));
    // A width of 0 reads nothing instead of dividing by it.
    out.clear();
    doc.getUInt64ListForKey("k", out, 0);
    EXPECT_TRUE(out.empty());

    // 4096 needs three digits. In two, the leading place would have to hold 4096 / 64 = 64, one
    // above the largest digit, so a dot takes its place and the number is reported on standard
    // output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Json11Utils::uint64ToStr(4096, 2), ".0");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("============error======{num = 64}===="), std::string::npos);
    // Beyond 64 bits only leading zeros are added.
    EXPECT_EQ(Json11Utils::uint64ToStr(65, 13), "0000000000011");
    EXPECT_EQ(Json11Utils::uint64ToStr(0), "");

    // Each value follows its own two-digit length: 1 gives 01 and 1, 64 gives 02 and 10, 0 gives
    // 00 and no digits.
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
    // The fraction is cut off, not rounded.
    EXPECT_EQ(doc.getIntegerForKey("f"), 2);
    EXPECT_EQ(doc.getIntegerForKey("s", -1), -1);
    EXPECT_EQ(doc.getBoolForKey("absent", true), true);
    // Reading a missing key leaves a null member behind, so a getter can add to the document.
    EXPECT_TRUE(doc.getItems().at("absent").isNull());

    // With true the coordinates are stored as whole numbers, so (1.5, 2.25) becomes (1, 2). Both
    // reads below append to the same vector, hence two points.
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
    // The read merges into the map, so 9 stays. The value of "y" is text, which reads as 0 and
    // overwrites the 5 from "x".
    doc.getMap_IntIntForKey("m", ints);
    EXPECT_EQ(ints, (std::map<int, int>{{-3, 4}, {0, 0}, {9, 9}}));  // "x" then "y" both read as key 0

    // The explicit length is needed because the first byte is zero and would otherwise end the
    // literal at once.
    doc.setDataForKey("d", std::string("\0\1\2", 3));
    EXPECT_EQ(doc.getDataForKey("d"), std::string("\0\1\2", 3));
    // Text that does not parse must leave the loaded document untouched.
    EXPECT_FALSE(doc.initWithString("{broken"));
    EXPECT_EQ(doc.getDataForKey("d"), std::string("\0\1\2", 3));
}

// Numbers outside the range of int are clamped to its nearest limit, because C++ leaves such a
// conversion undefined. Those inside lose their fraction towards zero, so -2.9 gives -2. Single
// values, list elements and map values follow the same rule.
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

TEST(Json11Utils, ListsMapsAndSetsReadOnlyTheirOwnShape) {
    Json11Utils doc;
    ASSERT_TRUE(doc.initWithString(R"({
        "lists": [[1, 2.9], 7, ["x"]],
        "strings": ["a", 3],
        "intLists": {"1": [4], "-2": 5, " 3x": [6, "y"]},
        "texts": {"k": "v", "n": 1},
        "counts": {"k": "v", "n": -4.5},
        "set": [3, "3", 1, 3],
        "object": {"a": 1}
    })"));
    // The prefilled {0} stays first. Then 2.9 is cut to 2, the bare 7 becomes an empty inner list,
    // and the text "x" reads as 0.
    std::vector<std::vector<int>> lists{{0}};
    doc.getMultIntArrayForKey("lists", lists);
    EXPECT_EQ(lists, (std::vector<std::vector<int>>{{0}, {1, 2}, {}, {0}}));
    EXPECT_EQ(doc.getStringArrayForKey("strings"), (std::vector<std::string>{"a", ""}));
    // Key 1 is replaced rather than extended, -2 is skipped because 5 is no list, and " 3x" reads
    // as 3 despite its space and letter. Key 8 is not in the document and stays.
    std::map<int, std::vector<int>> intLists{{1, {9}}, {8, {8}}};
    doc.getMap_IntArrForKey("intLists", intLists);
    EXPECT_EQ(intLists, (std::map<int, std::vector<int>>{{1, {4}}, {3, {6, 0}}, {8, {8}}}));
    std::map<std::string, std::string> texts;
    doc.getMap_StrStrForKey("texts", texts);
    EXPECT_EQ(texts, (std::map<std::string, std::string>{{"k", "v"}, {"n", ""}}));
    std::map<std::string, int> counts;
    doc.getMap_StrIntForKey("counts", counts);
    EXPECT_EQ(counts, (std::map<std::string, int>{{"k", 0}, {"n", -4}}));
    // The set keeps the 5 it came with. The text "3" does not turn into a 0 here, as text in a
    // list does.
    std::set<int> set{5};
    doc.getIntSetForKey("set", set);
    EXPECT_EQ(set, (std::set<int>{1, 3, 5}));

    // Another shape leaves the output as it was.
    doc.getMultIntArrayForKey("object", lists);
    doc.getIntSetForKey("object", set);
    base::Json::Array array{base::Json(1)};
    doc.getArrayForKey("object", array);
    base::Json::Object object{{"kept", base::Json(true)}};
    doc.getMapForKey("lists", object);
    EXPECT_EQ(lists.size(), 4u);
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(array.size(), 1u);
    EXPECT_EQ(object.size(), 1u);
    // Only an object can be a document, so the array is refused and the earlier members remain.
    EXPECT_FALSE(doc.initWithJson(base::Json(array)));
    EXPECT_TRUE(doc.getItems().contains("texts"));
}

TEST(Json11Utils, StoredShapesReadBack) {
    Json11Utils doc;
    doc.setMultIntArrayForKey("lists", {{1}, {}});
    doc.setMap_IntStrForKey("names", {{-1, "m"}, {2, "t"}});
    doc.setMap_IntIntForKey("ints", {{10, 1}, {-3, 4}});
    doc.setIntSetForKey("set", {3, 1});
    doc.setHeaderLengthUInt64ListForKey("header", {1, 64, 0});
    const struct {
        const char* key;
        const char* json;
    } stored[] = {
        {"lists", "[[1],[]]"},
        {"names", R"({"-1":"m","2":"t"})"},  // int keys as decimal text
        {"ints", R"({"-3":4,"10":1})"},      // members in text order
        {"set", "[1,3]"},                    // ascending
        {"header", R"("011021000")"},        // each value after its length in two digits
    };
    for (const auto& s : stored) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(doc.getJsonForKey(s.key).dump(), s.json);
    }
    std::map<int, std::string> names;
    doc.getMap_IntStrForKey("names", names);
    EXPECT_EQ(names, (std::map<int, std::string>{{-1, "m"}, {2, "t"}}));
    std::vector<uint64_t> header{7};
    doc.getHeaderLengthUInt64ListForKey("header", header);
    EXPECT_EQ(header, (std::vector<uint64_t>{7, 1, 64, 0}));

    // The free helpers of stored documents read the same shapes.
    const auto parse = [](const char* text) { return base::Json::parse(text); };
    // A non-list element keeps its place as an empty list in the int version, while the string
    // version below drops it.
    EXPECT_EQ(mtp::jsonToIntArray2(parse(R"([[1], 5, [2, "a"]])")), (std::vector<std::vector<int>>{{1}, {}, {2, 0}}));
    EXPECT_TRUE(mtp::jsonToIntArray2(parse("{}")).empty());
    EXPECT_EQ(mtp::jsonToStrArray2(parse(R"([["a"], "b", [1]])")),
              (std::vector<std::vector<std::string>>{{"a"}, {""}}));
    EXPECT_EQ(mtp::jsonToMapII(parse(R"({"-3": 4, "x": "y"})")), (std::map<int, int>{{-3, 4}, {0, 0}}));
    EXPECT_TRUE(mtp::jsonToMapII(parse("[1]")).empty());
    EXPECT_EQ(mtp::mapIIToJson({{10, 1}, {-3, 4}}).dump(), R"({"-3":4,"10":1})");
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
        // The null left by the read goes out with the first real change, although it did not cause
        // a write by itself.
        EXPECT_EQ(store->getStringForKey("doc"), R"({"a":1,"read":null})");
        // Not flushed here, so only the end of the scope can bring it into the store.
        doc.setIntegerForKey("b", 2);
    }
    // Destruction flushes.
    EXPECT_EQ(store->getStringForKey("doc"), R"({"a":1,"b":2,"read":null})");

    mtp::DataDefault other;
    other.setIntegerForKey("kept", 3);
    // Nothing is stored under this key, so the members in memory stay. Switching to "doc" then
    // loads the stored text and leaves no change pending.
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
