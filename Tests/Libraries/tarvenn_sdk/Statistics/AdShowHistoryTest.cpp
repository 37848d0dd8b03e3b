#include <fmt/format.h>

#include "../SdkFixture.h"
#include "engine_ext/storage/SQLiteManager.h"
#include "support/LoopbackServer.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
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

    const struct { const char* name; float worth; float expected; } worths[] = {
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
    EXPECT_EQ(history().queryInterVideoShowCount(t0, t0 + 30), 5);
    EXPECT_EQ(history().queryAdShowDays(), 3);
}

TEST_F(AdShowHistory, AnAdIdUnknownToTheConfigurationStoresNothing) {
    history().recordAdShow("no-such-unit", true, 1.23456f);
    EXPECT_EQ(history().queryAdShowCount(INTERSTITIAL), 0);
}

class AdReports : public AdShowHistory {
protected:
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
    history().sendAdPositionShow("home");
    EXPECT_FALSE(support::waitUntil([&] { return !server.requests().empty(); }, 0.3)) << "the report is off";

    history().setOpenAdPositionShowAdStatistics();
    history().sendAdPositionShow("home");
    EXPECT_EQ(TarvennFile::getInstance()->getLastSendAdShowDay(), 1);
    base::WallClock::advance(kDay);
    server.replyOnce("/other/www/wwwroot/testAdPosDay.php", {.body = "0"});
    history().sendAdPositionShow("home");
    ASSERT_TRUE(support::waitUntil([&] { return server.requests().size() == 3; }));
    (void)support::waitUntil([] { return false; }, 0.2);
    EXPECT_EQ(TarvennFile::getInstance()->getLastSendAdShowDay(), 1);

    server.reply("/other/www/wwwroot/testAdPosDay.php", {.body = "1"});
    history().sendAdPositionShow("level");
    ASSERT_TRUE(support::waitUntil([&] { return TarvennFile::getInstance()->getLastSendAdShowDay() == 2; }));
    EXPECT_EQ(targets("/other/www/wwwroot/testAdPos.php"),
              (std::vector<std::string>{"/other/www/wwwroot/testAdPos.php?packname=" + package + "&pos=home_1",
                                        "/other/www/wwwroot/testAdPos.php?packname=" + package + "&pos=home_2",
                                        "/other/www/wwwroot/testAdPos.php?packname=" + package + "&pos=level_1"}));
    const std::string day = "/other/www/wwwroot/testAdPosDay.php?packname=" + package + "&times=1&spareDay=1";
    EXPECT_EQ(targets("/other/www/wwwroot/testAdPosDay.php"), (std::vector<std::string>{day, day}));
}

TEST_F(AdReports, AHeavyClickerIsReportedUntilTheGatewayAcknowledges) {
    constexpr const char* kPath = "/other/www/wwwroot/gateway.php";
    auto* file = TarvennFile::getInstance();
    file->setDeviceId("device-1");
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
    history().sendAdVipUser();
    EXPECT_FALSE(support::waitUntil([&] { return server.requests(kPath).size() > 2; }, 0.3));
}

}  // namespace
