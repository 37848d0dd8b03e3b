/*
 * Checks how the event data store books ad worth, purchases, interstitial counts and day counts,
 * and what it reads back from the settings. Tests on the fixture work with a store that is already
 * running, while those that need a first start run their body in a child process, where settings
 * written before the first getInstance() are what that start loads. The settings and the wall
 * clock are shared by the code under test and the tests, so the order of writes, clock moves and
 * calls is part of each scenario. Worth is booked in units of a thousandth of a USD, and the
 * getters with USD in their name divide by 1000.
 */
#include <functional>
#include <limits>

#include "AdWorthFixture.h"
#include "support/LogCapture.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEDB_TodayLogin.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using ad::event::AdWorthEventDataUtils;

class ValueEventData : public AdWorthFixture {
protected:
    /// Moves the clock that many UTC days past the first launch.
    static void onDay(int day) { base::WallClock::setSeconds(kNoon + day * kDay); }

    AdWorthEventDataUtils& data() { return *AdWorthEventDataUtils::getInstance(); }
};

// Two naming schemes live side by side. The rename scheme leaves key 0 as the bare prefix and
// appends key + 1 otherwise, so key 6 ends in 7, while the sent total appends the key itself, so
// key 4 ends in 4. The highest int checks that the + 1 is done in a wider type: 2147483647 has to
// give 2147483648, not a negative suffix.
TEST_F(ValueEventData, NamesItsIndexedKeys) {
    const struct {
        const char* prefix;
        int key;
        const char* name;
    } cases[] = {
        {"adwdu_213_oldTotal", 0, "adwdu_213_oldTotal"},
        {"adwdu_213_oldTotal", 1, "adwdu_213_oldTotal2"},
        {"adwdu_213_oldTotal", 6, "adwdu_213_oldTotal7"},
        {"oldInGameTotalTimeName", 2, "oldInGameTotalTimeName3"},
        {"adwdu_213_oldTotal", std::numeric_limits<int>::max(), "adwdu_213_oldTotal2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(AdWorthEventDataUtils::_getRenameIntKey(c.prefix, c.key), c.name);
    EXPECT_EQ(ad::event::_getTotalSentWorthKey(4), "adwedu_total_send_worth_4");
}

TEST(ValueEventStore, SurvivesARestartAndCopiesTheOldTotalOnce) {
    // Each call is one run of the app: a new process builds its own store from what the previous
    // run left in the settings. The store is created before the body starts, so whatever the body
    // writes to the settings comes too late for that run's start.
    const auto launch = [](const std::function<void(engine::UserDefault&, AdWorthEventDataUtils&)>& body) {
        support::runInChildProcess([&] {
            host::installDesktopJava();
            support::writeAsset("app.txt", "version=3\n[gs2s]\ngoogleS2SToken=t\ngoogleS2SLinkId=l\n");
            auto& settings = *engine::UserDefault::getInstance();
            body(settings, *AdWorthEventDataUtils::getInstance());
        });
    };
    launch([](engine::UserDefault& settings, AdWorthEventDataUtils& data) {
        EXPECT_FLOAT_EQ(data.getUnsendWorthUSD(6), 0);
        settings.setFloatForKey("adwdu_213_oldTotal", 2500.7f);
        // Keys 1 and 3 have to be in use before the bookings below. The price of 1.99 USD then
        // goes to worth key 1 as 1990 units, and also to key 6, which the first start made.
        data.initAllWorthKey({1});
        data.initAllTimeKey({3});
        data.addUserOldTotalIAPPrice(1.99f);
        data.updateTimeStampSec(3, 120);
        data.interShouldShow();
        data.interShow();
        // Two equal purchases, so that the next run can tell a sum (3.98) from a last value
        // (1.99).
        data.updatePurchaseIncreaseValue(1.99f);
        data.updatePurchaseIncreaseValue(1.99f);
        data.setV3SendedWorthLevel(1, 0.5f);
        data.addAdShowInfoInMins(ad::AdType_Interstitial_Admob, 1.5f);
        data.onPause();
    });
    launch([](engine::UserDefault& settings, AdWorthEventDataUtils& data) {
        // The copy ran at the first start, before 2500.7 was stored, and never again; the key it made took the
        // purchase like any loaded key.
        EXPECT_EQ(settings.getIntegerForKey("isHaveCopyWorthKey0To6"), 1);
        EXPECT_FLOAT_EQ(data.getUnsendWorthUSD(6), 1.99f);
        data.initAllWorthKey({1});
        data.initAllTimeKey({3});
        EXPECT_FLOAT_EQ(data.getUnsendWorthUSD(1), 1.99f);
        EXPECT_FLOAT_EQ(data.getTotalWorth(1), 1990);
        EXPECT_EQ(data.getLastTimeStampSec(3), 120);
        EXPECT_FLOAT_EQ(data.getInterShowRate(), 1);
        EXPECT_FLOAT_EQ(data.getPurchaseIncreaseValue(), 3.98f);
        // The level is loaded explicitly before it is read, as this run has not set one itself.
        data.initV3SendedWorthLevel(1);
        EXPECT_FLOAT_EQ(data.getV3SendedWorthLevel(1), 0.5f);
        EXPECT_EQ(data.windowAdShowCount, 1);
        EXPECT_FLOAT_EQ(data.getSumOfTheDailyValue(), 1990);
    });
}

TEST(ValueEventStore, TheOneTimeCopyCutsTheOldTotalToWholeUnits) {
    support::runInChildProcess([] {
        host::installDesktopJava();
        support::writeAsset("app.txt", "version=3\n[gs2s]\ngoogleS2SToken=t\ngoogleS2SLinkId=l\n");
        // The old total is stored before the first getInstance(), so this time the copy finds it.
        // 2500.7 units are cut, not rounded, to 2500, which is 2.5 USD, and they land under the
        // suffix 7 that belongs to key 6.
        engine::UserDefault::getInstance()->setFloatForKey("adwdu_213_oldTotal", 2500.7f);
        auto& data = *AdWorthEventDataUtils::getInstance();
        EXPECT_FLOAT_EQ(data.getUnsendWorthUSD(6), 2.5f);
        EXPECT_FLOAT_EQ(engine::UserDefault::getInstance()->getFloatForKey("adwdu_213_oldTotal7"), 2500);
    });
}

TEST(ValueEventStore, TheCopiedKeyBooksOntoItsStoredTotal) {
    support::runInChildProcess([] {
        host::installDesktopJava();
        support::writeAsset("app.txt", "version=3\n[gs2s]\ngoogleS2SToken=t\ngoogleS2SLinkId=l\n");
        auto& settings = *engine::UserDefault::getInstance();
        // A total for key 6 is already stored when the copy creates that key. The price of 1 USD
        // adds 1000 units, so 6000 shows that the stored 5000 was loaded; starting from zero would
        // give 1000. The last check reads the settings directly, as the booking has to reach them
        // without a pause.
        settings.setFloatForKey(ad::event::_getTotalSentWorthKey(6), 5000);
        auto& data = *AdWorthEventDataUtils::getInstance();
        data.addUserOldTotalIAPPrice(1);
        EXPECT_FLOAT_EQ(data.getTotalWorth(6), 6000);
        EXPECT_FLOAT_EQ(settings.getFloatForKey(ad::event::_getTotalSentWorthKey(6)), 6000);
    });
}

// No initAllWorthKey or initAllTimeKey runs for key 2 here, so its first use has to fetch the
// stored figures instead of starting from zero. Taking off 0.3 USD removes 300 of the 800 units
// and leaves 0.5 USD. The running total of 5000 stays as it was, because the deduction only
// concerns worth not yet sent.
TEST_F(ValueEventData, AKeyUsedBeforeItWasLoadedKeepsItsStoredFigures) {
    settings().setFloatForKey("adwdu_213_oldTotal3", 800);
    settings().setFloatForKey(ad::event::_getTotalSentWorthKey(2), 5000);
    settings().setIntegerForKey("oldInGameTotalTimeName3", 77);
    data().updataWorthMinusIntervalUSD(2, 0.3f);
    EXPECT_FLOAT_EQ(data().getUnsendWorthUSD(2), 0.5f);
    EXPECT_FLOAT_EQ(data().getTotalWorth(2), 5000);
    EXPECT_EQ(data().getLastTimeStampSec(2), 77);
    data().updataWorthClear(-1);  // a negative key changes nothing
    data().updateTimeStampSec(-1, 5);
    EXPECT_FLOAT_EQ(settings().getFloatForKey("adwdu_213_oldTotal3"), 500);
}

// The daily worth is a list joined by asterisks, one entry for each day since the first launch,
// and the sum takes the entries up to today within the first seven. The spread figure divides that
// sum by the days left in the week, today included: on day 2 it is 6000 / (7 - 2) = 1200 units, or
// 1.2 USD. On day 9 the divisor is 1, so 4900 units give 4.9 USD.
TEST(ValueEventStore, SumsTheFirstWeekByUtcDay) {
    constexpr float kMost = std::numeric_limits<float>::max();
    constexpr long kDay = 86400;
    constexpr long kNoon = 20000 * kDay + kDay / 2;
    const struct {
        int day;
        std::vector<float> daily;
        float sum;
        float spreadUsd;
    } cases[] = {
        {2, {1000, 2000, 3000}, 6000, 1.2f},
        {0, {1000, 2000, 3000}, 1000, 1000.0f / 7 / 1000},
        {9, {700, 700, 700, 700, 700, 700, 700, 700}, 4900, 4.9f},  // day index 7 is booked but never summed
        {-1, {1000}, 0, 0},                                         // a clock set before the first launch
        // Days at the end of the float range: the sum stops there, where it was infinite.
        {9, std::vector<float>(7, 3e38f), kMost, kMost / 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        std::string text;
        for (const float value : c.daily) text += (text.empty() ? "" : "*") + std::to_string(value);
        support::runInChildProcess([&] {
            host::installDesktopJava();
            support::writeAsset("app.txt", "version=3\n[gs2s]\ngoogleS2SToken=t\ngoogleS2SLinkId=l\n");
            base::WallClock::setSeconds(kNoon);
            // This call fixes the first launch at kNoon, so it has to come before the clock moves
            // to the day of the case; day indexes count from it.
            TarvennFile::getInstance()->getFirstLaunchSec();
            engine::UserDefault::getInstance()->setStringForKey("adwdu_daily_worth", text);
            auto& data = *AdWorthEventDataUtils::getInstance();
            // The clock moves after the store exists, so the day has to be taken from the clock
            // when the sum is asked for, not when the store was built.
            base::WallClock::setSeconds(kNoon + c.day * kDay);
            EXPECT_FLOAT_EQ(data.getSumOfTheDailyValue(), c.sum);
            // In the row at the end of the float range the tolerance is far smaller than the gap
            // between neighbouring floats, so there the check passes only on an exact match.
            EXPECT_NEAR(data.getSumOfTheDailyValueComponentsUSD(), c.spreadUsd, 1e-6);
        });
    }
}

TEST_F(ValueEventData, BooksAValueIntoEveryLoadedKeyAndItsDay) {
    data().initAllWorthKey({0, 393});
    // Key 0 takes worth only while its running total lies in the range; key 393 has none and takes
    // everything. The total runs 800, 1200, 1500, 2300, 2600. On entering the range at 1200 the
    // whole 1200 counts, not just the 200 above the lower end, and the step to 2300 gives the 500
    // left up to 2000. That makes 2000 units, or 2.0 USD.
    data().addTotalSentRange(0, 1, 2);
    onDay(1);
    for (const float value : {800.0f, 400.0f, 300.0f, 800.0f, 300.0f}) data().addUserOldTotalAdWorthNum(value);
    // Within 1 to 2 USD of the running total: 0, 1200, 300, 500, 0.
    EXPECT_FLOAT_EQ(data().getUnsendWorthUSD(0), 2.0f);
    EXPECT_FLOAT_EQ(data().getTotalWorth(0), 2600);
    EXPECT_FLOAT_EQ(data().getUnsendWorthUSD(393), 2.6f);
    // Day 0 had no booking, so it is filled with 0 to keep the place of day 1 in the list. A value
    // on day 8 lies beyond the days kept and leaves the list alone, as the second check below
    // shows.
    EXPECT_EQ(settings().getStringForKey("adwdu_daily_worth"), "0*2600");
    onDay(8);
    data().addUserOldTotalAdWorthNum(1);
    EXPECT_EQ(settings().getStringForKey("adwdu_daily_worth"), "0*2600");
}

TEST_F(ValueEventData, CountsInterstitialsAndDecidesTheWorthLevelAtTheNineteenth) {
    // Before any interstitial was due there is nothing to divide by: the show rate answers -1 for
    // that, while the network rate answers 0.
    EXPECT_FLOAT_EQ(data().getInterShowRate(), -1);
    EXPECT_FLOAT_EQ(data().getUserNetworkingRate(), 0);
    // The stub reports no network on its second call only. Of the four interstitials due, three
    // therefore count as online, which gives 0.75, and the two shown give 2 / 4 = 0.5.
    table.define(java::kPlatform, "isNetworkAvailable", [calls = 0]() mutable { return ++calls != 2; });
    for (int i = 0; i < 4; ++i) data().interShouldShow();
    data().interShow();
    data().interShow();
    EXPECT_FLOAT_EQ(data().getInterShowRate(), 0.5f);
    EXPECT_FLOAT_EQ(data().getUserNetworkingRate(), 0.75f);

    // Four units: the top one, in band 2, gets 10 of the 19 shows.
    auto* statistic = ad::AdWorthStatistic::getInstance();
    for (int priority = 0; priority < 4; ++priority) {
        const std::string adId = "i" + std::to_string(priority);
        statistic->insertValueToMap(adId, {adId, ad::INTERSTITIAL, ad::AdType_Interstitial_Admob, "admob", priority});
    }
    auto* totals = ad::AdWorthDataUtils::getInstance();
    for (int show = 0; show < 19; ++show) {
        // Checked before each show, so a level decided earlier than the nineteenth show fails
        // here. The shows are booked on the totals object, and the event data learns of them from
        // there. With a worth of 1 for each show the average stays 1.
        EXPECT_EQ(data().getUserWorthLevel(), 0);
        totals->addUserTotalAdWorthForAdType(show < 10 ? "i3" : "i0", 1);
    }
    EXPECT_EQ(data().getUserWorthLevel(), 3);
    EXPECT_EQ(settings().getIntegerForKey("ud_key_adShowInter_totalx3"), 1);
    EXPECT_FLOAT_EQ(data().interAvgEcpmPre20, 1);
}

TEST_F(ValueEventData, TheFlagsStayUnsetWhenTheNineteenthInterstitialWasMissed) {
    ad::AdWorthStatistic::getInstance()->insertValueToMap(
        "i", {"i", ad::INTERSTITIAL, ad::AdType_Interstitial_Admob, "admob", 0});
    // The stored count already stands at 19, so the next show is the 20th. The decision belongs to
    // the step that reaches 19 and is not made up for later, which is why the level stays 0 after
    // two more shows.
    settings().setStringForKey("adwdu_213_adType_adShow", R"({"i": 19})");
    ad::AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType("i", 1);  // the 20th
    ad::AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType("i", 1);
    EXPECT_EQ(data().getUserWorthLevel(), 0);
}

TEST(ValueEventStore, AmountsThatAreNoFiniteNumberAreNone) {
    support::runInChildProcess([] {
        host::installDesktopJava();
        support::writeAsset("app.txt", "version=3\n[gs2s]\ngoogleS2SToken=t\ngoogleS2SLinkId=l\n");
        constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        auto& settings = *engine::UserDefault::getInstance();
        settings.setFloatForKey("AdWorthEventDataUtils_Purchase_increase_value", kNan);
        settings.setFloatForKey("adwedu_pre_20_inter_avg_ecpm", kInfinity);
        settings.setFloatForKey(AdWorthEventDataUtils::_getRenameIntKey("adwdu_213_oldTotal", 2), -kInfinity);
        // The worth that the first start copies from key 0 to key 6.
        settings.setFloatForKey("adwdu_213_oldTotal", kNan);
        // The capture has to begin before the store is created, as the bad amounts are found while
        // loading. The four lines counted below belong to the purchase sum, the average, the worth
        // of key 2 and the worth copied from key 0.
        const support::LogCapture log;
        auto& data = *AdWorthEventDataUtils::getInstance();
        data.initAllWorthKey({2});
        EXPECT_EQ(data.getPurchaseIncreaseValue(), 0);
        EXPECT_EQ(data.interAvgEcpmPre20, 0);
        EXPECT_EQ(data.getUnsendWorthUSD(2), 0);
        EXPECT_EQ(data.getUnsendWorthUSD(6), 0) << "where the copy took NaN";
        EXPECT_EQ(log.count("it reads as 0"), 4);
        // Nor does a price or a shown value that is no finite number add to its sum.
        for (const float price : {kNan, kInfinity, 1.5f}) data.updatePurchaseIncreaseValue(price);
        EXPECT_FLOAT_EQ(data.getPurchaseIncreaseValue(), 1.5f);
        for (const float value : {kNan, kInfinity, 0.25f})
            data.addAdShowInfoInMins(ad::AdType_Interstitial_Admob, value);
        // All three shows count although two of their values were dropped: the count is 3, and the
        // value is only the finite 0.25. This call also empties the window, so the sums at the
        // float limit below start afresh.
        EXPECT_EQ(data.getAdShowInfoInMins(),
                  (std::map<std::string, std::string>{{"i_count", "3"}, {"i_type", "100"}, {"i_value", "0.250"}}));

        // Sums of finite amounts stop at the largest float, where they were stored as "inf" and read back as 0.
        constexpr float kMost = std::numeric_limits<float>::max();
        // The second round would exceed the float range. The sum stays at the largest float, which
        // also has to survive being written to the settings and read back without change, hence
        // the exact comparisons.
        for (int i = 0; i < 2; ++i) {
            data.updatePurchaseIncreaseValue(kMost);
            data.addAdShowInfoInMins(ad::AdType_Interstitial_Admob, kMost);
        }
        EXPECT_EQ(data.getPurchaseIncreaseValue(), kMost);
        EXPECT_EQ(settings.getFloatForKey("AdWorthEventDataUtils_Purchase_increase_value"), kMost);
        EXPECT_EQ(data.getAdShowInfoInMins().at("i_value"), "340282346638528859811704183484516925440.000");
    });
}

// Shows are grouped by ad type and stored as type, count and summed value, with three decimals.
// The report splits the types by the kind of ad and joins each list with semicolons in the same
// order, so position 1 of i_count, i_type and i_value describes one type.
TEST_F(ValueEventData, TheWindowReportEmptiesTheWindowAndItsStoredCopy) {
    data().addAdShowInfoInMins(ad::AdType_Interstitial_Admob, 1);
    data().addAdShowInfoInMins(ad::AdType_Interstitial_Vungle, 0.25f);
    data().addAdShowInfoInMins(ad::AdType_Interstitial_Admob, 0.5f);
    data().addAdShowInfoInMins(ad::AdType_Banner_Admob, 0.1f);
    EXPECT_EQ(data().windowAdShowCount, 4);
    data().onPause();
    EXPECT_EQ(settings().getStringForKey("adwedu_adshow_info_in_mins"), "100_2_1.500,104_1_0.250,400_1_0.100");
    // Despite its name, this getter changes state: it hands out the window and clears the count
    // and the stored copy. Anything that needs the window has to be read before this call.
    EXPECT_EQ(data().getAdShowInfoInMins(), (std::map<std::string, std::string>{{"b_count", "1"},
                                                                                {"b_type", "400"},
                                                                                {"b_value", "0.100"},
                                                                                {"i_count", "2;1"},
                                                                                {"i_type", "100;104"},
                                                                                {"i_value", "1.500;0.250"}}));
    EXPECT_EQ(data().windowAdShowCount, 0);
    EXPECT_EQ(settings().getStringForKey("adwedu_adshow_info_in_mins"), "");
}

TEST(ValueEventStore, AStoredWindowLoadsItsWholeRecordsAndSkipsDamagedOnes) {
    support::runInChildProcess([] {
        host::installDesktopJava();
        support::writeAsset("app.txt", "version=3\n[gs2s]\ngoogleS2SToken=t\ngoogleS2SLinkId=l\n");
        // The record 7_3 has no value and the next one is empty, so both are skipped. The show
        // count adds up every whole record, 2 + 1 + 1 = 4, including the first one for type 100,
        // while the report holds only the later record for that type.
        engine::UserDefault::getInstance()->setStringForKey("adwedu_adshow_info_in_mins",
                                                            "100_2_1.500,7_3,,309_1_2.000,100_1_0.5");
        auto& data = *AdWorthEventDataUtils::getInstance();
        EXPECT_EQ(data.windowAdShowCount, 4);
        // The repeated ad type keeps its last record.
        EXPECT_EQ(data.getAdShowInfoInMins(), (std::map<std::string, std::string>{{"i_count", "1"},
                                                                                  {"i_type", "100"},
                                                                                  {"i_value", "0.500"},
                                                                                  {"v_count", "1"},
                                                                                  {"v_type", "309"},
                                                                                  {"v_value", "2.000"}}));
    });
}

TEST_F(ValueEventData, KeepsTheHighestBidPriceThePurchasesAndTheCountryFactors) {
    data().setMaxAdRequestEcpm(1, 5);
    data().setMaxAdRequestEcpm(1, 3);
    EXPECT_FLOAT_EQ(data().getMaxAdRequestEcpm(1), 5);
    EXPECT_FLOAT_EQ(data().getMaxAdRequestEcpm(2), 0);
    // A bid that is no finite number is not the highest, and a stored one is none, where either stayed for good.
    for (const float bid : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        data().setMaxAdRequestEcpm(1, bid);
    EXPECT_FLOAT_EQ(data().getMaxAdRequestEcpm(1), 5);
    settings().setFloatForKey("max_ad_request_ecpm_2", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(data().getMaxAdRequestEcpm(2), 0);
    data().setMaxAdRequestEcpm(2, 4);
    EXPECT_FLOAT_EQ(data().getMaxAdRequestEcpm(2), 4);
    data().updatePurchaseIncreaseValue(-1);
    EXPECT_FLOAT_EQ(data().getPurchaseIncreaseValue(), 0);
    data().updatePurchaseIncreaseValue(1.99f);
    data().clearPurchaseIncreaseAfterEventSend();
    // The default of -1 tells a stored 0 from a missing key: clearing has to write the 0.
    EXPECT_FLOAT_EQ(settings().getFloatForKey("AdWorthEventDataUtils_Purchase_increase_value", -1), 0);
    // The lookup is case-sensitive, as jp gives 0 where JP gives 1.35, and an unknown code also
    // gives 0.
    const std::pair<const char*, float> factors[] = {{"JP", 1.35f}, {"jp", 0}, {"AT", 0.81f}, {"TN", 0.03f}, {"XX", 0}};
    for (const auto& [code, factor] : factors) EXPECT_FLOAT_EQ(data().getCountryWorth(code), factor) << code;
    EXPECT_EQ(data().getSpecificDayMinPlayMinutesConfig("absent"), (std::map<int, int>{}));
    data().addPlayTimeRatioOfDay1Configs("a", {{2, 0.5f}});
    EXPECT_EQ(data().getPlayTimeRatioOfDay1Config("a"), (std::map<int, float>{{2, 0.5f}}));
}

TEST_F(ValueEventData, TheLatestLevelStartTellsWhetherTheUserCameBackAfterSomeHours) {
    TarvennFile::getInstance()->getFirstLaunchSec();
    base::WallClock::advance(5 * 3600 + 1);
    data().updatetLastStartLevelTimeStampSeconds();
    EXPECT_EQ(data().lastLevelStartSec, 5 * 3600 + 1);
    // The level started 18001 seconds after the first launch, so 5 hours (18000) have passed and 6
    // hours (21600) have not. A million hours are 3600000000 seconds, more than a signed 32-bit
    // int holds; wrapped, they would come out as -694967296 and turn the answer to true, and the
    // negative row would flip likewise.
    const std::pair<int, bool> cases[] = {{0, true}, {5, true}, {6, false}, {1000000, false}, {-1000000, true}};
    for (const auto& [hours, back] : cases) EXPECT_EQ(data().checkUserRetuenAfterHours(hours), back) << hours;
}

// The time away runs from the latest pause to the resume: 1199 seconds add no login, exactly 1200
// do. Coming back to a running game is no launch, so that count stays at 1 throughout.
TEST_F(ValueEventData, TodaysLoginsCountReturnsAfterTwentyMinutesAway) {
    EXPECT_EQ(data().getTodayLoginCount(), 1);
    EXPECT_EQ(data().getTodayLaunchCount(), 1);
    data().onPause();
    base::WallClock::advance(1199);
    data().onResume();
    EXPECT_EQ(data().getTodayLoginCount(), 1);
    data().onPause();
    base::WallClock::advance(1200);
    data().onResume();
    EXPECT_EQ(data().getTodayLoginCount(), 2);
    EXPECT_EQ(data().getTodayLaunchCount(), 1);
    // A running game that crosses into the next 24 hours since the first launch counts afresh within a minute.
    base::WallClock::advance(kDay);
    support::runFor(61, 1);
    EXPECT_EQ(data().getTodayLoginCount(), 1);
    // In all 1199 + 1200 + 86400 = 88799 seconds have passed before the run, which is one whole
    // day, so the index is 1. The default of -5 is no expected value and would expose a missing
    // key.
    EXPECT_EQ(settings().getIntegerForKey("awedb_tl_2313_lastDayIndex", -5), 1);
}

TEST_F(ValueEventData, ARestartIsALaunchAndALoginOnlyAfterTwentyMinutesAway) {
    // The data store has booked the first start. Each row is the time the app then stays away, then a fresh start
    // that reads what the previous run stored.
    const struct {
        double away;
        int launches;
        int logins;
        int lastDayIndex;
    } restarts[] = {
        {600, 2, 1, 0},          // ten minutes: a launch, not a login
        {1500, 3, 2, 0},         // 25 minutes: both
        {2.0 * kDay, 1, 1, 2},   // two days without play: a new day
        {-1.0 * kDay, 1, 1, 1},  // the clock set back a day: a new day too
    };
    // Stores when the first run was left, which the first row measures its ten minutes from.
    data().onPause();
    engine::RefPtr<ad::event::AWEDB_TodayLogin> run;
    // The rows build on each other. After 600 and 1500 seconds the day index is still 0; two more
    // days make 174900 seconds, index 2; a day back leaves 88500, index 1. A new day is any index
    // that differs from the stored one, lower ones included, and it sets both counts to 1.
    for (const auto& r : restarts) {
        base::WallClock::advance(r.away);
        run = engine::RefPtr<ad::event::AWEDB_TodayLogin>::adopt(new ad::event::AWEDB_TodayLogin);
        run->onInit();
        EXPECT_EQ(run->getTodayLaunchCount(), r.launches) << r.away;
        EXPECT_EQ(run->getTodayLoginCount(), r.logins) << r.away;
        EXPECT_EQ(settings().getIntegerForKey("awedb_tl_2313_todayLaunchCount", -5), r.launches) << r.away;
        EXPECT_EQ(settings().getIntegerForKey("awedb_tl_2313_lastDayIndex", -5), r.lastDayIndex) << r.away;
        run->onPause();
    }
}

TEST_F(ValueEventData, APauseStoredIn32BitsReadsNearestTheClockPast2038) {
    // Just past the end of a signed 32-bit second, where the stored pause read back sign-extended lay 136 years back.
    {
        base::WallClock::setSeconds((int64_t{1} << 31) + 100);
        engine::RefPtr<ad::event::AWEDB_TodayLogin> run;
        // Pauses the previous run, if there is one, lets the time pass and starts a new one. The
        // pause has to come before the clock moves, or no time away would be measured.
        const auto restart = [&run](double away) {
            if (run) run->onPause();
            base::WallClock::advance(away);
            run = engine::RefPtr<ad::event::AWEDB_TodayLogin>::adopt(new ad::event::AWEDB_TodayLogin);
            run->onInit();
        };
        restart(0);
        // This is the telling step: a pause read as negative would lie some 136 years back, and
        // even ten minutes away would then count as a login.
        restart(600);  // ten minutes: a launch, not a login
        EXPECT_EQ(run->getTodayLaunchCount(), 2);
        EXPECT_EQ(run->getTodayLoginCount(), 1);
        restart(1500);
        EXPECT_EQ(run->getTodayLaunchCount(), 3);
        EXPECT_EQ(run->getTodayLoginCount(), 2);
        run->onPause();
    }
}

// Counts stored at the highest int wrapped below zero on the next one, and a last day stored there overflowed the
// check for yesterday.
TEST_F(ValueEventData, CountsAndADayStoredAtTheHighestIntReadSoundly) {
    constexpr int kHighest = std::numeric_limits<int>::max();
    // The running store is paused before the counts are written, so nothing it saves on leaving
    // can replace them.
    data().onPause();
    settings().setIntegerForKey("awedb_tl_2313_todayLaunchCount", kHighest);
    settings().setIntegerForKey("awedb_tl_2313_todayLoginCount", kHighest);
    const support::LogCapture log;
    base::WallClock::advance(1500);
    auto run = engine::RefPtr<ad::event::AWEDB_TodayLogin>::adopt(new ad::event::AWEDB_TodayLogin);
    run->onInit();
    EXPECT_EQ(run->getTodayLaunchCount(), kHighest);
    EXPECT_EQ(run->getTodayLoginCount(), kHighest);
    EXPECT_EQ(log.count("The count of the day's launches, 2147483647, cannot take 1 more"), 1);
    run->onPause();

    // With the last day at the highest int, adding 1 to compare it with today would overflow. It
    // has to be taken as just another day: the launch count restarts at 1 and the index returns to
    // 0, as only 1500 seconds have passed.
    settings().setIntegerForKey("awedb_tl_2313_lastDayIndex", kHighest);
    run = engine::RefPtr<ad::event::AWEDB_TodayLogin>::adopt(new ad::event::AWEDB_TodayLogin);
    run->onInit();
    EXPECT_EQ(run->getTodayLaunchCount(), 1);
    EXPECT_EQ(settings().getIntegerForKey("awedb_tl_2313_lastDayIndex", -5), 0);

    settings().setIntegerForKey("adwdu_213_total_adShow", kHighest);
    ad::AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType("inter", 0.5f);
    EXPECT_EQ(settings().getIntegerForKey("adwdu_213_total_adShow"), kHighest);
}

// The shows of ads with a value, in all and by ad key, as a damaged store may hold them below zero: each reads as
// none with a line naming it, and counts on from there, where it was counted on from the damage.
TEST_F(ValueEventData, ShowsStoredBelowZeroCountOnFromNone) {
    settings().setIntegerForKey("adwdu_213_total_adShow", std::numeric_limits<int>::min());
    // Only the negative entry is mended: inter goes from none to 1 with this show, while video
    // keeps its 4.
    settings().setStringForKey("adwdu_213_adType_adShow", R"({"inter": -3, "video": 4})");
    const support::LogCapture log;
    ad::AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType("inter", 0.5f);
    EXPECT_EQ(settings().getIntegerForKey("adwdu_213_total_adShow"), 1);
    EXPECT_EQ(ad::AdWorthDataUtils::getInstance()->getUserTotalAdShowForKey("inter"), 1);
    EXPECT_EQ(ad::AdWorthDataUtils::getInstance()->getUserTotalAdShowForKey("video"), 4);
    EXPECT_EQ(log.count("The count of ads shown with a value is stored as -2147483648"), 1);
    EXPECT_EQ(log.count("The count of inter is stored as -3"), 1);
}

// The day's counts as a damaged store may hold them, each read at a launch ten minutes after a pause (no new login)
// and at one 25 minutes after (a login). The login count of another type was written back as -1.
TEST_F(ValueEventData, TheDayCountsStoredBelowZeroOrAsAnotherTypeCountOnFromNone) {
    // The lowest int reads as 0 logins, so ten minutes away leave 0 and the later start makes 1. A
    // stored -1 and a text act like a count that was not yet set, and there the first start books
    // a login at once, however short the absence. Launches read as none in all rows and give 1,
    // then 2. The rows together take less than two hours, so no new day resets the counts.
    const struct {
        const char* name;
        std::function<void(const char* key)> store;
        int launchesSoon, loginsSoon, launchesLater, loginsLater;
    } cases[] = {
        {"the lowest int", [](const char* key) { settings().setIntegerForKey(key, std::numeric_limits<int>::min()); },
         1, 0, 2, 1},
        {"-1", [](const char* key) { settings().setIntegerForKey(key, -1); }, 1, 1, 2, 2},
        {"a text", [](const char* key) { settings().setStringForKey(key, "many"); }, 1, 1, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data().onPause();
        for (const char* key : {"awedb_tl_2313_todayLaunchCount", "awedb_tl_2313_todayLoginCount"}) c.store(key);
        base::WallClock::advance(600);
        auto run = engine::RefPtr<ad::event::AWEDB_TodayLogin>::adopt(new ad::event::AWEDB_TodayLogin);
        run->onInit();
        EXPECT_EQ(run->getTodayLaunchCount(), c.launchesSoon);
        EXPECT_EQ(run->getTodayLoginCount(), c.loginsSoon);
        EXPECT_EQ(settings().getIntegerForKey("awedb_tl_2313_todayLoginCount", -5), c.loginsSoon);
        run->onPause();
        base::WallClock::advance(1500);
        run = engine::RefPtr<ad::event::AWEDB_TodayLogin>::adopt(new ad::event::AWEDB_TodayLogin);
        run->onInit();
        EXPECT_EQ(run->getTodayLaunchCount(), c.launchesLater);
        EXPECT_EQ(run->getTodayLoginCount(), c.loginsLater);
        run->onPause();
    }
}

// Interstitials due and shown, stored at the highest int, wrapped below zero on the next, and two kinds of ads of the
// window at the highest int overflowed their sum as it was read.
TEST(ValueEventCounts, StoredAtAnEndReadSoundly) {
    constexpr int kHighest = std::numeric_limits<int>::max();
    support::runInChildProcess([&] {
        host::installDesktopJava();
        auto& settings = *engine::UserDefault::getInstance();
        for (const char* key : {"adwedu_inter_ad_should_show_count", "adwedu_inter_ad_show_count"}) {
            settings.setIntegerForKey(key, kHighest);
        }
        // Two whole records of different types, each with the highest int as its count. Their sum
        // has to stop at that int while the window is loaded, which happens as the store is
        // created.
        settings.setStringForKey("adwedu_adshow_info_in_mins", "1_2147483647_1.000,2_2147483647_1.000");
        auto& data = *AdWorthEventDataUtils::getInstance();
        data.interShouldShow();
        data.interShow();
        EXPECT_FLOAT_EQ(data.getInterShowRate(), 1);
        EXPECT_EQ(settings.getIntegerForKey("adwedu_inter_ad_show_count"), kHighest);
        EXPECT_EQ(data.windowAdShowCount, kHighest);
    });
    // Stored below zero, which no count reaches, they count on from none with a line naming each, where they were
    // counted on from the damage.
    support::runInChildProcess([&] {
        host::installDesktopJava();
        auto& settings = *engine::UserDefault::getInstance();
        for (const char* key : {"adwedu_inter_ad_should_show_count", "adwedu_inter_ad_show_count",
                                "adwedu_inter_ad_net_should_show_count"}) {
            settings.setIntegerForKey(key, std::numeric_limits<int>::min());
        }
        // Started before the store is created, so that lines written while the counts load are
        // caught as well.
        const support::LogCapture log;
        auto& data = *AdWorthEventDataUtils::getInstance();
        data.interShouldShow();
        data.interShow();
        EXPECT_FLOAT_EQ(data.getInterShowRate(), 1);
        EXPECT_EQ(settings.getIntegerForKey("adwedu_inter_ad_show_count"), 1);
        EXPECT_EQ(settings.getIntegerForKey("adwedu_inter_ad_should_show_count"), 1);
        // The trailing "is" keeps the first text from also matching the line about those due
        // online, so each count of 1 stands for one line of its own.
        for (const char* what : {"interstitials due is", "interstitials due online is", "interstitials shown is"}) {
            EXPECT_EQ(log.count(fmt::format("The count of {} stored as", what)), 1) << what;
        }
    });
}

}  // namespace
