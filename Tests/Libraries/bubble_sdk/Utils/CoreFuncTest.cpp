/*
 * The CoreFunc helpers for text, bit flags, curves, random draws, saving, timing and logging are
 * called directly and checked against worked results and edge cases. Saves go through real files
 * in the writable directory, where the tests damage, link or inspect the bytes between a
 * protobufSave and the next protobufLoad. Timing tests advance the clock by steps, and the log
 * test uses a child process to set up state for a later launch.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "base/Files.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Curves.h"
#include "bubble_sdk/Utils/CoreFunc_Flags.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/CoreFunc_Random.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "bubble_sdk/Utils/CoreFunc_Text.h"
#include "bubble_sdk/Utils/CoreFunc_Timing.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/UserDefault.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/SaveDamage.h"
#include "support/Time.h"

using engine::Vec2;
using testing::ElementsAre;
using testing::Key;
using namespace std::string_literals;
using namespace CoreFunc;

namespace {

TEST(CoreFuncText, ReplacesAndSplits) {
    const std::unique_ptr<char, void (*)(void*)> owned(replace("aXbX", "X", "--"), std::free);
    EXPECT_STREQ(owned.get(), "a--bX");
    // One call replaces the first match alone: a-bXX, then a-b+X.
    EXPECT_STREQ(replace_str(replace_str("aXbXX", "X", "-"), "X", "+"), "a-b+X");
    // Removing "ab" from "aabbc" leaves "abc", where a new "ab" has formed across the seam;
    // replaceAll goes on until "c" is left. replaceCompress below makes one pass and keeps "abc".
    EXPECT_STREQ(replaceAll("aabbc", "ab", ""), "c");
    // A replacement that holds the pattern is not searched again.
    EXPECT_STREQ(replaceAll("aXa", "X", "XX"), "aXXa");
    EXPECT_STREQ(replaceAll("XX", "X", "<X>"), "<X><X>");
    EXPECT_EQ(std::strlen(replaceAll(std::string(100, 'x').c_str(), "x", std::string(500, 'y').c_str())), 50000u);
    EXPECT_EQ(replace("abcd"s, "bc"s, "X"s), "aXcd");
    EXPECT_EQ(replaceCompress("aabbc", "ab", ""), "abc");

    // Either character separates on its own, so the ; and , side by side enclose an empty piece.
    EXPECT_THAT(split(",a;,b,", ";,"), ElementsAre("", "a", "", "b", ""));
    EXPECT_THAT(split("", ","), ElementsAre(""));
    EXPECT_EQ(suffixStr("dir.old/file.png"), "png");
    EXPECT_EQ(suffixStr("README"), "README");
}

TEST(CoreFuncText, AReplacementThatGrowsTheTextEndsInLinearTimeAndStopsBeforeAMebibyte) {
    // Each "a" doubles the "b"s that it passes over: 2^16 of them, replaced one by one.
    const std::string sixteen = std::string(16, 'a') + "b";
    EXPECT_EQ(replaceAll(sixteen.c_str(), "ab", "bba"), std::string(1 << 16, 'b') + std::string(16, 'a'));

    const support::LogCapture log;
    const std::string forty = std::string(40, 'a') + "b";
    // The full answer would hold 2^40 "b"s. The call returns what it has when it stops, hence a
    // range of sizes rather than an exact text.
    const std::string stopped = replaceAll(forty.c_str(), "ab", "bba");
    EXPECT_LE(stopped.size(), size_t{1} << 20);
    EXPECT_GT(stopped.size(), size_t{1} << 19);
    EXPECT_EQ(log.count("stops at"), 1);
}

TEST(CoreFuncText, WritesNumbers) {
    const std::pair<int, const char*> grouped[] = {
        {999, "999"}, {1000, "1,000"}, {12034005, "12,034,005"}, {1000000000, "1000000000"}, {-5000, "-5000"}};
    for (const auto& [value, text] : grouped) EXPECT_EQ(intConvertChar(value), text);

    // A stands for 10 and a for 36, so 0Aa is 10 * 62 + 36 = 656. The 3 is a least width: zeros
    // fill it up, and longer numbers exceed it.
    const std::pair<int, const char*> base62[] = {{0, "000"}, {62, "010"}, {656, "0Aa"}, {2147483647, "2LKcb1"}};
    for (const auto& [value, text] : base62) {
        EXPECT_EQ(convert10To62(value, 3), text);
        EXPECT_EQ(convert62To10(text), value);
    }
    // A character that is no digit and a value one above the largest int both give -1.
    EXPECT_EQ(convert62To10("1-"), -1);
    EXPECT_EQ(convert62To10("2LKcb2"), -1);
}

TEST(CoreFuncFlags, BitNumbersWrapRound) {
    int flags = 4;
    // 33 counts as bit 1 and, below, 63 as bit 31. Clearing bit 2, the starting 4, leaves
    // 0x80000002.
    setIsUnlock(33, flags, true);
    setIsUnlock(31, flags, true);
    setIsUnlock(2, flags, false);
    EXPECT_EQ(static_cast<unsigned>(flags), 0x80000002u);
    EXPECT_TRUE(isUnlock(63, flags));
    EXPECT_FALSE(isUnlock(30, flags));
}

TEST(CoreFuncCurves, ArcsAreFiniteForAnyEnds) {
    // Twelve steps of a twelfth, added up in floats, stop just short of 1 and give a thirteenth point.
    const std::pair<Vec2, size_t> cases[] = {{{0, 0}, 0}, {{0, 300}, 10}, {{-90, 0}, 3}, {{3, 4}, 1}, {{0, 360}, 13}};
    for (const auto& [end, count] : cases) {
        const std::vector<Vec2> points = getBezierPointArray({0, 0}, end);
        ASSERT_EQ(points.size(), count);
        // A NaN or an infinity in either coordinate makes the sum non-finite too, so one check
        // covers both.
        for (const Vec2& point : points) EXPECT_TRUE(std::isfinite(point.x + point.y));
    }
    // Straight up, the control point lies 500 to the left, and the middle of the arc half as far.
    EXPECT_FLOAT_EQ(getBezierPointArray({0, 0}, {0, 300})[5].x, -250);
}

TEST(CoreFuncCurves, MeasuresMapsAndSolves) {
    EXPECT_NEAR(estimateBezierLength({100, 0}, {100, 55.23f}, {55.23f, 100}, {0, 100}), 157, 0.3);  // a quarter circle
    // The control point keeps its place relative to the ends: halfway along and half their
    // distance aside. For the new ends, 6 apart, that is (10, 13) moved by 3.
    EXPECT_EQ(getControlPoint({1, 1}, {3, 1}, {2, 2}, {10, 10}, {10, 16}), Vec2(13, 13));

    float x1 = 0;
    float x2 = 0;
    testing::internal::CaptureStdout();
    quadraticEquations(x1, x2, 2, -10, 12);
    EXPECT_EQ(Vec2(x1, x2), Vec2(3, 2));
    // The roots are -1 + 2i and -1 - 2i. The outputs get the sum and the difference of the two
    // parts: -1 + 2 = 1 and -1 - 2 = -3.
    quadraticEquations(x1, x2, 1, 2, 5);
    EXPECT_EQ(Vec2(x1, x2), Vec2(1, -3));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Roots are real and different.\nx1 = 3\nx2 = 2\n实根不同：\nx1 = -1+2i\nx2 = -1-2i\n");
}

std::map<int, int> tally(const std::function<int()>& draw) {
    std::map<int, int> counts;
    // A value that is not drawn gets no entry, so comparing the keys shows that zero weights were
    // passed over.
    for (int i = 0; i < 4000; ++i) ++counts[draw()];
    return counts;
}

TEST(CoreFuncRandom, DrawsFollowTheWeightsAndBounds) {
    const std::vector<int> weights{3, 0, 1, 0};
    for (auto counts : {tally([&] { return BsUtils::getRandomIndexForRatioArray(weights); }),
                        tally([&] { return randomIndex(weights); })}) {
        EXPECT_THAT(counts, ElementsAre(Key(0), Key(2)));
        // Weight 3 of 4 means 3000 of 4000 draws on average, with a standard deviation of about
        // 27, so a chance miss by more than 120 is very rare.
        EXPECT_NEAR(counts[0], 3000, 120);
    }
    EXPECT_THAT(tally([] { return randomInt(5, 2); }), ElementsAre(Key(2), Key(3), Key(4), Key(5)));

    // With weights that are all zero this function gives -1 but randomIndex gives 0, which keeps
    // -1 for an empty list.
    EXPECT_EQ(getRandomIndexForRatioArray({0, 0}), -1);
    EXPECT_EQ(randomIndex({0, 0}), 0);
    EXPECT_EQ(randomIndex({}), -1);
    EXPECT_EQ(randomString("idle", {4, 7}, {0, 1}), "idle7");
    // The weights pick index 1, which a list of one number lacks, so the name comes back alone.
    EXPECT_EQ(randomString("idle", {4}, {0, 1}), "idle");
}

TEST(CoreFuncSave, KeepsUnknownFieldsAndWhatPrecedesDamage) {
    const std::string path = getWritablePath() + "save.dat";
    ProtoCommon::CusInDicForGTUserData record;
    EXPECT_FALSE(protobufLoad("save.dat", &record));

    support::writeFile(path, "\x48\x07");  // the reserved field 9
    ASSERT_TRUE(protobufLoad("save.dat", &record));
    record.set_notificationfirstclicknum(1);
    protobufSave("save.dat", &record);
    EXPECT_EQ(base::readFile(path), "\x80\x01\x01\x48\x07");

    const support::LogCapture log;
    // Damage that no kept copy can stand in for.
    std::filesystem::remove(base::keptCopyOf(path));
    // Field 9 holds 7, field 4 holds 5, and 28 opens field 5 without its value. The load reports
    // failure yet leaves the 5 in the record.
    support::writeFile(path, "\x48\x07\x20\x05\x28");
    EXPECT_FALSE(protobufLoad("save.dat", &record));
    EXPECT_EQ(record.notificationlifeclicknum(), 5);
    EXPECT_EQ(log.count("save.dat"), 1);
    // Written back at once, with the field that this version does not know, and without the field cut short.
    EXPECT_EQ(base::readFile(path), "\x20\x05\x48\x07");

    deleteAllProtobufData();
    EXPECT_FALSE(std::filesystem::exists(path));
    protobufSave("save.dat", &record);
    EXPECT_TRUE(protobufLoad("save.dat", &record));
}

TEST(CoreFuncSave, ADamagedFileReadsAsItsLastSave) {
    for (const support::Damage damage : {support::Damage::Garble, support::Damage::Halve}) {
        SCOPED_TRACE(support::nameOf(damage));
        ProtoCommon::TimeModuleData record;
        record.set_maxservertime(1'700'000'000);
        protobufSave("save.dat", &record);
        // The second save differs from the first, so that falling back to the older one would
        // show.
        record.set_debugmode(true);
        protobufSave("save.dat", &record);
        support::damageFile(getWritablePath() + "save.dat", damage);

        ProtoCommon::TimeModuleData read;
        EXPECT_TRUE(protobufLoad("save.dat", &read));
        EXPECT_EQ(read.SerializeAsString(), record.SerializeAsString());
    }
}

TEST(CoreFuncSave, NeverWritesIntoTheEarlierFile) {
    ProtoCommon::TimeModuleData record;
    record.set_maxservertime(1);
    protobufSave("save.dat", &record);
    const std::string earlier = getWritablePath() + "earlier.dat";
    // The link names the same file data as save.dat. Writing in place would change it under both
    // names, but it must still read 1 after the second save.
    std::filesystem::create_hard_link(getWritablePath() + "save.dat", earlier);

    record.set_maxservertime(2);
    protobufSave("save.dat", &record);
    EXPECT_EQ(base::readFile(earlier), "\x08\x01");
    EXPECT_EQ(base::readFile(getWritablePath() + "save.dat"), "\x08\x02");
}

TEST(CoreFuncTiming, LimitsEachKeyByElapsedTime) {
    support::step(0);
    EXPECT_TRUE(isIntervalTimeFinished("pop", 500));
    support::step(0.4f);
    // 400 ms have passed. This refusal must not restart the key's time: 110 ms more make 510 since
    // the first success, which is enough.
    EXPECT_FALSE(isIntervalTimeFinished("pop", 500));
    EXPECT_TRUE(isIntervalTimeFinished("drop", 500));
    support::step(0.11f);
    EXPECT_TRUE(isIntervalTimeFinished("pop", 500));
    EXPECT_FALSE(isIntervalTimeFinished("pop", 500));
}

TEST(CoreFuncTiming, DelaysOfOneTargetDoNotReplaceEachOther) {
    std::vector<int> calls;
    delaySchedule([&](float) { calls.push_back(2); }, &calls, 2);
    delaySchedule([&](float) { calls.push_back(1); }, &calls, 1);
    // Five seconds would leave room for repeats, so two entries also show that each callback ran
    // once.
    support::runFor(5);
    EXPECT_THAT(calls, ElementsAre(1, 2));
}

TEST(CoreFuncLog, TheSwitchTakesEffectAtTheNextLaunch) {
    std::vector<std::string> heard;
    const engine::ScopedListener console("debugwindowlog", [&](engine::CustomEvent& event) {
        heard = *static_cast<std::vector<std::string>*>(event.userData);
    });
    // The child has its own memory, so neither its log state nor its copy of heard reaches the
    // parent. The stored switch does, and the parent's first bubLog then acts as the next launch.
    support::runInChildProcess([&] {
        bubLog("before");
        engine::UserDefault::getInstance()->setBoolForKey("talvirne_log_key", true);
        bubLog("after");
        EXPECT_THAT(heard, ElementsAre());
    });
    bubLog("no fill", "ads", 2);
    EXPECT_THAT(heard, ElementsAre("no fill", "ads", "2"));
}

}  // namespace
