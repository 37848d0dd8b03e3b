/*
 * Checks the figures drawn from stored ad displays, and the reports sent to a gateway. The first
 * group writes rows straight into the ad_show table, with chosen times and worths, and compares
 * counts, averages and maxima with numbers worked out by hand or by a plain SQL query. The second
 * group adds a local HTTP server and looks at what arrives. Requests go out in the background, so
 * those tests wait for an arrival, or wait briefly to show that none comes.
 */
#include <cstdlib>
#include <ctime>
#include <limits>

#include <fmt/format.h>

#include "../SdkFixture.h"
#include "engine_ext/storage/SQLiteManager.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

using ad::BANNER;
using ad::INTERSTITIAL;
using ad::VIDEO;

class AdShowHistory : public SdkFixture {
protected:
    static TarvennAdStatistics& history() { return *TarvennAdStatistics::getInstance(); }

    /// A display, written as the history writes one.
    static void shown(long time, ad::AdShowType type, double worth) {
        // Fetching the history first lets it set itself up before the insert, which goes straight
        // to the database and expects the ad_show table to be there.
        history();
        SQLiteManager::getInstance()->insertData(
            "INSERT INTO ad_show (time_stamp, type, platform, worth, priority, bid) VALUES (?, ?, 'admob', ?, 0, 0);",
            {int64_t{time}, int64_t{type}, worth});
    }
};

TEST_F(AdShowHistory, AnEmptyHistoryCountsNothing) {
    EXPECT_EQ(history().queryAdShowCount(INTERSTITIAL), 0);
    EXPECT_EQ(history().queryAdShowDays(), 0);
    EXPECT_EQ(history().queryInterVideoShowCount(0, kNoon), 0);
    EXPECT_EQ(history().getAvgPriceOfAdShow(VIDEO, 5), 0);
    EXPECT_EQ(history().getHistoryMaxPriceOfAdShow(VIDEO), 0);
    EXPECT_EQ(history().getAvgPriceOfAdShowAfterRegisterInDays(INTERSTITIAL, 1, 3), 0);
}

TEST_F(AdShowHistory, TheQueriesAnswerFromTheDisplaysOfTheirType) {
    // t0 is 11:00 on day 20000. In order of time the interstitials are worth 8 (yesterday), then
    // 1, 2, 0 and 4 today; the banner's 9 and the videos must not enter their figures.
    const long t0 = kNoon - 3600;
    shown(t0 - kDay, INTERSTITIAL, 8);
    shown(t0, INTERSTITIAL, 1);
    shown(t0 + 5, VIDEO, 3);
    shown(t0 + 6, BANNER, 9);
    shown(t0 + 10, INTERSTITIAL, 2);
    shown(t0 + 20, INTERSTITIAL, 0);
    shown(t0 + 30, INTERSTITIAL, 4);
    // The last second of the UTC day, and the first of the next.
    shown(kNoon - kDay / 2 - 1, VIDEO, 5);
    shown(kNoon + kDay / 2, VIDEO, 5);

    // The latest two are 4 and 0, average 2; a count of -1 takes all five, 15 / 5 = 3. The first
    // two are 8 and 1, average 4.5. The first day holds the 8 alone, so two of one day still give
    // 8. With displays worth 0 passed over, today's first three are 1, 2 and 4, highest 4;
    // counting the 0 would give 2.
    const struct {
        const char* name;
        float worth;
        float expected;
    } worths[] = {
        {"latest two", history().getAvgPriceOfAdShow(INTERSTITIAL, 2), 2},
        {"all", history().getAvgPriceOfAdShow(INTERSTITIAL, -1), 3},
        {"none", history().getAvgPriceOfAdShow(INTERSTITIAL, 0), 0},
        {"first two", history().getAvgPriceOfAdShowAfterRegister(INTERSTITIAL, 2), 4.5f},
        {"first of each of two days", history().getAvgPriceOfAdShowAfterRegisterInDays(INTERSTITIAL, 1, 2), 4.5f},
        {"first two of one day", history().getAvgPriceOfAdShowAfterRegisterInDays(INTERSTITIAL, 2, 1), 8},
        {"highest of latest three", history().getMaxPriceOfAdShow(INTERSTITIAL, 3), 4},
        {"highest of first one", history().getMaxPriceOfBeginAdShow(INTERSTITIAL, 1), 8},
        {"highest ever", history().getHistoryMaxPriceOfAdShow(INTERSTITIAL), 8},
        {"today's first two above 0", history().getAvgPriceOfTodayBeginAdSHow(INTERSTITIAL, 2), 1.5f},
        {"today's highest of first three above 0", history().getMaxPriceOfTodayBeginAdShow(INTERSTITIAL, 3), 4},
    };
    for (const auto& c : worths) EXPECT_FLOAT_EQ(c.worth, c.expected) << c.name;

    EXPECT_EQ(history().queryAdShowCount(INTERSTITIAL), 5);
    EXPECT_EQ(history().queryAdShowCountInDay(INTERSTITIAL), 4);
    EXPECT_EQ(history().queryAdShowCountInDay(VIDEO), 1) << "today is the UTC day";
    // Both ends belong to the range and the banner at t0 + 6 is left out: four interstitials and
    // one video.
    EXPECT_EQ(history().queryInterVideoShowCount(t0, t0 + 30), 5);
    EXPECT_EQ(history().queryAdShowDays(), 3);
}

TEST_F(AdShowHistory, TheFirstDaysAverageIsThatOfRankingEveryDisplayByDay) {
    // Displays on scattered days, a few in the same second, of two types.
    for (int i = 0; i < 400; ++i)
        shown(kNoon + (i * 7919L) % (40 * kDay) - 3 * (i % 5), i % 3 ? INTERSTITIAL : VIDEO, i % 13 * 0.5);
    const char* plain =
        "with inter as (select time_stamp / 86400 as day, t.* from ad_show t where type = ?), first_days as (select "
        "day "
        "from inter group by day order by day asc limit ?), day_rank_ads as (select row_number() over (PARTITION by "
        "day order by time_stamp asc) as rank, inter.* from inter where day in (select day from first_days)), "
        "first_ads as (select * from day_rank_ads where rank <= ?) select avg(worth) from first_ads;";
    // In SQLite a LIMIT of -1 sets no limit, so {2, -1} takes up to two from every day, while no
    // rank is at most -1, so {-1, 3} takes none. {50, 100} asks for more than there is and takes
    // everything. No banners are stored, so that type covers the empty case.
    const struct { int perDay, days; } cases[] = {{1, 1}, {1, 7}, {3, 5}, {2, -1}, {-1, 3}, {1, 0}, {0, 4}, {50, 100}};
    for (const auto& c : cases) {
        for (const ad::AdShowType type : {INTERSTITIAL, VIDEO, BANNER}) {
            const float expected = SQLiteManager::getInstance()->getOneLineOneFloat(
                plain, {int64_t{type}, int64_t{c.days}, int64_t{c.perDay}});
            EXPECT_FLOAT_EQ(history().getAvgPriceOfAdShowAfterRegisterInDays(type, c.perDay, c.days), expected)
                << c.perDay << " a day, " << c.days << " days, type " << type;
        }
    }
}

TEST_F(AdShowHistory, AnAnswerAskedAgainFollowsEveryStoredDisplay) {
    // The question is put twice so that an answer kept from before could be used. The insert and
    // the delete then go past the history, straight to the database, and must still change the
    // answer: 2, then (2 + 4) / 2 = 3, then 2 again.
    shown(kNoon - 10, INTERSTITIAL, 2);
    EXPECT_FLOAT_EQ(history().getAvgPriceOfAdShow(INTERSTITIAL, -1), 2);
    EXPECT_FLOAT_EQ(history().getAvgPriceOfAdShow(INTERSTITIAL, -1), 2);
    shown(kNoon, INTERSTITIAL, 4);
    EXPECT_FLOAT_EQ(history().getAvgPriceOfAdShow(INTERSTITIAL, -1), 3);
    SQLiteManager::getInstance()->deleteData("DELETE FROM ad_show WHERE worth > 3");
    EXPECT_FLOAT_EQ(history().getAvgPriceOfAdShow(INTERSTITIAL, -1), 2);
}

TEST_F(AdShowHistory, DaysAreLocalDatesInAnyTimeZone) {
    // Pacific/Apia skipped a whole date in 2011; the others change their offsets over the year.
    for (const char* zone : {"America/New_York", "Australia/Lord_Howe", "Asia/Kolkata", "Pacific/Apia"}) {
        // The time zone belongs to the whole process, so it is set in a child and the other tests
        // keep theirs.
        support::runInChildProcess([&] {
            setenv("TZ", zone, 1);
            tzset();
            // The epoch is midnight in UTC, so hour 0 would mean that the zone was not found and
            // UTC stood in for it.
            ASSERT_NE(base::WallClock::local(0).tm_hour, 0) << "the zone is in force";
            // Every 5 hours and 17 minutes through two years, across changes of offset and date lines.
            for (long time = 1293840000; time < 1293840000 + 2 * 365 * kDay; time += 5 * 3600 + 17 * 60) {
                shown(time, VIDEO, 1);
            }
            // Damaged rows at and past the edges of the times that a date can name: those that name none count as one
            // date, and hide none of the others.
            for (const long time : {std::numeric_limits<long>::min(), std::numeric_limits<long>::min() + 1, -kDay,
                                    253402300799L, std::numeric_limits<long>::max()}) {
                shown(time, VIDEO, 1);
            }
            // DISTINCT keeps one row for all the null dates and COUNT(*) counts it; COUNT(DISTINCT
            // ...) would leave nulls out.
            const int expected = SQLiteManager::getInstance()->getOneLineOneInt(
                "SELECT COUNT(*) FROM (SELECT DISTINCT date(time_stamp, 'unixepoch', 'localtime') FROM ad_show);");
            EXPECT_GT(expected, 700);
            EXPECT_EQ(history().queryAdShowDays(), expected) << zone;
            // The exit status carries the child's failures to the parent, and _Exit leaves without
            // running exit handlers or static destructors.
            std::_Exit(testing::Test::HasFailure());
        });
    }
}

TEST_F(AdShowHistory, ADisplayOfAConfiguredAdIdIsStoredWithItsUnitAndAnUnknownIdStoresNothing) {
    // The quote and bracket would end the statement if the name were pasted into it; read back
    // unchanged, it must have been passed as a value.
    ad::AdWorthStatistic::getInstance()->insertValueToMap(
        "unit-1", {.adId = "unit-1", .showType = VIDEO, .platform = "it's'); DROP TABLE ad_show; --", .priority = 2});
    history().recordAdShow("unit-1", true, 1.23456f);
    history().recordAdShow("no-such-unit", false, 9);
    std::vector<std::vector<std::string>> rows;
    SQLiteManager::getInstance()->getDataInfo(
        "SELECT time_stamp, type, platform, worth, priority, bid FROM ad_show;",
        [&](auto columns, auto) { rows.emplace_back(columns.begin(), columns.end()); });
    ASSERT_EQ(rows.size(), 1u);
    // 1.23456 is stored rounded to three decimals. The type, platform and priority come from the
    // unit's entry, the bid from the call's flag.
    EXPECT_EQ(rows[0], (std::vector<std::string>{std::to_string(kNoon), "2", "it's'); DROP TABLE ad_show; --", "1.235",
                                                 "2", "1"}));
    EXPECT_FLOAT_EQ(history().getHistoryMaxPriceOfAdShow(VIDEO), 1.235f);
}

class AdReports : public AdShowHistory {
protected:
    // The server member is ready before this body runs, so its address is in the settings before a
    // test sends anything.
    AdReports() { configure(fmt::format("[services]\nstatistics={}\n", server.url())); }

    std::vector<std::string> targets(const std::string& path) {
        std::vector<std::string> found;
        for (const auto& request : server.requests(path)) found.push_back(request.target);
        return found;
    }

    support::LoopbackServer server;
};

TEST_F(AdReports, APlacementReportsItsDisplaysAndADayUntilTheGatewaySaysOne) {
    const std::string package = TarvennPlatform::getPackageName();
    // A show while the reports are off is not counted for its placement either: the first one
    // after switching on is home_1.
    history().sendAdPositionShow("home");
    EXPECT_FALSE(support::waitUntil([&] { return !server.requests().empty(); }, 0.3)) << "the report is off";

    // The day's count of shows as a damaged store may hold it, below zero: it counts on from none, with a line.
    TarvennFile::setPlatformIntForKey("AdDayShowNum1", std::numeric_limits<int>::min());
    const support::LogCapture log;
    history().setOpenAdPositionShowAdStatistics();
    history().sendAdPositionShow("home");
    EXPECT_EQ(log.count("The count of the day's ads shown is stored as -2147483648"), 1);
    EXPECT_EQ(TarvennFile::getInstance()->getLastSendAdShowDay(), 1);
    // A day's report goes out once a later day has come. The answer 0 leaves it pending, so the
    // last sent day stays at 1 and the next show sends the same report again; after the answer 1
    // it moves to 2.
    base::WallClock::advance(kDay);
    server.replyOnce("/other/www/wwwroot/testAdPosDay.php", {.body = "0"});
    history().sendAdPositionShow("home");
    // The three are home_1, home_2 and the day's report. The pause after them lets the answer be
    // handled, without which the unchanged day would prove nothing.
    ASSERT_TRUE(support::waitUntil([&] { return server.requests().size() == 3; }));
    (void)support::waitUntil([] { return false; }, 0.2);
    EXPECT_EQ(TarvennFile::getInstance()->getLastSendAdShowDay(), 1);

    server.reply("/other/www/wwwroot/testAdPosDay.php", {.body = "1"});
    history().sendAdPositionShow("level");
    ASSERT_TRUE(support::waitUntil([&] { return TarvennFile::getInstance()->getLastSendAdShowDay() == 2; }));
    ASSERT_TRUE(support::waitUntil([&] { return targets("/other/www/wwwroot/testAdPos.php").size() == 3; }));
    // The requests go at once, so they may arrive in any order.
    EXPECT_THAT(targets("/other/www/wwwroot/testAdPos.php"),
                testing::UnorderedElementsAre("/other/www/wwwroot/testAdPos.php?packname=" + package + "&pos=home_1",
                                              "/other/www/wwwroot/testAdPos.php?packname=" + package + "&pos=home_2",
                                              "/other/www/wwwroot/testAdPos.php?packname=" + package + "&pos=level_1"));
    // times=1 is the one show made after the count below zero was taken as none; the next day's
    // shows do not add to it.
    const std::string day = "/other/www/wwwroot/testAdPosDay.php?packname=" + package + "&times=1&spareDay=1";
    EXPECT_EQ(targets("/other/www/wwwroot/testAdPosDay.php"), (std::vector<std::string>{day, day}));
}

TEST_F(AdReports, APlacementNameReachesTheGatewayAsOneValue) {
    constexpr const char* kPath = "/other/www/wwwroot/testAdPos.php";
    history().setOpenAdPositionShowAdStatistics();
    // Unescaped, the & would split the name into a second parameter and the # would cut off the
    // rest.
    history().sendAdPositionShow("a&b=c #x");
    ASSERT_TRUE(support::waitUntil([&] { return server.requests(kPath).size() == 1; }));
    const auto request = server.requests(kPath)[0];
    EXPECT_EQ(request.query, (std::map<std::string, std::string>{{"packname", TarvennPlatform::getPackageName()},
                                                                 {"pos", "a&b=c #x_1"}}))
        << request.target;
}

TEST_F(AdReports, AHeavyClickerIsReportedUntilTheGatewayAcknowledges) {
    constexpr const char* kPath = "/other/www/wwwroot/gateway.php";
    auto* file = TarvennFile::getInstance();
    file->setDeviceId("device-1");
    // Nine clicks are one short of the ten at which the report is sent.
    for (int i = 0; i < 9; ++i) file->addTotalInterstitialAdClickNum();
    history().sendAdVipUser();
    EXPECT_FALSE(support::waitUntil([&] { return !server.requests().empty(); }, 0.3));

    file->addTotalInterstitialAdClickNum();
    server.replyOnce(kPath, {.body = R"({"status":"1"})"});
    history().sendAdVipUser();
    ASSERT_TRUE(support::waitUntil([&] { return server.requests(kPath).size() == 1; }));
    const std::string target = server.requests(kPath)[0].target;
    const std::string prefix = std::string(kPath) + "?act=301&data=";
    ASSERT_TRUE(target.starts_with(prefix)) << target;
    EXPECT_EQ(TarvennTool::decrypt(target.substr(prefix.size())),
              R"({"gghm":"device-1","pn":")" + TarvennPlatform::getPackageName() + R"("})");
    (void)support::waitUntil([] { return false; }, 0.2);
    EXPECT_FALSE(file->getAdVipUserSend()) << "the status must be the number 1";

    server.reply(kPath, {.body = R"({"status":1})"});
    history().sendAdVipUser();
    ASSERT_TRUE(support::waitUntil([&] { return file->getAdVipUserSend(); }));
    // Once acknowledged, a further call sends nothing: the count stays at two, the report answered
    // with a text and the one answered with a number.
    history().sendAdVipUser();
    EXPECT_FALSE(support::waitUntil([&] { return server.requests(kPath).size() > 2; }, 0.3));
}

}  // namespace
