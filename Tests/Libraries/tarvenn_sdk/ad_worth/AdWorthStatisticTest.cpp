/*
 * Checks how the worth and number of shown ads are booked per ad key, kept across launches and
 * summed by show type, platform and rank band. The plain tests run in child processes, so
 * singletons start anew while stored settings can carry over. The AdUnits tests work with two
 * calls: insertValueToMap registers a unit with its type, platform and priority, and
 * addUserTotalAdWorthForAdType books its shows. The statistic gets no figures at registration; it
 * reports what was booked or stored under the same ad id.
 */
#include <cmath>
#include <limits>

#include "AdWorthFixture.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"

namespace {

using ad::AdWorthDataUtils;
using ad::AdWorthStatistic;

// Three launches follow on the same stored settings: the first books, the second reads back and
// then damages the per-key text, and the third shows that the grand total outlives the damage. Key
// k gets 1 + 3 = 4 in two shows and m gets 0.5 in one, hence 4.5 in 3 shows.
TEST(AdValueTotals, SurviveARestartAndKeepTheirTotalsApartFromThePerKeyFigures) {
    // Every call is a new process, so what a later body sees must come from storage and not from
    // memory. app.txt is written before the singletons are asked for.
    const auto launch = [](const std::function<void(engine::UserDefault&, AdWorthDataUtils&)>& body) {
        support::runInChildProcess([&] {
            host::installDesktopJava();
            support::writeAsset("app.txt", "version=3\n[gs2s]\ngoogleS2SToken=t\ngoogleS2SLinkId=l\n");
            body(*engine::UserDefault::getInstance(), *AdWorthDataUtils::getInstance());
        });
    };
    launch([](engine::UserDefault& settings, AdWorthDataUtils& totals) {
        EXPECT_FLOAT_EQ(totals.getUserTotalAdWorth(), 0);
        totals.addUserTotalAdWorthForAdType("k", 1);
        totals.addUserTotalAdWorthForAdType("k", 3);
        // This read has to stand before the booking of m, because the next launch expects the key
        // in the stored text.
        EXPECT_FLOAT_EQ(totals.getUserTotalAdWorthForAdKey("never"), 0);
        totals.addUserTotalAdWorthForAdType("m", 0.5f);
        // Reading a worth leaves the show counts alone: they hold just the two booked keys.
        EXPECT_EQ(base::Json::parse(settings.getStringForKey("adwdu_213_adType_adShow")),
                  base::Json::parse(R"({"k": 2, "m": 1})"));
    });
    launch([](engine::UserDefault& settings, AdWorthDataUtils& totals) {
        EXPECT_FLOAT_EQ(totals.getUserTotalAdWorthForAdKey("k"), 4);
        EXPECT_FLOAT_EQ(totals.getUserTotalAdWorthForAdKey("m"), 0.5f);
        EXPECT_EQ(totals.getUserTotalAdShowForKey("k"), 2);
        EXPECT_FLOAT_EQ(totals.getUserTotalAdWorth(), 4.5f);
        EXPECT_EQ(totals.getUserTotalAdShow(), 3);
        // A key that was only read is stored, with 0, by the next booking.
        EXPECT_EQ(base::Json::parse(settings.getStringForKey("adwdu_213_adType")),
                  base::Json::parse(R"({"k": 4, "m": 0.5, "never": 0})"));
        // This must stay the last step of the launch, since a later booking would write the text
        // anew and undo the damage.
        settings.setStringForKey("adwdu_213_adType", "{broken");
    });
    launch([](engine::UserDefault& settings, AdWorthDataUtils& totals) {
        EXPECT_FLOAT_EQ(totals.getUserTotalAdWorthForAdKey("k"), 0);
        EXPECT_FLOAT_EQ(totals.getUserTotalAdWorth(), 4.5f);
        // A booking of worth 0 still counts as a show, so the count goes from 3 to 4. It also
        // replaces the damaged text: k is in it, with 0, because it was read above, while m was
        // not read and is gone.
        totals.addUserTotalAdWorthForAdType("z", 0);
        EXPECT_EQ(settings.getStringForKey("adwdu_213_adType"), R"({"k":0,"z":0})");
        EXPECT_EQ(totals.getUserTotalAdShow(), 4);
    });
}

// An infinity is brought to the end of the float range on its own side; a NaN has no side and
// becomes 0.
TEST(AdValueTotals, AStoredWorthThatIsNoFiniteNumberReadsAsTheEndOfAFloatOrAs0) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double stored;
        float read;
    } cases[] = {{kInf, std::numeric_limits<float>::max()},
                 {-kInf, std::numeric_limits<float>::lowest()},
                 {std::numeric_limits<double>::quiet_NaN(), 0.0f}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.stored);
        support::runInChildProcess([&] {
            host::installDesktopJava();
            support::writeAsset("app.txt", "version=3\n[gs2s]\ngoogleS2SToken=t\ngoogleS2SLinkId=l\n");
            // Stored before the totals are first asked for, so they meet the value as if an
            // earlier launch had left it.
            engine::UserDefault::getInstance()->setDoubleForKey("adwdu_213_total", one.stored);
            const support::LogCapture log;
            AdWorthDataUtils& totals = *AdWorthDataUtils::getInstance();
            EXPECT_EQ(totals.getUserTotalAdWorth(), one.read);
            EXPECT_EQ(log.count("The stored worth of every ad shown is"), 1);
            // The booking writes the total back. An infinity kept in memory would stay one after
            // adding 1 and be stored again.
            totals.addUserTotalAdWorthForAdType("k", 1);
            EXPECT_TRUE(std::isfinite(engine::UserDefault::getInstance()->getDoubleForKey("adwdu_213_total", 0)));
        });
    }
}

TEST(AdValueTotals, ShowsOfUnitsAtTheHighestIntSumToItRatherThanWrap) {
    support::runInChildProcess([] {
        host::installDesktopJava();
        support::writeAsset("app.txt", "version=3\n[gs2s]\ngoogleS2SToken=t\ngoogleS2SLinkId=l\n");
        constexpr int kMost = std::numeric_limits<int>::max();
        // Doubled braces are literal ones for fmt, and {0} uses the same argument twice, so both
        // keys hold 2147483647 shows.
        engine::UserDefault::getInstance()->setStringForKey("adwdu_213_adType_adShow",
                                                            fmt::format(R"({{"a": {0}, "b": {0}}})", kMost));
        AdWorthStatistic& statistic = *AdWorthStatistic::getInstance();
        for (const char* adId : {"a", "b"}) {
            // Registration alone is enough here: no show is booked, and the counts come from the
            // stored text.
            statistic.insertValueToMap(adId, {adId, ad::INTERSTITIAL, ad::AdType_Interstitial_Admob, "admob", 1});
        }
        EXPECT_EQ(statistic.adShow(ad::INTERSTITIAL), kMost);  // two units at the highest int gave -2
        EXPECT_EQ(statistic.adShow("admob"), kMost);
    });
}

class AdUnits : public AdWorthFixture {
protected:
    /// Units of one show type at these priorities, named by them, each shown as often as its priority plus one.
    void addUnits(const std::string& prefix, ad::AdShowType showType, const std::vector<int>& priorities,
                  ad::AdType type = ad::AdType_Interstitial_Admob, const std::string& platform = "admob") {
        for (const int priority : priorities) {
            const std::string adId = prefix + std::to_string(priority);
            statistic.insertValueToMap(adId, {adId, showType, type, platform, priority});
            // At 0.5 per show, a unit of priority 2 ends with 3 shows and a worth of 1.5. Counts
            // differ between priorities, so a sum tells which units went into it.
            for (int show = 0; show <= priority; ++show) totals.addUserTotalAdWorthForAdType(adId, 0.5f);
        }
    }

    // Base classes are built before members, so the singletons are fetched after the
    // AdWorthFixture constructor has run.
    AdWorthStatistic& statistic = *AdWorthStatistic::getInstance();
    AdWorthDataUtils& totals = *AdWorthDataUtils::getInstance();
};

// The highest priorities form level 2, the next ones level 1 and the rest level 0; a lone unit is
// level 1. With 9 units, 7 and 8 are level 2 with 8 + 9 = 17 shows, and 4 to 6 are level 1 with 5
// + 6 + 7 = 18.
TEST_F(AdUnits, InterstitialsFallIntoRankBandsByPriority) {
    const struct {
        int units;
        std::vector<int> level1;
        std::vector<int> level2;
    } cases[] = {
        {1, {0}, {}},
        {4, {2}, {3}},
        {9, {4, 5, 6}, {7, 8}},
        // Beyond 20 units the smallest priorities belong to no band.
        {25, {12, 13, 14, 15, 16, 17, 18}, {19, 20, 21, 22, 23, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        // Starts the case without the units of the one before, which would otherwise take part in
        // the ranking.
        statistic.init();
        std::vector<int> priorities(c.units);
        std::iota(priorities.begin(), priorities.end(), 0);
        // Booked shows stay under their ad id from case to case, so the unit count in the prefix
        // keeps i4-2 apart from i9-2.
        const std::string prefix = "i" + std::to_string(c.units) + "-";
        addUnits(prefix, ad::INTERSTITIAL, priorities);
        const auto showsOf = [&](const std::vector<int>& band) {
            int shows = 0;
            for (const int priority : band) {
                shows += priority + 1;
                // The expected level is told by the address of the vector, so a band has to be
                // passed by reference and not as a copy.
                EXPECT_EQ(statistic.adInterstitialAdWorthLevel(prefix + std::to_string(priority)),
                          &band == &c.level1 ? 1 : 2);
            }
            return shows;
        };
        EXPECT_EQ(statistic.adInterstitialShowNum(ad::kWorthLevel1), showsOf(c.level1));
        EXPECT_EQ(statistic.adInterstitialShowNum(ad::kWorthLevel2), showsOf(c.level2));
    }
    // Level 0 is also the answer for a unit in no band. The sum on the next line tells the two
    // apart: it covers priorities 5 to 11, while 0 to 4 add nothing.
    EXPECT_EQ(statistic.adInterstitialAdWorthLevel("i25-0"), 0);
    EXPECT_EQ(statistic.adInterstitialShowNum(ad::kWorthLevel0), 6 + 7 + 8 + 9 + 10 + 11 + 12);
}

TEST_F(AdUnits, SumsLeaveHouseAdsOutWhereAskedAndTheTopUnitIsTheOneOfHighestPriority) {
    // Shows by unit: inter0 has 1, inter2 has 3, house5 has 6 and video1 has 2, which makes 12 in
    // total and 6 for admob.
    addUnits("inter", ad::INTERSTITIAL, {0, 2});
    addUnits("house", ad::INTERSTITIAL, {5}, ad::AdType_Native_Tarvenn, "tarvenn");
    addUnits("video", ad::VIDEO, {1}, ad::AdType_Video_Admob);
    EXPECT_EQ(statistic.adShow(ad::INTERSTITIAL), 1 + 3 + 6);
    EXPECT_EQ(statistic.adShowExceptTarvenn(ad::INTERSTITIAL), 4);
    EXPECT_FLOAT_EQ(statistic.adWorth(ad::INTERSTITIAL), 5);
    EXPECT_EQ(statistic.adShow("admob"), 6);
    EXPECT_EQ(statistic.adShow(ad::INTERSTITIAL, "admob"), 4);
    // The unit of highest priority within the show type and platform is inter2, with 3 shows worth
    // 1.5. Where no unit fits, as for a banner, the result is 0.
    EXPECT_EQ(statistic.adShow_Max(ad::INTERSTITIAL, "admob"), 3);
    EXPECT_FLOAT_EQ(statistic.adWorth_Max(ad::INTERSTITIAL, "admob"), 1.5f);
    EXPECT_EQ(statistic.adShow_Max(ad::BANNER, "admob"), 0);
    EXPECT_EQ(statistic.adShow_All(), 12);
    // The flag decides whether a house ad is told apart: without it house5 counts as a plain
    // interstitial, 1, and with it as 999.
    EXPECT_EQ(statistic.adInterstitialAdWorthType("house5", false), 1);
    EXPECT_EQ(statistic.adInterstitialAdWorthType("house5", true), 999);
    EXPECT_EQ(statistic.adInterstitialAdWorthType("video1", true), 2);
    // Two ranked units: the house ad is in no band.
    EXPECT_EQ(statistic.adInterstitialShowNum(ad::kWorthLevel1), 3);
    EXPECT_EQ(statistic.adInterstitialShowNum(ad::kWorthLevel0), 1);
    // What user statistics and the retention report carry: the house ads, the top units, ..., all.
    const std::vector<int> figures = statistic.reportFigures();
    // Fatal on purpose of the iterators below, which would leave the vector if it were shorter.
    ASSERT_EQ(figures.size(), 24u);
    // Worth is given in thousandths: the 6 house shows at 0.5 make 3.0, reported as 3000, and the
    // 12 shows overall make 6000.
    EXPECT_EQ(std::vector<int>(figures.begin(), figures.begin() + 3), (std::vector<int>{6, 3000, 3}));
    EXPECT_EQ(std::vector<int>(figures.end() - 2, figures.end()), (std::vector<int>{12, 6000}));
    EXPECT_EQ(statistic.getPriority("nothing"), -1);
    EXPECT_EQ(statistic.getAdTypeByAdKey("nothing"), ad::AdType_Unknown);
}

TEST_F(AdUnits, TheStatisticsMapKeysUnitsByPlatformShowTypeAndPriority) {
    statistic.insertValueToMap("a", {"a", ad::INTERSTITIAL, ad::AdType_Interstitial_Admob, "admob", 3});
    // Seven shows but one worth: 0.0125 in thousandths is 12.5, which the map holds as 12.
    for (int show = 0; show < 7; ++show) totals.addUserTotalAdWorthForAdType("a", show == 0 ? 0.0125f : 0);
    statistic.insertValueToMap("b", {"b", ad::VIDEO, ad::AdType_Video_Facebook_Bid, "facebook", 1});
    // A house ad of the same show type and priority as a Meta unit shares its keys; the later id wins.
    statistic.insertValueToMap("c", {"c", ad::VIDEO, ad::AdType_Native_Tarvenn, "tarvenn", 1});
    totals.addUserTotalAdWorthForAdType("c", 2);
    statistic.insertValueToMap("d", {"d", ad::BANNER, ad::AdType_Banner_Pangle, "pangle", 0});
    // Keys starting with 1 hold shows and those starting with 2 the worth in thousandths, with the
    // priority added at the end: unit a of priority 3 has 11203 and 21203. Units without a show
    // are present with 0.
    EXPECT_EQ(statistic.statisticMap(),
              (std::map<int, int>{{10100, 0}, {11203, 7}, {12301, 1}, {20100, 0}, {21203, 12}, {22301, 2000}}));
}

TEST_F(AdUnits, AUnitWhosePriorityGivesNoKeyOfTheStatisticsIsLeftOutOfThem) {
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    // A house-ad video's keys are 12300 and 22300 plus its priority: the highest that gives both, one above it (whose
    // sum wrapped to a key far below zero), and the lowest int.
    for (const auto& [adId, priority] : {std::pair{"top", kMost - 22300}, {"over", kMost - 22299}, {"low", kLeast}}) {
        // The unit "over" has the priority 2147461348. Its show key would still fit an int, but
        // its worth key would be one too high, and then both are left out.
        statistic.insertValueToMap(adId, {adId, ad::VIDEO, ad::AdType_Native_Tarvenn, "tarvenn", priority});
    }
    totals.addUserTotalAdWorthForAdType("top", 2);
    totals.addUserTotalAdWorthForAdType("over", 3);
    const support::LogCapture log;
    // "top" reaches the highest int exactly with its worth key. "low" was never shown, so its two
    // keys hold 0.
    EXPECT_EQ(statistic.statisticMap(),
              (std::map<int, int>{{kLeast + 12300, 0}, {kLeast + 22300, 0}, {kMost - 10000, 1}, {kMost, 2000}}));
    EXPECT_EQ(log.count("The ad unit over has the priority 2147461348, which gives no key"), 1);
}

}  // namespace
