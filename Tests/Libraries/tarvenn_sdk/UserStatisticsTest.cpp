/*
 * Checks the usage statistics from the calendar arithmetic up to the upload. The first tests take
 * the day counting and the text forms of a day and of a user by themselves. The UserStatistics
 * fixture then drives the GTUser singleton: setup() starts the recording, onPause() and onResume()
 * bound the time played, and the result is read back from UserDefault or from the requests a
 * loopback server received. Uploads need an install that is in the sample, which sampleAndAnswer()
 * arranges together with the server's answer. Days are numbered 0 to 729 from the first login, and
 * the tests reach them by moving base::WallClock.
 */
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "SdkFixture.h"
#include "base/Strings.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "tarvenn_sdk/TarVennClass/GTUser/DayCount.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTDataRecord.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Retained/DeviceIdUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthDataUtils.h"
#include "tarvenn_sdk/TarVennClass/net/GameToolNet.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

using base::Json;
using base::WallClock;
using namespace gtuser2;

namespace {

TEST(DayCount, CountsFrom1900) {
    // The result is the days before the first of the month. March 1900 gives 31 + 28 = 59, as 1900
    // was no leap year; March 1904 gives 4 * 365 + 31 + 29 = 1520. A month below 1 counts as
    // January. Past December each further month adds 30 days: month 13 is 45290 + 366 = 45656 and
    // month 14 is 45686. A year before 1900 adds no year part, so May 1899 is 120.
    for (const auto& [year, month, days] : {std::tuple{1900, 3, 59},
                                            {1904, 3, 1520},
                                            {2000, 3, 36584},
                                            {2024, -3, 45290},
                                            {2024, 13, 45656},
                                            {2024, 14, 45686},
                                            {1899, 5, 120}}) {
        EXPECT_EQ(daysTo19000101(year, month), days) << year << "-" << month;
    }
    // February follows the century rule, and a month outside 1 to 12 has 30 days.
    for (const auto& [year, month, days] : {std::tuple{2000, 2, 29}, {1900, 2, 28}, {2023, 13, 30}, {2023, 0, 30}})
        EXPECT_EQ(daysInMonth(year, month), days) << year << "-" << month;
    EXPECT_EQ(daysInYear(2100), 365);
    EXPECT_EQ(daysInYear(2000), 366);
    constexpr long kNewYear2024 = 1704067200;
    // The midnight tested is the one in UTC, so the two numbers hold where local time is UTC.
    EXPECT_EQ(localDayTo19000101(kNewYear2024), 45290);
    EXPECT_EQ(localDayTo19000101(kNewYear2024 - 1), 45289);
}

TEST(DayCount, AnyYearAndMonthOfAnIntCountsByTheSameRuleWithinAnInt) {
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    // The years go beyond 16 bits and below zero, and the leap rule holds throughout: 33000
    // divides by 100 but not by 400 and has 365 days, while 40000 divides by 400 and has 366.
    for (const auto& [year, days] :
         {std::pair{33000, 365}, {32768, 366}, {40000, 366}, {-4, 366}, {-1, 365}, {kLeast, 366}})
        EXPECT_EQ(daysInYear(year), days) << year;
    EXPECT_EQ(daysInMonth(32768, 2), 29);
    EXPECT_EQ(daysInMonth(33000, 2), 28);
    for (const auto& [year, month, days] : {std::tuple{32768, 1, 11274305},
                                            {32768, 3, 11274365},
                                            {10000, 1, 2958464},
                                            {kLeast, 3, 60},  // no year part before 1900, and a leap year by the rule
                                            {2024, kLeast, 45290},
                                            {2024, kMost, kMost},  // a month count past an int's days stops there
                                            {kMost, 1, kMost}}) {
        EXPECT_EQ(daysTo19000101(year, month), days) << year << "-" << month;
    }
}

// A record's number counts on from the last one stored: one stored below zero, which no record is given, starts the
// numbers again at 1 with a line, where it was counted on from the damage.
using UserStatisticsRecords = SdkFixture;

TEST_F(UserStatisticsRecords, ARecordNumberStoredBelowZeroStartsAgainAtOne) {
    auto& settings = *engine::UserDefault::getInstance();
    // Item and purchase records have a counter each, and both are damaged here.
    for (const char* key : {"user_data_gt_autIndex_prop_202", "user_data_gt_autIndex_purchase_202"}) {
        settings.setIntegerForKey(key, std::numeric_limits<int>::min());
    }
    const support::LogCapture log;
    EXPECT_EQ(GTDataProp::create({}, 1, 1, {}).autoIndex, 1);
    EXPECT_EQ(GTDataPurchase::create({}, 1, 0.99f, {}).autoIndex, 1);
    // The restarted counter was stored, so the next record gets 2 and no second line is logged.
    EXPECT_EQ(GTDataProp::create({}, 1, 1, {}).autoIndex, 2);
    EXPECT_EQ(log.count("The count of user_data_gt_autIndex_prop_202 is stored as -2147483648"), 1);
    EXPECT_EQ(log.count("The count of user_data_gt_autIndex_purchase_202 is stored as -2147483648"), 1);
}

TEST(GTDataDay, ReadsItsTextFormAndPassesOverWhatIsBroken) {
    const char* whole = "1,125,1,2,3,4,5,6,0.990,7,8,7*1*63|8*0*0,a*5*4*3*2*1|b*1*0*0*0*0,5*0";
    // A damaged entry costs itself, not the day. "12*2" gets its missing third number as 0, the
    // empty entry and "3" are dropped, and "1*2*40*9", with one number too many, keeps two.
    // Placement "a" is completed with a 0, "b*1" is dropped, and the last field, a lone 7, becomes
    // N. A day whose first field is 0, or with 13 fields instead of 14, is written as empty text.
    for (const auto& [text, rewritten] : {
             std::pair{whole, whole},
             {"1,0,0,0,0,0,0,0,0,0,0,12*2||3|1*2*40*9,a*1*2*3*4|b*1,7",
              "1,0,0,0,0,0,0,0,0.000,0,0,12*2*0|1*2*0,a*1*2*3*4*0,N"},
             {"0,9,0,0,0,0,0,0,0,0,0,N,N,N", ""},
             {"1,9,0,0,0,0,0,0,0,0,N,N,N", ""},
         }) {
        EXPECT_EQ(GTDataDay::create(text).toJsonString(), rewritten);
    }
    GTDataDay day;
    // The star would split the entry, so it is taken out of the name. A take-back without an
    // earlier count makes an entry that stays at 0 and does not go negative.
    day.cancelDisplayPlacement("never*seen");
    EXPECT_EQ(day.toJsonString(), "1,0,0,0,0,0,0,0,0.000,0,0,N,neverseen*0*0*0*0*0,N");
}

TEST(GTDataUser, LoadsWhatIsStoredAndStartsAfreshWhatIsNot) {
    // With the number put before them these make 730 counts, one for each day. A list of another
    // length, such as "2,0" below, is not used at all.
    const std::string zeros729 = base::join(std::vector<std::string>(729, "0"), ",");
    struct Case {
        std::string stored;
        std::string props;
        int firstLoginTime;
        int firstSubmit;
    };
    // The two times differ, so the result shows whether the login time came from the store or was
    // set to now.
    constexpr int kNow = 1234567, kStoredLogin = 1000;
    base::WallClock::setSeconds(kNow);
    for (const Case& c : {
             // Of two entries for item 3 the first is kept, "x" and the empty entry are dropped,
             // and "4:" counts as 0.
             Case{R"({"firstLoginTime":1000,"props":"3:5|3:9|x||4:","submit":"2,)" + zeros729 + "\"}", "3:5|4:0",
                  kStoredLogin, 2},
             {R"({"firstLoginTime":1000,"submit":"2,0"})", "", kStoredLogin, 0},
             {R"({"props":"1:1"})", "1:1", kNow, 0},
             {"[1,2]", "", kNow, 0},
             {"{damaged", "", kNow, 0},
             {"", "", kNow, 0},
         }) {
        engine::UserDefault::getInstance()->setStringForKey(GTDataUser::kKey, c.stored);
        GTDataUser user;
        user.loadAllLocalData();
        EXPECT_EQ(user.getPropsString(), c.props) << c.stored;
        EXPECT_EQ(user.firstLoginTime, c.firstLoginTime) << c.stored;
        EXPECT_EQ(user.submitCounts[0], c.firstSubmit) << c.stored;
        // The device id does not depend on the stored text; even a damaged one leaves it set.
        EXPECT_EQ(user.deviceId, DeviceIdUtils::getDeviceId());
    }
}

TEST(GTDataUser, WritesItsDaysAgainOnlyWhenTheyChangeAndAlwaysInKeyOrder) {
    GTDataUser user;
    // As text these keys sort as 0, 10, 100, 11, 2, 729, which differs from the order of the
    // numbers. Each game time is its day plus one, so a mixed-up day would show.
    for (const int day : {0, 2, 10, 11, 100, 729}) {
        user.days[day].isActive = true;
        user.days[day].gameTime = day + 1;
    }
    const std::string first = user.toJsonString();
    EXPECT_EQ(first, Json::parse(first).dump()) << "the text is what a JSON writer gives, keys in byte order";
    EXPECT_EQ(GTDataDay::create(Json::parse(first)["100"].asString()).gameTime, 101);

    user.days[100].gameTime = 7;
    EXPECT_EQ(user.toJsonString(), first) << "a change that nobody reported is not written";
    user.dayChanged(100);
    // Day 5 is not reported itself. The text is due to be written again because of day 100, and
    // day 5 is taken up with it.
    user.days[5].isActive = true;
    const Json second = Json::parse(user.toJsonString());
    EXPECT_EQ(GTDataDay::create(second["100"].asString()).gameTime, 7);
    EXPECT_TRUE(second.has("5"));
    EXPECT_EQ(user.toJsonString(), second.dump());
}

// Sends the uploads to a loopback server and reads results back from the stored settings. The log
// that follows the number of uses is off, and the tests about it configure it anew.
class UserStatistics : public SdkFixture {
protected:
    UserStatistics() {
        configure("[is_test_open]\nlog_custom_for_gt_use_count=false\n[services]\nanalysis=" + server.url());
    }

    static Json setting(const char* key) {
        return Json::parse(engine::UserDefault::getInstance()->getStringForKey(key));
    }
    static Json stored() { return setting(GTDataUser::kKey); }

    // Puts the install into the sample, without which nothing is uploaded, and has the server give
    // this answer, gzipped, to every request.
    void sampleAndAnswer(const std::string& answer) {
        TarvennFile::getInstance()->setGTStatisticsUser(true);
        server.reply("*", {.body = GameToolNet::gzip(answer)});
    }

    // Everything after "data=" is the encoded body, so nothing may follow it in the target.
    static Json bodyOf(const support::LoopbackServer::Request& request) {
        return Json::parse(GameToolNet::decrypt(request.target.substr(request.target.find("data=") + 5)));
    }

    /// The body of an upload that is made and accepted now.
    Json upload() {
        const auto accepted = [] {
            return engine::UserDefault::getInstance()->getIntegerForKey("user_date_gt_today_send_to_server_count");
        };
        user.packToServer();
        // The count is taken once, when the lambda is made, and each try compares with it. Waiting
        // for the acceptance and not just for the request means that the submit counts are up to
        // date on return.
        EXPECT_TRUE(support::waitUntil([&, before = accepted()] { return accepted() > before; }));
        return bodyOf(server.requests().back());
    }

    support::LoopbackServer server;
    GTUser& user = *GTUser::getInstance();
};

// The least int of gems spent, which has no negation in an int, books as many gems spent as an int holds, where the
// negation was undefined and booked none; and the gems got, those held and those spent, stop at the largest int, where
// their sum overflowed.
TEST_F(UserStatistics, GemCountsStopAtAnIntsEnds) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    user.setup(44);
    user.userAlterGem(std::numeric_limits<int>::min());
    EXPECT_EQ(user.getUserTotalCostGems(), kLargest);
    // The first call fills the count to its end, the second would pass it.
    user.userAlterGem(kLargest);
    user.userAlterGem(kLargest);
    EXPECT_EQ(user.getUserTotalGotGems(), kLargest);
}

// The stored count of an item bought stops at the largest int, where it overflowed and was stored negative.
TEST_F(UserStatistics, ItemsBoughtStopAtTheLargestInt) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    user.setup(44);
    for (int purchase = 0; purchase < 2; ++purchase) user.purchase(1, 2, 0.99f, 7, {{3, kLargest}}, 0, 0);
    // Pausing writes the user to the settings, where stored() reads it.
    user.onPause();
    EXPECT_EQ(stored()["props"], "3:2147483647");
}

TEST_F(UserStatistics, BooksADayWithoutTheTimeInTheBackground) {
    user.setup(44);
    user.addStartLevel(7);
    // Played are 30 seconds before the pause and 15 after it, 45 in all. The 120 seconds away are
    // left out and still belong to the same use; the 121 seconds further down begin a second one.
    WallClock::advance(30);
    user.onPause();
    WallClock::advance(120);
    user.onResume();
    WallClock::advance(15);
    user.addWinLevel(7, 12, {});
    user.addStartLevel(8);
    // Level 9 was not started, and the expected text has no entry for it.
    user.addQuitLevel(9, {});
    // Star, bar and comma separate fields in the stored text, so they are taken out of the name,
    // which becomes "abcd".
    user.hasDisplayPlacement("a*b|c,d", true, "");
    user.purchase(1, 2, 0.99f, 7, {{3, 5}}, 0, 0);
    user.userAlterGem(20);
    // A negative change is booked as 5 gems spent and leaves the 20 got as they are.
    user.userAlterGem(-5);
    user.onPause();
    WallClock::advance(121);
    user.onResume();
    EXPECT_EQ(stored()["0"], "1,45,2,2,1,0,0,1,0.990,1,5,7*1*45|8*0*0,abcd*0*0*1*0*1,-1*0|8*0");
    EXPECT_EQ(stored()["props"], "3:5");
    EXPECT_EQ(user.getUserTotalGotGems(), 20);
    EXPECT_TRUE(server.requests().empty()) << "the install is not in the sample";
    engine::UserDefault& settings = *engine::UserDefault::getInstance();
    EXPECT_EQ(settings.getFloatForKey("gtu2128919_r_3"), 0.99f);
    std::vector<int> mirrored;
    for (const char* key : {"gtu2128919_r_1", "gtu2128919_r_2", "gtu2128919_r_4", "gtu2128919_r_5", "gtu2128919_r_6"})
        mirrored.push_back(settings.getIntegerForKey(key));
    EXPECT_EQ(mirrored, (std::vector{2, 1, 1, 5, 20})) << "uses, days, purchases, gems spent and got, kept for all";

    WallClock::advance(3 * kDay);
    // A second setup() stands for a new start three days later. That makes the third use on the
    // second day of use, while day 3 has no play yet and so does not count as a day of login and
    // play.
    user.setup(45);
    EXPECT_EQ(user.getTodayIndex(), 3);
    EXPECT_EQ(user.getUserTotalUseDays(), 2);
    EXPECT_EQ(user.getUserTotalUseCount(), 3);
    EXPECT_EQ(user.getTotalGameTime(), 45);
    EXPECT_TRUE(user.isOneDayUserLoginAndPlay(0));
    EXPECT_FALSE(user.isOneDayUserLoginAndPlay(3));
}

TEST_F(UserStatistics, CountsPlacementsByDayAndOnlineOpportunitiesApart) {
    user.setup(44);
    // Sets what the platform call answers, so the same placement can be counted offline and
    // online.
    table.defineConstant(java::kPlatform, "isNetworkAvailable", false);
    user.shouldDisplayPlacement("inter");
    user.cancelDisplayPlacement("inter");
    user.clickPlacement("inter");
    table.defineConstant(java::kPlatform, "isNetworkAvailable", true);
    user.shouldDisplayPlacement("inter");
    user.hasDisplayPlacement("inter", false, "");
    WallClock::advance(kDay);
    user.shouldDisplayPlacement("inter");
    user.cancelDisplayPlacement("inter");
    user.shouldDisplayPlacement("video");
    user.hasDisplayPlacement("video", true, "");

    // Behind the name stand the opportunities, those online, the shows, the clicks and the shows
    // reported with true. Day 0 had two opportunities, one of them online. The cancel came while
    // offline and took nothing back.
    EXPECT_EQ(stored()["0"], "1,0,1,0,0,0,0,0,0.000,0,0,N,inter*2*1*1*1*0,-1*0") << "offline, no take-back";
    // Online, the cancel takes the opportunity back to 0 but leaves the online count at 1.
    EXPECT_EQ(stored()["1"], "1,0,0,0,0,0,0,0,0.000,0,0,N,inter*0*1*0*0*0|video*1*1*1*0*1,N");
    EXPECT_EQ(stored()["totalAdShow"], 2);
    // Summed over both days: opportunities 2 + 0 for "inter" and 1 for "video", online ones 1 + 1
    // and 1. A name without records adds nothing.
    EXPECT_EQ(user.getInterShouldShowCount({"inter", "video", "none"}), std::pair(3, 3));
    EXPECT_EQ(user.getInterShouldShowCount({}), std::pair(0, 0));

    // From day 1 this leads to two days before the first login, which has no index.
    WallClock::advance(-3 * kDay);
    user.shouldDisplayPlacement("inter");
    // Five calls to shouldDisplayPlacement were made in all, and the two cancels do not lower this
    // number.
    EXPECT_EQ(TarvennFile::getInstance()->gASSN(), 5) << "the opportunity counts even on a day that records nothing";
    EXPECT_EQ(user.getInterShouldShowCount({"inter"}), std::pair(0, 0));
    EXPECT_EQ(user.getSomeDayUseCount(0), 1);
    for (const int day : {-1, 1, 2, 730}) EXPECT_EQ(user.getSomeDayUseCount(day), 0) << day;
}

TEST_F(UserStatistics, RecordsOnlyBetweenSetupAndTheLastDay) {
    // Without setup() these calls must neither record nor store anything.
    user.setMaxLv(3);
    user.onPause();
    EXPECT_EQ(user.getTodayIndex(), -1);
    EXPECT_TRUE(stored().isNull());

    engine::UserDefault::getInstance()->setStringForKey(GTDataUser::kKey, "{damaged");
    user.setup(44);
    // Day 0 and day 729 are the first and last that record. The days just outside give the index
    // -1 and their gems are dropped, so four calls leave a total of 2.
    for (const auto& [day, index] : {std::pair{0, 0}, {-1, -1}, {729, 729}, {730, -1}}) {
        WallClock::setSeconds(kNoon + day * kDay);
        user.userGotGem(1);
        EXPECT_EQ(user.getTodayIndex(), index);
    }
    EXPECT_EQ(user.getUserTotalGotGems(), 2);
}

TEST_F(UserStatistics, DuringTheFirstDayACustomIntFollowsTheUses) {
    configure("[is_test_open]\nlog_custom_for_gt_use_count=true\n");
    // Installed five hours before noon, so the first 24 hours end 19 hours after it.
    table.defineConstant(java::kPlatform, "getInstallTime", static_cast<double>(kNoon - 5 * 3600));
    // One second more than the 120 that still count as the same use.
    const auto newUse = [&] {
        user.onPause();
        WallClock::advance(121);
        user.onResume();
    };
    user.setup(44);
    // The value is copied once a minute: nothing after 59 seconds, the first use after 60.5.
    support::runFor(59);
    EXPECT_EQ(user.getCustomInt(22), 0);
    support::runFor(1.5);
    EXPECT_EQ(user.getCustomInt(22), 1);
    newUse();
    support::runFor(60);
    EXPECT_EQ(user.getCustomInt(22), 2);

    // The install is now more than 24 hours old. The next run of the task ends it, so the third
    // use is counted but custom int 22 stays at 2.
    WallClock::advance(19 * 3600);
    support::runFor(60);
    EXPECT_FALSE(engine::Scheduler::getInstance()->isScheduled(&user, "log_custom_for_gt_use_count"));
    newUse();
    support::runFor(120);
    EXPECT_EQ(user.getUserTotalUseCount(), 3);
    EXPECT_EQ(user.getCustomInt(22), 2);
}

// However far back the platform puts the install, it is not the first day, and the uses are not followed.
TEST_F(UserStatistics, AnInstallTimeFromLongAgoIsNoFirstDay) {
    configure("[is_test_open]\nlog_custom_for_gt_use_count=true\n");
    // The first value and NaN have no counterpart in a 64-bit integer. The second is the least
    // such integer, and the time now minus it would not fit.
    for (const double installed : {-1e300, -0x1p63, std::nan("")}) {
        SCOPED_TRACE(installed);
        table.defineConstant(java::kPlatform, "getInstallTime", installed);
        user.setup(44);
        support::runFor(61);
        EXPECT_EQ(user.getCustomInt(22), 0);
    }
}

TEST_F(UserStatistics, CustomValuesKeepToTheirPositions) {
    user.setup(44);
    // Positions 0, 2 and 76 leave no trace in the record below, and neither does the 0 given for
    // position 5. Position 1 arrives in customInt1 and position 6 in the list.
    user.customInt(0, 1);
    user.customInt(1, 2);
    user.setCustomInt(2, 3);
    user.setCustomInt(76, 4);
    user.updateCustomIntDic({{5, 0}, {6, 2}});
    // The apostrophe is taken out before the text is stored.
    user.dbgInfo("it's");
    user.setCustomInt3(8);
    user.setCustomInt3(9);
    // Setting this value does not save at once. A moment later one save carries the last of the
    // two, 9.
    EXPECT_EQ(stored()["customInt3"], 0);
    support::runFor(0.1);
    const Json record = stored();
    EXPECT_EQ(
        Json(Json::Array{record["customInt1"], record["customInt2"], record["customInt3"], record["customInts"],
                         record["dbg"]})
            .dump(),
        // The ad-value entries 18 to 41 follow the game's own; no ad has shown yet.
        R"([2,0,9,"6:2|18:0|19:0|20:0|21:0|22:0|23:0|24:0|25:0|26:0|27:0|28:0|29:0|30:0|31:0|32:0|33:0|34:0|35:0|36:0|37:0|38:0|39:0|40:0|41:0","its"])");
}

TEST_F(UserStatistics, SpentGemsAndAddedCustomValuesBuildOnWhatIsThere) {
    user.setup(44);
    user.userGotGem(10);
    user.userCostGem(3);
    user.userCostGem(1);
    engine::UserDefault& settings = *engine::UserDefault::getInstance();
    EXPECT_EQ(settings.getIntegerForKey("gtu2128919_r_5"), 4);
    EXPECT_EQ(settings.getIntegerForKey("gtu2128919_r_6"), 10) << "spending takes nothing from what was got";

    // The add functions start from the present value, 5 + 2 = 7, and from 0 where none was set.
    user.setCustomInt(3, 5);
    user.customInt3add(2);
    user.customInt4add(3);
    user.customInt5add(-1);
    EXPECT_EQ((std::vector{user.getCustomInt(3), user.getCustomInt(4), user.getCustomInt(5)}), (std::vector{7, 3, -1}));
    // A stored value at an end of an int stays there.
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    user.setCustomInt(3, kMost);
    user.setCustomInt(4, kLeast);
    user.setCustomInt(5, kMost - 1);
    user.customInt3add(1);
    user.customInt4add(-1);
    user.customInt5add(kMost);
    EXPECT_EQ((std::vector{user.getCustomInt(3), user.getCustomInt(4), user.getCustomInt(5)}),
              (std::vector{kMost, kLeast, kMost}));
    // 2147483647 - 2147483648 = -1: a value that stopped at the end is an ordinary number again.
    user.customInt3add(kLeast);
    EXPECT_EQ(user.getCustomInt(3), -1) << "and counts on from there";
    const std::string before = stored().dump();
    // This setter changes only the value in memory, so the stored text must be the same before and
    // after.
    user.setCustomIntAndNoAtOnceSendToServer(7, 4);
    EXPECT_EQ(user.getCustomInt(7), 4);
    EXPECT_EQ(stored().dump(), before) << "the value waits for the next save";
}

TEST_F(UserStatistics, APastDayTravelsUntilThreeLaterDaysHaveHadItAccepted) {
    sampleAndAnswer(R"({"status":1})");
    user.setup(44);
    // The number given to setup() travels as "up".
    EXPECT_EQ(upload()["up"], 44);
    for (int day = 1; day <= 4; ++day) {
        WallClock::advance(kDay);
        user.getTodayIndex();
        // Day 0 goes along on days 1, 2 and 3. By day 4 three later days have had it accepted, and
        // it stays out.
        EXPECT_EQ(upload()["days"].has("0"), day <= 3) << day;
        // Ten minutes are enough for a second upload on the same day. It is accepted as well but
        // must not raise the counts again.
        WallClock::advance(600);
        upload();
    }
    // After day 4, days 0 and 1 have been accepted on three later days, day 2 on two, day 3 on one
    // and today on none.
    EXPECT_TRUE(stored()["submit"].asString().starts_with("3,3,2,1,0,"));
}

TEST_F(UserStatistics, OnlyStatusOneIsAnAcceptance) {
    sampleAndAnswer(R"({"status":1})");
    user.setup(44);
    // On the next day day 0 is a past day, whose count would go up if one of the refusals were
    // taken for an acceptance.
    WallClock::advance(kDay);
    // In turn: a status as text, another number, no status, no JSON, a body that is not gzipped,
    // and a good body under an HTTP error.
    for (const support::LoopbackServer::Reply& refusal : {
             support::LoopbackServer::Reply{.body = GameToolNet::gzip(R"({"status":"1"})")},
             {.body = GameToolNet::gzip(R"({"status":2})")},
             {.body = GameToolNet::gzip(R"({"info":"ok"})")},
             {.body = GameToolNet::gzip("status 1")},
             {.body = "not packed"},
             {.status = 500, .body = GameToolNet::gzip(R"({"status":1})")},
         }) {
        server.replyOnce("/statistics/www/wwwroot/gateway.php", refusal);
        // A refusal starts no waiting time, so the next upload can go without moving the clock.
        const size_t before = server.requests().size();
        user.packToServer();
        ASSERT_TRUE(support::waitUntil([&] { return server.requests().size() > before; })) << before;
    }
    // Day 0 is still carried after six refusals, and this first acceptance brings both its count
    // and the count of today's uploads to 1.
    EXPECT_TRUE(upload()["days"].has("0"));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("user_date_gt_today_send_to_server_count"), 1);
    EXPECT_TRUE(stored()["submit"].asString().starts_with("1,0,"));
}

TEST_F(UserStatistics, LaterDaysAreSpacedAndAfterSixAcceptancesOnlyTodayTravels) {
    const auto daysOf = [](const Json& body) {
        std::vector<std::string> days;
        for (const auto& [day, text] : body["days"].asObject()) days.push_back(day);
        return days;
    };
    sampleAndAnswer(R"({"status":1})");
    user.setup(44);
    WallClock::advance(kDay);
    for (int accepted = 0; accepted < 6; ++accepted) {
        // Six acceptances on one day count once for day 0, so it does not leave for having been
        // accepted three times.
        EXPECT_EQ(daysOf(upload()).front(), "0") << accepted;
        // 119 seconds after an acceptance the call sends nothing. One second later the two minutes
        // are over and the next round may upload.
        WallClock::advance(119);
        user.packToServer();
        WallClock::advance(1);
    }
    EXPECT_EQ(daysOf(upload()), std::vector<std::string>{"1"});
    EXPECT_EQ(server.requests().size(), 7u) << "none within two minutes of an acceptance";
}

TEST_F(UserStatistics, AdValuesBeyondThousandthsInAnIntSaturate) {
    sampleAndAnswer(R"({"status":1})");
    user.setup(44);
    // The total is sent in thousandths. 3e6 becomes 3e9, above the largest int. Adding -9e6 leaves
    // -6e6, or -6e9 in thousandths, below the least one.
    for (const auto& [worth, expected] :
         {std::pair{3e6f, std::numeric_limits<int>::max()}, {-9e6f, std::numeric_limits<int>::min()}}) {
        ad::AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType("AdType_Video_Admob", worth);
        EXPECT_EQ(upload()["ci2"], expected) << worth;
    }
}

TEST_F(UserStatistics, OverlappingUploadsLoseNoRecord) {
    constexpr const char* kUnsent = "user_data_gt_unsendList_prop_202";
    const auto awaitUnsent = [&](size_t count) {
        return support::waitUntil([&] { return setting(kUnsent).asArray().size() == count; }, 5);
    };
    // The status is 1, but with "timeout" in the data the records sent are not struck off the
    // unsent list.
    sampleAndAnswer(R"({"status":1,"data":{"info":"timeout"}})");
    user.setup(44);
    // This call makes two records, one for the item in the list and one for the change itself.
    // With the next call that makes three.
    user.updatePropNum(1, 5, -10, 2, {{3, 1}}, 0, 0);
    user.updatePropNum(1, 4, -1, 2, {}, 0, 0);
    ASSERT_TRUE(awaitUnsent(3));

    sampleAndAnswer(R"({"status":1,"data":{}})");
    // The fourth record goes out with the three still waiting, and an answer without the timeout
    // empties the list.
    user.updatePropNum(1, 4, -1, 2, {}, 0, 0);
    ASSERT_TRUE(awaitUnsent(0));
    std::map<int, Json> records;
    const Json body = bodyOf(server.requests().back());
    // Keyed by record number, so a number used twice would leave fewer than four entries.
    for (const Json& record : body["props"].asArray()) records[record["ai"].asInt()] = record;
    ASSERT_EQ(records.size(), 4u);
    // Record 2, the change by -10, names record 1 as the one that came with it.
    EXPECT_EQ(records[2]["gais"].dump(), "[1]");
    EXPECT_EQ(records[2]["pc"], -10);
    // A record must survive being written to text and read again, since unsent ones are stored
    // that way.
    EXPECT_EQ(GTDataProp::create(records[2].dump())->toJson(), records[2]);
}

TEST_F(UserStatistics, TheFirstRealDeviceIdStaysAndCanBeBlacklisted) {
    TarvennFile& file = *TarvennFile::getInstance();
    // This id is not accepted, and the platform's local one is returned in its place.
    file.setDeviceId(std::string(50, 'r'));
    EXPECT_EQ(DeviceIdUtils::getDeviceId(), TarvennPlatform::getLocalSharedDeviceId());
    file.setDeviceId("first");
    // The call is needed although its result is dropped: it takes up "first", and from then on
    // "second" cannot replace it.
    DeviceIdUtils::getDeviceId();
    file.setDeviceId("second");
    file.setGTStatisticsUser(true);
    user.addStatisticsBlacklist("first");
    user.setup(44);
    // The blacklist matched "first", so setup() took the install out of the sample although it had
    // been put in above.
    EXPECT_EQ(file.getGTStatisticsUserState(), 0);
}

}  // namespace
