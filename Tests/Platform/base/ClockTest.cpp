#include "base/Clock.h"

#include <gtest/gtest.h>

#include <random>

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

// Either side of the last second of signed 32 bits, in 2040, and in 2106 past the last of unsigned 32 bits.
constexpr int64_t kInstants[] = {2'147'483'640, 2'147'483'650, 2'222'164'800, 4'296'888'000};

TEST(StoredSeconds, AMomentReadsBackAsWrittenUntilTheClockWasSetBackAYear) {
    constexpr int64_t kYear = 365 * 86'400;
    constexpr int64_t kSpan = int64_t{1} << 32;
    std::mt19937_64 random(7);
    for (const int64_t instant : kInstants) {
        // Written anywhere from 135 years before now to a year after it, where a clock set back leaves a stamp.
        std::uniform_int_distribution<int64_t> written(instant - kSpan + kYear + 86'400, instant + kYear);
        for (int i = 0; i < 100'000; ++i) {
            const int64_t moment = written(random);
            if (toStoredSeconds(moment) == 0) continue;
            ASSERT_EQ(fromStoredSeconds(toStoredSeconds(moment), instant), moment) << instant;
        }
    }
}

TEST(StoredSeconds, ReadWhatEarlierVersionsWroteAsTheyMeantIt) {
    const struct {
        int64_t stored;
        int64_t now;
        int64_t read;
    } cases[] = {
        {1'700'000'000, 2'208'988'800, 1'700'000'000},                  // written in 2023, read in 2040
        {-2'147'483'646, 2'147'483'650, 2'147'483'650},                 // an older build's wrapped stamp of 03:14:10
        {-2'000'000'000, 1'700'000'000, -2'000'000'000},                // in 2023 that lies before 1970: damage
        {-5, 2'208'988'800, -5},                                        // damage, 5 s before 1970
        {1'900'000, 4'296'844'800, 4'296'867'296},                      // in 2106, after the 32 bits ran out
        {0, 2'208'988'800, 0},                                          // none
        {1'863'072'000, 1'800'000'000, 1'863'072'000 - 4'294'967'296},  // two years ahead: set back too far
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromStoredSeconds(static_cast<int32_t>(c.stored), c.now), c.read) << c.stored << " at " << c.now;
        EXPECT_EQ(fromWideStoredSeconds(c.stored, c.now), c.read) << c.stored << " at " << c.now;
    }
    EXPECT_EQ(fromWideStoredSeconds(4'296'844'800, 1'000), 4'296'844'800);
    EXPECT_EQ(toStoredSeconds(2'147'483'650), -2'147'483'646);
}
