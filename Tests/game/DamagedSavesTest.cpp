// Saved values that still parse but cannot have been written by the game: a launch after one that passed a few levels
// opens home, shows sane numbers, and plays a level.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "base/Json.h"
#include "bubble/HomeUI/shortcuts/FreeGoldUI.h"
#include "bubble/app/config/TimeModule.h"
#include "bubble/data/ItemProp.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/game/Game.h"
#include "support/game/Screens.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTDataUser.h"

namespace {

namespace fs = std::filesystem;
using namespace support;

constexpr int kPassedLevels = 3;

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

/// Writes the inventory as the game does, with the counts given.
void saveInventory(const std::map<int, int>& counts) {
    ProtoCommon::ItemModuleData saved;
    saved.set_olddataimported(true);
    for (const auto& [id, count] : counts) {
        auto* item = saved.add_itemlist();
        item->set_itemid(id);
        item->set_itemcount(count);
    }
    CoreFunc::protobufSave("file_for_item_module.dat", &saved);
}

/// Writes the clock's state as if a server had once answered with `time`.
void saveLargestServerTime(int64_t time) {
    ProtoCommon::TimeModuleData saved;
    saved.set_maxservertime(time);
    CoreFunc::protobufSave("file_for_timemodule.dat", &saved);
}

/// The SDK's stored statistics of the player, with `count` set to `value`.
void saveStatistic(const std::string& count, int value) {
    base::Json::Object stored = base::Json::parse(settings().getStringForKey(gtuser2::GTDataUser::kKey)).asObject();
    stored[count] = value;
    settings().setStringForKey(gtuser2::GTDataUser::kKey, base::Json(std::move(stored)).dump());
}

int storedStatistic(const std::string& count) {
    return base::Json::parse(settings().getStringForKey(gtuser2::GTDataUser::kKey))[count].asInt();
}

/// Stores a result for the level as it stands in the file, without the bookkeeping of a play.
void saveResult(int level) {
    ProtoCommon::UserLevelInfo results;
    CoreFunc::protobufLoad("ffulinfo.dat", &results);
    (*results.mutable_levelsinfo())[level].set_starcount(3);
    CoreFunc::protobufSave("ffulinfo.dat", &results);
}

TEST(DamagedSaves, AreReadAsTheNearestSoundValueAndPlayGoesOn) {
    const struct {
        const char* name;
        std::function<void()> damage;
        const char* gold;
        int lives;
        const char* freeGoldLeft;
        /// Null where nothing is damage enough to be named.
        const char* line;
        /// The level that home offers, counted from 1.
        int level = kPassedLevels + 1;
        /// Damage to what the game writes again as it closes, done once it has.
        std::function<void()> damageClosed = {};
    } cases[] = {
        {"gold below zero",
         [] {
             saveInventory({{ItemProp_Gold, -5}, {ItemProp_Bomb, 2}});
         },
         "0", 5, "5", "counts below zero, which are read as 0: -5 of item 5"},
        {"a life stamp before 1970",
         [] {
             settings().setIntegerForKey("UserData_PlayerLife", 2);
             settings().setIntegerForKey("UserData_PlayerLifeTime", -2'000'000'000);
         },
         "0", 5, "5", "The stamp of the next life, -2000000000, lies before 1970, and is read as 1970"},
        {"free gold videos below zero",
         [] {
             settings().setStringForKey(FreeGoldUI::kDayKey, FreeGoldUI::today());
             settings().setIntegerForKey(FreeGoldUI::kTimesKey, -100);
         },
         "0", 5, "5", "free gold videos are stored as -100, which is read as 0"},
        {"infinite lives stored before 1970",
         [] {
             settings().setIntegerForKey("UserData_PlayerLife", 2);
             settings().setIntegerForKey("InitLifeExpiredTimeCD", 600);
             settings().setStringForKey("InitLifeExpiredTimeCDSet", "-9223372036854775808");
         },
         "0", 2, "5", "The infinite lives were stored at -9223372036854775808, before 1970, which is read as 1970"},
        // Values that the readers take as they stand, or as absent.
        {"lives of another type", [] { settings().setStringForKey("UserData_PlayerLife", "many"); }, "0", 5, "5",
         nullptr},
        {"free gold videos of another type",
         [] {
             settings().setStringForKey(FreeGoldUI::kDayKey, FreeGoldUI::today());
             settings().setStringForKey(FreeGoldUI::kTimesKey, "two");
         },
         "0", 5, "5", nullptr},
        {"infinite lives stored at a time still to come",
         [] {
             settings().setIntegerForKey("InitLifeExpiredTimeCD", 600);
             settings().setStringForKey("InitLifeExpiredTimeCDSet", "99999999999");
         },
         "0", 5, "5", nullptr},
        // Levels past the authored ones are drawn from them, and shown stars are kept to three.
        {"a level passed far past the last", [] { MPlayerData::saveProgress(99'999, 1000, 3); }, "0", 5, "5", nullptr,
         100'001},
        {"the last level a play may pass", [] { saveResult(99'999'998); }, "0", 5, "5", nullptr, 99'999'999 + 1},
        // The map's arithmetic on the level after it overflowed, and the home screen stopped.
        {"a level passed at the last index an int holds", [] { saveResult(std::numeric_limits<int>::max()); }, "0", 5,
         "5", "Results are stored for levels that no play reaches, which are read as not passed: 2147483647"},
        // Every play hears the server give the device's time. The clock never goes back to it from a larger time
        // stored, but beyond the calendar that time and the distance to it overflowed once a second had passed.
        {"a largest server time past the calendar", [] { saveLargestServerTime(std::numeric_limits<int64_t>::max()); },
         "0", 5, "5",
         "The largest server time stored, 9223372036854775807 lies outside 1970 to 9999, and is read as 253402300799"},
        {"a largest server time before 1970", [] { saveLargestServerTime(std::numeric_limits<int64_t>::min()); }, "0",
         5, "5", "The largest server time stored, -9223372036854775808 lies outside 1970 to 9999, and is read as 0"},
        // The next use counted wrapped below zero.
        {"a count of uses at the highest int", [] {}, "0", 5, "5",
         "The count of uses, 2147483647, cannot take 1 more, and stays at 2147483647", kPassedLevels + 1,
         [] { saveStatistic("totalUseCount", std::numeric_limits<int>::max()); }},
        {"stars past three and below zero",
         [] {
             MPlayerData::saveProgress(0, 1000, 7);
             MPlayerData::saveProgress(1, 1000, -2);
         },
         "0", 5, "5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(engine::FileUtils::getInstance()->getDataFolder());
        runInChildProcess([&] {
            {
                Game game;
                game.run("wait 1");
                for (int level = 0; level < kPassedLevels; ++level) MPlayerData::saveProgress(level, 1000, 2);
                c.damage();
            }
            if (c.damageClosed) c.damageClosed();
        });
        runInChildProcess([&] {
            const LogCapture log;
            Game game;
            game.run("wait 2");
            ASSERT_EQ(game.state()["screen"].asString(), "home");
            TimeModule* clock = TimeModule::getInstance();
            clock->onServerTime(TimeModule::getLocalTime());
            EXPECT_EQ(textOf("lbl_count"), c.gold);
            EXPECT_EQ(MPlayerData::getInstance()->getLife(), c.lives);

            game.run("press btn_free_gold\nwait 1");
            EXPECT_EQ(textOf("btn_label_retains"), c.freeGoldLeft);
            game.run("press btn_close\nwait 1\npress btn_play\nwait 1\npress btnPlay\nwait 3\nbot 3");
            EXPECT_EQ(game.state()["level"].asInt(), c.level);
            EXPECT_GE(clock->getServerTime(), TimeModule::getLocalTime());
            // Back after longer than a visit, which counts another use.
            game.run("background\nwait 121\nforeground\nwait 1");
            EXPECT_GE(storedStatistic("totalUseCount"), 1);
            if (c.line) {
                EXPECT_GE(log.count(c.line), 1) << fmt::format("{}", log.lines());
            }
        });
    }
}

}  // namespace
