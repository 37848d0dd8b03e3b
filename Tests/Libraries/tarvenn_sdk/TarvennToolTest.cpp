/*
 * Exercises the SDK's helpers: the gateway encoding, random draws, day counts, stopwatches,
 * archives, folder listing, touch and scale helpers, stored counters and string functions. Most
 * tests use the SDK fixture and work on the key-value store behind TarvennFile, often writing a
 * raw value first and then checking what the helper makes of it. Since several helpers keep in
 * memory what they have read, the order of storing and reading matters in these tests. The string
 * tests at the end need no fixture.
 */
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <limits>

#include "SdkFixture.h"
#include "base/Base64.h"
#include "base/Files.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/InputListener.h"
#include "support/LogCapture.h"
#include "support/stage/Stage.h"
#include "tarvenn_sdk/TarVennClass/net/GameToolNet.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using Tool = SdkFixture;
using testing::ElementsAre;

// TarvennTool and GameToolNet each have an encoder and a decoder, so texts are crossed between the
// two as well as sent round within one. An empty text, one of several bytes per character and a
// long one go through the same checks.
TEST_F(Tool, SpeaksTheGatewaysEncoding) {
    // Encoded by hand, with "x" for every filler.
    EXPECT_EQ(TarvennTool::decrypt("x4HIsAAAAAAxCA6AWtlSySxnU2qSeQEd2xVvdKCUAADVxavR0AAAA"), R"({"a":"泡泡?>~"})");
    for (const std::string& text : {std::string(), std::string("泡"), TarvennTool::randomString(3000)}) {
        const std::string encoded = TarvennTool::encrypt(text);
        EXPECT_THAT(encoded, testing::MatchesRegex("[a-z0-9]4HIs[-_=A-Za-z0-9]+"));
        EXPECT_EQ(GameToolNet::decrypt(encoded), text);
        EXPECT_EQ(TarvennTool::decrypt(GameToolNet::encrypt(text)), text);
        EXPECT_EQ(TarvennTool::decompress(TarvennTool::compress(text + '\0')), text + '\0');
        // A text cut in half gives an empty result, not the part that could still be unpacked.
        EXPECT_EQ(TarvennTool::decrypt(encoded.substr(0, encoded.size() / 2)), "");
        // A filler before every ten characters of the Base64 stage, and nothing else depends on the fillers.
        const size_t stage = base::base64Encode(GameToolNet::gzip(text)).size();
        // The division rounds up, so a last group of fewer than ten characters has its filler too:
        // a stage of 28 characters becomes 28 + 3 = 31.
        EXPECT_EQ(encoded.size(), stage + (stage + 9) / 10);
        std::string refilled = encoded;
        // Fillers stand at 0, 11, 22 and so on, one before each ten characters.
        for (size_t i = 0; i < refilled.size(); i += 11) refilled[i] = 'Q';
        EXPECT_EQ(TarvennTool::decrypt(refilled), text);
        EXPECT_EQ(GameToolNet::UnGzip(GameToolNet::gzip(text)), text);
    }
    const std::string packed = GameToolNet::gzip("abc");
    char buffer[4] = {};
    // The last argument is the room for the unpacked text: two bytes are too few for "abc" and
    // three are enough. The fourth byte of the buffer stays zero and ends the string for
    // EXPECT_STREQ.
    EXPECT_NE(gzDecompress(packed.data(), packed.size(), buffer, 2), 1);
    EXPECT_EQ(gzDecompress(packed.data(), packed.size(), buffer, 3), 1);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(TarvennTool::getMD5(""), "");
}

TEST_F(Tool, DrawsStayInRangeAndStickWhileOnOffer) {
    // With the bounds the wrong way round, the first one is returned.
    EXPECT_EQ(TarvennTool::randomInt(5, 4), 5);
    std::set<int> seen;
    // 300 draws from three values miss one of them with a chance of about 1 in 10^52, so the exact
    // set can be expected.
    for (int i = 0; i < 300; ++i) seen.insert(TarvennTool::randomInt(-1, 1));
    EXPECT_THAT(seen, ElementsAre(-1, 0, 1));
    // The vector holds different values. The range 4 to 6 has three, so the fourth place is left
    // at 0.
    EXPECT_THAT(TarvennTool::randomIntVector(4, 6, 4), testing::UnorderedElementsAre(4, 5, 6, 0));

    // The draw is stored under its key and returned again while it lies within the bounds asked
    // for. Widening the upper bound keeps it; bounds of -2 and -2 exclude it, so a new value is
    // drawn.
    const int first = TarvennTool::getABTestRandomInt("key", 1, 100000);
    EXPECT_EQ(TarvennTool::getABTestRandomInt("key", 1, 200000), first);
    EXPECT_EQ(TarvennTool::getABTestRandomInt("key", -2, -2), -2);

    // During the first run every call draws anew from the values given.
    const int values[] = {7, 9};
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) drawn.insert(TarvennTool::getABCTestForFirstLaunchRandom("abc", values, 2));
    EXPECT_THAT(drawn, ElementsAre(7, 9));
    // With a count of 0 the result is 0, which is not among the values.
    EXPECT_EQ(TarvennTool::getABCTestForFirstLaunchRandom("none", values, 0), 0);
    for (int i = 0; i < 40; ++i) {
        const float value = TarvennTool::randomFloat(2, 3);
        EXPECT_TRUE(value >= 2 && value <= 3) << value;
    }
}

TEST_F(Tool, CountsDaysThreeWaysAcrossTheChangeToSummerTime) {
    // Central European time, one hour ahead of UTC, with summer time from the last Sunday of March
    // to the last Sunday of October. tzset makes the C library take up the new zone.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    constexpr long kEveOfTheChange = 1711836000;  // 30 March 2024, 23:00 local, 22:00 UTC
    // The first launch is at hour 0, so that row has to run first. The spans count started
    // stretches of 24 hours from 1, the other two count midnights passed. One hour later it is
    // midnight locally but 23:00 UTC. After 24 hours the local count is already 2, because 31
    // March had only 23 hours.
    const struct {
        int hoursLater, spans, utc, local;
    } cases[] = {{0, 1, 0, 0}, {1, 1, 0, 1}, {2, 1, 1, 1}, {24, 2, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hoursLater);
        base::WallClock::setSeconds(kEveOfTheChange + c.hoursLater * 3600);
        EXPECT_EQ(TarvennTool::getIntervalDayForFirstLaunch(), c.spans);
        EXPECT_EQ(TarvennTool::getIntervalDayForFirstLaunchUTC(), c.utc);
        EXPECT_EQ(TarvennTool::getIntervalDayForFirstLaunchByRealDate(), c.local);
    }
}

// Days since a first launch stored before 1970 counted some 55 years, and the lowest int overflowed on the way.
TEST_F(Tool, AFirstLaunchStoredBefore1970IsThisLaunch) {
    constexpr int kNow = 1711836000;
    base::WallClock::setSeconds(kNow);
    TarvennFile::setPlatformIntForKey("TarvennFirstLaunchSec", -5);
    TarvennFile::setPlatformIntForKey("TarvennFirstLaunchMin", std::numeric_limits<int>::min());
    const support::LogCapture log;
    EXPECT_EQ(TarvennTool::getIntervalDayForFirstLaunch(), 1);
    EXPECT_EQ(TarvennTool::getIntervalDayForFirstLaunchUTC(), 0);
    EXPECT_EQ(TarvennTool::getIntervalSecForFirstLaunch(), 0);
    // The damaged value is replaced by the present time. That is why the log holds one line for
    // each key, although three getters have read the first launch.
    EXPECT_EQ(TarvennFile::getPlatformIntForKey("TarvennFirstLaunchSec"), kNow);
    EXPECT_EQ(log.count("TarvennFirstLaunchSec is stored as -5, before 1970"), 1);
    EXPECT_EQ(log.count("TarvennFirstLaunchMin is stored as -2147483648, before 1970"), 1);
}

TEST_F(Tool, StopwatchesMeasureTheTimeThatPassed) {
    TarvennTool::setStartTime("s");
    TarvennTool::setStartTimeMsec("ms");
    support::step(5.5f);
    // Whole seconds are cut, not rounded, so 5.5 gives 5; the stopwatch in milliseconds keeps the
    // half.
    EXPECT_EQ(TarvennTool::getIntervalTimeForStart("s"), 5);
    EXPECT_EQ(TarvennTool::getIntervalTimeMsecForStart("ms"), 5500);
    TarvennTool::resetStartTime("s");
    EXPECT_EQ(TarvennTool::getIntervalTimeForStart("s"), 0);
}

TEST_F(Tool, DeletesAnArchiveOnlyOnceItIsUnpacked) {
    // Holds "d/a.txt".
    support::writeFile(
        support::useEmptyAssets() / "pack.zip",
        *base::base64Decode("UEsDBBQAAAAAADxwml2sKpPYAgAAAAIAAAAHAAAAZC9hLnR4dGhpUEsBAhQDFAAAAAAAPHCaXawqk9gC"
                            "AAAAAgAAAAcAAAAAAAAAAAAAAIABAAAAAGQvYS50eHRQSwUGAAAAAAEAAQA1AAAAJwAAAAAA"));
    const std::filesystem::path folder = engine::FileUtils::getInstance()->getWritablePath();
    // A plain file named "d" stands where the archive needs a folder, so unpacking fails. The copy
    // of the archive in the writable folder must then remain.
    support::writeFile(folder / "d", "in the way");
    EXPECT_FALSE(TarvennTool::loadZIP("pack.zip", ""));
    EXPECT_TRUE(exists(folder / "pack.zip"));

    remove(folder / "d");
    EXPECT_TRUE(TarvennTool::loadZIP("pack.zip", ""));
    EXPECT_EQ(base::readFile(folder / "d/a.txt"), "hi");
    EXPECT_FALSE(exists(folder / "pack.zip"));

    // The target path leads through a.txt, which is a file, so the copy cannot be written there.
    EXPECT_FALSE(TarvennTool::loadZIP(folder / "d/a.txt/copy.zip", "pack.zip", ""));
    EXPECT_FALSE(TarvennTool::loadZIP("missing.zip", ""));
    EXPECT_FALSE(TarvennTool::unCompress("pack.zip", ""));
    // An archive without entries is unpacked at once.
    support::writeFile(folder / "empty.zip", *base::base64Decode("UEsFBgAAAAAAAAAAAAAAAAAAAAAAAA=="));
    EXPECT_TRUE(TarvennTool::unCompress((folder / "empty.zip").c_str(), ""));
    EXPECT_FALSE(exists(folder / "empty.zip"));

    const auto before = std::filesystem::current_path();
    // The listing names files only, so the subfolder is left out. The working directory is
    // compared as well, since a listing that changed it would affect every relative path used
    // afterwards.
    create_directory(folder / "d/sub");
    EXPECT_THAT(TarvennTool::getFilePathVector(folder / "d"), ElementsAre("a.txt"));
    EXPECT_EQ(std::filesystem::current_path(), before);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(TarvennTool::getFilePathVector(folder / "none").empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot open " + (folder / "none").string() + "\n");

    // A folder that is there but cannot be opened: here for want of descriptors, as the tests may run with every right.
    // With one left, the folder is opened once and listed.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    for (const int left : {0, 1}) {
        SCOPED_TRACE(fmt::format("{} descriptors left", left));
        testing::internal::CaptureStderr();
        // Standard error is open, so this gives the lowest free descriptor, once the capture has opened its file.
        const int lowestFree = dup(2);
        ::close(lowestFree);
        // RLIMIT_NOFILE is one above the highest number a new descriptor may get. If 7 is the
        // lowest free one, a limit of 7 leaves none and a limit of 8 leaves just number 7. The
        // hard limit is kept as it was, so the soft one can be raised again without special
        // rights.
        const rlimit few{rlim_t(lowestFree + left), limit.rlim_max};
        const bool lowered = lowestFree >= 0 && setrlimit(RLIMIT_NOFILE, &few) == 0;
        const auto listed = TarvennTool::getFilePathVector(folder / "d");
        // The limit is restored before the captured text is read and before anything is asserted,
        // as both may need a descriptor and an early return would leave the process short of them.
        const bool restored = setrlimit(RLIMIT_NOFILE, &limit) == 0;
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(lowered && restored);
        if (left == 0) {
            EXPECT_TRUE(listed.empty());
            EXPECT_EQ(said, "cannot open " + (folder / "d").string() + "\n");
        } else {
            EXPECT_THAT(listed, ElementsAre("a.txt"));
            EXPECT_EQ(said, "");
        }
    }
}

TEST_F(Tool, ShrinksNodesOnShortScreensAndSwallowsTouches) {
    support::Stage stage(support::Stage::kNoGL, {640, 852});
    int touches = 0;
    auto* listener = engine::TouchListener::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++touches; };
    stage.add(engine::Node::create())->addInputListener(listener);
    auto* cover = stage.add(engine::Node::create(), 1);
    // The first tap passes the cover, which listens to nothing yet, and reaches the listener
    // below. After swallowTouches the same tap stops at the cover, so the count stays at 1.
    stage.tap({1, 1});
    TarvennTool::swallowTouches(cover);
    stage.tap({1, 1});
    EXPECT_EQ(touches, 1);

    cover->setScale(2);
    TarvennTool::smartScaleHeightNoContentSize(cover);
    // At a height of 852 the helper takes an eighth off the scale the node already had, from 2 to
    // 1.75.
    EXPECT_FLOAT_EQ(cover->getScale(), 1.75f);
}

TEST_F(Tool, LowMemoryIsFromOneTo300Megabytes) {
    // Both ends of the low range are tried with their neighbours: 1 and 300 count as low, 301 does
    // not, and neither does a reading of 0.
    for (const int megabytes : {0, 1, 300, 301}) {
        table.defineConstant(java::kPlatform, "getAvailableMemory", megabytes);
        EXPECT_EQ(TarvennTool::isMemorySafe(), megabytes == 0 || megabytes == 301);
    }
}

TEST_F(Tool, ThePromotedPackagesAreASetThatSurvivesCorruption) {
    TarvennFile::setPlatformStringForKey("TarvennAdPackageSet", "garbage");
    // The first call finds text that cannot be decoded and starts from an empty set instead of
    // failing.
    for (const char* package : {"a", "b"}) TarvennFile::addAdPackage(package);
    // Writing again would draw new fillers.
    const std::string stored = TarvennFile::getPlatformStringForKey("TarvennAdPackageSet");
    TarvennFile::addAdPackage("a");
    EXPECT_EQ(TarvennFile::getPlatformStringForKey("TarvennAdPackageSet"), stored);
    EXPECT_EQ(TarvennFile::getAdPackageSet(), R"(["a","b"])");
}

TEST_F(Tool, CountersReadTheStoreOnceUnlessUndecided) {
    auto* file = TarvennFile::getInstance();
    const auto store = [](const char* key, int value) { TarvennFile::setPlatformIntForKey(key, value); };
    // -1 stands for "not read yet", so an undecided state is read again at every call.
    EXPECT_EQ(file->getLevelStatisticsUserState(), -1);
    // Once 1 has been read it is kept in memory, so the 0 stored next is not seen.
    store("isLevelStatisticsUserState", 1);
    EXPECT_EQ(file->getLevelStatisticsUserState(), 1);
    store("isLevelStatisticsUserState", 0);
    EXPECT_EQ(file->getLevelStatisticsUserState(), 1);
    EXPECT_EQ(file->getIs2DayLoginUser(), -2);

    // Only 1 latches the behaviour report as sent.
    store("UserBehaviorIsDeviceInfoSendFinished", 2);
    EXPECT_FALSE(file->isDeviceInfoSendFinished());
    store("UserBehaviorIsDeviceInfoSendFinished", 1);
    EXPECT_TRUE(file->isDeviceInfoSendFinished());
    store("UserBehaviorIsDeviceInfoSendFinished", 0);
    EXPECT_TRUE(file->isDeviceInfoSendFinished());
    file->setDeviceInfoSendFinish_levelStatistics(false);
    EXPECT_EQ(TarvennFile::getPlatformIntForKey("isSendDeviceInfoFinished"), 1);

    // A level's count of 0 is looked up again.
    EXPECT_EQ(file->getPlayNumForLevel(7), 0);
    store("PlayNumForLevel:7", 3);
    file->addPlayNumForLevel(7);
    EXPECT_EQ(TarvennFile::getPlatformIntForKey("PlayNumForLevel:7"), 4);

    // The digits run together, as they always have in stored keys.
    TarvennFile::setFirstLevelState(1, 23, 4);
    // The numbers 1, 23, 4 and 12, 3, 4 both run together to 1234, so clearing the first clears
    // the second too. 1, 2, 3 gives 123, which was not cleared and still reads true.
    EXPECT_FALSE(TarvennFile::getFirstLevelState(12, 3, 4));
    EXPECT_TRUE(TarvennFile::getFirstLevelState(1, 2, 3));
    file->setMaxLevel(5);
    // A lower level does not replace the highest one reached.
    file->setMaxLevel(4);
    EXPECT_EQ(TarvennFile::getPlatformIntForKey("CurMaxLevel"), 5);
}

// The next count wrapped each of them below zero.
TEST_F(Tool, CountsStoredAtTheHighestIntStayThere) {
    constexpr int kHighest = std::numeric_limits<int>::max();
    auto* file = TarvennFile::getInstance();
    const struct {
        const char* key;
        std::function<void()> count;
    } cases[] = {
        {"TarvennLoginGameNum", [file] { file->addLoginGameNum(); }},
        {"TarvennGameTotalTimeSec", [file] { file->addGameTotalTimeSec(30); }},
        {"PlayNumForLevel:7", [file] { file->addPlayNumForLevel(7); }},
        {"7levelFailNum", [] { TarvennFile::addLevelFailNum(7); }},
        {"7levelQuitNum", [] { TarvennFile::addLevelQuitNum(7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The value is stored before the first count, since a counter may go on from what it has
        // in memory. The second count shows that this copy has not wrapped either.
        TarvennFile::setPlatformIntForKey(c.key, kHighest);
        c.count();
        c.count();
        EXPECT_EQ(TarvennFile::getPlatformIntForKey(c.key), kHighest);
    }
}

TEST(SdkStrings, SplitReplaceAndAppend) {
    // Each character of the second argument is a separator of its own. Two in a row give an empty
    // piece between them, and one at the end gives an empty last piece.
    EXPECT_THAT(split1("a;,b,", ",;"), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(split1("a,b", ""), ElementsAre("a,b"));
    // Deletion repeats until nothing matches: "aabb" becomes "ab", which then goes as well.
    // Replacement makes one pass from the left, so "aaa" becomes "b" and the remaining "a".
    EXPECT_EQ(deleteSubString("aabb", "ab"), "");
    EXPECT_EQ(replaceString("aaa", "aa", "b"), "ba");
    // Output is cut at 102399 characters, one less than 100 * 1024.
    EXPECT_EQ(GTFormat("%200000d", 1).size(), 102399u);
    // Both kinds of slash end a folder name. Only the last dot starts the suffix, and a name
    // without a dot is returned whole as its own suffix.
    EXPECT_EQ(TarvennTool::getFileNameForPath("a/b\\c.x.png"), "c.x.png");
    EXPECT_EQ(TarvennTool::getFileNameNoSuffix("c.x.png"), "c.x");
    EXPECT_EQ(TarvennTool::getSuffix("plain"), "plain");

    const std::string path = support::scratchFolder() / "lines";
    write_string_to_file_append(path, "one\r");
    write_string_to_file_append(path, "two");
    // The carriage return is kept, and nothing is put between the two appended texts.
    EXPECT_EQ(readFileWithPath(path), "one\rtwo");
}

}  // namespace
