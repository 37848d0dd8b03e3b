#include <gmock/gmock.h>

#include "support/Sandbox.h"
#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;

// Kind files of the pack with one number spoilt, read by the real reader as the game reads them.
TEST(DamagedKindFiles, PlayTakesTheNearestNumberThatItCan) {
    writeAsset("rt_element_61.json", R"({"主元素": 0, "占用网格": "0,0", "属性": {"butterfly_count": 5000}})");
    writeAsset("rt_element_14.json", R"({"主元素": 1, "占用网格": "0,0", "初始参数": {"爆炸前摇时长": 1e9}})");
    writeAsset("rt_element_41.json", R"({"主元素": 1, "占用网格": "0,0", "属性": {"血量": -1e300}})");

    // No more butterflies than bubbles that the board shows, each of which has a bubble of its own.
    TestBoard cage("C.bgbgb", {{'C', {"red", 61}}});
    cage.explode({0, 0});
    cage.runUntilIdle();
    EXPECT_EQ(cage.answers(Explode, 50).size(), 440u);

    // A wind-up of years held the round for good.
    TestBoard bomb("gXb", {{'X', {14}}});
    bomb.explode({1, 0});
    EXPECT_NO_THROW(bomb.runUntilIdle());
    EXPECT_EQ(bomb.picture(), "");

    // Taken down from the lowest int, the count wrapped round to the highest.
    TestBoard breakable("H", {{'H', {41}}});
    breakable.explode({0, 0});
    breakable.runUntilIdle();
    EXPECT_EQ(breakable.picture(), "");
}
