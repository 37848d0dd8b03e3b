/*
 * Checks the level reports by posting them to a loopback server and reading back the requests. A
 * report leaves in the background and its answer is handled later still, so tests wait for a
 * request, and then for the stored flag that an accepted answer changes. An answer with the number
 * 1 as status accepts a record; that clears its first-report flag, stops the sending of the device
 * and resets the clicks. Two tests compare whole bodies byte for byte, while the others decode the
 * record and look at single places. Levels are booked locally even where nothing is sent.
 */
#include <fmt/format.h>

#include "../SdkFixture.h"
#include "engine_ext/util/UrlEncodeHelper.h"
#include "support/LoopbackServer.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LevelActionStatistics.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennLevelStatistics.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

using base::Json;

constexpr const char* kPath = "/levels/appfloor/selfpush/gameframe/www/wwwroot/gateway.php";
constexpr int kLevelType = 7;

/// Every byte but letters, digits and "-_.~" as %XX, a blank as "+": what the gateway expects between the brackets.
std::string encoded(std::string_view text) {
    std::string out;
    // The bytes must be unsigned: std::isalnum is undefined for a negative char, which the bytes
    // of a UTF-8 letter can be.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || std::string_view("-_.~").find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

class LevelReports : public SdkFixture {
protected:
    LevelReports() {
        // The members are initialised before this body runs, so the server has its address by now.
        // The singletons exist already too, before the service is configured.
        configure(fmt::format("[services]\nhouse_promotion={}/levels\n", server.url()));
        // An install outside the sample sends nothing, and the waits below would run out.
        TarvennFile::getInstance()->setLevelStatisticsUser(true);
    }

    /// The record of the request, which must be a POST of "act=ACT&data=[JSON]&test=1".
    static Json recordOf(const support::LoopbackServer::Request& request, const std::string& act) {
        EXPECT_EQ(request.method, "POST");
        const std::string prefix = "act=" + act + "&data=[";
        const std::string& body = request.body;
        EXPECT_TRUE(body.starts_with(prefix) && body.ends_with("]&test=1")) << body;
        // The suffix "]&test=1" has 8 characters. A shorter body has already failed above, and
        // without this return the subtraction would wrap to a huge length.
        if (body.size() < prefix.size() + 8) return {};
        return Json::parse(UrlEncodeHelper::url_decode(body.substr(prefix.size(), body.size() - prefix.size() - 8)));
    }

    /// Waits for the next record to arrive.
    Json nextRecord(const std::string& act = "203") {
        // _seen counts the requests already handed out, so records come back in order of arrival,
        // and one that arrived early is not skipped. If none comes, the failure is noted and an
        // empty Json returned, so the test can go on.
        EXPECT_TRUE(support::waitUntil([&] { return server.requests(kPath).size() > _seen; }));
        const auto requests = server.requests(kPath);
        return requests.size() > _seen ? recordOf(requests[_seen++], act) : Json();
    }

    bool sendsMore() {
        // Half a second without a request counts as silence. The request is not consumed, so
        // nextRecord would still return it.
        return support::waitUntil([&] { return server.requests(kPath).size() > _seen; }, 0.5);
    }

    static int now() { return static_cast<int>(TarvennTool::getCurTimeSec()); }

    support::LoopbackServer server;
    TarvennLevelStatistics& statistics = *TarvennLevelStatistics::getInstance();
    TarvennFile& file = *TarvennFile::getInstance();

private:
    size_t _seen = 0;
};

TEST_F(LevelReports, AStartIsPostedByteForByteWithTheDeviceAndTheFirstReportFlag) {
    statistics.levelStart_statistics(kLevelType, 1);

    EXPECT_TRUE(support::waitUntil([&] { return !server.requests(kPath).empty(); }));
    const int version = TarvennUserData::getAppVersion();
    // Begins with level 1, the version, type 7, state 1 for a start and 1 for a first report. The
    // 30 places must all be there, because the receiver can tell them apart by position alone.
    const std::string f = fmt::format("[1,{},7,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", version);
    // Local midnight of the first day: the tests run in UTC.
    const long midnight = kNoon - kDay / 2;
    const std::string g =
        fmt::format(R"(["{}",1,0,0,0,{},0,0,0,0,0,0,0,0,0,0,0,0,0,{},7,{},0,0])", TarvennUserData::getRandomUUID(),
                    version, midnight, TarvennUserData::getFirstAppVersion());
    const std::string h =
        Json(Json::Array{TarvennUserData::getAndroidVersion(), TarvennUserData::getDeviceName(),
                         TarvennUserData::getDeviceResolution(), TarvennUserData::getCurrentLanguageCode(),
                         TarvennUserData::getCountryCode()})
            .dump();
    const std::string record =
        fmt::format(R"({{"f":{},"g":{},"h":{},"p":"{}","rl":1}})", f, g, h, TarvennPlatform::getPackageName());
    // Compared before decoding, since a decoded record would hide a change in the escaping or in
    // the order of the keys.
    EXPECT_EQ(server.requests(kPath)[0].body, "act=203&data=[" + encoded(record) + "]&test=1");
    EXPECT_EQ(statistics.getUpladReplayFirstTime(), midnight);
}

TEST_F(LevelReports, AnEndCarriesItsValuesAndPlayTimeAndAnAcceptedRecordIsNotFirstAgain) {
    server.reply(kPath, {.body = R"({"status":1})"});
    statistics.levelStart_statistics(kLevelType, 3);
    EXPECT_TRUE(nextRecord().has("h"));
    // The request arrives before its answer has been handled. Without this wait the win below
    // could be built while the device still counts as unsent, and would carry "h" again.
    ASSERT_TRUE(support::waitUntil([&] { return file.isDeviceInfoSendFinished_levelStatistics(); }));

    base::WallClock::advance(42);
    statistics.levelFinish_statistics(kLevelType, 3, 9, 1200, 3, 4, 5, "abc", {});
    const Json win = nextRecord();
    // State 2 is the win, and the 42 seconds since the start fill two places. The 1 after the
    // state shows that first reports are kept per state: the start of level 3 was accepted, its
    // win was not yet.
    const Json::Array expected{3, TarvennUserData::getAppVersion(), kLevelType, 2, 1, 42, 42, 9, 1200, 3, 4, 5};
    EXPECT_EQ(Json::Array(win["f"].asArray().begin(), win["f"].asArray().begin() + 12), expected);
    // Winning level 3 opens level 4, and the record is built after that was stored.
    EXPECT_EQ(win["g"][1], Json(4)) << "the win raises the stored maximum level";
    EXPECT_EQ(win["g"][4], Json(5));
    EXPECT_FALSE(win.has("h")) << "the device went with the accepted start";
    EXPECT_EQ(TarvennTool::decompress(win["r"].asString()), "abc");
    EXPECT_EQ(file.getMaxLevel(), 4);

    statistics.levelStart_statistics(kLevelType, 3);
    EXPECT_EQ(nextRecord()["f"][4], Json(0)) << "this start was accepted once";
}

TEST_F(LevelReports, ARecordReadsTheCountersOfTheLevelBeforeAndAnAcceptanceClearsItsClicks) {
    server.reply(kPath, {.body = R"({"status":1})"});
    // Set for level 0, as the record of level 1 reads the counters of the level below it.
    TarvennFile::addLevelFailNum(0);
    TarvennFile::addLevelFailNum(0);
    TarvennFile::setLevelAdClick(0, 2);
    statistics.levelStart_statistics(kLevelType, 1);
    const Json f = nextRecord()["f"];
    EXPECT_EQ(f[12], Json(1)) << "fails are capped at 1";
    EXPECT_EQ(f[13], Json(2));
    EXPECT_EQ(f[14], Json(1));
    EXPECT_EQ(f[16], Json(0));
    // Acceptance moves the clicks from the open count to the sent one. Waiting for the sent count
    // keeps the next check from running before the answer was handled.
    EXPECT_TRUE(support::waitUntil([] { return TarvennFile::getLevelAdClickSend(0) != 0; }));
    EXPECT_EQ(TarvennFile::getLevelAdClick(0), 0);
}

TEST_F(LevelReports, OtherAnswersChangeNothing) {
    // The status must be the number 1: the text "1", another number, broken JSON and an array
    // without a status all leave the record unaccepted.
    for (const char* reply : {R"({"status":"1"})", R"({"status":2})", "not json", R"([1])"}) {
        SCOPED_TRACE(reply);
        server.replyOnce(kPath, {.body = reply});
        statistics.levelStart_statistics(kLevelType, 2);
        // The flag is still 1 in each round, so no earlier answer has marked the start as
        // reported.
        EXPECT_EQ(nextRecord()["f"][4], Json(1));
    }
    (void)support::waitUntil([] { return false; }, 0.3);
    // Nothing signals that an answer was ignored, so a fixed 0.3 seconds gives the last one time
    // to do harm before the stored state is read.
    EXPECT_FALSE(file.isDeviceInfoSendFinished_levelStatistics());
    EXPECT_TRUE(TarvennFile::getFirstLevelState(kLevelType, 2, 1));
}

TEST_F(LevelReports, AnEndWithoutAStartReportsNoPlayTime) {
    statistics.levelFail_statistics(kLevelType, 5, 4, 5, "", {});
    const Json f = nextRecord()["f"];
    EXPECT_EQ(f[3], Json(3));
    // With no start there is no time to measure from, so the place holds 0 and not the seconds
    // since some other moment. The fail is booked for level 5 all the same.
    EXPECT_EQ(f[5], Json(0));
    EXPECT_EQ(f[10], Json(4));
    EXPECT_EQ(TarvennFile::getLevelFailNum(5), 1);
}

TEST_F(LevelReports, ALevelWhoseRecordingWasSentCarriesNoText) {
    // The mark belongs to level 3, so its record goes without "r" while level 4 still sends the
    // text.
    TarvennFile::setSendScreenRecordFinished(3);
    const struct {
        int level;
        bool hasText;
    } cases[] = {{3, false}, {4, true}};
    for (const auto& c : cases) {
        statistics.levelFail_statistics(kLevelType, c.level, 0, 0, "abc", {});
        const Json record = nextRecord();
        EXPECT_EQ(record.has("r"), c.hasText) << c.level;
        if (c.hasText) {
            EXPECT_EQ(TarvennTool::decompress(record["r"].asString()), "abc");
        }
    }
}

TEST_F(LevelReports, AReplayRecordAlwaysCarriesItsTextAndPutsThePlaySecondsBeforeTheShots) {
    // The call gives the shots, 12, before the seconds, 30; the record has them the other way
    // round, as 30,12. Swapped by mistake, both would still look like valid numbers.
    statistics.statistics_uploadReplay(kLevelType, 2, REPLAY_STATE_QUIT, "", 12, 30, 0, 0, 0, 0, 0, 0);
    const std::string record = fmt::format(R"({{"p":"{}","p_i":[{},"{}",{},7,2,2,30,12,0,0,0,0,0,0],"r":""}})",
                                           TarvennPlatform::getPackageName(), kNoon - kDay / 2,
                                           TarvennUserData::getRandomUUID(), TarvennUserData::getAppVersion());
    ASSERT_TRUE(support::waitUntil([&] { return !server.requests(kPath).empty(); }));
    EXPECT_EQ(server.requests(kPath)[0].body, "act=301&data=[" + encoded(record) + "]&test=1");
    // Steps past the request just compared, so that the next call waits for the second replay and
    // does not return this one.
    nextRecord("301");

    statistics.statistics_uploadReplay(kLevelType, 2, REPLAY_STATE_WIN, "touches", 3, 4, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(TarvennTool::decompress(nextRecord("301")["r"].asString()), "touches");
}

TEST_F(LevelReports, AnInstallOutsideTheSampleSendsNothingButStillBooksTheLevel) {
    file.setLevelStatisticsUser(false);
    statistics.levelStart_statistics(kLevelType, 4);
    statistics.statistics_uploadReplay(kLevelType, 4, REPLAY_STATE_FAIL, "x", 1, 1, 0, 0, 0, 0, 0, 0);
    // Leaving the sample stops the sending and not the bookkeeping: the time of entry, the current
    // level and the row in the history are set as usual.
    EXPECT_EQ(statistics.getCurEnterLevelTimeSec(), now());
    EXPECT_EQ(TarvennUserData::getCurEnterLevelTimeSec(), now());
    EXPECT_EQ(TarvennUserData::getCurLevel(), 4);
    EXPECT_EQ(LevelActionStatistics::getInstance()->getTotalLevelOpenNum(now(), now()), 1);
    EXPECT_FALSE(sendsMore());

    statistics.levelQuit_statistics(kLevelType, 4, 0, 0, "", {});
    // The end of a level resets the time of entry to -1, so a later end without a start finds
    // nothing to count from.
    EXPECT_EQ(statistics.getCurEnterLevelTimeSec(), -1);
    EXPECT_EQ(TarvennFile::getLevelQuitNum(4), 1);
}

TEST_F(LevelReports, SpareValuesOutsideTheirRangeAreIgnored) {
    const struct {
        // Ten places, 0 to 9, take a value; 10 and -1 must change nothing, which the count of 77
        // in the whole list shows.
        int index;
        bool stored;
    } cases[] = {{0, true}, {9, true}, {10, false}, {-1, false}};
    for (const auto& c : cases) {
        statistics.setLevelGameSpareForIndex(c.index, 77);
        EXPECT_EQ(std::ranges::count(statistics.getLevelGameSpareList(), 77), c.stored ? 1 : 0) << c.index;
        // Put back to 0, or the next case would find this 77 as well.
        if (c.stored) statistics.setLevelGameSpareForIndex(c.index, 0);
    }
    statistics.setPlayerGameSpareForIndex(5, 8);
    // The player's list has six places, so 5 is the last index and the 9 for index 6 must not
    // appear.
    statistics.setPlayerGameSpareForIndex(6, 9);
    EXPECT_EQ(statistics.getPlayerGameSpareList(), (std::array<int, 6>{0, 0, 0, 0, 0, 8}));

    statistics.setLevelGameSpareForIndex(9, 6);
    statistics.levelStart_statistics(kLevelType, 1);
    // The last of the ten values is also the last of the 30 places, at index 29.
    EXPECT_EQ(nextRecord()["f"][29], Json(6));
}

}  // namespace
