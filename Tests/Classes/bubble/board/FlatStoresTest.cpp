/*
 * Holds the board's flat containers to the behaviour of standard ones: the same random operations
 * go to both, and their contents must agree. The area and the map are compared after each step,
 * the cell table by look-ups once its steps are done. A run draws from a generator seeded with its
 * loop number, which the trace prints on a failure, so it can be repeated exactly. Fixed cases add
 * the marks of a pass, a missing key and equal keys in a list.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bubble/board/BsCellTable.h"
#include "bubble/board/BsFlatMap.h"
#include "bubble/board/BsGrid.h"
#include "bubble/board/BsGridArea.h"

namespace {

/// Stand-ins for occupants: the table only keeps and compares the pointers.
BsBubbleObj* fake(int n) {
    // Multiples of 16 keep the addresses distinct and aligned; callers count from 1, as 0 would
    // give null. Nothing may dereference them.
    return reinterpret_cast<BsBubbleObj*>(static_cast<uintptr_t>(n) * 16);
}

std::vector<BsBubbleObj*> listed(std::span<BsBubbleObj* const> occupants) {
    return {occupants.begin(), occupants.end()};
}

}  // namespace

// Cells come in any order, above the top row and left of the first column too, and up to four share one.
TEST(CellTable, KeepsOccupantsInOrderOfArrivalAsAPlainMapDoes) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // From 3 to 42: the smallest gives 6 by 6 cells, where 300 steps pile up occupants, the
        // largest 84 by 84, where few cells are shared.
        const int spread = 3 + static_cast<int>(seed % 40);
        const auto anyGrid = [&] {
            const auto coordinate = [&] { return static_cast<int>(random() % (2 * spread)) - spread; };
            return BsGrid::gridToIndex({coordinate(), coordinate()});
        };
        BsCellTable table;
        std::map<int, std::vector<BsBubbleObj*>> model;
        for (int step = 0; step < 300; ++step) {
            const int grid = anyGrid();
            BsBubbleObj* bubble = fake(static_cast<int>(random() % 4) + 1);
            if (random() % 3 == 0) {
                table.remove(grid, bubble);
                // std::erase takes out each copy of the bubble, or nothing where the cell lacks
                // it, and the table must do the same.
                if (model.contains(grid)) std::erase(model[grid], bubble);
            } else {
                table.add(grid, bubble);
                model[grid].push_back(bubble);
            }
        }
        for (int probe = 0; probe < 300; ++probe) {
            const int grid = anyGrid();
            // For a cell never filled, model[grid] makes an empty list, so the table must answer
            // with an empty span.
            ASSERT_EQ(listed(table.find(grid)), model[grid])
                << BsGrid::indexToGrid(grid).x << "," << BsGrid::indexToGrid(grid).y;
        }
    }
}

TEST(CellTable, GivesACellToEachPassOnce) {
    BsCellTable table;
    const int grid = BsGrid::gridToIndex({2, -3});
    table.add(grid, fake(1));
    EXPECT_EQ(listed(table.findUnmarked(grid, 1)), std::vector{fake(1)});
    EXPECT_TRUE(table.findUnmarked(grid, 1).empty());
    EXPECT_EQ(listed(table.findUnmarked(grid, 2)), std::vector{fake(1)});
    // A fresh pass number, so the empty answer comes from the cell and not from an earlier mark.
    EXPECT_TRUE(table.findUnmarked(BsGrid::gridToIndex({3, -3}), 3).empty()) << "never occupied";
    EXPECT_EQ(listed(table.find(grid)), std::vector{fake(1)}) << "a mark hides nothing from a plain look-up";
}

TEST(GridArea, HoldsCellsAscendingAndOnceAsASetDoes) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        BsGridArea area;
        std::set<int> model;
        for (int step = 0; step < 40; ++step) {
            if (random() % 10 == 0) {
                area.clear();
                model.clear();
            }
            // Twelve values, -6 to 5, over 40 steps make repeats common and leave 7 as a cell that
            // is never inserted.
            const int grid = static_cast<int>(random() % 12) - 6;
            area.insert(grid);
            model.insert(grid);
            ASSERT_TRUE(std::ranges::equal(area, model));
            ASSERT_EQ(area.size(), model.size());
            ASSERT_EQ(area.contains(grid), true);
            ASSERT_EQ(area.contains(7), false);
        }
    }
}

TEST(FlatMap, FindsInsertsAndIteratesAsAMapDoes) {
    for (unsigned seed = 0; seed < 100; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        BsFlatMap<std::string, int> map;
        // std::less<> lets the model look up a string_view without building a string.
        std::map<std::string, int, std::less<>> model;
        for (int step = 0; step < 60; ++step) {
            // Fifteen keys in 60 steps let the operations meet keys both present and missing. They
            // sort as text, so 10 comes before 2.
            const std::string key = "颜色" + std::to_string(random() % 15);
            const int value = static_cast<int>(random() % 100);
            switch (random() % 4) {
                case 0:
                    map[key] = value;
                    model[key] = value;
                    break;
                case 1: ASSERT_EQ(map.try_emplace(key, value).second, model.try_emplace(key, value).second); break;
                case 2: ASSERT_EQ(map.erase(key), model.erase(key)); break;
                default:
                    ASSERT_EQ(map.contains(std::string_view(key)), model.contains(std::string_view(key)));
                    if (model.contains(key)) {
                        ASSERT_EQ(map.at(key), model.at(key));
                    }
            }
            ASSERT_TRUE(std::ranges::equal(map, model, [](const auto& ours, const auto& theirs) {
                return ours.first == theirs.first && ours.second == theirs.second;
            }));
        }
    }
    const BsFlatMap<std::string, int> empty;
    EXPECT_THROW((void)empty.at("missing"), std::out_of_range);
    const BsFlatMap<std::string, int> firstCounts{{"a", 1}, {"a", 2}};
    EXPECT_EQ(firstCounts.at("a"), 1) << "of equal keys in a list the first counts, as in std::map";
}
