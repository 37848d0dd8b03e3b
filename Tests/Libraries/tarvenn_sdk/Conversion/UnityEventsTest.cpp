#include <algorithm>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "../SdkFixture.h"
#include "engine/core/UserDefault.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/Conversion/UnityEventManager.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace {

using support::LoopbackServer;

constexpr const char* kPath = "/v1/events";
constexpr const char* kSessionLog = "UnityEventsSaveKey_SessionTsLog";
constexpr const char* kRevenueLog = "UnityEventsSaveKey_AdRevenueTsLog";

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

class UnityEvents : public SdkFixture {
protected:
    UnityEvents() {
        configure(fmt::format("[services]\nunity_ads={}\n", server.url()));
        settings().setStringForKey("adsource_idfa_real", "ad-1");
        settings().setIntegerForKey("UnityEventsSaveKey_InstallTime", 1234);
        server.reply(kPath, {.status = 500});
    }

    /// Makes this an install from Unity's own channel, whose events are stored until they are taken.
    static void fromUnity() {
        adsource::AdSource* record = adsource::AdSource::create();
        record->fromType = adsource::FROM_S2S;
        record->channel = "unityads";
        adsource::AdSourceUtils::getInstance()->receiveAdSource("s2s", record);
    }

    static UnityEventManager& unity() { return *UnityEventManager::GetUnityEventManager(); }

    size_t sent() const { return server.requests(kPath).size(); }
    void awaitSent(size_t count) {
        EXPECT_TRUE(support::waitUntil([&] { return sent() >= count; }));
        (void)support::waitUntil([] { return false; }, 0.2);
        EXPECT_EQ(sent(), count);
    }

    LoopbackServer server;
};

TEST_F(UnityEvents, TheQueryCarriesTheEventAndTheEncodedIds) {
    unity().SaveActData("camp&1", "gamer 2", "game3");
    const std::string package = TarvennPlatform::getPackageName();
    const SessionEvent_st session{"ad-9", 1, "android", package, 100, 50, 1};
    EXPECT_EQ(unity().FormatSessionUrl(&session),
              server.url(kPath) +
                  "?aid=ad-9&tracking_enabled=1&campaign_id=camp%261&game_id=game3&platform=android&store_id=" +
                  package + "&event=session&ts=100&install_ts=50&was_conversion_attributed=1&gamer_id=gamer+2");

    const struct {
        std::string id;
        std::string platform;
        float revenue;
        const char* expected;
    } cases[] = {
        {"", "android", 0.00125f, "?tracking_enabled=1&"},
        {"ad-9", "ios", 0.0000125f, "?ifa=ad-9&"},
    };
    for (const auto& c : cases) {
        const PurchaseEvent_st revenue{c.id, 1, c.platform, "store", c.revenue, "USD", 100, 50, 1};
        const std::string url = unity().FormatAdRevenueUrl(&revenue);
        EXPECT_THAT(url, testing::HasSubstr(server.url(kPath) + c.expected));
        EXPECT_THAT(url, testing::HasSubstr("&event=ad_revenue&value=" + to_string_unityonly(c.revenue) +
                                            "&currency=USD&ts=100&"));
    }
    EXPECT_EQ(to_string_unityonly(0.0000125f), "1.25e-05");
    EXPECT_EQ(to_string_unityonly(0.00125f), "0.00125");
}

TEST_F(UnityEvents, ThePlatformsIdsReachTheEndpointAsThemselves) {
    const SessionEvent_st session{"ad&x=1", 1, "android", "store #id", 100, 50, 1};
    const PurchaseEvent_st revenue{"ad&x=1", 1, "ios", "store #id", 0.5f, "US&D", 100, 50, 1};
    unity().SaveActData("c", "g", "1");
    server.reply(kPath, {.body = "ok"});
    unity().SendSessionEvent(&session, nullptr);
    unity().SendAdRevenueEvent(&revenue, nullptr);
    awaitSent(2);
    for (const auto& request : server.requests(kPath)) {
        SCOPED_TRACE(request.target);
        const bool isSession = request.query.at("event") == "session";
        EXPECT_EQ(request.query.at(isSession ? "aid" : "ifa"), "ad&x=1");
        EXPECT_EQ(request.query.at("store_id"), "store #id");
        EXPECT_FALSE(request.query.contains("x"));
        EXPECT_EQ(request.query.at("gamer_id"), "g") << "nothing after the store id is lost";
        if (!isSession) {
            EXPECT_EQ(request.query.at("currency"), "US&D");
        }
    }
}

TEST_F(UnityEvents, NothingIsSentWithoutTheIdsButAUnityInstallStoresItsSessions) {
    fromUnity();
    unity().SendSessionEventByAuto();
    awaitSent(0);
    EXPECT_EQ(unity().getSessionRecords(), std::vector<std::string>{std::to_string(kNoon)});
    EXPECT_EQ(settings().getStringForKey(kSessionLog), std::to_string(kNoon) + "*");
}

TEST_F(UnityEvents, AStoredSessionStaysUntilTheEndpointAnswers200AndSurvivesARestart) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    // A lock that a server thread holds at the fork, the sanitizers' own allocator lock among them, stays held in the
    // child for good: under the sanitizers the child hung now and then.
    GTEST_SKIP() << "the first run is a child forked while the loopback server's threads run";
#endif
    support::runInChildProcess([] {
        fromUnity();
        unity().SendSessionEventByAuto();
        base::WallClock::advance(10);
        unity().SendSessionEventByAuto();
        std::_Exit(testing::Test::HasFailure());
    });
    EXPECT_EQ(settings().getStringForKey(kSessionLog), fmt::format("{}*{}*", kNoon, kNoon + 10));

    fromUnity();
    unity().SaveActData("c", "g", "1");
    EXPECT_EQ(unity().getSessionRecords().size(), 2u);
    unity().scanUnityEventLogSend();
    awaitSent(2);
    EXPECT_EQ(unity().getSessionRecords().size(), 2u) << "a failure keeps them";

    // One answer is held back: while it is under way a scan sends only the other.
    server.replyOnce(kPath, {.stall = true});
    server.reply(kPath, {.body = "ok"});
    unity().scanUnityEventLogSend();
    EXPECT_TRUE(support::waitUntil([&] { return sent() == 4 && unity().getSessionRecords().size() == 1; }));
    unity().scanUnityEventLogSend();
    awaitSent(4);
    ASSERT_EQ(server.requests(kPath).size(), 4u);
    EXPECT_THAT(server.requests(kPath)[2].target, testing::HasSubstr("&event=session&ts="));
    EXPECT_EQ(server.requests(kPath)[2].query.at("install_ts"), "1234");
}

TEST_F(UnityEvents, RevenueIsRolledUpEveryFiveMinutesAndSentOldestFirst) {
    fromUnity();
    unity().SaveActData("c", "g", "1");
    server.reply(kPath, {.body = "ok"});
    unity().UnityPurchaseEventCountEcpm(1.0f);
    unity().UnityPurchaseEventCountEcpm(0.25f);
    UnityEventManager::scanUnityEventRevenue();
    support::runFor(3.1);
    awaitSent(1);
    const auto query = server.requests(kPath).at(0).query;
    EXPECT_EQ(query.size(), 13u) << server.requests(kPath).at(0).target;
    EXPECT_EQ(query.at("event"), "ad_revenue");
    EXPECT_EQ(query.at("value"), "0.00125");
    EXPECT_EQ(query.at("currency"), "USD");
    EXPECT_TRUE(support::waitUntil([&] { return unity().getAdRevenueRecords().empty(); }));
    EXPECT_EQ(unity().getRevenueSum(), 0);

    unity().UnityPurchaseEventCountEcpm(2.0f);
    support::runFor(60);
    EXPECT_EQ(sent(), 1u) << "the next roll-up waits for 300 s since the last";
    support::runFor(241);
    awaitSent(2);
    EXPECT_EQ(settings().getStringForKey(kRevenueLog), "[]");
}

TEST_F(UnityEvents, AStoredRollUpSecondFarInThePastRollsUpAtOnce) {
    // The least int, from a damaged store: now minus it is beyond an int.
    settings().setIntegerForKey("UnityEventsSaveKey_AdRevenueOldTime", std::numeric_limits<int>::min());
    fromUnity();
    unity().SaveActData("c", "g", "1");
    server.reply(kPath, {.body = "ok"});
    unity().UnityPurchaseEventCountEcpm(2.0f);
    UnityEventManager::scanUnityEventRevenue();
    support::runFor(3.1);
    awaitSent(1);
    ASSERT_EQ(sent(), 1u);
    EXPECT_EQ(server.requests(kPath).at(0).query.at("value"), "0.002");
    EXPECT_GE(settings().getIntegerForKey("UnityEventsSaveKey_AdRevenueOldTime"), kNoon) << "it is now";
}

TEST_F(UnityEvents, StoredRevenueIsReadBackUnlessTheLogIsTooLong) {
    support::runInChildProcess([] {
        settings().setStringForKey(kRevenueLog, "[[1,0.5]," + std::string(3000, ' ') + "]");
        EXPECT_TRUE(unity().getAdRevenueRecords().empty());
        std::_Exit(testing::Test::HasFailure());
    });
    settings().setStringForKey(kRevenueLog, "[[300,0.5],[100,0.25],[300,0.75],[7]]");
    EXPECT_EQ(unity().getAdRevenueRecords(), (std::map<long, float>{{100, 0.25f}, {300, 0.75f}}));
}

TEST_F(UnityEvents, ARevenueRecordPast2038IsKeptAsTheMomentItWasAcrossALaunch) {
    // In this process, as a child forked while the loopback server's threads run can hang under the sanitizers: the
    // store is read again as a launch reads it.
    fromUnity();
    // 03:14:10 UTC on 2038-01-19, two seconds past the last of signed 32 bits, and in 2106 past unsigned 32 bits too.
    for (const int64_t second : {int64_t{2'147'483'650}, int64_t{4'296'888'000}}) {
        SCOPED_TRACE(second);
        settings().setStringForKey(kRevenueLog, "");
        unity().readUnityEventRecordAdRevenue();
        base::WallClock::setSeconds(second);
        unity().setNewEventRecordAdRevenue(second, 0.5f);
        EXPECT_EQ(settings().getStringForKey(kRevenueLog), fmt::format("[[{},0.5]]", second));
        unity().readUnityEventRecordAdRevenue();
        EXPECT_EQ(unity().getAdRevenueRecords(), (std::map<long, float>{{second, 0.5f}}));
    }
    // What an earlier version wrote at 03:14:10, wrapped in 32 bits, read then.
    base::WallClock::setSeconds(2'147'483'660);
    settings().setStringForKey(kRevenueLog, "[[-2147483646,0.25]]");
    unity().readUnityEventRecordAdRevenue();
    EXPECT_EQ(unity().getAdRevenueRecords(), (std::map<long, float>{{2'147'483'650, 0.25f}}));
}

TEST_F(UnityEvents, StoredRecordsThatWereNeverWrittenAreDroppedWithALineAndTheRestClear) {
    settings().setStringForKey(kSessionLog, "abc*007**-0*0*-5*100*");
    settings().setStringForKey(kRevenueLog,
                               R"([[0,0.5],[-3,0.25],["5",0.1],[1.5,0.2],[7,"x"],[-4294967296,0.3],[600,0.75]])");
    const support::LogCapture log;
    EXPECT_EQ(unity().getSessionRecords(), std::vector<std::string>{"100"});
    EXPECT_EQ(unity().getAdRevenueRecords(), (std::map<long, float>{{600, 0.75f}}));
    EXPECT_EQ(log.count("is no second, and is dropped"), 6);
    EXPECT_EQ(log.count("is not one that was written, and is dropped"), 6);

    fromUnity();
    unity().SaveActData("c", "g", "1");
    server.reply(kPath, {.body = "ok"});
    unity().scanUnityEventLogSend();
    UnityEventManager::scanUnityEventRevenue();
    support::runFor(3.1);
    awaitSent(2);
    std::vector<std::string> sentSeconds;
    for (const auto& request : server.requests(kPath)) sentSeconds.push_back(request.query.at("ts"));
    std::ranges::sort(sentSeconds);
    EXPECT_EQ(sentSeconds, (std::vector<std::string>{"100", "600"}));
    EXPECT_TRUE(support::waitUntil(
        [&] { return unity().getSessionRecords().empty() && unity().getAdRevenueRecords().empty(); }));
}

}  // namespace
