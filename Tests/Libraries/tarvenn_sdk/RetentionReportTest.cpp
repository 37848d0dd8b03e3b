#include <fmt/format.h>

#include <atomic>
#include <limits>

#include "SdkFixture.h"
#include "base/Strings.h"
#include "engine/core/EventDispatcher.h"
#include "engine_ext/util/UrlEncodeHelper.h"
#include "support/LoopbackServer.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Retained/TarvennRetained.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

using base::Json;

/// The retention gateway on loopback: it tells the time `kServerTime`, and accepts reports while `accepting`.
class RetentionReport : public SdkFixture {
protected:
    static constexpr const char* kPath = "/remain/www/wwwroot/gateway.php";
    static constexpr long kServerTime = 1700000000;
    static constexpr int kToday = kNoon / kDay;

    RetentionReport() {
        configure("[services]\nretention=" + server.url() + "\n");
        server.on(kPath, [this](const support::LoopbackServer::Request& request) {
            if (request.query.contains("act") && request.query.at("act") == "303") {
                return support::LoopbackServer::Reply{.body = fmt::format(R"({{"data":{}}})", kServerTime)};
            }
            return support::LoopbackServer::Reply{.body = accepting ? R"({"status":1})" : R"({"status":0})"};
        });
        support::step(0);
        retained()->init();
    }

    static TarvennRetained* retained() { return TarvennRetained::getInstance(); }

    /// Waits until the gateway has had that many requests in all, and gives the answers a moment to come back.
    void settle(size_t total) {
        EXPECT_TRUE(support::waitUntil([&] { return server.requests().size() >= total; }));
        (void)support::waitUntil([] { return false; }, 0.3);
    }

    /// The retention report as the client must send it, built from the same sources.
    static std::string expectedReport(bool describeDevice, const std::string& deviceId, const std::string& words) {
        const auto device = [&](const std::string& text) { return describeDevice ? text : std::string(); };
        auto* user = gtuser2::GTUser::getInstance();
        TarvennFile* file = TarvennFile::getInstance();
        std::string country = TarvennPlatform::getCountryCode();
        if (country.empty()) country = TarvennPlatform::getDeviceCountryCode();
        Json::Array items{file->getRandomUUID(), static_cast<double>(kServerTime)};
        for (const auto& word : base::split(words, ",")) items.emplace_back(std::stoi(word));
        for (const Json& item : std::initializer_list<Json>{
                 retained()->getFirstVersionCode(), TarvennPlatform::getAppVersion(),
                 device(TarvennPlatform::getDeviceName()), device(TarvennPlatform::getDeviceResolution()),
                 device(TarvennTool::getCurrentLanguageCode()), device(country),
                 device(TarvennPlatform::getAndroidVersion()), "", deviceId, "", "", "", 0.0, ""}) {
            items.push_back(item);
        }
        for (int i = 0; i < 35; ++i) items.emplace_back(0);
        for (const int value :
             {user->getUserTotalUseCount(), user->getUserTotalUseDays(), 0, user->getUserTotalPayCount(),
              user->getUserTotalCostGems(), user->getUserTotalGotGems(), file->gLSN(), file->gLFN(), file->gASSN(),
              file->getTotalInterstitialAdClickNum(), TarvennPlatform::getTotalMemory(), file->getGameTotalTimeSec(),
              file->getMaxLevel(), file->getTotalAdShowNum(), 3}) {
            items.emplace_back(value);
        }
        EXPECT_EQ(items.size(), 76u);
        const std::string text = Json(Json::Object{{"i", items}, {"p", TarvennPlatform::getPackageName()}}).dump();
        return "act=304&data=[" + UrlEncodeHelper::url_encode(text) + "]&test=1";
    }

    support::LoopbackServer server;
    std::atomic<bool> accepting = true;
};

TEST(RetentionFigures, AStoredTotalPaidIsInThousandthsWithinAnInt) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const struct {
        float paid;
        int thousandths;
    } cases[] = {{1.5f, 1500},
                 {-0.25f, -250},
                 {3e6f, std::numeric_limits<int>::max()},
                 {-kInfinity, std::numeric_limits<int>::min()},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) EXPECT_EQ(TarvennRetained::_f2i_1000(c.paid), c.thousandths) << c.paid;
}

TEST_F(RetentionReport, TheFirstStartLearnsTheServerTimeThenPostsTheReportByteForByte) {
    retained()->setGroup1_10(3);
    retained()->applicationOnResume();
    settle(2);
    const auto requests = server.requests(kPath);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, std::string(kPath) + "?act=303&data=1&test=1");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, expectedReport(true, TarvennFile::getInstance()->getDeviceId(), "0,0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(TarvennPlatform::getLongForKey("ReturnServerLoginDate2", 0), static_cast<int>(kServerTime));
    EXPECT_EQ(TarvennPlatform::getLongForKey("ReturnIntervalSendDay2", 0), kToday) << "accepted as today's";
    EXPECT_EQ(TarvennPlatform::getIntForKey("c01_sdi", 0), 1);
    EXPECT_EQ(TarvennPlatform::getLongForKey("ReturnLastLoginDay", 0), kToday);
    EXPECT_EQ(retained()->getLoginNumForDay(kToday), 1);

    // Today's report is in: a pause sends nothing, until someone asks for a fresh one.
    retained()->applicationOnPause();
    support::runFor(1);
    EXPECT_EQ(server.requests().size(), 2u);
    retained()->resetSendDay();
    retained()->handSendRequest();
    settle(3);
    EXPECT_EQ(server.requests(kPath).at(2).body,
              expectedReport(false, TarvennFile::getInstance()->getDeviceId(), "0,0,0,0,0,0,0,0,0,0"));
}

TEST_F(RetentionReport, ANetworkNoticeReportsWithoutMarkingTodayAndWhatWasAcceptedIsNotSentAgain) {
    TarvennFile::getInstance()->setDeviceId("device-1");
    retained()->setGroup1_10(3);
    retained()->putServerLoginDate(kServerTime);
    base::WallClock::setSeconds(kNoon + kDay);
    const auto notice = [](std::string online) {
        engine::EventDispatcher::getInstance()->dispatch("NetworkOnChange", &online);
    };
    const std::string unmarked = "0,0,0,0,0,0,0,0,0,0";

    accepting = false;
    notice("1");
    settle(1);
    accepting = true;
    notice("1");
    settle(2);
    notice("0");
    support::runFor(1);
    const auto requests = server.requests(kPath);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, expectedReport(true, "device-1", unmarked)) << "a notice marks no return day";
    EXPECT_EQ(requests[1].body, requests[0].body) << "a refused report changes nothing";
    EXPECT_EQ(TarvennPlatform::getIntForKey("c01_sdi", 0), 1);
    EXPECT_EQ(TarvennPlatform::getIntForKey("c0_isgif", 0), 1);
    EXPECT_EQ(TarvennPlatform::getLongForKey("ReturnIntervalSendDay2", -1), -1) << "not counted as today's";

    retained()->applicationOnPause();
    settle(3);
    EXPECT_EQ(server.requests(kPath).at(2).body, expectedReport(false, "", "1,0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(TarvennPlatform::getLongForKey("ReturnIntervalSendDay2", -1), kToday + 1);
}

TEST_F(RetentionReport, TheDailyReportStampsItsLoginDayOnTheServersClock) {
    retained()->putServerLoginDate(kServerTime);
    base::WallClock::setSeconds(kNoon + 2 * kDay);
    retained()->enterGame();  // the install's first entry, two days after its first launch
    base::WallClock::setSeconds(kNoon + 3 * kDay);
    retained()->enterGame();
    settle(1);
    const std::string daily =
        fmt::format(R"({{"i":[{},{},0,1,1],"p":"{}"}}]&test=1)", kToday + 3,
                    static_cast<double>(kServerTime + 2 * kDay), TarvennPlatform::getPackageName());
    ASSERT_EQ(server.requests(kPath).size(), 1u);
    EXPECT_EQ(server.requests(kPath)[0].target, std::string(kPath) + "?act=305&data=[" + daily);
}

TEST_F(RetentionReport, AServerTimeAtTheLastSecondThatFitsStampsTheDailyReportWithThatSecond) {
    constexpr int64_t kLast = std::numeric_limits<int64_t>::max();
    retained()->putServerLoginDate(kLast);
    base::WallClock::setSeconds(kNoon + 2 * kDay);
    retained()->enterGame();
    base::WallClock::setSeconds(kNoon + 3 * kDay);
    retained()->enterGame();
    settle(1);
    const std::string daily = fmt::format(R"({{"i":[{},{},0,1,1],"p":"{}"}}]&test=1)", kToday + 3,
                                          Json(static_cast<double>(kLast)).dump(), TarvennPlatform::getPackageName());
    ASSERT_EQ(server.requests(kPath).size(), 1u);
    EXPECT_EQ(server.requests(kPath)[0].target, std::string(kPath) + "?act=305&data=[" + daily);
}

// The server time reply's one field, each of the values that a reply may hold in turn, through the real client: the
// time kept is the time stored, so that the next launch reads the same time.
TEST_F(RetentionReport, EveryValueOfTheServerTimeReplyIsKeptAsItIsStored) {
    const char* values[] = {
        "0",          "-0",    "-1",         "1e300", "-1e300", "3.4e38", "3e38", "9223372036854775807",
        "1e-300",     "\"7\"", "\"win\"",    "\"\"",  "null",   "true",   "[1]",  "{}",
        "4294967301", "-5",    "-2147483648"};
    std::atomic<const char*> value = values[0];
    std::atomic<size_t> asked = 0;
    server.on(kPath, [&](const support::LoopbackServer::Request& request) {
        if (request.query.contains("act") && request.query.at("act") == "303") {
            ++asked;
            return support::LoopbackServer::Reply{.body = fmt::format(R"({{"data":{}}})", value.load())};
        }
        return support::LoopbackServer::Reply{.body = R"({"status":1})"};
    });
    for (const char* each : values) {
        SCOPED_TRACE(each);
        value = each;
        retained()->putServerLoginDate(0);
        const size_t before = asked;
        retained()->saveTimeForServer();
        ASSERT_TRUE(support::waitUntil([&] { return asked > before; }));
        // The answer is in once a time is kept, or, for one refused, after a moment.
        (void)support::waitUntil([] { return retained()->getServerLoginDate() != 0; }, 0.1);
        const long kept = retained()->getServerLoginDate();
        EXPECT_EQ(kept, TarvennPlatform::getLongForKey("ReturnServerLoginDate2", 0)) << "kept " << kept;
        // A time before 1970 is no server's, and would go into every report.
        EXPECT_GE(kept, 0);
    }
}

TEST_F(RetentionReport, AnUnansweredServerTimeStoresNothingUsableAndSendsNoReport) {
    configure("");
    retained()->applicationOnResume();
    support::runFor(10);
    retained()->applicationOnPause();
    support::runFor(10);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(TarvennPlatform::getLongForKey("ReturnServerLoginDate2", -1), 0);
    EXPECT_EQ(TarvennPlatform::getLongForKey("ReturnIntervalSendDay2", -1), -1) << "never accepted";
}

TEST_F(RetentionReport, ANewDayReportsTheLastLoginDayUntilItIsAccepted) {
    retained()->putServerLoginDate(kServerTime);
    TarvennPlatform::setLongForKey("ReturnIntervalSendDay2", kToday + 10);  // no retention report in the way
    retained()->resetSendDay();
    TarvennPlatform::setLongForKey("ReturnIntervalSendDay2", kToday + 10);
    retained()->enterGame();
    base::WallClock::setSeconds(kNoon + 100);
    retained()->exitGame();
    accepting = false;
    base::WallClock::setSeconds(kNoon + 2 * kDay);
    retained()->enterGame();
    settle(1);
    const std::string daily = fmt::format(R"({{"i":[{},{},100,1,1],"p":"{}"}}]&test=1)", kToday + 2,
                                          static_cast<double>(kServerTime), TarvennPlatform::getPackageName());
    ASSERT_EQ(server.requests(kPath).size(), 1u);
    EXPECT_EQ(server.requests(kPath)[0].target, std::string(kPath) + "?act=305&data=[" + daily);
    EXPECT_EQ(TarvennPlatform::getLongForKey("ReturnLastLoginDay", 0), kToday) << "refused: the day stays";
    accepting = true;
    retained()->exitGame();
    retained()->enterGame();
    settle(2);
    EXPECT_EQ(TarvennPlatform::getLongForKey("ReturnLastLoginDay", 0), kToday + 2);
    retained()->exitGame();
    retained()->enterGame();
    support::runFor(1);
    EXPECT_EQ(server.requests(kPath).size(), 2u) << "the new day has been reported";
}

TEST_F(RetentionReport, StaysAreBookedToTheirExitDayAndQuickReturnsAreNoLogins) {
    TarvennPlatform::setLongForKey("ReturnIntervalSendDay2", kToday + 10);
    retained()->resetSendDay();
    const struct {
        long stay;
        long away;
        int seconds;
        int logins;
    } cases[] = {
        {86399, 121, 86399, 1},
        {86400, 120, 0, 0},
        {0, 121, 0, 1},
    };
    long at = kNoon + 10 * kDay;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stay);
        at += kDay * 3;
        const int exitDay = static_cast<int>((at + c.stay) / kDay);
        const int entryDay = static_cast<int>((at + c.stay + c.away) / kDay);
        base::WallClock::setSeconds(at);
        retained()->enterGame();
        const int loginsBefore = retained()->getLoginNumForDay(entryDay);
        base::WallClock::setSeconds(at + c.stay);
        retained()->exitGame();
        EXPECT_EQ(retained()->getUseSecForDay(exitDay), c.seconds);
        base::WallClock::setSeconds(at + c.stay + c.away);
        retained()->enterGame();
        EXPECT_EQ(retained()->getLoginNumForDay(entryDay) - loginsBefore, c.logins);
    }
}

}  // namespace
