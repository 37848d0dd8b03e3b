/*
 * Checks when interstitials may be shown, how they are counted and how an ad request is answered.
 * Time is simulated: launch sets the clock to a fixed noon, and the tests move it with pass or
 * step, so a wait of minutes costs no real time. The gap tests ask a checker second by second
 * until it agrees. The others call AdsModule while its ad layer is not started, so requests fail
 * but must still be counted and answered.
 */
#include <gtest/gtest.h>

#include "base/Clock.h"
#include "bubble/app/ads/AdsModule.h"
#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/app/config/TimeModule.h"
#include "bubble/data/MPlayerData.h"
#include "engine/core/UserDefault.h"
#include "host/DesktopJava.h"
#include "support/Sandbox.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"

namespace {

constexpr int kLevelFinish = static_cast<int>(AdInterstitial::LevelFinish);
constexpr int kOnResume = static_cast<int>(AdInterstitial::OnResume);
constexpr int kNever = -1;
// The values are the numbers passed to AdsChecker::create and also the columns of the table of
// gaps. kUnknown has to stay last, since it sizes that table and ends the loop over it.
enum Algorithm { kAmbrel, kCorvash, kLevelTest, kPremium, kOpt, kAlways, kUnknown };

void pass(int seconds) {
    support::step(static_cast<float>(seconds));
}

/// The seconds until the checker next allows the placement.
int waitFor(AdsChecker& checker, int placement = kLevelFinish) {
    // Must exceed the longest gap expected, which is 180 seconds; otherwise a slow placement would
    // be taken for one that is never allowed.
    constexpr int kLongerThanAnyGap = 400;
    // Asks first and lets a second pass afterwards, so a placement that is open at once gives 0. A
    // result of kNever has used up all 400 seconds.
    for (int seconds = 0; seconds < kLongerThanAnyGap; ++seconds, pass(1)) {
        if (checker.checkInterstitial(placement)) return seconds;
    }
    return kNever;
}

/// Noon (UTC) of some day, so that the waits of a test stay within its first day whenever it runs.
constexpr int64_t kNoon = 20000LL * TimeModule::kDay + TimeModule::kDay / 2;

void launch() {
    // The clock comes first, so that the times recorded during the rest of the launch start from
    // noon.
    base::WallClock::setSeconds(kNoon);
    host::installDesktopJava();
    support::step(0);
    CoreFunc::isFirstLaunchGame();
    gtuser2::GTUser::getInstance()->setup(44);
    MPlayerData::getInstance()->init();
    MPlayerData::getInstance()->dataSave();
}

void reach(int lastLevel) {
    // Levels are saved counting from zero, so reaching level 26 means saving level 25.
    MPlayerData::getInstance()->saveLevelData(lastLevel - 1, {.stars = 3}, false);
    MPlayerData::getInstance()->getPlayerData();
}

TEST(AdPolicy, OnAFirstLaunchTheGapFollowsTheLevelReached) {
    launch();
    struct Case {
        // One gap for each algorithm, in the order of the enum. In the row for level 26, kAmbrel
        // waits 180 seconds, kCorvash none, and kLevelTest is never allowed.
        int lastLevel;
        std::array<int, kUnknown + 1> gaps;
    };
    for (const auto& [lastLevel, gaps] : {
             Case{19, {kNever, kNever, kNever, kNever, kNever, 0, 180}},
             Case{25, {kNever, 0, kNever, kNever, kNever, 0, 180}},
             Case{26, {180, 0, kNever, 180, 180, 0, 180}},
             Case{36, {120, 0, kNever, 120, 120, 0, 180}},
             Case{100, {60, 0, 0, 120, 120, 0, 180}},
         }) {
        reach(lastLevel);
        for (int algorithm = 0; algorithm <= kUnknown; ++algorithm) {
            // Each cell gets a new checker, but the clock runs on. The waits of the whole table
            // add up to 6500 seconds, well within the 43200 left between noon and midnight.
            EXPECT_EQ(waitFor(*AdsChecker::create(algorithm)), gaps[algorithm])
                << "algorithm " << algorithm << " at level " << lastLevel;
        }
    }
}

TEST(AdPolicy, OnALaterLaunchTheGapFollowsTheLevelsPlayed) {
    // The first launch takes place in a child process, which makes the one below a later launch
    // for the saved data.
    support::runInChildProcess(launch);
    launch();
    reach(31);
    struct Case {
        int played;
        int premium;
        int opt;
    };
    // The number of levels played can only be raised, so the cases have to stay in ascending
    // order.
    for (const auto& [played, premium, opt] : {Case{1, kNever, kNever}, Case{2, 120, 120}, Case{31, 180, 120}}) {
        while (AdsModule::getInstance()->getUserPlayLevels() < played) AdsModule::getInstance()->addUserPlayLevels();
        EXPECT_EQ(waitFor(*AdsChecker::create(kPremium)), premium) << played;
        EXPECT_EQ(waitFor(*AdsChecker::create(kOpt)), opt) << played;
    }
    EXPECT_EQ(waitFor(*AdsChecker::create(kAmbrel)), 60);
}

TEST(AdPolicy, TheBaseRulesTimeEachPlacementApart) {
    launch();
    AdsChecker checker;
    // From the start, the placements open at 60, 180, 180 and 300 seconds. The third needs no
    // wait, as 120 seconds have passed since the last resume ad and the level ad does not hold it
    // back.
    EXPECT_EQ(waitFor(checker, kOnResume), 60);
    EXPECT_EQ(waitFor(checker, kLevelFinish), 120);
    EXPECT_EQ(waitFor(checker, kOnResume), 0);
    EXPECT_EQ(waitFor(checker, kLevelFinish), 120);
}

TEST(AdPolicy, TheSecondAndSixthInterstitialOfADayOfferToRemoveAds) {
    launch();
    AdsModule& ads = *AdsModule::getInstance();
    const auto offersAmong = [&](int count) {
        std::vector<int> offers;
        for (int shown = 1; shown <= count; ++shown) {
            // The flag is lowered before each count, so a raised flag belongs to this interstitial
            // and not to an earlier one.
            ads.setShowRemoveAds(false);
            ads.countInterstitial();
            if (ads.getShowRemoveAds()) offers.push_back(shown);
        }
        return offers;
    };
    EXPECT_EQ(offersAmong(8), (std::vector{2, 6}));
    pass(TimeModule::kDay);
    // After a full day the count starts again, so the second interstitial is the one that offers.
    EXPECT_EQ(offersAmong(3), std::vector{2});
}

TEST(AdPolicy, AnInterstitialHandedToTheAdLayerIsCountedAndAlwaysAnswered) {
    launch();
    AdsModule& ads = *AdsModule::getInstance();
    ads.init();
    engine::UserDefault& settings = *engine::UserDefault::getInstance();
    int answers = 0;
    // Sends one request and returns the count stored after it.
    const auto request = [&] {
        ads.setShowRemoveAds(false);
        ads.showInterstitial(AdInterstitial::LevelFinish, [&] { ++answers; });
        return settings.getIntegerForKey("UK_AdInterstitial_Times");
    };
    // The ad layer is not started, so it refuses every show: the request is counted and answered all the same.
    EXPECT_EQ(request(), 1);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(ads.getShowRemoveAds());
    EXPECT_EQ(settings.getIntegerForKey("UserData_FreeGoldPopStatus"), 1);
    // No time passes between the request and this line, so the stored start of the window must
    // match it exactly.
    const int64_t windowStart = TimeModule::getLocalTime();
    EXPECT_EQ(settings.getIntegerForKey("last_reset_time_rmads"), windowStart);
    // One second short of a day still belongs to the window and counts to 2, which also raises the
    // offer. The next second completes the day, so the count restarts at 1 and the window start
    // moves on by one day.
    pass(TimeModule::kDay - 1);
    EXPECT_EQ(request(), 2) << "still the same window";
    EXPECT_TRUE(ads.getShowRemoveAds());
    pass(1);
    EXPECT_EQ(request(), 1) << "a new window";
    EXPECT_EQ(settings.getIntegerForKey("last_reset_time_rmads"), windowStart + TimeModule::kDay);
    // A missing callback is allowed: the request is counted as the second of the window, while the
    // answers stay at 3.
    ads.showInterstitial(AdInterstitial::OnResume, nullptr);
    EXPECT_EQ(settings.getIntegerForKey("UK_AdInterstitial_Times"), 2);
    EXPECT_EQ(answers, 3);
}

TEST(AdPolicy, AVideosAnswerReachesTheGameOnALaterPass) {
    launch();
    AdsModule& ads = *AdsModule::getInstance();
    ads.init();
    int successes = 0;
    int failures = 0;
    // The ad layer is not started: it answers at once, with a failure.
    ads.showVideo(
        AdVideo::MapAddCoins, [&] { ++successes; }, [&] { ++failures; });
    // The failure is already known but not yet delivered. It arrives with the next pass, even one
    // of zero seconds, so whatever the callbacks capture has to live until then.
    EXPECT_EQ(failures, 0);
    support::step(0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(ads.hasVideo(AdVideo::MapAddCoins));
}

}  // namespace
