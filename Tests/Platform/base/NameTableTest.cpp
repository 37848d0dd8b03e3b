#include "base/NameTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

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

}  // namespace
