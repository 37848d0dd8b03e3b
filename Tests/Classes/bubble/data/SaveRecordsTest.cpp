#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "base/Files.h"
#include "bubble/GameCounters/GTCustomIntMgr.h"
#include "bubble/GameCounters/GTUserCustomIntDicMgr.h"
#include "bubble/GameCounters/UserSkillLevelRating.h"
#include "bubble/app/config/TimeModule.h"
#include "bubble/data/CoreFunc_Progress.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/SuperPropsStatistics.h"
#include "bubble/data/UnlimitedLevel.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/SaveDamage.h"

using support::Damage;
using support::runInChildProcess;

namespace {

/// A record and a change to it that its owner saves at once. Each change adds to what came before, so that a record
/// read back short shows in the bytes of the next save.
struct Record {
    const char* file;
    std::function<void(int step)> change;
};

const Record kRecords[] = {
    {"ffulinfo.dat", [](int step) { MPlayerData::saveProgress(step, 100 * step, 2); }},
    {"archived_for_userdata.dat", [](int step) { MPlayerData::getInstance()->setLevelFailedTimes(step, step); }},
    {"file_for_item_module.dat", [](int step) { CoreFunc::getItem(ItemProp_Gold, 10 * step); }},
    {"file_inlimitedLevel.dat", [](int step) { UnlimitedLevel::getInstance()->saveData(9000 + step, step); }},
    {"data_file_super_props.dat", [](int) { SuperPropsStatistics::getInstance()->onUseReborn(1); }},
    {"file_for_user_skill_rating.dat",
     [](int step) { UserSkillLevelRating::getInstance()->onLevelEnd(step, 3 * step, false); }},
    {"file_gtcusinstoragemgr.dat", [](int step) { GTCustomIntMgr::getInstance()->alter(13, step, true); }},
    {"file_for_cus_intdic_mgr.dat",
     [](int step) { GTUserCustomIntDicMgr::getInstance()->alterPropBombPowerUseNum(step); }},
    {"file_for_timemodule.dat",
     [](int step) {
         if (step < 3)
             TimeModule::getInstance()->onServerTime(1'700'000'000 + step);
         else
             TimeModule::getInstance()->setDebugMode(true);
     }},
};

constexpr int kSteps = 3;

/// The fields of a record's top level, each with its tag, in sorted order: maps come out in the order of a hash table,
/// which differs between launches. A record read short may carry on what came after the damage as unknown fields of any
/// wire type, which are written back; bytes that do not form a field end the list with one entry of the rest.
std::vector<std::string> fieldsOf(std::string_view bytes) {
    const auto varint = [&bytes] {
        uint64_t value = 0;
        for (int shift = 0; !bytes.empty(); shift += 7) {
            const auto byte = static_cast<uint8_t>(bytes.front());
            bytes.remove_prefix(1);
            if (shift < 64) value |= uint64_t{byte & 0x7Fu} << shift;
            if (byte < 0x80) break;
        }
        return value;
    };
    const auto skip = [&bytes](uint64_t count) { bytes.remove_prefix(std::min<uint64_t>(count, bytes.size())); };
    std::vector<std::string> fields;
    while (!bytes.empty()) {
        const std::string_view start = bytes;
        switch (varint() & 7) {
            case 0: varint(); break;
            case 1: skip(8); break;
            case 2: skip(varint()); break;
            case 5: skip(4); break;
            default: bytes = {};
        }
        fields.emplace_back(start.substr(0, start.size() - bytes.size()));
    }
    std::ranges::sort(fields);
    return fields;
}

std::string path(const Record& record) {
    return CoreFunc::getWritablePath() + record.file;
}

/// Each launch makes the owner afresh, from what the folder holds.
void launchAndChange(const Record& record, int from, int to) {
    runInChildProcess([&] {
        for (int step = from; step <= to; ++step) record.change(step);
    });
}

std::vector<std::string> fieldsAfterAllChanges(const Record& record) {
    CoreFunc::deleteAllProtobufData();
    launchAndChange(record, 1, kSteps);
    return fieldsOf(base::readFile(path(record)).value_or("no file"));
}

/// Saves all but the last change, damages the file (and takes its copy away, when asked), and makes the last change in
/// a launch of its own.
std::vector<std::string> fieldsAfterDamage(const Record& record, Damage damage, bool withCopy) {
    CoreFunc::deleteAllProtobufData();
    launchAndChange(record, 1, kSteps - 1);
    support::damageFile(path(record), damage);
    if (!withCopy) std::filesystem::remove(base::keptCopyOf(path(record)));
    runInChildProcess([&] {
        const support::LogCapture log;
        record.change(kSteps);
        if (withCopy) {
            EXPECT_EQ(log.count(record.file), 1);
        }
    });
    return fieldsOf(base::readFile(path(record)).value_or("no file"));
}

}  // namespace

TEST(SaveRecords, OneGarbledOrHalvedFileLosesNoChange) {
    for (const Record& record : kRecords) {
        const auto whole = fieldsAfterAllChanges(record);
        for (const Damage damage : {Damage::Garble, Damage::Halve}) {
            SCOPED_TRACE(fmt::format("{} {}", support::nameOf(damage), record.file));
            EXPECT_EQ(fieldsAfterDamage(record, damage, true), whole);
            // Without its copy the record is read only as far as it reads, and the damage shows.
            EXPECT_NE(fieldsAfterDamage(record, damage, false), whole);
        }
    }
}

namespace {

int straySavesIn(const std::filesystem::path& folder) {
    int strays = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        strays += entry.path().filename().string().starts_with(".saving-");
    return strays;
}

/// The last unlocked level that the results record holds, read as the game reads it.
int lastLevelSaved() {
    ProtoCommon::UserLevelInfo results;
    results.ParseFromString(base::readRecord(CoreFunc::getWritablePath() + "ffulinfo.dat").value_or(""));
    int last = 0;
    for (const auto& [level, result] : results.levelsinfo()) last = std::max(last, level + 1);
    return last;
}

}  // namespace

TEST(SaveRecords, AKillInMidSaveLosesAtMostThatSaveAndItsStrayGoesAtTheNextLaunch) {
    constexpr int kKills = 20;
    // Reads that fall between a save's two writes take the copy, and say so.
    const support::LogCapture quiet;
    int last = 0, straysLeft = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        const pid_t child = fork();
        if (child == 0) {
            for (int level = last;; ++level) MPlayerData::saveProgress(level, 100, 1);
        }
        while (lastLevelSaved() <= last) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(300 * kill));
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        straysLeft += straySavesIn(CoreFunc::getWritablePath());

        runInChildProcess([&] { EXPECT_GT(MPlayerData::getInstance()->getLastLevel(), last); });
        EXPECT_EQ(straySavesIn(CoreFunc::getWritablePath()), 0);
        last = lastLevelSaved();
    }
    RecordProperty("straysLeftByKills", straysLeft);
}
