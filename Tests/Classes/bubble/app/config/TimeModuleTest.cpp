/*
 * Drives the server clock through failed, late and outdated answers, and checks the calendar
 * helpers beside it. The wall clock is set by hand, so the server's time can be followed as an
 * answer plus the seconds passed since. Requests go either to a loopback server or to a responder
 * that counts them, and time moves only as far as a test ticks or steps it.
 */
#include "bubble/app/config/TimeModule.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

#include "base/Clock.h"
#include "bubble/app/config/CoreFunc_User.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/Sandbox.h"
#include "support/Time.h"

using base::WallClock;

namespace {

constexpr int64_t kMonday = 1704067200;  // 2024-01-01 00:00:00
constexpr char kGateway[] = "/remain/www/wwwroot/gateway.php";

TEST(TimeModule, RetriesUntilTheServerGivesItsTime) {
    support::LoopbackServer server;
    // The single replies are used up in order before the standing one. The first has a usable body
    // but status 500, so the HTTP status must be judged first; the second gives its status as the
    // string "1" where the number 1 is needed.
    server.replyOnce(kGateway, {.status = 500, .body = R"({"status":1,"data":5})", .headers = {}});
    server.replyOnce(kGateway, {.body = R"({"status":"1","data":5})", .headers = {}});
    server.reply(kGateway, {.body = R"({"status":1,"data":1800000000})", .headers = {}});
    support::writeAsset("app.txt", "version=3\n[services]\nretention=" + server.url() + "\n");
    const support::LogCapture log(base::LogLevel::Info);
    WallClock::setSeconds(kMonday);

    TimeModule* clock = TimeModule::getInstance();
    clock->timeTick(0);
    for (const char* failure : {"基本http通信不成功", "自己协议通信数据格式错误"}) {
        ASSERT_TRUE(support::waitUntil([&] { return log.count(failure) == 1; }));
        EXPECT_FALSE(clock->isServerTimeOK());
        // Lets the wait before the next try run out; without it the following answer would not be
        // fetched.
        support::step(5);
    }
    ASSERT_TRUE(support::waitUntil([&] { return clock->isServerTimeOK(); }));
    WallClock::advance(7);
    EXPECT_EQ(clock->getServerTime(), 1800000007);
    EXPECT_EQ(server.requests().back().target, std::string(kGateway) + "?act=302&data=1&test=1");
}

TEST(TimeModule, AsksOnScheduleAndAfterAJumpOfTheClock) {
    support::writeAsset("app.txt", "version=3\n[services]\nretention=http://time.invalid\n");
    int requests = 0;
    engine::HttpClient::getInstance()->setResponder([&](const engine::HttpRequest&) {
        ++requests;
        return engine::HttpResponse();
    });
    TimeModule* clock = TimeModule::getInstance();
    const auto requestsDuring = [&](int seconds) {
        requests = 0;
        for (int i = 0; i < seconds; ++i) {
            clock->timeTick(1);
            support::runFor(1, 0.25f);
        }
        return requests;
    };
    // An empty response counts as a failure, so each round costs four requests. The second round
    // falls wholly within the 60 seconds after the first 360.
    EXPECT_EQ(requestsDuring(360), 4);  // one, and three retries
    EXPECT_EQ(requestsDuring(60), 4);

    clock->onServerTime(kMonday);
    int notices = 0;
    // Listens only after onServerTime, so that the one notice counted is the loss of the time and
    // not its arrival.
    const engine::ScopedListener listener("CustomEvent_ServerTimeStatusChanged", [&](auto&) { ++notices; });
    WallClock::advance(178);
    EXPECT_EQ(requestsDuring(4), 0);
    WallClock::advance(-181);
    EXPECT_EQ(requestsDuring(4), 1);
    EXPECT_FALSE(clock->isServerTimeOK());
    EXPECT_EQ(notices, 1);
}

TEST(TimeModule, NeverTakesAnOlderServerTimeEvenAfterARestart) {
    WallClock::setSeconds(kMonday);
    // The newer time is learnt in another process, so this one's singleton can know of it only
    // from what was stored. That is why kMonday + 100 is answered with kMonday + 5000.
    support::runInChildProcess([] { TimeModule::getInstance()->onServerTime(kMonday + 5000); });
    TimeModule* clock = TimeModule::getInstance();
    EXPECT_EQ(clock->getServerTime(), kMonday);
    clock->onServerTime(kMonday + 100);
    EXPECT_EQ(clock->getServerTime(), kMonday + 5000);

    clock->requestServerTimeimmediately(true);
    clock->setDebugMode(true);
    EXPECT_TRUE(clock->isServerTimeOK());
    EXPECT_EQ(clock->getServerTime(), kMonday);
}

TEST(TimeModule, SplitsDatesAndDurations) {
    TimeModule::Date date;
    TimeModule::getTimeDate(kMonday + 90062, &date);
    EXPECT_THAT(date, testing::FieldsAre(2024, 1, 2, 1, 1, 2, 2));

    int d = 0, h = 0, m = 0, s = 0;
    TimeModule::formatTime(93784, d, h, m, s);
    EXPECT_EQ(std::tuple(d, h, m, s), std::tuple(1, 2, 3, 4));
    TimeModule::formatTime(93784, h, m, s);
    EXPECT_EQ(h, 26);
    // A negative duration keeps its whole days, -93784 / 86400 = -1, and the smaller units become
    // 0.
    TimeModule::formatTime(-93784, d, h, m, s);
    EXPECT_EQ(std::tuple(d, h, m, s), std::tuple(-1, 0, 0, 0));

    // Midnight on Monday already belongs to the new week: a second earlier the week ends at
    // kMonday, at kMonday itself seven days later.
    EXPECT_EQ(CoreFunc::getWeekendTime(kMonday - 1), kMonday);
    EXPECT_EQ(CoreFunc::getWeekendTime(kMonday), kMonday + 7 * 86400);
}

// The week ends at local midnight also in a week whose clock changes, where a day is not 86,400 s long.
TEST(TimeModule, AWeekEndsAtLocalMidnightAcrossAClockChange) {
    // Copied into a string because setenv may invalidate the pointer from getenv. An unset zone is
    // kept as "" and removed again at the end. The checks between are EXPECTs, so a failure still
    // reaches the restoring code.
    const std::string previous = std::getenv("TZ") ? std::getenv("TZ") : "";
    setenv("TZ", "America/New_York", 1);
    tzset();
    // Friday noon to Monday midnight is normally 60 hours. Here it is 212400 s = 59 hours in March
    // and 219600 s = 61 in November, so adding whole days of 86400 s would miss midnight by an
    // hour.
    const struct {
        int64_t time;
        int64_t monday;
    } cases[] = {
        {1709917200, 1710129600},  // Fri 8 March 2024, 12:00 EST: clocks go forward on Sunday; Mon 11 March, 00:00 EDT
        {1730476800,
         1730696400},  // Fri 1 November 2024, 12:00 EDT: clocks go back on Sunday; Mon 4 November, 00:00 EST
        {1704171600, 1704690000},  // Tue 2 January 2024, 00:00 EST, a week without a change; Mon 8 January
    };
    for (const auto& c : cases) EXPECT_EQ(CoreFunc::getWeekendTime(c.time), c.monday) << c.time;
    if (previous.empty()) {
        unsetenv("TZ");
    } else {
        setenv("TZ", previous.c_str(), 1);
    }
    tzset();
}

TEST(TimeModule, NoTimeHasPassedSinceAnUnknownFirstLogin) {
    WallClock::setSeconds(kMonday);
    // Nothing is stored yet. Taking the missing login as 0 would give all the seconds since 1970.
    EXPECT_EQ(CoreFunc::getDurationFromFirstLogin(), 0);
    engine::UserDefault::getInstance()->setIntegerForKey("UserData_FirstLogin", kMonday - 30);
    EXPECT_EQ(CoreFunc::getDurationFromFirstLogin(), 30);
}

}  // namespace
