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
#include "bubble/data/proto/ProtoRecord.pb.h"
#include "bubble/data/proto/ProtoSuperProps.pb.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/SaveDamage.h"
#include "support/Time.h"

using support::Damage;
using support::runInChildProcess;

namespace {

/// Whether the bytes decode whole as a message of that kind.
template <class Message>
bool decodes(const std::string& bytes) {
    return Message().ParseFromString(bytes);
}

/// A record, a change to it that its owner saves at once, and what reads it at a launch. Each change adds to what came
/// before, so that a record read back short shows in the bytes of the next save.
struct Record {
    const char* file;
    std::function<void(int step)> change;
    std::function<void()> open;
    bool (*decodes)(const std::string& bytes);
};

const Record kRecords[] = {
    {"ffulinfo.dat", [](int step) { MPlayerData::saveProgress(step, 100 * step, 2); },
     [] { MPlayerData::getInstance(); }, decodes<ProtoCommon::UserLevelInfo>},
    {"archived_for_userdata.dat", [](int step) { MPlayerData::getInstance()->setLevelFailedTimes(step, step); },
     [] { MPlayerData::getInstance(); }, decodes<ProtoCommon::UserData>},
    {"file_for_item_module.dat", [](int step) { CoreFunc::getItem(ItemProp_Gold, 10 * step); },
     [] { ItemModule::getInstance(); }, decodes<ProtoCommon::ItemModuleData>},
    {"file_inlimitedLevel.dat", [](int step) { UnlimitedLevel::getInstance()->saveData(9000 + step, step); },
     [] { UnlimitedLevel::getInstance(); }, decodes<ProtoCommon::UnlimitedLevelMsg>},
    {"data_file_super_props.dat", [](int) { SuperPropsStatistics::getInstance()->onUseReborn(1); },
     [] { SuperPropsStatistics::getInstance(); }, decodes<ProtoSuperProps::UserData>},
    {"file_for_user_skill_rating.dat",
     [](int step) { UserSkillLevelRating::getInstance()->onLevelEnd(step, 3 * step, false); },
     [] { UserSkillLevelRating::getInstance(); }, decodes<ProtoCommon::UserSkillLevel>},
    {"file_gtcusinstoragemgr.dat", [](int step) { GTCustomIntMgr::getInstance()->alter(13, step, true); },
     [] { GTCustomIntMgr::getInstance(); }, decodes<ProtoCommon::CustomData>},
    {"file_for_cus_intdic_mgr.dat",
     [](int step) { GTUserCustomIntDicMgr::getInstance()->alterPropBombPowerUseNum(step); },
     [] { GTUserCustomIntDicMgr::getInstance(); }, decodes<ProtoCommon::CusInDicForGTUserData>},
    {"file_for_timemodule.dat",
     [](int step) {
         if (step < 3)
             TimeModule::getInstance()->onServerTime(1'700'000'000 + step);
         else
             TimeModule::getInstance()->setDebugMode(true);
     },
     [] { TimeModule::getInstance(); }, decodes<ProtoCommon::TimeModuleData>},
};

constexpr int kReplayedLevel = 7;

/// A play record is written whole at each save, and only ever read back, to be replayed.
const Record kReplay = {"ScreenRecord7.dat",
                        [](int step) {
                            ScreenRecord record(nullptr, false);
                            record.recordPropNum(ItemProp_Gold, step);
                            for (int number = 1; number <= step; ++number) record.recordRandom(number);
                            record.save(kReplayedLevel);
                        },
                        [] { ScreenRecord::read(kReplayedLevel); }, decodes<ProtoRecord::RecordData>};

constexpr int kSteps = 3;

/// The fields of a record's top level, each with its tag, in the file's order. Bytes that do not form a field end the
/// list with one entry of the rest.
std::vector<std::string_view> fieldsInOrder(std::string_view bytes) {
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
    std::vector<std::string_view> fields;
    while (!bytes.empty()) {
        const std::string_view start = bytes;
        switch (varint() & 7) {
            case 0: varint(); break;
            case 1: skip(8); break;
            case 2: skip(varint()); break;
            case 5: skip(4); break;
            default: bytes = {};
        }
        fields.push_back(start.substr(0, start.size() - bytes.size()));
    }
    return fields;
}

/// The same in sorted order: maps come out in the order of a hash table, which differs between launches.
std::vector<std::string> fieldsOf(std::string_view bytes) {
    const auto inOrder = fieldsInOrder(bytes);
    std::vector<std::string> fields(inOrder.begin(), inOrder.end());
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

/// A field of a number that no record uses, whose value is cut off: the parser fails on it, past its tag.
const std::string kUndecodableTail = "\xf8\x7f\xff\xff\xff\xff";

enum class Fault { UndecodableTail, CutMidField };

const char* nameOf(Fault fault) {
    return fault == Fault::UndecodableTail ? "an undecodable tail" : "cut mid-field";
}

std::string contentOf(const Record& record) {
    return base::readFile(path(record)).value_or("");
}

/// Saves all but the last change, puts the fault in the file, and takes its copy away when asked. Gives the fields that
/// a read of it can keep: all that the copy holds, or else those before the fault.
std::vector<std::string> damageRecord(const Record& record, Fault fault, bool withCopy) {
    CoreFunc::deleteAllProtobufData();
    launchAndChange(record, 1, kSteps - 1);
    const std::string saved = contentOf(record);
    if (saved.empty()) {
        ADD_FAILURE() << "nothing was saved";
        return {};
    }
    std::string bytes = saved + kUndecodableTail, beforeFault = saved;
    if (fault == Fault::CutMidField) {
        const std::string_view last = fieldsInOrder(saved).back();
        const size_t start = last.data() - saved.data();
        bytes = saved.substr(0, start + last.size() / 2);
        beforeFault = saved.substr(0, start);
    }
    EXPECT_TRUE(base::saveFile(path(record), bytes));
    if (!withCopy) std::filesystem::remove(base::keptCopyOf(path(record)));
    return fieldsOf(withCopy ? saved : beforeFault);
}

}  // namespace

TEST(SaveRecords, ARecordReadFromDamageIsMendedAtOnceAndKeepsEveryFieldBeforeTheFault) {
    std::vector<const Record*> records{&kReplay};
    for (const Record& record : kRecords) records.push_back(&record);
    for (const Record* record : records) {
        const auto whole = fieldsAfterAllChanges(*record);
        for (const Fault fault : {Fault::UndecodableTail, Fault::CutMidField}) {
            for (const bool withCopy : {true, false}) {
                SCOPED_TRACE(fmt::format("{} {}, {}", record->file, nameOf(fault), withCopy ? "copy" : "no copy"));
                const auto kept = damageRecord(*record, fault, withCopy);
                runInChildProcess([&] {
                    const support::LogCapture log;
                    record->open();
                });
                // An owner may add to what it read, as the inventory does when it misses its import mark.
                EXPECT_TRUE(record->decodes(contentOf(*record)));
                EXPECT_TRUE(std::ranges::includes(fieldsOf(contentOf(*record)), kept));
                runInChildProcess([&] {
                    const support::LogCapture log;
                    record->open();
                    EXPECT_EQ(log.count(record->file), 0) << fmt::format("{}", fmt::join(log.lines(), "\n"));
                });

                // What was read stays with the owner for its next save. A play record is only ever read.
                if (record == &kReplay || (fault == Fault::CutMidField && !withCopy)) continue;
                damageRecord(*record, fault, withCopy);
                runInChildProcess([&] {
                    const support::LogCapture log;
                    record->change(kSteps);
                });
                EXPECT_EQ(fieldsOf(contentOf(*record)), whole);
            }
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
        // A child that ends or saves nothing fails the test, rather than holding it until its time runs out.
        const auto deadline = std::chrono::steady_clock::now() + support::realTime(30);
        bool ended = false, saved = false;
        while (!(saved = lastLevelSaved() > last) && !(ended = waitpid(child, nullptr, WNOHANG) != 0) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        if (saved) std::this_thread::sleep_for(std::chrono::microseconds(300 * kill));
        if (!ended) {
            ::kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        ASSERT_TRUE(saved) << (ended ? "the child ended without a save" : "the child saved nothing in time");
        straysLeft += straySavesIn(CoreFunc::getWritablePath());

        runInChildProcess([&] { EXPECT_GT(MPlayerData::getInstance()->getLastLevel(), last); });
        EXPECT_EQ(straySavesIn(CoreFunc::getWritablePath()), 0);
        last = lastLevelSaved();
    }
    RecordProperty("straysLeftByKills", straysLeft);
}

TEST(SaveRecords, WhatACounterFileHoldsUnderItsReservedNumbersIsWrittenBackByteForByte) {
    const auto hex = [](std::string_view bytes) {
        std::string text;
        for (const unsigned char byte : bytes) text += fmt::format("{:02x} ", byte);
        return text;
    };
    // Values of any size under each number, text under 2, and under 9 to 13, which the layout gives nothing, even a 0
    // written out. A 2 under 18, which holds a flag, stays 2.
    const struct {
        std::string bytes;
        bool known;
    } reserved[] = {
        {"\x08\x2a", true},         {"\x12\x03xyz", true},  {"\x18\xff\xff\xff\xff\x07", true},
        {"\x40\x07", true},         {"\x48\x09", false},    {{"\x50\x00", 2}, false},
        {"\x6a\x02zz", false},      {"\x90\x01\x02", true}, {"\x98\x01\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", true},
        {"\xa0\x01\x85\x01", true}, {"\xa8\x01\x7f", true},
    };
    std::string file, known, unknown;
    for (const auto& c : reserved) {
        SCOPED_TRACE(hex(c.bytes));
        ProtoCommon::CusInDicForGTUserData record;
        ASSERT_TRUE(record.ParseFromString(c.bytes));
        EXPECT_EQ(hex(record.SerializeAsString()), hex(c.bytes));
        file += c.bytes;
        (c.known ? known : unknown) += c.bytes;
    }
    // Values beyond 32 bits under the counts, as a writer of wider or unsigned numbers makes them: 2^31 under 1,
    // 2^32 + 7 under 8, the highest unsigned 32-bit value under 19 and 2^40 under 21. A 32-bit field kept only the
    // low half of each, and wrote 2^31 and the unsigned one back as negative numbers ten bytes long.
    for (const std::string bytes : {"\x08\x80\x80\x80\x80\x08", "\x40\x87\x80\x80\x80\x10",
                                    "\x98\x01\xff\xff\xff\xff\x0f", "\xa8\x01\x80\x80\x80\x80\x80\x20"}) {
        SCOPED_TRACE(hex(bytes));
        ProtoCommon::CusInDicForGTUserData record;
        ASSERT_TRUE(record.ParseFromString(bytes));
        EXPECT_EQ(hex(record.SerializeAsString()), hex(bytes));
    }
    // Through the owner, which writes the fields it declares in their order and then those it does not.
    const std::string path = CoreFunc::getWritablePath() + "file_for_cus_intdic_mgr.dat";
    ASSERT_TRUE(base::saveFile(path, file));
    GTUserCustomIntDicMgr::getInstance()->alterPropBombPowerUseNum(1);
    EXPECT_EQ(hex(base::readFile(path).value_or("")), hex(known + "\xd0\x01\x01" + unknown));
}
