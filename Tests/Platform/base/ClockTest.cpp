#include "base/Clock.h"

#include <gtest/gtest.h>

using namespace base;

TEST(Clocks, MoveOnlyWhenToldOnceSetAndIndependently) {
    WallClock::setSeconds(86'399);
    MonotonicClock::advance(0);
    const int64_t start = MonotonicClock::nowMs();

    WallClock::advance(1.5);
    MonotonicClock::advance(-5);
    EXPECT_EQ(WallClock::nowMs(), 86'400'500);
    EXPECT_EQ(WallClock::local().tm_mday, 2);
    EXPECT_EQ(MonotonicClock::nowMs(), start);

    WallClock::followSystem();
    EXPECT_NEAR(WallClock::nowSeconds(), std::time(nullptr), 5);
}
