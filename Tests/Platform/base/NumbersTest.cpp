/*
 * Checks that counters stop at the ends of their integer type instead of wrapping round, and that
 * a stored count below zero reads as none. Both cases log a warning that names the count, once in
 * a run for each name and kind of trouble. That memory outlives a single test, so each test
 * chooses names that no other uses. The warnings are caught by a log sink that is set for the
 * length of a scope.
 */
#include "base/Numbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace base;

namespace {

/// The warnings logged while it lives.
class Lines {
public:
    Lines() {
        setLogSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) lines.emplace_back(line);
        });
    }
    // The sink holds a pointer to this object, so it must be taken out before the lines are
    // destroyed.
    ~Lines() { setLogSink({}); }

    std::vector<std::string> lines;
};

template <typename Int>
class CountsOfEveryWidth : public testing::Test {};
using Widths = testing::Types<int, int64_t>;
// Runs each typed test once for int and once for int64_t.
TYPED_TEST_SUITE(CountsOfEveryWidth, Widths);

}  // namespace

TYPED_TEST(CountsOfEveryWidth, StopAtTheEndsOfTheirTypeWithALine) {
    using Int = TypeParam;
    using Limits = std::numeric_limits<Int>;
    // A count stops only when the exact sum does not fit: max - 1 plus 1 lands on the end without
    // a line, while max plus 1 stays there and logs one.
    const struct {
        Int count, amount, result;
        bool stops;
    } cases[] = {
        {5, 3, 8, false},
        {5, -8, -3, false},
        {Limits::max() - 1, 1, Limits::max(), false},
        {Limits::max(), 1, Limits::max(), true},
        {Limits::max() - 2, Limits::max(), Limits::max(), true},
        {Limits::max(), -1, Limits::max() - 1, false},
        {Limits::min() + 1, -1, Limits::min(), false},
        {Limits::min(), -1, Limits::min(), true},
        {-2, Limits::min(), Limits::min(), true},
        {Limits::min(), Limits::max(), -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " + " << c.amount);
        // A name of its own for each case, as a count logs only its first stop.
        const std::string name = (testing::Message() << sizeof(Int) << ":" << c.count << c.amount).GetString();
        const Lines log;
        Int count = c.count;
        addToCount(count, c.amount, name);
        EXPECT_EQ(count, c.result);
        // Ends the test on a mismatch, as the check below reads the first line.
        ASSERT_EQ(log.lines.size(), c.stops ? 1U : 0U);
        if (c.stops) {
            EXPECT_NE(log.lines[0].find("The count of " + name), std::string::npos) << log.lines[0];
        }
    }
}

TEST(Counts, AtTheirEndNameThemselvesOnceAsTheyAreCountedEverySecond) {
    const Lines log;
    int played = std::numeric_limits<int>::max() - 1;
    int other = std::numeric_limits<int>::max();
    // The other is stored at its end, and stops at once; the played seconds reach it a second later.
    for (int second = 0; second < 600; ++second) {
        addToCount(played, 1, "seconds played in a test");
        addToCount(other, 1, "other seconds in a test");
    }
    EXPECT_EQ(played, std::numeric_limits<int>::max());
    // The other count is refused in the first round. The played one only reaches its end then and
    // is refused in the second, hence this order; the hundreds of refusals that follow add
    // nothing.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "The count of other seconds in a test, 2147483647, cannot take 1 more, and stays at 2147483647",
                  "The count of seconds played in a test, 2147483647, cannot take 1 more, and stays at 2147483647"}));
}

TYPED_TEST(CountsOfEveryWidth, StoredBelowZeroReadAsNoneWithALineOnceARun) {
    using Int = TypeParam;
    // The width is part of the name, or the run for the second type would find its warning already
    // given.
    const std::string name = testing::Message().GetString() + std::to_string(sizeof(Int)) + " stored counts";
    const Lines log;
    EXPECT_EQ(storedCount(Int{0}, name), 0);
    EXPECT_EQ(storedCount(std::numeric_limits<Int>::max(), name), std::numeric_limits<Int>::max());
    EXPECT_TRUE(log.lines.empty());
    // Three damaged values are read twice each, yet one line results, and it names the first, -1.
    for (const Int stored : {Int{-1}, std::numeric_limits<Int>::min(), Int{-2}}) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(storedCount(stored, name), 0);
        // Counted on, as a launch does, from none rather than from the damage.
        EXPECT_EQ(addedToCount(storedCount(stored, name), Int{1}, name), 1);
    }
    ASSERT_EQ(log.lines.size(), 1U);
    EXPECT_EQ(log.lines[0],
              fmt::format("The count of {} is stored as -1, below zero, which no count reaches; it reads as 0", name));
    // Its stop at the top is told apart.
    Int top = std::numeric_limits<Int>::max();
    // The same name has already logged its damage, but reaching the top is remembered separately
    // and adds a second line.
    addToCount(top, Int{1}, name);
    EXPECT_EQ(log.lines.size(), 2U);
}
