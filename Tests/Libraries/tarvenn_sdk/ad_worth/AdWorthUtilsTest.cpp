/*
 * Checks how the value (eCPM) of an ad key is found and how a shown ad is booked and reported,
 * against a loopback server in place of the real services. A country comes from the settings or
 * from an IP lookup; it selects a table in the built-in file and goes into the request for the
 * server's table. Saved and server values are laid over the built-in ones, while a network's
 * report or a bidder's own price goes ahead of the table. The settings and assets a test needs are
 * in place before AdWorthUtils is first asked for, because its start reads them and may send
 * requests.
 */
#include "AdWorthFixture.h"
#include "support/LogCapture.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"

namespace {

using ad::AdWorthUtils;
using support::LoopbackServer;

// Both paths begin with the folder under which a test's app.txt sets the service, /account or
// /tracking, so the two have to change together.
constexpr const char* kCountryPath = "/account/adsaccount/www/getCountry.php";
constexpr const char* kEcpmPath = "/tracking/palvek/getecpm.php";

class EcpmFixture : public AdWorthFixture {
protected:
    /// Starts with the country that an earlier IP lookup stored.
    AdWorthUtils& startIn(const std::string& country) {
        // The key is written before getInstance, so the start finds a country. A test that needs
        // further stored values has to set them before it calls this.
        settings().setStringForKey("awu_2oi2_ci1", country);
        return *AdWorthUtils::getInstance();
    }

    void awaitRequests(const char* path, size_t count) {
        // The count covers the requests since the server started, not since the last wait. A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(support::waitUntil([&] { return server.requests(path).size() >= count; }));
    }

    /// For answers that change nothing visible: a little real time for them to reach the main thread.
    static void letAnswersArrive() {
        (void)support::waitUntil([] { return false; }, 0.5);
    }

    /// The assertion dialogs of the ad values alone.
    Calls dialogs() const {
        Calls ours;
        // Index 1 is the text of the dialog, after its title. Dialogs with other texts are
        // dropped, so a test can compare the result with an exact list.
        for (auto& call : table.callsOf("showDialog")) {
            const auto& text = std::get<std::string>(call.at(1));
            if (text.starts_with("adworth::") || text.starts_with("包名不匹配")) ours.push_back(call);
        }
        return ours;
    }
};

class NoEcpmFile : public EcpmFixture {
protected:
    NoEcpmFile() : EcpmFixture() {
        support::useEmptyAssets();
        // Points both services at the loopback server, so country and value requests arrive there
        // although there is no value file.
        configure("[services]\naccount=" + server.url("/account") + "\ntracking=" + server.url("/tracking") + "\n");
    }
};

class EcpmTables : public EcpmFixture {
protected:
    // Written in the constructor, and so before a test body can start AdWorthUtils. A test may
    // still overwrite the file before its first getInstance.
    EcpmTables() { support::writeAsset(AdWorthUtils::kConfigFile, sample("ad_worth.json")); }
};

// A lookup tries the whole key and then, once, the text after its first "_". It does not cut
// again: a_b_admob is tried as b_admob and gives 0, although admob is in the table.
TEST_F(EcpmTables, LookUpAKeyItsTailAndTheRealEcpmOfTheBuiltInFile) {
    auto& utils = startIn("US");
    EXPECT_EQ(utils.getCountry(), "US");
    utils.gotRealEcpm("video-admob-1", 15);
    const struct {
        const char* adKey;
        float ecpm;
    } cases[] = {
        {"inter-admob-1", 4.5f},  // the country's own entry
        {"video-admob-1", 15},    // the network's report beats the table
        {"top_admob", 2},         // the text after the first "_"
        {"a_b_admob", 0},         // "b_admob" is not in the table
        {"ends_", 0.5f},          // the empty key
        {"unknown", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adKey);
        EXPECT_FLOAT_EQ(utils.getEcpmForAdKey(c.adKey), c.ecpm);
    }
    // This getter knows the networks' reports alone: it gives 0 for a key that the table prices at
    // 4.5.
    EXPECT_FLOAT_EQ(utils.getRealEcpmForAdKey("inter-admob-1"), 0);
    // An unknown key gives -1 here, where the other lookups give 0.
    EXPECT_FLOAT_EQ(utils.getAmazonPrice("nothing"), -1);
    EXPECT_EQ(dialogs(), Calls{});
}

// The saved 2 goes ahead of the file's 4.5, and video-admob-1, which the saved table lacks, comes
// from the file with 12.
TEST_F(EcpmTables, TheSavedTableWinsAndTheBuiltInOneFillsItsGaps) {
    settings().setStringForKey("awu_2oi2_sc2", R"({"inter-admob-1": 2, "saved-only": 1})");
    auto& utils = startIn("US");
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("inter-admob-1"), 2);
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("saved-only"), 1);
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("video-admob-1"), 12);

    utils.setEcpmForAdKey("new", 0.25f);
    // Setting one key saves the whole merged table, including entries that came from the file. The
    // texts are compared after parsing, so the order of keys does not matter.
    const auto saved = base::Json::parse(settings().getStringForKey("awu_2oi2_sc2"));
    EXPECT_EQ(saved, base::Json::parse(R"({"": 0.5, "admob": 2, "inter-admob-1": 2, "new": 0.25, "saved-only": 1,
                                           "video-admob-1": 12})"));
}

TEST_F(EcpmTables, TheDynamicLayoutServesEveryCountryFromItsFolder) {
    // Set before the first getInstance, since it decides which file is read and which country is
    // used. No country is stored here, and the request carries ALL.
    ad::AdConfig::_isDynamic = true;
    support::writeAsset("dynamic_ad/ad_worth.json", sample("ad_worth.json"));
    auto& utils = *AdWorthUtils::getInstance();
    // The value is 6 here, against 4.5 for the same key under US.
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("inter-admob-1"), 6);
    utils.readEcpmFromServer();
    awaitRequests(kEcpmPath, 1);
    EXPECT_EQ(server.requests(kEcpmPath)[0].query.at("country"), "ALL");
}

TEST_F(EcpmTables, AFileOfAnotherPackageStopsTheAppButIsStillUsed) {
    // The package differs from com.tarvenn.bubble, so the dialog names the file and both packages,
    // but the table for US is loaded all the same.
    support::writeAsset(AdWorthUtils::kConfigFile, R"({"package": "com.other", "countries": {"US": {"k": 1}}})");
    auto& utils = startIn("US");
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("k"), 1);
    EXPECT_EQ(dialogs(),
              (Calls{{"Assertion failed!", "包名不匹配(ad_worth.json) 期待：com.tarvenn.bubble 得到：com.other",
                      java::Strings{"退出"}}}));
}

TEST_F(EcpmTables, AFileCutShortIsNamedAndGivesNoValues) {
    const std::string whole = sample("ad_worth.json");
    // Half of the text is no complete JSON. The damage is logged and lookups give 0, but unlike a
    // missing file it raises no dialog.
    support::writeAsset(AdWorthUtils::kConfigFile, whole.substr(0, whole.size() / 2));
    const support::LogCapture log;
    auto& utils = startIn("US");
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("inter-admob-1"), 0);
    EXPECT_GE(log.count("The ad value file ad_worth.json is damaged"), 1);
    EXPECT_EQ(dialogs(), Calls{});
}

TEST_F(NoEcpmFile, AMissingFileStopsTheAppOnceACountryIsKnown) {
    auto& utils = *AdWorthUtils::getInstance();
    // Without a country there is no table to look for, so the missing file raises nothing yet.
    EXPECT_EQ(dialogs(), Calls{});
    settings().setStringForKey("awu_2oi2_ci1", "US");
    // Storing the country is not enough once the instance exists; this call makes it look for the
    // table and find no file.
    utils.refreshOnCountryChanged("US");
    EXPECT_EQ(dialogs(), (Calls{{"Assertion failed!", "adworth::广告价值配置文件不存在", java::Strings{"退出"}}}));
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("inter-admob-1"), 0);
}

TEST_F(EcpmTables, TheServerTableMergesItsGroupsOverTheTable) {
    // The group names x and y play no part in the lookup. Both groups give k, and the value of y,
    // 2, is the one that stays.
    server.reply(kEcpmPath, {.body = R"({"x": {"k": 1.5, "inter-admob-1": 9}, "y": {"k": 2.0}})"});
    auto& utils = startIn("US");
    ASSERT_TRUE(support::waitUntil([&] { return utils.getEcpmForAdKey("k") > 0; }));
    const auto request = server.requests(kEcpmPath)[0];
    EXPECT_EQ(request.query,
              (std::map<std::string, std::string>{{"packagename", "com.tarvenn.bubble"}, {"country", "US"}}));
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("k"), 2);
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("inter-admob-1"), 9);
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("video-admob-1"), 12);
    // The merged table is saved too, so the server's values are there for a later start together
    // with those the file gave.
    const auto saved = base::Json::parse(settings().getStringForKey("awu_2oi2_sc2"));
    EXPECT_FLOAT_EQ(saved["k"].asFloat(), 2);
    EXPECT_FLOAT_EQ(saved["video-admob-1"].asFloat(), 12);
}

// A value that no price comes near, summed into the stored worth at each show, made it infinite for good: the reply's
// value is left out and the one held before stays, and a total that two large shows would take past a float stops.
TEST_F(EcpmTables, AServerValueThatIsNoPriceIsLeftOutAndTheTotalWorthStaysFinite) {
    server.reply(kEcpmPath, {.body = R"({"x": {"k": 2, "inter-admob-1": 1e300, "video-admob-1": -1, "far": 3e38}})"});
    const support::LogCapture log;
    auto& utils = startIn("US");
    // k is the one acceptable value of the reply, so once it can be read the reply has been
    // applied and the other three can be checked.
    ASSERT_TRUE(support::waitUntil([&] { return utils.getEcpmForAdKey("k") > 0; }));
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("inter-admob-1"), 4.5f);
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("video-admob-1"), 12);
    // There is no earlier value for this key to fall back on, so it reads 0.
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("far"), 0);
    EXPECT_EQ(log.count("The server's value table gives inter-admob-1 a value of 1e+300, which lies outside 0 to "
                        "1000000, and is left out"),
              1);
    EXPECT_EQ(log.count("The server's value table gives video-admob-1 a value of -1"), 1);
    EXPECT_EQ(log.count("The server's value table gives far a value of 3e+38"), 1);

    auto* totals = ad::AdWorthDataUtils::getInstance();
    for (int show = 0; show < 2; ++show) {
        // The price is passed in directly, past the limit for server values. The first show brings
        // the total to 3e38; the second would make it 6e38, above the float's end at about 3.4e38,
        // so it stops there.
        utils.hasDisplayPlacementWithPrice("video-max", ad::AdType_Video_Applovin_MAX, "AdType_Video_Applovin_MAX",
                                           3e38f);
    }
    EXPECT_FLOAT_EQ(totals->getUserTotalAdWorth(), std::numeric_limits<float>::max());
    EXPECT_EQ(log.count("The total of the worth of every ad shown, 3e+38, cannot take 3e+38 more, and stays at "
                        "3.4028235e+38"),
              1)
        << testing::PrintToString(log.lines());
    EXPECT_TRUE(std::isfinite(settings().getFloatForKey("adwdu_213_total", 0)));
    // JSON has no way to write an infinite number, so the per-key text is checked for a null in
    // its place.
    EXPECT_EQ(settings().getStringForKey("adwdu_213_adType").find("null"), std::string::npos);
}

// The value table's one kind of field, each of the values that a reply may hold in turn, through the real client: what
// is taken is a price, and the stored totals stay finite as shows are booked at it.
TEST_F(EcpmTables, EveryValueOfAServerTableKeepsThePricesAndTotalsFinite) {
    // Raw JSON texts, put into the body unquoted. They cover the limit and the number above it,
    // values too large for a float, both ends of a 64-bit int, and types that are not numbers.
    const char* values[] = {"0",
                            "-0",
                            "-1",
                            "1000000",
                            "1000001",
                            "1e300",
                            "-1e300",
                            "3e38",
                            "1e38",
                            "9223372036854775807",
                            "-9223372036854775808",
                            "\"7\"",
                            "null",
                            "true",
                            "[1]",
                            "{}"};
    // One instance goes through all the values, so a refused one leaves what an earlier reply had
    // set, and the totals build up over 32 bookings. At no more than 1000000 each, these stay
    // below 3.3e7.
    auto& utils = startIn("US");
    auto* totals = ad::AdWorthDataUtils::getInstance();
    size_t asked = 0;
    for (const char* value : values) {
        SCOPED_TRACE(value);
        // The value goes to k, which is in no table at first, and to inter-admob-1, which the
        // built-in file prices.
        server.reply(kEcpmPath, {.body = fmt::format(R"({{"x": {{"k": {}, "inter-admob-1": {}}}}})", value, value)});
        utils.readEcpmFromServer();
        awaitRequests(kEcpmPath, ++asked);
        letAnswersArrive();
        for (const char* adKey : {"k", "inter-admob-1"}) {
            const float ecpm = utils.getEcpmForAdKey(adKey);
            EXPECT_TRUE(ecpm >= 0 && ecpm <= 1e6f) << adKey << " " << ecpm;
            utils.hasDisplayPlacementWithPrice(adKey, ad::AdType_Interstitial_Admob, "AdType_Interstitial_Admob", ecpm);
        }
        EXPECT_TRUE(std::isfinite(totals->getUserTotalAdWorth()));
        EXPECT_TRUE(std::isfinite(settings().getFloatForKey("adwdu_213_total", 0)));
        EXPECT_EQ(settings().getStringForKey("adwdu_213_adType").find("null"), std::string::npos);
    }
}

TEST_F(NoEcpmFile, BadServerAnswersChangeNothing) {
    // A failed status with a usable body, a body that is no JSON, and a group without entries. The
    // start takes one of the replies and the two calls below take the others, hence three
    // requests.
    for (const LoopbackServer::Reply& reply :
         {LoopbackServer::Reply{.status = 500, .body = R"({"x": {"k": 1}})"}, LoopbackServer::Reply{.body = "not json"},
          LoopbackServer::Reply{.body = R"({"x": {}})"}}) {
        server.replyOnce(kEcpmPath, reply);
    }
    // No file, so an empty table: an empty answer has nothing to keep.
    auto& utils = startIn("US");
    utils.readEcpmFromServer();
    utils.readEcpmFromServer();
    awaitRequests(kEcpmPath, 3);
    letAnswersArrive();
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("k"), 0);
    // Nothing was saved either: an empty result must not become a stored table.
    EXPECT_EQ(settings().getStringForKey("awu_2oi2_sc2"), "");
}

TEST(IpCountry, OnlyAShortBodyIsTakenAsTheCountry) {
    const struct {
        const char* body;
        // An empty string stands for "not taken". It also shortens the wait below from 30 seconds
        // to half a second, since nothing will be stored that could end it early.
        const char* country;
    } cases[] = {{"GBR", "GBR"}, {"", ""}, {"ABCDEFG", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        support::runInChildProcess([&] {
            // The server is started inside the child, and app.txt is written with its address
            // before getInstance, which sends the lookup by itself when no country is stored.
            LoopbackServer server;
            server.reply(kCountryPath, {.body = c.body});
            host::installDesktopJava();
            // The children share one data folder.
            engine::UserDefault::getInstance()->deleteValueForKey("awu_2oi2_ci1");
            support::writeAsset("app.txt", "version=3\n[services]\naccount=" + server.url("/account") + "\n");
            auto& utils = *AdWorthUtils::getInstance();
            ASSERT_TRUE(support::waitUntil([&] { return server.requests(kCountryPath).size() == 1; }));
            auto& settings = *engine::UserDefault::getInstance();
            // Until it is stored, or for a while when it is never to be.
            (void)support::waitUntil([&] { return !settings.getStringForKey("awu_2oi2_ci1").empty(); },
                                     *c.country ? 30 : 0.5);
            EXPECT_EQ(utils.getCountry(), c.country);
            EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("awu_2oi2_ci1"), c.country);
        });
    }
}

TEST_F(EcpmTables, OneIpLookupAtATimeAndTheLastWaitingCallbackGetsTheCountry) {
    // The reply is held back, so the lookup stays open for the whole test.
    server.reply(kCountryPath, {.stall = true});
    auto& utils = *AdWorthUtils::getInstance();
    std::vector<std::string> calls;
    utils.getCountry([&](const std::string& country) { calls.push_back("first " + country); });
    utils.getCountry([&](const std::string& country) { calls.push_back("second " + country); });
    // The form without a callback does not wait: it gives the country known so far, which is
    // empty.
    EXPECT_EQ(utils.getCountry(), "");
    ASSERT_TRUE(support::waitUntil([&] { return !server.requests(kCountryPath).empty(); }));
    (void)support::waitUntil([] { return false; }, 0.3);
    // The start and two calls with a callback share one request. The pause above gives a second
    // one time to appear.
    EXPECT_EQ(server.requests(kCountryPath).size(), 1u);
    EXPECT_EQ(calls, std::vector<std::string>{});
}

TEST_F(EcpmTables, AnsweredCountryReachesTheWaitingCallbackAndGoesIntoQueriesEncoded) {
    // With an "&" in the country, an unencoded query would split into country=A and a further
    // parameter B.
    server.reply(kCountryPath, {.body = "A&B"});
    auto& utils = *AdWorthUtils::getInstance();
    std::vector<std::string> calls;
    utils.getCountry([&](const std::string& country) { calls.push_back(country); });
    ASSERT_TRUE(support::waitUntil([&] { return !calls.empty(); }));
    awaitRequests(kEcpmPath, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"A&B"});
    const auto request = server.requests(kEcpmPath)[0];
    EXPECT_EQ(request.query,
              (std::map<std::string, std::string>{{"packagename", "com.tarvenn.bubble"}, {"country", "A&B"}}));
    // The query map holds decoded values, so the encoding itself can be seen only in the raw
    // target.
    EXPECT_THAT(request.target, testing::EndsWith("&country=A%26B"));
}

// Two stored sources disagree, DE and FR, and DE has to win at each of the refreshes and not just
// at the first.
TEST_F(EcpmTables, TheFirstSourceThatKnowsACountryDecidesAtEveryRefresh) {
    settings().setStringForKey("awu_2oi2_ci2", "FR");
    auto& utils = startIn("DE");
    for (int refresh = 0; refresh < 3; ++refresh) {
        utils.refreshOnCountryChanged("");
        EXPECT_EQ(utils.getCountry(), "DE");
    }
    EXPECT_EQ(settings().getStringForKey("adwls_w12"), "DE");
    awaitRequests(kEcpmPath, 1);
    letAnswersArrive();
    // The country stays the same through the three refreshes, so the value table is asked for
    // once. The pause before gives further requests time to arrive.
    EXPECT_EQ(server.requests(kEcpmPath).size(), 1u);
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("inter-admob-1"), 3);
}

TEST_F(EcpmTables, AShownAdIsBookedEverywhereAndOnlyMediationsThatReportItselfSkipAttribution) {
    auto& utils = startIn("US");
    // Registering the unit gives its show type and platform. The two other keys below are not
    // registered, and "odd" is reported under the name of its ad type instead of a platform.
    ad::AdWorthStatistic::getInstance()->insertValueToMap(
        "inter-admob-1", {"inter-admob-1", ad::INTERSTITIAL, ad::AdType_Interstitial_Admob, "admob", 0});
    // No price is passed, so it is looked up: 4.5 from the table for US.
    utils.hasDisplayPlacement("inter-admob-1", ad::AdType_Interstitial_Admob, "AdType_Interstitial_Admob");
    utils.hasDisplayPlacementWithPrice("video-max", ad::AdType_Video_Applovin_MAX, "AdType_Video_Applovin_MAX", 3);
    utils.hasDisplayPlacementWithPrice("odd", ad::AdType_Interstitial_Mintegral_Bid,
                                       "AdType_Interstitial_Mintegral_Bid", 1);

    EXPECT_EQ(table.callsOf("sendOnAdShowEvent"),
              (Calls{{"", "inter", "Unknown", 4.5f}, {"", "video", "Unknown", 3.0f}, {"", "inter", "Unknown", 1.0f}}));
    // An eCPM is the price of a thousand shows, so one show at 4.5 is reported as 0.0045. The MAX
    // show is missing from this list but present in the events above and in the totals.
    EXPECT_EQ(table.callsOf("sendAdjustAdRevenue"), (Calls{{0.0045f, "admob", "inter-admob-1", ""},
                                                           {0.001f, "AdType_Interstitial_Mintegral_Bid", "odd", ""}}));
    auto* totals = ad::AdWorthDataUtils::getInstance();
    // 4.5 + 3 + 1: all three shows are booked.
    EXPECT_FLOAT_EQ(totals->getUserTotalAdWorth(), 8.5f);
    EXPECT_EQ(totals->getUserTotalAdShowForKey("inter-admob-1"), 1);
    EXPECT_EQ(ad::event::AdWorthEventDataUtils::getInstance()->windowAdShowCount, 3);
    // Two of the shown ads have an interstitial type, but the launch count is 1; inter-admob-1 is
    // the one that was registered.
    EXPECT_EQ(TarvennUserData::getInstance()->getLaunchAdShowCount(ad::INTERSTITIAL), 1);
}

TEST_F(EcpmTables, TheShowTimingFollowsTheRegisteredShowTypeElseTheBiddersOwn) {
    auto& utils = startIn("US");
    auto* registry = ad::AdWorthStatistic::getInstance();
    registry->insertValueToMap("banner-1", {"banner-1", ad::BANNER, ad::AdType_Banner_Admob, "admob", 0});
    registry->insertValueToMap("inter-1", {"inter-1", ad::INTERSTITIAL, ad::AdType_Interstitial_Admob, "admob", 0});
    // Creates the bidder under this key. Without one the key would be answered like "nobody".
    ASSERT_NE(ad::AdBidderFactory::getInstance()->getOrCreateAdapter(ad::BANNER, "facebook", "banner-meta-bid"),
              nullptr);
    const struct {
        const char* adKey;
        const char* timing;
    } cases[] = {
        {"banner-1", "banner"},
        {"inter-1", "Unknown"},         // no interstitial page is showing
        {"banner-meta-bid", "banner"},  // not registered: its bidder's show type
        {"nobody", "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adKey);
        EXPECT_EQ(utils.getAdShowTimingString(c.adKey), c.timing);
    }
}

TEST_F(EcpmTables, ABidderIsPricedByItselfAndAShownMetaBidderForwardsItsEncryptedCpm) {
    auto& utils = startIn("US");
    EXPECT_FLOAT_EQ(utils.getBidderDefaultEcpm("inter-meta-bid"), 0);  // no bidder yet
    ad::AdBidder* bidder =
        ad::AdBidderFactory::getInstance()->getOrCreateAdapter(ad::INTERSTITIAL, "facebook", "inter-meta-bid");
    ASSERT_NE(bidder, nullptr);
    // The bidder's own price goes ahead of the table: the key is set to 1 just below, and the
    // lookup still gives 7. The default of 0.8 is not touched by it.
    bidder->statisticPrice = 7;
    utils.setEcpmForAdKey("inter-meta-bid", 1);
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("inter-meta-bid"), 7);
    EXPECT_FLOAT_EQ(utils.getBidderDefaultEcpm("inter-meta-bid"), 0.8f);
    EXPECT_FLOAT_EQ(
        utils.getFacebookBoundPrice(ad::AdType_Interstitial_Facebook_Bid, ad::INTERSTITIAL, "inter-meta-bid"), 0.8f);

    // Has to be set before the show is booked, because the booking is what sends it to the log
    // service.
    bidder->encryptCpm = "sealed";
    utils.hasDisplayPlacementWithPrice("inter-meta-bid", ad::AdType_Interstitial_Facebook_Bid,
                                       "AdType_Interstitial_Facebook_Bid", 2);
    ASSERT_TRUE(support::waitUntil([&] { return !server.requests("/log/favr.log").empty(); }));
    EXPECT_EQ(base::Json::parse(server.requests("/log/favr.log")[0].body)["cpm"].asString(), "sealed");
    // The price passed in, 2, is what counts for revenue, not the bidder's 7: 2 / 1000 = 0.002.
    EXPECT_EQ(table.callsOf("sendAdjustAdRevenue"), (Calls{{0.002f, "facebook", "inter-meta-bid", ""}}));
}

TEST_F(EcpmTables, TheClosestPoolUnitBelowABidderIsTheFirstOfEqualOnes) {
    auto& utils = startIn("US");
    for (const auto& [key, ecpm] : {std::pair{"p6", 6.0f}, {"p45a", 4.5f}, {"p45b", 4.5f}})
        utils.setEcpmForAdKey(key, ecpm);
    // p6 lies above the limit of 5, and p45a and p45b tie at 4.5, so the earlier one in the list
    // is taken. A key without a price looks up as 0 and is farther away.
    EXPECT_EQ(utils._closestKeyBelow(5, {"p6", "p45a", "p45b", "unpriced"}, "bid"), "p45a");
    // With nothing below the limit, the fallback key passed last is returned.
    EXPECT_EQ(utils._closestKeyBelow(5, {"p6"}, "bid"), "bid");
    // x_admob has no entry of its own; its tail admob gives 2, which is below 2.5.
    EXPECT_EQ(utils._closestKeyBelow(2.5f, {"x_admob"}, "bid"), "x_admob");  // priced by its tail
    EXPECT_EQ(utils.getAdKeyPriceLessThanBidder("no-bidder"), "no-bidder");
}

TEST_F(EcpmTables, AMetaEncryptedCpmGoesToTheLogServiceAsItIs) {
    auto& utils = startIn("US");
    utils._sendFacebookEncrptedCPMToVuzServer("opaque&text");
    ASSERT_TRUE(support::waitUntil([&] { return !server.requests("/log/favr.log").empty(); }));
    const auto request = server.requests("/log/favr.log")[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
    const auto body = base::Json::parse(request.body);
    // The text travels inside a JSON body, where an "&" needs no escaping, and must come out
    // unchanged.
    EXPECT_EQ(body["cpm"].asString(), "opaque&text");
    EXPECT_EQ(body["pkg"].asString(), "com.tarvenn.bubble");
    // An exact comparison is possible because the time sent equals the constant kNoon and does not
    // follow the real clock.
    EXPECT_EQ(body["local_time"].asInt64(), kNoon);
    EXPECT_EQ(body["uuid"].asString().size(), 50u);
}

}  // namespace
