// Saved values that still parse but cannot have been written by the game: a launch after one that passed a few levels
// opens home, shows sane numbers, and plays a level. Every number that a launch stores is also swept through the ends
// of its types, a launch on each.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <limits>
#include <set>

#include "base/Files.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "bubble/HomeUI/shortcuts/FreeGoldUI.h"
#include "bubble/app/ads/AdsModule.h"
#include "bubble/app/config/TimeModule.h"
#include "bubble/data/ItemProp.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "kvstore/Store.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/StoreFile.h"
#include "support/Time.h"
#include "support/game/Game.h"
#include "support/game/Screens.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTDataUser.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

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
        // The next launch's sums of these overflowed, and the sanitized game stopped before its first frame.
        {"a day's launches at the highest int",
         [] {
             MPlayerData* player = MPlayerData::getInstance();
             player->setDayLaunchTimes(player->getTodayIndex(), std::numeric_limits<int>::max());
             player->dataSave();
         },
         "0", 5, "5", "The count of launches of the day, 2147483647, cannot take 1 more, and stays at 2147483647"},
        {"seconds played at the highest int", [] {}, "0", 5, "5",
         "The count of seconds played, 2147483647, cannot take", kPassedLevels + 1,
         [] { TarvennPlatform::setIntForKey("TarvennGameTotalTimeSec", std::numeric_limits<int>::max()); }},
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

// The stored counts that a launch, a level or an interstitial counts on, each stored at the lowest int, where two
// launches left them at the lowest int plus two. Each reads as none with a line naming it, and counts on from there.
TEST(DamagedSaves, CountsStoredBelowZeroCountOnFromNone) {
    constexpr int kLowest = std::numeric_limits<int>::min();
    const struct {
        const char* key;
        bool platform;  // of the SDK's platform store, not of the settings
        const char* line;
    } counts[] = {
        {"kAppStartTimesKey", false, "The count of app starts is stored as"},
        {"TarvennLoginGameNum", true, "The count of TarvennLoginGameNum is stored as"},
        {"awedb_tl_2313_todayLaunchCount", false, "The count of the day's launches is stored as"},
        {"awedb_tl_2313_todayLoginCount", false, "The count of the day's logins is stored as"},
        {"ad_strategy_v5_session_num", false, "The count of sessions is stored as"},
        {"ana20201231_logindex", false, "The count of analytics events sent is stored as"},
        {"UK_AdInterstitial_Times", false, "The count of interstitials of the day is stored as"},
        {"PlayNumForLevel:1", true, "The count of the level's plays is stored as"},
        {"ana20201231_adlogindex", false, "The count of analytics ad shows is stored as"},
    };
    const auto read = [](const auto& count) {
        return count.platform ? TarvennPlatform::getIntForKey(count.key, 0) : settings().getIntegerForKey(count.key);
    };
    fs::remove_all(engine::FileUtils::getInstance()->getDataFolder());
    runInChildProcess([&] {
        {
            Game game;
            game.run("wait 1");
        }
        // Past what the game writes again as it closes.
        for (const auto& count : counts) {
            if (count.platform) {
                TarvennPlatform::setIntForKey(count.key, kLowest);
            } else {
                settings().setIntegerForKey(count.key, kLowest);
            }
        }
        settings().setIntegerForKey("last_reset_time_rmads", static_cast<int>(TimeModule::getLocalTime()));
        settings().flush();
    });
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        runInChildProcess([&] {
            const LogCapture log;
            {
                Game game;
                game.run("wait 1\nlevel 1\nwait 1");
                AdsModule::getInstance()->countInterstitial();
            }
            for (const auto& count : counts) {
                SCOPED_TRACE(count.key);
                // Analytics events are counted many times a launch; a login only after a while away.
                EXPECT_GE(read(count), 0);
                EXPECT_LT(read(count), 1000);
                if (launch == 1) {
                    EXPECT_EQ(log.count(count.line), 1) << fmt::format("{}", log.lines());
                }
            }
        });
    }
}

// Every number that a launch left in the stores, the saves and the event log, set in turn to the ends of the types
// that it may be read as, and a launch on each: the game must neither crash nor hang nor meet undefined behaviour, nor
// stop a script that it plays on sound saves, nor leave a stored real that is no finite number where it found none.
// The short form takes every seventh of these changes, every 23rd under the checkers. BUBBLE_STORED_NUMBERS=all takes
// them all, and texts between bars those whose names hold one (such as "platform |database.db"); with
// BUBBLE_STORED_NUMBERS_LIST set they are listed, not launched, and BUBBLE_STORED_NUMBERS_KEEP=FOLDER keeps there what
// each launch logged.

/// A save file's bytes read as protocol buffer fields, where a field of bytes that reads wholly as fields is taken
/// for a message and gone into. The other fields are kept as their bytes.
struct WireField {
    uint64_t tag = 0;
    /// The number of a varint or a fixed field.
    uint64_t number = 0;
    std::string bytes;
    std::optional<std::vector<WireField>> fields;
};

constexpr int kWireVarint = 0, kWireFixed64 = 1, kWireBytes = 2, kWireFixed32 = 5;

std::optional<uint64_t> takeVarint(std::string_view& bytes) {
    uint64_t value = 0;
    for (int shift = 0; shift < 64 && !bytes.empty(); shift += 7) {
        const auto byte = static_cast<uint8_t>(bytes.front());
        bytes.remove_prefix(1);
        value |= uint64_t{byte & 0x7fu} << shift;
        if (!(byte & 0x80)) return value;
    }
    return std::nullopt;
}

void putVarint(std::string& out, uint64_t value) {
    for (; value >= 0x80; value >>= 7) out += static_cast<char>(value | 0x80);
    out += static_cast<char>(value);
}

std::optional<std::vector<WireField>> wireFields(std::string_view bytes, int depth = 0) {
    std::vector<WireField> fields;
    while (!bytes.empty()) {
        WireField field;
        const auto tag = takeVarint(bytes);
        if (!tag || *tag >> 3 == 0) return std::nullopt;
        field.tag = *tag;
        const auto take = [&](size_t size) {
            if (bytes.size() < size) return false;
            field.bytes = bytes.substr(0, size);
            std::memcpy(&field.number, bytes.data(), size);
            bytes.remove_prefix(size);
            return true;
        };
        switch (*tag & 7) {
            case kWireVarint: {
                const auto value = takeVarint(bytes);
                if (!value) return std::nullopt;
                field.number = *value;
                break;
            }
            case kWireFixed64:
                if (!take(8)) return std::nullopt;
                break;
            case kWireFixed32:
                if (!take(4)) return std::nullopt;
                break;
            case kWireBytes: {
                const auto size = takeVarint(bytes);
                if (!size || *size > bytes.size()) return std::nullopt;
                field.bytes = bytes.substr(0, *size);
                bytes.remove_prefix(*size);
                if (depth < 8 && !field.bytes.empty()) field.fields = wireFields(field.bytes, depth + 1);
                break;
            }
            default: return std::nullopt;
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

std::string wireBytes(const std::vector<WireField>& fields) {
    std::string out;
    for (const WireField& field : fields) {
        putVarint(out, field.tag);
        switch (field.tag & 7) {
            case kWireVarint: putVarint(out, field.number); break;
            case kWireBytes: {
                const std::string inner = field.fields ? wireBytes(*field.fields) : field.bytes;
                putVarint(out, inner.size());
                out += inner;
                break;
            }
            default: out += field.bytes;
        }
    }
    return out;
}

/// Calls `each` with every varint and fixed field, in order, and its field numbers from the outermost, such as "6.2".
void eachNumberField(std::vector<WireField>& fields, const std::function<void(WireField&, const std::string&)>& each,
                     const std::string& outer = "") {
    for (WireField& field : fields) {
        const std::string path = outer + std::to_string(field.tag >> 3);
        if (field.fields) {
            eachNumberField(*field.fields, each, path + ".");
        } else if ((field.tag & 7) != kWireBytes) {
            each(field, path);
        }
    }
}

/// Calls `each` with every number of a JSON document.
void eachJsonNumber(base::Json& document, const std::function<void(base::Json&)>& each) {
    if (document.isNumber()) return each(document);
    if (document.isArray()) {
        base::Json::Array items = document.asArray();
        for (base::Json& item : items) eachJsonNumber(item, each);
        document = base::Json(std::move(items));
    } else if (document.isObject()) {
        base::Json::Object members = document.asObject();
        for (auto& [name, member] : members) eachJsonNumber(member, each);
        document = base::Json(std::move(members));
    }
}

/// One number of the data folder set to one value.
struct NumberChange {
    std::string name;
    std::function<void(const fs::path& data)> apply;
    /// The store and key of the record changed, whose value may stay as it was set.
    std::pair<std::string, std::string> record;
};

const int64_t kWholeEnds[] = {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
const double kRealEnds[] = {1e300, -1e300, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};

/// The kind letter of a plain store's record, after the checksum that the file keeps before it.
constexpr size_t kRecordChecksumSize = 4;

void addStoreChanges(const fs::path& data, const fs::path& file, std::vector<NumberChange>& changes, int& hidden) {
    const fs::path folder = fs::relative(file.parent_path(), data);
    const std::string id = file.stem().string();
    const auto open = [id, folder](const fs::path& root) { return kvstore::Store::open(id, root / folder); };
    for (const auto& [storedKey, value] : recordsIn(file)) {
        // An enciphered store's keys and values, and a long key, show only as their fingerprints.
        if (!storedKey.starts_with('k') || value.size() <= kRecordChecksumSize) {
            ++hidden;
            continue;
        }
        const std::string key = storedKey.substr(1);
        const std::string where = fmt::format("{} {}", id, key);
        const char kind = value[kRecordChecksumSize];
        if (kind == 'i') {
            for (const int64_t end : kWholeEnds) {
                changes.push_back({fmt::format("{} = {}", where, end),
                                   [=](const fs::path& root) {
                                       const auto store = open(root);
                                       store->setInt64(key, end);
                                       store->close();
                                   },
                                   {id, key}});
            }
        } else if (kind == 'r') {
            for (const double end : kRealEnds) {
                changes.push_back({fmt::format("{} = {}", where, end),
                                   [=](const fs::path& root) {
                                       const auto store = open(root);
                                       store->setDouble(key, end);
                                       store->close();
                                   },
                                   {id, key}});
            }
        } else if (kind == 't') {
            std::string error;
            base::Json document = base::Json::parse(std::string_view(value).substr(kRecordChecksumSize + 1), &error);
            if (!error.empty()) continue;
            int count = 0;
            eachJsonNumber(document, [&](base::Json& number) {
                const int index = count++;
                const auto set = [=](base::Json replacement) {
                    return [=](const fs::path& root) {
                        const auto store = open(root);
                        base::Json changed = base::Json::parse(store->getString(key).value_or(""));
                        int at = 0;
                        eachJsonNumber(changed, [&](base::Json& n) {
                            if (at++ == index) n = replacement;
                        });
                        store->setString(key, changed.isNumber() && changed.isInteger()
                                                  ? std::to_string(changed.asInt64())
                                                  : changed.dump());
                        store->close();
                    };
                };
                const std::string at = fmt::format("{} (number {} of its text)", where, index + 1);
                if (number.isInteger()) {
                    for (const int64_t end : kWholeEnds)
                        changes.push_back({fmt::format("{} = {}", at, end), set(base::Json(end)), {id, key}});
                } else {
                    for (const double end : {1e300, -1e300})
                        changes.push_back({fmt::format("{} = {}", at, end), set(base::Json(end)), {id, key}});
                }
            });
        }
    }
}

void addSaveChanges(const fs::path& data, const fs::path& file, std::vector<NumberChange>& changes) {
    const auto bytes = base::readRecord(file);
    if (!bytes) return;
    auto fields = wireFields(*bytes);
    if (!fields) return;
    const fs::path name = fs::relative(file, data);
    int count = 0;
    eachNumberField(*fields, [&](WireField& field, const std::string& path) {
        const int index = count++;
        const int wire = static_cast<int>(field.tag & 7);
        const auto set = [=](uint64_t number) {
            return [=](const fs::path& root) {
                auto changed =
                    wireFields(base::readRecord(root / name).value_or("")).value_or(std::vector<WireField>{});
                int at = 0;
                eachNumberField(changed, [&](WireField& f, const std::string&) {
                    if (at++ != index) return;
                    f.number = number;
                    std::memcpy(f.bytes.data(), &number, f.bytes.size());
                });
                base::saveRecord(root / name, wireBytes(changed));
            };
        };
        const std::string at = fmt::format("{} field {} (number {})", name.filename().string(), path, index + 1);
        if (wire == kWireVarint) {
            for (const int64_t end : kWholeEnds)
                changes.push_back({fmt::format("{} = {}", at, end), set(static_cast<uint64_t>(end)), {}});
        } else {
            for (const double end : kRealEnds) {
                uint64_t bits = 0;
                if (wire == kWireFixed32) {
                    const float narrow = base::narrowToFloat(end);
                    std::memcpy(&bits, &narrow, sizeof narrow);
                } else {
                    std::memcpy(&bits, &end, sizeof end);
                }
                changes.push_back({fmt::format("{} = {}", at, end), set(bits), {}});
            }
        }
    });
}

void addDatabaseChanges(const fs::path& data, const fs::path& file, std::vector<NumberChange>& changes) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    const fs::path name = fs::relative(file, data);
    std::vector<std::string> tables;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    for (const std::string& table : tables) {
        sqlite3_prepare_v2(db, fmt::format("SELECT rowid, * FROM \"{}\"", table).c_str(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const int64_t row = sqlite3_column_int64(statement, 0);
            for (int column = 1; column < sqlite3_column_count(statement); ++column) {
                const int type = sqlite3_column_type(statement, column);
                if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) continue;
                const std::string columnName = sqlite3_column_name(statement, column);
                const auto set = [=](auto value) {
                    return [=](const fs::path& root) {
                        sqlite3* changed = nullptr;
                        sqlite3_open((root / name).c_str(), &changed);
                        sqlite3_stmt* update = nullptr;
                        sqlite3_prepare_v2(
                            changed,
                            fmt::format("UPDATE \"{}\" SET \"{}\" = ? WHERE rowid = ?", table, columnName).c_str(), -1,
                            &update, nullptr);
                        if constexpr (std::is_same_v<decltype(value), double>) {
                            sqlite3_bind_double(update, 1, value);
                        } else {
                            sqlite3_bind_int64(update, 1, value);
                        }
                        sqlite3_bind_int64(update, 2, row);
                        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE) << sqlite3_errmsg(changed);
                        sqlite3_finalize(update);
                        sqlite3_close(changed);
                    };
                };
                const std::string at = fmt::format("{} {} row {} {}", name.filename().string(), table, row, columnName);
                if (type == SQLITE_INTEGER) {
                    for (const int64_t end : kWholeEnds)
                        changes.push_back({fmt::format("{} = {}", at, end), set(end), {}});
                } else {
                    for (const double end : {1e300, -1e300, std::numeric_limits<double>::infinity()})
                        changes.push_back({fmt::format("{} = {}", at, end), set(end), {}});
                }
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

/// Every number of the data folder, each set in turn to the ends of its types.
struct SweptFiles {
    std::vector<NumberChange> changes;
    int stores = 0, saves = 0, databases = 0;
    /// Records whose keys and values show only as their fingerprints.
    int hidden = 0;
};

SweptFiles numbersIn(const fs::path& data) {
    SweptFiles swept;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        const fs::path& file = entry.path();
        if (file.extension() == ".kv") {
            ++swept.stores;
            addStoreChanges(data, file, swept.changes, swept.hidden);
        } else if (file.extension() == ".dat") {
            ++swept.saves;
            addSaveChanges(data, file, swept.changes);
        } else if (file.extension() == ".db") {
            ++swept.databases;
            addDatabaseChanges(data, file, swept.changes);
        }
    }
    return swept;
}

/// The stored reals of the folder's plain stores that are no finite number, by store and key.
std::set<std::pair<std::string, std::string>> infiniteRecordsIn(const fs::path& data) {
    std::set<std::pair<std::string, std::string>> found;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".kv") continue;
        for (const auto& [key, value] : recordsIn(entry.path())) {
            if (!key.starts_with('k') || value.size() != kRecordChecksumSize + 1 + sizeof(double) ||
                value[kRecordChecksumSize] != 'r')
                continue;
            double real = 0;
            std::memcpy(&real, value.data() + kRecordChecksumSize + 1, sizeof real);
            if (!std::isfinite(real)) found.emplace(entry.path().stem().string(), key.substr(1));
        }
    }
    return found;
}

std::string tailOf(const fs::path& file, size_t lines) {
    std::vector<std::string> all;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) all.push_back(line);
    const size_t from = all.size() > lines ? all.size() - lines : 0;
    return fmt::format("{}", fmt::join(all.begin() + static_cast<std::ptrdiff_t>(from), all.end(), "\n"));
}

/// Runs bubble-drive on the folder with the script; the text of what went wrong, or empty.
std::string launchOn(const fs::path& folder, const std::string& script, int seconds) {
    const fs::path data = folder / "data";
    const std::string command = fmt::format(
        "timeout -s KILL {} '{}' --no-draw --seed 1 --data '{}' --content '{}' < '{}' > '{}' 2> '{}'", seconds,
        BUBBLE_DRIVE, data.string(), support::contentFolder().string(), support::writeFile(folder / "script", script),
        (folder / "output").string(), (folder / "errors").string());
    const int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    const std::string how = !WIFEXITED(status)           ? fmt::format("signal {}", WTERMSIG(status))
                            : WEXITSTATUS(status) == 137 ? fmt::format("no end after {} s", seconds)
                                                         : fmt::format("status {}", WEXITSTATUS(status));
    return fmt::format("{}:\n{}", how, tailOf(folder / "errors", 12));
}

constexpr const char* kFirstLaunch =
    "wait 4\nbot\nwait 6\npress btnPlay\nwait 4\nlevel 2\nbot\nwait 6\nlevel 3\nbot 2\nbackground\nwait 3700\n"
    "foreground\nwait 2\n";
// Each launch opens home, plays into the next level, leaves and comes back after a day.
constexpr const char* kNextLaunch =
    "wait 3\nstate\nlevel 3\nbot 3\nwait 3\nbackground\nwait 90000\nforeground\nwait 3\nstate\n";

// A checked launch takes several times as long, about 5 s on a quiet machine, so that its short form takes fewer.
constexpr int kLaunchSeconds = 75 * support::kCheckerSlowdown;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kShortFormStride = 23;
#else
constexpr size_t kShortFormStride = 7;
#endif
/// As many as the test holds processors for, which the build gives.
constexpr size_t kLaunchesAtOnce = BUBBLE_LAUNCHES_AT_ONCE;

TEST(DamagedSaves, EveryStoredNumberAtTheEndsOfItsTypesLaunchesAndPlays) {
    const fs::path first = scratchFolder() / "first";
    ASSERT_EQ(launchOn(first, kFirstLaunch, kLaunchSeconds), "");
    const fs::path data = first / "data";

    const SweptFiles swept = numbersIn(data);
    const std::vector<NumberChange>& changes = swept.changes;
    // What a launch leaves: the SDK's and the game's stores, the player's saves and the event log.
    EXPECT_GE(swept.stores, 4);
    EXPECT_GE(swept.saves, 4);
    EXPECT_GE(swept.databases, 1);
    const std::string form = std::getenv("BUBBLE_STORED_NUMBERS") ? std::getenv("BUBBLE_STORED_NUMBERS") : "";
    const std::vector<std::string> texts = base::split(form, "|");
    std::vector<const NumberChange*> chosen;
    for (size_t n = 0; n < changes.size(); ++n) {
        const bool named = std::ranges::any_of(
            texts, [&](const std::string& text) { return changes[n].name.find(text) != std::string::npos; });
        if (form.empty() ? n % kShortFormStride == 0 : form == "all" || named) chosen.push_back(&changes[n]);
    }
    if (std::getenv("BUBBLE_STORED_NUMBERS_LIST")) {
        for (const NumberChange* change : chosen) std::cout << change->name << "\n";
        return;
    }
    const auto infiniteBefore = infiniteRecordsIn(data);
    std::cout << fmt::format("{} numbers of {} stores ({} records hidden), {} saves and {} databases; {} launches\n",
                             changes.size(), swept.stores, swept.hidden, swept.saves, swept.databases, chosen.size());

    struct Running {
        const NumberChange* change;
        fs::path folder;
        std::future<std::string> outcome;
    };
    std::deque<Running> running;
    std::vector<std::string> failures;
    const auto finishOldest = [&] {
        Running& oldest = running.front();
        std::string failure = oldest.outcome.get();
        if (failure.empty()) {
            auto infinite = infiniteRecordsIn(oldest.folder / "data");
            infinite.erase(oldest.change->record);
            for (const auto& record : infiniteBefore) infinite.erase(record);
            for (const auto& [store, key] : infinite)
                failure += fmt::format("{} {} is stored as no finite number\n", store, key);
        }
        if (!failure.empty()) {
            failures.push_back(fmt::format("{}: {}", oldest.change->name, failure));
            // Said at once too, as the long form runs for long.
            std::cout << failures.back() << std::endl;
        }
        // What each launch said is kept on request, in the folder named, to be looked into.
        if (const char* keep = std::getenv("BUBBLE_STORED_NUMBERS_KEEP")) {
            const std::string text = oldest.change->name + "\n" + base::readFile(oldest.folder / "errors").value_or("");
            support::writeFile(fs::path(keep) / oldest.folder.filename(), text);
        }
        fs::remove_all(oldest.folder);
        running.pop_front();
    };
    for (size_t n = 0; n < chosen.size(); ++n) {
        if (running.size() == kLaunchesAtOnce) finishOldest();
        const fs::path folder = scratchFolder() / fmt::format("launch{}", n);
        fs::create_directories(folder);
        fs::copy(data, folder / "data", fs::copy_options::recursive);
        chosen[n]->apply(folder / "data");
        running.push_back({chosen[n], folder, std::async(std::launch::async, [folder] {
                               return launchOn(folder, kNextLaunch, kLaunchSeconds);
                           })});
    }
    while (!running.empty()) finishOldest();
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << chosen.size() << " launches:\n"
                                  << fmt::format("{}", fmt::join(failures, "\n"));
}

}  // namespace
