/*
 * Checks the behaviour reports the SDK sends to the statistics gateway: 501 for the user, 502 for
 * the login and 503 for a level play. The fixture points the gateway at a loopback server,
 * switches reporting on and holds the clocks still, so times in a report can be compared exactly.
 * A test triggers a report, calls settle() with the number of requests it expects, and then reads
 * them decoded from reports(). Both count from _seen, and reports() moves it on, so settle() must
 * come first.
 */
#include <algorithm>

#include <fmt/format.h>

#include "SdkFixture.h"
#include "base/Clock.h"
#include "support/LoopbackServer.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennLevelStatistics.h"
#include "tarvenn_sdk/TarVennClass/UserBehavior/UserBehaviorData.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

using base::Json;

/// The behaviour switch on, and the statistics gateway on loopback.
class UserBehavior : public SdkFixture {
protected:
    static constexpr const char* kPath = "/other/www/wwwroot/gateway.php";

    UserBehavior() {
        configure("[services]\nstatistics=" + server.url() + "\n");
        server.reply("*", {.body = "{}"});
        TarvennSdk::getInstance()->setIsUserBehaviorData(true);
        // From here the clocks move only with the steps, so shots last exactly what the test lets pass. They stop at
        // a whole millisecond, since a step of 1/60 s moves them by a little more than it and shots count whole ones.
        base::WallClock::advance(0);
        base::MonotonicClock::advance(0);
        // Moves on to the next whole millisecond: 250 microseconds past one gives a step of 750. A
        // clock already on one moves by a full millisecond.
        base::MonotonicClock::advance(static_cast<double>(1000 - base::MonotonicClock::nowUs() % 1000) / 1e6);
    }

    /// The reports that reached the gateway since the last call, as act and decoded JSON text.
    std::vector<std::pair<std::string, std::string>> reports() {
        std::vector<std::pair<std::string, std::string>> found;
        const auto requests = server.requests();
        for (size_t i = _seen; i < requests.size(); ++i) {
            const std::string& target = requests[i].target;
            EXPECT_EQ(target.rfind(kPath, 0), 0u) << target;
            // The 6 is the length of "&data=", and the 7 taken off below is the length of
            // "&test=1", which ends the target. The data lies between them.
            const size_t data = target.find("&data=") + 6;
            EXPECT_TRUE(target.ends_with("&test=1")) << target;
            found.emplace_back(target.substr(target.find("act=") + 4, 3),
                               TarvennTool::decrypt(target.substr(data, target.size() - data - 7)));
        }
        // Requests handed out once are passed over by the next call.
        _seen = requests.size();
        return found;
    }

    /// Lets the requests reach the gateway, and gives their answers a moment to come back.
    void settle(size_t expected) {
        // Waits until the requests not yet read reach the expected number. The second wait has a
        // condition that never holds, so it lasts its full time; an answer can be handled in it,
        // and a request too many can arrive.
        EXPECT_TRUE(support::waitUntil([&] { return server.requests().size() >= _seen + expected; }));
        (void)support::waitUntil([] { return false; }, kAnswerWait);
    }

    static constexpr double kAnswerWait = 0.3;

    static UserBehaviorData* behavior() { return UserBehaviorData::getInstance(); }

    support::LoopbackServer server;

private:
    size_t _seen = 0;
};

TEST_F(UserBehavior, TheUserReportCarriesTheDeviceUntilTheGatewayConfirmsItWithTheNumberOne) {
    TarvennFile* file = TarvennFile::getInstance();
    const int firstLaunch = file->getFirstLaunchSec();
    const std::string device = fmt::format("{},{},{},{},{}", TarvennPlatform::getDeviceName(),
                                           TarvennPlatform::getDeviceResolution(), TarvennPlatform::getAndroidVersion(),
                                           TarvennTool::getCurrentLanguageCode(), TarvennPlatform::getCountryCode());
    server.reply("*", {.body = R"({"status":"1"})"});
    behavior()->sendUserInfo();
    settle(1);
    auto sent = reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "501");
    const long now = TarvennTool::getCurTimeSec();
    // The doubled braces are fmt's way to write one. usInfo holds the time now, the number of
    // logins, the seconds since the first launch, the total game and level times, the highest
    // level and, last, the second-day flag, which is still 0.
    EXPECT_EQ(
        sent[0].second,
        fmt::format(R"({{"createTime":{},"deviceInfo":"{}","firstVersion":{},"packname":"{}",)"
                    R"("usInfo":"{},{},{},{},{},{},0","uuid":"{}"}})",
                    firstLaunch, device, TarvennUserData::getFirstAppVersion(), TarvennPlatform::getPackageName(), now,
                    TarvennUserData::getLoginGameNum(), now - firstLaunch, TarvennUserData::getGameTotalTimeSec(),
                    TarvennUserData::getLevelTotalTimeSec(), file->getMaxLevel(), file->getRandomUUID()));
    EXPECT_FALSE(file->isDeviceInfoSendFinished()) << "a status text is not the number";

    server.reply("*", {.body = R"({"status":1})"});
    behavior()->sendUserInfo();
    EXPECT_TRUE(support::waitUntil([&] { return file->isDeviceInfoSendFinished(); }));
    // Reading the second report here also moves _seen past it, so that settle(1) below waits for
    // the third.
    EXPECT_NE(reports().at(0).second.find("deviceInfo"), std::string::npos);
    behavior()->sendUserInfo();
    settle(1);
    EXPECT_EQ(reports().at(0).second.find("deviceInfo"), std::string::npos);
}

TEST_F(UserBehavior, TheSecondDayFlagIsDecidedByTheFirstReturnOnALaterDay) {
    TarvennFile* file = TarvennFile::getInstance();
    // Rounds the first launch down to the start of its UTC day, so the rows test the exact second
    // at which the next day begins.
    const long firstDay = file->getFirstLaunchSec() / kDay * kDay;
    const struct {
        long at;
        int reported;
        int stored;
    } cases[] = {
        {firstDay + kDay - 1, 0, -2},  // still the first day: open
        {firstDay + kDay, 1, 1},       // the next day
        {firstDay + 5 * kDay, 1, 1},   // decided: reported as stored
    };
    for (const auto& c : cases) {
        base::WallClock::setSeconds(c.at);
        behavior()->sendUserInfo();
        settle(1);
        const std::string report = reports().at(0).second;
        const std::string usInfo = Json::parse(report)["usInfo"].asString();
        // The flag is the last character of usInfo. Undecided and "no" are both reported as 0, and
        // only the stored value, -2 or 0, tells them apart.
        EXPECT_EQ(usInfo.back() - '0', c.reported) << c.at;
        EXPECT_EQ(file->getIs2DayLoginUser(), c.stored) << c.at;
    }
    // Opens the decision again, so that the next report is once more the first return, this time
    // two days after the first.
    file->setIs2DayLoginUser(-2);
    base::WallClock::setSeconds(firstDay + 2 * kDay);
    behavior()->sendUserInfo();
    settle(1);
    EXPECT_EQ(Json::parse(reports().at(0).second)["usInfo"].asString().back(), '0');
    EXPECT_EQ(file->getIs2DayLoginUser(), 0) << "a first return after the second day is no";
}

TEST_F(UserBehavior, TheLoginReportGoesOnlyInRunsThatBeganAtAnEarlyLevel) {
    // Passing false does not arm the run, so this call sends nothing; the call with true below
    // arms it.
    behavior()->sendGameOutInfo(false);
    behavior()->setStartButtonTimeMsec(1500);
    behavior()->addClickNumBeforeStartButton();
    behavior()->setStartButtonTimeMsec(2000);
    behavior()->setSkipStartAnimPosition(3);
    behavior()->sendGameOutInfo(true);
    settle(1);
    auto sent = reports();
    ASSERT_EQ(sent.size(), 1u) << "nothing before the run was armed";
    EXPECT_EQ(sent[0].first, "502");
    const Json login = Json::parse(sent[0].second);
    // The first start time, 1500, is kept and the later 2000 is ignored. The click came after the
    // start button and is not counted, hence the 0 behind it. The 3 is the position at which the
    // animation was skipped.
    EXPECT_EQ(login["loginInfo"].asString(),
              fmt::format("1500,0,3,0,{}", TarvennUserData::getInstance()->getCurPlayGameTimeSec()));
    EXPECT_EQ(login["loginId"], TarvennUserData::getLoginGameNum());
    // Level 11 is no longer an early one, yet the report still goes, even with false, because the
    // run was armed before.
    TarvennFile::getInstance()->setMaxLevel(11);
    behavior()->sendGameOutInfo(false);
    settle(1);
    EXPECT_EQ(reports().size(), 1u) << "armed for the whole run";
}

TEST_F(UserBehavior, NothingGoesWhileTheSwitchIsOffOrForAnotherLevelType) {
    for (const auto& [on, type] : {std::pair{false, 6}, {true, 5}}) {
        TarvennSdk::getInstance()->setIsUserBehaviorData(on);
        behavior()->setGameLevelType(type);
        behavior()->sendUserInfo();
        behavior()->sendGameOutInfo(true);
        behavior()->sendPlayLevelInfo();
    }
    // Gives a request sent by mistake the time to arrive before the server is found empty.
    support::runFor(1);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UserBehavior, ALevelPlayReportListsEachShotAndTheOutcome) {
    TarvennUserData::setCurLevel(3);
    // The level reports mark the level as entered before they call the SDK's hook.
    TarvennLevelStatistics::getInstance()->setCurEnterLevelTimeSec(static_cast<int>(TarvennTool::getCurTimeSec()));
    auto* sdk = TarvennSdk::getInstance();
    // The report at the start of a level has no shots before the "@" and five zeros for the
    // outcome behind it.
    sdk->levelStart(3);
    settle(1);
    const int play = TarvennUserData::getPlayNumForLevel(3);
    EXPECT_EQ(reports().at(0).second,
              fmt::format(R"({{"createTime":{},"loginId":{},"lvId":3,"lvInfo":"@0,0,0,0,0",)"
                          R"("packname":"{}","playId":{},"uuid":"{}"}})",
                          TarvennUserData::getCurEnterLevelTimeSec(), TarvennUserData::getLoginGameNum(),
                          TarvennPlatform::getPackageName(), play, TarvennFile::getInstance()->getRandomUUID()));
    for (int shot = 0; shot < 2; ++shot) {
        sdk->levelShootStart();
        behavior()->addCurMoveTimeMsecString(250);
        behavior()->addCurMoveTimeMsecString(300);
        // The touched area is kept as its lowest and highest corner, each coordinate taken
        // separately and cut to a whole number. (120.7, 300.2) and (80.1, 310.9) give 80,300 and
        // 120,310.
        behavior()->setCurAreaVec2({120.7f, 300.2f});
        behavior()->setCurAreaVec2({80.1f, 310.9f});
        behavior()->addCurClickSwapNum();
        behavior()->setCurShootDropNum(4);
        // Half a second on the held clock makes each shot last exactly 500 ms, and the level one
        // second in all.
        support::runFor(0.5);
        sdk->levelShootEnd();
    }
    sdk->levelEnd(3, 1);
    settle(2);
    auto sent = reports();
    // The two go at once, so the gateway may see either first.
    std::ranges::sort(sent, std::greater{});
    ASSERT_EQ(sent.size(), 2u) << "the level play and the user; this run was never armed for the login report";
    EXPECT_EQ(sent[0].first, "503");
    // Each shot gives its number, its length and the two move times, then behind an "@" the two
    // corners of the area, the one swap and the drop number 4 among zeros. The last "@" separates
    // the shots from the outcome.
    const std::string shots = "1,500,250,300@80,300,120,310,1,0,0,4,0,2,500,250,300@80,300,120,310,1,0,0,4,0@";
    EXPECT_EQ(Json::parse(sent[0].second)["lvInfo"].asString(), shots + "1,1,0,0,0")
        << "won after a second in the level";
    EXPECT_EQ(sent[1].first, "501");
    // Without a touch, the area stays at its reset corners.
    EXPECT_EQ(behavior()->getCurAreaMinVec2(), engine::Vec2(10000, 10000));

    TarvennUserData::setCurLevel(11);
    behavior()->sendPlayLevelInfo();
    // No shots were recorded under this play number, so only the separator is left.
    EXPECT_EQ(behavior()->getLevelInfoForShootStep(3, 2 + play), "@");
    support::runFor(1);
    EXPECT_TRUE(reports().empty()) << "levels past 10 are not reported";
}

TEST_F(UserBehavior, AnUnsetGatewayIsAskedNothing) {
    // The loopback server keeps running, so a request to the address set before would still be
    // noticed.
    configure("");
    behavior()->sendUserInfo();
    support::runFor(12);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(TarvennFile::getInstance()->isDeviceInfoSendFinished());
}

}  // namespace
