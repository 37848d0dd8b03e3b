#include "base/NameTable.h"

#include <gtest/gtest.h>

#include <time.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Model = std::map<std::string, std::string>;

Model contentsOf(const base::NameTable<std::string>& table) {
    Model contents;
    table.forEach([&](std::string_view name, const std::string& value) {
        EXPECT_TRUE(contents.emplace(name, value).second) << "twice: " << name;
    });
    return contents;
}

void expectSame(const base::NameTable<std::string>& table, const Model& model) {
    ASSERT_EQ(table.size(), model.size());
    for (const auto& [name, value] : model) {
        const std::string* found = table.find(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(*found, value) << name;
    }
    EXPECT_EQ(contentsOf(table), model);
}

// Random changes against a plain map. Few names for many changes, so that runs of taken slots wrap around the end of
// the table, erased entries are followed by others of the same run, and erased names pile up and are dropped.
TEST(NameTable, AgreesWithAPlainMapThroughManyChanges) {
    base::NameTable<std::string> table;
    Model model;
    std::mt19937 random(7);
    for (int change = 0; change < 200'000; ++change) {
        const int size = change < 100'000 ? 3000 : 40;
        const std::string name = random() % 50 == 0 ? "" : "frame_" + std::to_string(random() % size) + ".png";
        const unsigned kind = random() % 8;
        if (kind < 3) {
            table.assign(name, std::to_string(change));
            model[name] = std::to_string(change);
        } else if (kind == 3) {
            EXPECT_EQ(table[name], model[name]);
        } else if (kind < 7) {
            EXPECT_EQ(table.erase(name), model.erase(name) == 1) << name;
        } else {
            EXPECT_EQ(table.find(name) != nullptr, model.contains(name)) << name;
            EXPECT_EQ(table.contains(name), model.contains(name)) << name;
        }
        if (change % 5000 == 0) {
            SCOPED_TRACE(change);
            ASSERT_NO_FATAL_FAILURE(expectSame(table, model));
        }
    }
    ASSERT_NO_FATAL_FAILURE(expectSame(table, model));

    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find("frame_1.png"), nullptr);
    table.assign("frame_1.png", "again");
    ASSERT_NO_FATAL_FAILURE(expectSame(table, {{"frame_1.png", "again"}}));
}

// A short name is kept in its entry and a long one apart, at a length that depends on the size of the value; names of
// every length around that edge, for a small value and a large one, through growth, erasure and re-entry.
template <typename T>
class NameTableOfEveryLength : public testing::Test {};
using ValueTypes = testing::Types<uint32_t, std::string>;
TYPED_TEST_SUITE(NameTableOfEveryLength, ValueTypes);

TYPED_TEST(NameTableOfEveryLength, FindsEachNameAfterGrowingAndErasing) {
    const auto valueOf = [](size_t length) {
        if constexpr (std::is_same_v<TypeParam, std::string>)
            return std::string(length, 'v');
        else
            return static_cast<TypeParam>(length);
    };
    const auto nameOf = [](size_t length) { return std::string(length, static_cast<char>('a' + length % 26)); };
    base::NameTable<TypeParam> table;
    for (size_t length = 0; length <= 48; ++length) table.assign(nameOf(length), valueOf(length));
    for (size_t length = 0; length <= 48; length += 2) EXPECT_TRUE(table.erase(nameOf(length))) << length;
    for (size_t length = 0; length <= 48; length += 4) table.assign(nameOf(length), valueOf(length));

    std::map<std::string, TypeParam> seen;
    table.forEach([&](std::string_view name, const TypeParam& value) { seen.emplace(name, value); });
    EXPECT_EQ(seen.size(), table.size());
    for (size_t length = 0; length <= 48; ++length) {
        const bool kept = length % 2 == 1 || length % 4 == 0;
        const TypeParam* found = table.find(nameOf(length));
        ASSERT_EQ(found != nullptr, kept) << length;
        if (kept) {
            EXPECT_EQ(*found, valueOf(length)) << length;
        }
        EXPECT_EQ(seen.contains(nameOf(length)), kept) << length;
        // A name that starts the same and goes on is another name.
        EXPECT_EQ(table.find(nameOf(length) + "."), nullptr) << length;
    }
}

// Each new name is the start of the last one entered, passed as a view of the table's own bytes while its entries and
// its buffer of long names grow; long names give way to short ones on the way down, and the entries move to larger
// memory as the 33rd is entered from a short name's bytes.
TEST(NameTable, EntersANameMadeOfTheBytesOfAStoredOne) {
    const std::string first = "frames/bat/wing/left/tip_when_beating.png";
    base::NameTable<int> table;
    table.assign(first, 0);
    for (int step = 1; step < static_cast<int>(first.size()); ++step) {
        std::string_view stored;
        table.forEach([&](std::string_view name, const int& value) {
            if (value == step - 1) stored = name;
        });
        table.assign(stored.substr(0, stored.size() - 1), step);
    }
    ASSERT_EQ(table.size(), first.size());
    for (int step = 0; step < static_cast<int>(first.size()); ++step) {
        const int* found = table.find(std::string_view(first).substr(0, first.size() - step));
        ASSERT_NE(found, nullptr) << step;
        EXPECT_EQ(*found, step);
    }
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Erasing a name costs about what entering it did, also in a table whose names are all short enough to be kept in their
// entries, where there is no buffer of long names to tidy. The time is the thread's own, so a busy machine does not
// count; walking every entry on each erasure makes it hundreds of times as much.
TEST(NameTable, ErasingEveryShortNameCostsAboutWhatEnteringThemDid) {
    std::vector<std::string> names;
    for (int index = 0; index < 50'000; ++index) names.push_back("frame_" + std::to_string(index));
    base::NameTable<uint32_t> table;
    const double start = threadSeconds();
    for (const std::string& name : names) table.assign(name, 1);
    const double entered = threadSeconds();
    for (const std::string& name : names) ASSERT_TRUE(table.erase(name));
    const double erased = threadSeconds();
    EXPECT_TRUE(table.empty());
    EXPECT_LT(erased - entered, 10 * (entered - start)) << "entering took " << entered - start << " s";
}

}  // namespace
