/*
 * Checks the analytics by what reaches the platform: a test calls a method of VuzGoogleAnalytics,
 * and take() returns the names and properties that SendGoogleAnalyticsEventLog received since the
 * take() before. The first analytics() call of a test sends the start-up events, three on a new
 * install, so tests about anything later call analytics() and take() first to drop them, and their
 * own events count on from "idx" 4. Settings, configuration and constants that matter at start-up
 * have to be in place before that first call.
 */
#include <limits>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "engine/core/UserDefault.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

using base::Json;
using java::kPlatform;
using namespace vuzAnalytics;

namespace {

/// A fresh install on which every event of the app, the user, the levels, the economy and the ads is active.
class AnalyticsEvents : public SdkFixture {
protected:
    // The file is written before a test body first calls analytics(), so a test that needs other
    // activations can still overwrite it. onMapInternalAdShow sends nothing because its event is
    // not listed here, whereas ANA_AdWorth001_kLoginDays_230601 goes out although it is not
    // listed.
    AnalyticsEvents() {
        Json::Object active;
        for (const char* name : {"ANA_kRegistUser",
                                 "ANA_kUpdateUser",
                                 "ANA_kAppStart",
                                 "ANA_kAppOnResume",
                                 "ANA_kAppOnPause",
                                 "ANA_kUpdateCountry",
                                 "ANA_kGotIP",
                                 "ANA_kGotUserIDFA",
                                 "ANA_kLevelStart",
                                 "ANA_kLevelEnd",
                                 "ANA_GetRvReward",
                                 "ANA_InitPurchase",
                                 "ANA_InAppPurchase",
                                 "ANA_Consume",
                                 "ANA_PaymentAction",
                                 "ANA_kAdShouldShow",
                                 "ANA_kAdShouldShowNetOk",
                                 "ANA_kAdClick",
                                 "ANA_kAdSourceGot",
                                 "ANA_kInternalAdConfig",
                                 "ANA_kInternalAdDownload",
                                 "ANA_kInternalAdInterstitialShow",
                                 "ANA_kOnBannerShowOrRefresh",
                                 "ANA_kOnFacebookBannerBid",
                                 "ANA_kGBidVuzServerRequest",
                                 "ANA_kAdShow",
                                 "AdShowFail",
                                 "ANA_kVuzAdRequestEnd"}) {
            active[name] = true;
        }
        // Only the event's own properties and the counter: the rest of the base properties have their own tests.
        support::writeAsset("sdk_event.json",
                            Json(Json::Object{{"activated", active}, {"base_properties", Json::Array{"idx"}}}).dump());
    }

    /// The events that reached the platform's analytics since the last call, as name and compact properties.
    std::vector<std::pair<std::string, std::string>> take() {
        std::vector<std::pair<std::string, std::string>> events;
        // callsOf gives the whole record of the test, so the loop starts behind what earlier calls
        // of take() returned.
        const auto calls = table.callsOf("SendGoogleAnalyticsEventLog");
        for (size_t i = _seen; i < calls.size(); ++i) {
            // The first argument is the name, the second the properties as JSON text. Parsing and
            // dumping that text brings it into one compact form, which the tests can compare as a
            // plain string.
            events.emplace_back(std::get<std::string>(calls[i][0]),
                                Json::parse(std::get<std::string>(calls[i][1])).dump());
        }
        // Without this the next take() would return the start-up events again, and the exact lists
        // and sizes that the tests expect would not hold.
        _seen = calls.size();
        return events;
    }

    using Events = std::vector<std::pair<std::string, std::string>>;
    static VuzGoogleAnalytics* analytics() { return VuzGoogleAnalytics::getInstance(); }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

private:
    // How many recorded platform calls take() has already returned. Starting at 0 lets the first
    // take() of a test see the start-up events.
    size_t _seen = 0;
};

TEST_F(AnalyticsEvents, ANewInstallRegistersOnceWithItsValueEventAndCountsItsLaunches) {
    analytics();
    const std::string version = std::to_string(TarvennPlatform::getAppVersion());
    const std::string memory = std::to_string(TarvennPlatform::getTotalMemory());
    // The value starts as a float, and 0.01f widened to double is about 0.0099999998, not 0.01.
    // Building the expected text by the same conversion makes the digits agree.
    const std::string worth = Json(static_cast<double>(0.01f)).dump();
    EXPECT_EQ(take(),
              (Events{
                  {"ANA_kRegistUser", R"({"device_memory":)" + memory + R"(,"first_ver":)" + version + R"(,"idx":1})"},
                  {"ANA_AdWorth001_kLoginDays_230601",
                   R"({"currency":"USD","idx":2,"value":)" + worth + R"(,"vuz_ad_purchase":)" + worth + "}"},
                  {"ANA_kAppStart", R"({"app_start_time":1,"idx":3})"},
              }));
    EXPECT_TRUE(settings()->getBoolForKey("ana20201231_k1reg", false));
    // The next launch is another start-up of the same install.
    analytics()->_registUser();
    // The repeated registration before this sends nothing, because the stored flag says that it is
    // done. The start goes out with its own count raised from 1 to 2, while "idx" goes on from 3
    // to 4.
    analytics()->onAppStart();
    EXPECT_EQ(take(), (Events{{"ANA_kAppStart", R"({"app_start_time":2,"idx":4})"}}));
}

TEST_F(AnalyticsEvents, AnInstallFromAnOlderVersionIsAnUpdateWithNoValueEvent) {
    const int older = TarvennFile::getInstance()->getFirstVersionCode();
    // Must come before analytics(), which decides between a new install and an update at start-up.
    // With the app three versions above the stored first version it reports an update, and
    // "first_ver" still carries the older number.
    table.defineConstant(kPlatform, "getAppVersion", older + 3);
    analytics();
    const auto events = take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "ANA_kUpdateUser");
    EXPECT_EQ(Json::parse(events[0].second)["first_ver"], older);
    EXPECT_EQ(events[1].first, "ANA_kAppStart");
}

TEST_F(AnalyticsEvents, AnInactiveRegistrationIsStillHandledAndItsValueEventStillGoes) {
    // Replaces the fixture's file before the analytics first run, so neither the registration nor
    // the start is active. The registration flag and the launch count must be stored even so, or a
    // later activation would find an old install looking new.
    support::writeAsset("sdk_event.json", R"({"activated": {}})");
    analytics();
    const auto events = take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "ANA_AdWorth001_kLoginDays_230601");
    EXPECT_TRUE(settings()->getBoolForKey("ana20201231_k1reg", false));
    EXPECT_EQ(settings()->getIntegerForKey("kAppStartTimesKey", 0), 1) << "a dropped launch is counted all the same";
}

TEST_F(AnalyticsEvents, ASessionRunsFromTheLastStartReturnOrPause) {
    analytics();
    take();
    base::WallClock::setMs(kNoon * 1000 + 1999);
    analytics()->onAppPause();
    // Time is measured in milliseconds and cut to seconds afterwards: from 1999 to 7499 is 5500
    // ms, which gives 5. Subtracting whole seconds, 7 - 1, would give 6.
    base::WallClock::setMs(kNoon * 1000 + 1999 + 5500);
    analytics()->onAppPause();
    // The return starts a new session, so the 12.5 seconds since the last pause count for nothing
    // and the pause at 23000 reports 23000 - 20000, that is 3 seconds.
    base::WallClock::setMs(kNoon * 1000 + 20000);
    analytics()->onAppResume();
    base::WallClock::setMs(kNoon * 1000 + 23000);
    analytics()->onAppPause();
    EXPECT_EQ(take(), (Events{{"ANA_kAppOnPause", R"({"idx":4,"session_time":1})"},
                              {"ANA_kAppOnPause", R"({"idx":5,"session_time":5})"},
                              {"ANA_kAppOnResume", R"({"idx":6})"},
                              {"ANA_kAppOnPause", R"({"idx":7,"session_time":3})"}}));
}

TEST_F(AnalyticsEvents, CountryAddressAndAdvertisingIdAreReportedOncePerChangeAcrossRuns) {
    analytics();
    take();
    // Five calls make four events: both empty countries are reported, the first "DE" is, the
    // second equals the stored one and is not, and "FR" is a change again.
    for (const char* country : {"", "", "DE", "DE", "FR"}) analytics()->onAdWorthCountryGot(country);
    for (const char* ip : {"", "1.2.3.4", "1.2.3.4"}) analytics()->onGotIPAndServerTime(ip, 7);
    // The same address with another server time sends nothing, so the time takes no part in the
    // comparison.
    analytics()->onGotIPAndServerTime("1.2.3.4", 99);
    for (const char* idfa : {"id-1", "id-1", "id-2"}) analytics()->onGotUserIDFA(idfa);
    std::vector<std::string> names;
    std::vector<std::string> properties;
    for (const auto& [name, json] : take()) {
        names.push_back(name);
        properties.push_back(json);
    }
    // An empty memory reports even an empty country; an empty address equals the empty memory.
    EXPECT_EQ(names,
              (std::vector<std::string>{"ANA_kUpdateCountry", "ANA_kUpdateCountry", "ANA_kUpdateCountry",
                                        "ANA_kUpdateCountry", "ANA_kGotIP", "ANA_kGotUserIDFA", "ANA_kGotUserIDFA"}));
    // The two empty countries took "idx" 4 and 5, which puts "DE" at 6, "FR" at 7, the address at
    // 8 and the two advertising ids at 9 and 10. A call that was suppressed uses up no number.
    EXPECT_EQ(properties[2], R"({"country":"DE","idx":6})");
    EXPECT_EQ(properties[4], R"({"idx":8,"ip":"1.2.3.4"})");
    EXPECT_EQ(properties[6], R"({"idx":10,"user_idfa":"id-2"})");
    // The last reported values lie in the settings, which is what lets a later run recognise an
    // unchanged one.
    EXPECT_EQ(settings()->getStringForKey("ana20201231_k2cou", ""), "FR");
    EXPECT_EQ(settings()->getStringForKey("onGotIPAndServerTime_VuzANAEventLog", ""), "1.2.3.4");
    EXPECT_EQ(settings()->getStringForKey("vuzAnalytics_saveUserIdfa", ""), "id-2");
}

TEST_F(AnalyticsEvents, ALevelEndCarriesMovesOnlyWhenWonAndExtraPropertiesWin) {
    analytics();
    take();
    analytics()->onLevelStart(12);
    analytics()->onLevelEnd(12, VuzGoogleAnalytics::kLevelWon, 95, 17, {{"stars", 3}});
    // The 17 moves are passed here as well, but a level that was not won leaves them out.
    analytics()->onLevelEnd(12, VuzGoogleAnalytics::kLevelFailed, 40, 17, {});
    // The extra properties are applied last: "x" replaces the level number 12, and "moves" appears
    // with the caller's 2 although the level was quit.
    analytics()->onLevelEnd(12, VuzGoogleAnalytics::kLevelQuit, 5, 0, {{"level_id", "x"}, {"moves", 2}});
    EXPECT_EQ(take(),
              (Events{{"ANA_kLevelStart", R"({"idx":4,"level_id":12})"},
                      {"ANA_kLevelEnd", R"({"end_type":1,"idx":5,"level_id":12,"level_time":95,"moves":17,"stars":3})"},
                      {"ANA_kLevelEnd", R"({"end_type":2,"idx":6,"level_id":12,"level_time":40})"},
                      {"ANA_kLevelEnd", R"({"end_type":4,"idx":7,"level_id":"x","level_time":5,"moves":2})"}}));
}

TEST_F(AnalyticsEvents, EconomyEventsPutEachArgumentUnderItsOwnName) {
    analytics();
    take();
    // The items travel as JSON text inside the JSON, so the platform gets a string under "items"
    // and not a nested object.
    analytics()->getReward(1, 12, {{1, 2}, {5, 100}});
    analytics()->consume(15, 1, 8, {});
    analytics()->initPurchase(7, 3, 20);
    // The second and third arguments change their meaning between the two purchase calls: 3 and 20
    // are timing and level in initPurchase, but level and timing here. The item keys are ordered
    // as text, which puts "10" before "2".
    analytics()->inAppPurchased(7, 3, 20, {{2, 1}, {10, -4}});
    analytics()->PaymentAction(9, 1, 1, 0);
    EXPECT_EQ(take(),
              (Events{
                  {"ANA_GetRvReward", R"({"idx":4,"items":"{\"1\":2,\"5\":100}","level_id":12,"timing":1})"},
                  {"ANA_Consume", R"({"count":1,"idx":5,"level_id":8,"sku":15})"},
                  {"ANA_InitPurchase", R"({"idx":6,"level_id":20,"sku":7,"timing":3})"},
                  {"ANA_InAppPurchase", R"({"idx":7,"items":"{\"10\":-4,\"2\":1}","level_id":3,"sku":7,"timing":20})"},
                  {"ANA_PaymentAction", R"({"action":1,"error":0,"idx":8,"shop_id":9,"timing":1})"},
              }));
}

TEST_F(AnalyticsEvents, AdEventsScalePricesAndReadHouseAdTypesAsNumbers) {
    analytics();
    take();
    analytics()->onAdShouldShow(VuzGoogleAnalytics::kAdVideo, "revive", 0);
    analytics()->onInternetOKShouldShowAd("banner");
    analytics()->onAdClicked("key");
    // The type arrives as text and is read as far as it is a number: "12ab" gives 12, "x12" gives
    // 0, and " -3" gives -3 despite the leading space.
    analytics()->onGetInternalAdConfig("12ab", "h1");
    analytics()->onDownloadInternalAd("x12", "h2");
    analytics()->onInternalAdInterstitialShow(" -3", "h3", 2);
    // The price of a banner goes out as it is, 1.5, unlike that of onAdShow, which is sent in
    // thousandths. The last three arguments land in "showing_time", "showing_oldtime" and
    // "showing_nowtime", in that order.
    analytics()->onBannerShowOrRefresh("b", 1.5f, 1, 2, 3);
    analytics()->onFacebookBannerBid(100, -7);
    // Comes last so that the exact list below also proves that an inactive event leaves nothing
    // behind.
    analytics()->onMapInternalAdShow("inactive");
    EXPECT_EQ(take(),
              (Events{
                  {"ANA_kAdShouldShow", R"({"ad_type":3,"idx":4,"level":0,"timing":"revive"})"},
                  {"ANA_kAdShouldShowNetOk", R"({"ad_id":"banner","idx":5})"},
                  {"ANA_kAdClick", R"({"ad_id":"key","idx":6})"},
                  {"ANA_kInternalAdConfig", R"({"ad_id":"h1","idx":7,"type":12})"},
                  {"ANA_kInternalAdDownload", R"({"ad_id":"h2","idx":8,"type":0})"},
                  {"ANA_kInternalAdInterstitialShow", R"({"ad_id":"h3","idx":9,"result":2,"type":-3})"},
                  {"ANA_kOnBannerShowOrRefresh",
                   R"({"ad_id":"b","ecpm":1.5,"idx":10,"showing_nowtime":3,"showing_oldtime":2,"showing_time":1})"},
                  {"ANA_kOnFacebookBannerBid", R"({"idx":11,"last_lvl_time":-7,"old_time":100})"},
              }));
}

TEST_F(AnalyticsEvents, AShowReportsItsFlowOnceInAtMostSixChunksWithItsPriceInThousandths) {
    analytics();
    take();
    // The mode is switched on before the entries are added, as the test needs a filled log to
    // send.
    ad::AdFlowLogHandle::setFlowLogMode(true);
    auto* flow = ad::AdFlowLogHandle::share(ad::INTERSTITIAL);
    for (int i = 0; i < 100; ++i) flow->addAdStateInfo("key", ad::AdType_Interstitial_Admob, i % 15);
    // Reading with false leaves the entries in the log, so the show below still finds them and its
    // "flow_0" to "flow_5" can be compared with these chunks.
    const auto chunks = flow->getAdFlowInfo(false);
    ASSERT_EQ(chunks.size(), 6u) << "more entries than six chunks hold";

    analytics()->onAdShow("key", 1.5f, ad::AdType_Interstitial_Admob, "admob", "I-LevelFinish", "net");
    auto events = take();
    ASSERT_EQ(events.size(), 1u);
    const Json shown = Json::parse(events[0].second);
    EXPECT_EQ(shown["ecpm"], 1500);
    EXPECT_EQ(shown["ad_type"], 100);
    EXPECT_EQ(shown["ad_show_days"], "0") << "no show was recorded, and the count is text";
    EXPECT_EQ(shown["timing"], "I-LevelFinish");
    EXPECT_EQ(shown["network_info"], "net");
    EXPECT_EQ(shown["ad_platform"], "admob");
    for (size_t i = 0; i < chunks.size(); ++i) EXPECT_EQ(shown["flow_" + std::to_string(i)], chunks[i]) << i;
    EXPECT_FALSE(shown.has("flow_6"));
    // A show that was reported empties the log, in contrast to a failed show, which keeps it. This
    // is why the second show below carries no flow.
    EXPECT_EQ(flow->getFlowInfoCount(), 0u) << "reported once";
    EXPECT_EQ(settings()->getIntegerForKey("ana20201231_adlogindex"), 1);

    // In thousandths this price is 0.4, which becomes 0 in the whole number that is sent. The show
    // is counted all the same, so the stored ad index reaches 2.
    analytics()->onAdShow("key", 0.0004f, ad::AdType_Interstitial_Admob, "admob", "I-LevelFinish", "");
    events = take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].second.find("flow_"), std::string::npos) << "an empty flow adds no key";
    EXPECT_EQ(Json::parse(events[0].second)["ecpm"], 0);
    EXPECT_EQ(settings()->getIntegerForKey("ana20201231_adlogindex"), 2);
}

// The next event wrapped each of them below zero, and "idx" went out as -2147483648.
TEST_F(AnalyticsEvents, IndicesStoredAtTheHighestIntStayThereWithOneLineEach) {
    constexpr int kHighest = std::numeric_limits<int>::max();
    // Both counters are stored before analytics() is first called, so that the start-up events
    // already meet the limit.
    settings()->setIntegerForKey("ana20201231_logindex", kHighest);
    settings()->setIntegerForKey("ana20201231_adlogindex", kHighest);
    // Capturing has to begin before the analytics start, because the registration is the first
    // event to reach the limit and its log line would otherwise be missed.
    const support::LogCapture log;
    analytics();
    // Two shows take the ad counter to its limit twice, and the event counter meets it five times
    // in all. One log line for each counter shows that the message is not repeated per event.
    for (int show = 0; show < 2; ++show) {
        analytics()->onAdShow("key", 1.5f, ad::AdType_Interstitial_Admob, "admob", "I-LevelFinish", "");
    }
    const auto events = take();
    ASSERT_EQ(events.size(), 5u) << "the registration, its value event, the start and two shows";
    for (const auto& [name, properties] : events) EXPECT_EQ(Json::parse(properties)["idx"], kHighest) << name;
    EXPECT_EQ(settings()->getIntegerForKey("ana20201231_logindex"), kHighest);
    EXPECT_EQ(settings()->getIntegerForKey("ana20201231_adlogindex"), kHighest);
    EXPECT_EQ(log.count("analytics events sent"), 1);
    EXPECT_EQ(log.count("analytics ad shows"), 1);
}

TEST_F(AnalyticsEvents, AFailedShowKeepsItsFlowForTheNextEventAndNamesItsRequest) {
    analytics();
    take();
    ad::AdFlowLogHandle::setFlowLogMode(true);
    auto* flow = ad::AdFlowLogHandle::share(ad::BANNER);
    // Three entries fit into one chunk, so "vuzctm_flow_0" is the whole log and can be compared
    // directly.
    for (int i = 0; i < 3; ++i) flow->addAdStateInfo("key", ad::AdType_Banner_Admob, i);
    const auto chunks = flow->getAdFlowInfo(false);
    ASSERT_EQ(chunks.size(), 1u);
    const std::string session = "__" + std::to_string(ad::StrategyConfigUtils::currentSession());

    const struct {
        int showType;
        const char* word;
        bool hasFlow;
    } cases[] = {{ad::BANNER, "banner", true}, {ad::BANNER, "banner", true}, {ad::Unknown, "unknown", false}};
    // The banner case runs twice to show that the second failure still sends the same chunk. The
    // unknown show type has no flow of its own and must not borrow the banner's.
    for (const auto& c : cases) {
        analytics()->onAdShowFailed(c.showType, "no_loaded");
        const auto events = take();
        ASSERT_EQ(events.size(), 1u) << c.word;
        EXPECT_EQ(events[0].first, "AdShowFail");
        const Json sent = Json::parse(events[0].second);
        EXPECT_EQ(sent["vuzctm_ad_show_type"], c.word);
        EXPECT_EQ(sent["vuzctm_fail_type"], "no_loaded");
        EXPECT_EQ(sent["vuzctm_other_idx"], session) << "no preloader runs";
        EXPECT_EQ(sent["vuzctm_session_changed"], Json(false));
        EXPECT_EQ(sent.has("vuzctm_flow_0"), c.hasFlow) << c.word;
        if (c.hasFlow) {
            EXPECT_EQ(sent["vuzctm_flow_0"], chunks[0]);
        }
    }
    EXPECT_EQ(flow->getFlowInfoCount(), 3u) << "a failure leaves the log as it was";
}

TEST_F(AnalyticsEvents, ARequestEndSendsItsMapWithTheAdValueCountry) {
    // Stored before anything reads the country in this test, so the ad values start out with DE.
    settings()->setStringForKey("awu_2oi2_ci1", "DE");
    analytics();
    // Asked for before take(), so that whatever the ad values send when first used is dropped with
    // the start-up events. The request end then has "idx" 5: one event more than the usual three
    // went before it.
    ad::AdWorthUtils::getInstance()->getCountry();
    take();
    // The ad-value country overrides the caller's "FR". That is the reverse of onLevelEnd, where
    // the caller's extra properties win.
    analytics()->onAdRequestEnd({{"country", "FR"}, {"pool", "inter_1"}, {"result", "3"}});
    EXPECT_EQ(take(), (Events{{"ANA_kVuzAdRequestEnd", R"({"country":"DE","idx":5,"pool":"inter_1","result":"3"})"}}));
}

TEST_F(AnalyticsEvents, TheInstallSourceCutsItsCampaignAtACharacterBoundary) {
    analytics();
    take();
    const struct {
        std::string from;
        std::string sent;
    } cases[] = {
        {std::string(98, 'a'), std::string(98, 'a')},
        {std::string(99, 'a'), std::string(98, 'a')},
        {std::string(150, 'a'), std::string(98, 'a')},
        // "中" is three bytes: 96 + 3 would end past byte 98, so the character goes whole.
        {std::string(96, 'a') + "中文", std::string(96, 'a')},
        {std::string(95, 'a') + "中文", std::string(95, 'a') + "中"},
    };
    // The campaign may take 98 bytes: 99 letters lose one. In the last case 95 + 3 ends exactly at
    // byte 98, so the first character stays and the second is dropped.
    for (const auto& c : cases) {
        analytics()->onAdSourceGot("api", "fb", c.from, "cr", "US", 0.0004f, "c1", "link");
        const auto events = take();
        ASSERT_EQ(events.size(), 1u);
        const Json properties = Json::parse(events[0].second);
        EXPECT_EQ(properties["sub_channel_from"], c.sent) << c.from.size();
        EXPECT_EQ(properties["price"], 0);
    }
    // A price from a referrer or a server may lie far beyond what thousandths in an int can hold.
    const struct {
        float price;
        int sent;
    } prices[] = {{3e9f, std::numeric_limits<int>::max()},
                  {-3e9f, std::numeric_limits<int>::min()},
                  {std::numeric_limits<float>::quiet_NaN(), 0}};
    // Thousandths of 3e9 would be 3e12, far above the highest int, so the result stops at the
    // limit on either side. NaN has no place in that range and is sent as 0.
    for (const auto& c : prices) {
        analytics()->onAdSourceGot("api", "fb", "f", "cr", "US", c.price, "c1", "link");
        EXPECT_EQ(Json::parse(take().at(0).second)["price"], c.sent) << c.price;
    }
    // The five campaigns used "idx" 4 to 8 and the three prices 9 to 11, so this event has 12.
    // Adding a case to either table moves the number expected here.
    analytics()->onAdSourceGot("api", "fb", "f", "cr", "US", 1.5f, "c1", "link");
    EXPECT_EQ(take()[0].second, R"({"api":"api","campaign_Id":"c1","channel":"fb","country":"US","fb_deeplink":"link",)"
                                R"("idx":12,"price":1500,"sub_channel_creative":"cr","sub_channel_from":"f"})");
}

TEST_F(AnalyticsEvents, AServerBidMapIsSentItselfAndKeepsWhatTheSendPathAdded) {
    analytics();
    take();
    VuzGoogleAnalytics::Properties bid{{"floor", 2}};
    // The map is taken by reference and is itself what gets sent, so the "idx" added on the way
    // shows up in the caller's copy afterwards.
    analytics()->onGoogbigRequest(bid);
    EXPECT_EQ(Json(bid).dump(), R"({"floor":2,"idx":4})");
    VuzGoogleAnalytics::Properties reply{{"price", 1}};
    // The activation is checked before the map is touched, so the reply keeps its single member
    // and no number is used up.
    analytics()->onGoogbigResponse(reply);
    EXPECT_EQ(Json(reply).dump(), R"({"price":1})") << "an inactive reply event is dropped before anything is added";
    EXPECT_EQ(take().size(), 1u);
}

}  // namespace

namespace {

TEST_F(AnalyticsEvents, TheSdksLifecycleHooksReportPauseAndReturn) {
    analytics();
    take();
    // The session began at noon with the first analytics() call, so the departure below reports 30
    // seconds.
    base::WallClock::setSeconds(kNoon + 30);
    TarvennSdk::getInstance()->applicationWillEnterForeground();
    TarvennSdk::getInstance()->applicationDidEnterBackground();
    TarvennSdk::getInstance()->applicationWillEnterForeground();
    const auto events = take();
    // A return without a departure before it is no return.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "ANA_kAppOnPause");
    EXPECT_EQ(Json::parse(events[0].second)["session_time"], 30);
    EXPECT_EQ(events[1].first, "ANA_kAppOnResume");

    // Leaving while an interstitial covers the game is no pause, yet the return once it has closed is a return.
    auto* ads = ad::AdUtils::shared();
    // Marks an ad as covering the game, so that the departure that follows is not taken for the
    // player leaving.
    ads->setAdShowing(true);
    TarvennSdk::getInstance()->applicationDidEnterBackground();
    EXPECT_THAT(take(), testing::IsEmpty());
    // The ad is closed before the app returns. The departure was remembered although no pause was
    // sent, which is why this return is reported and the very first one above was not.
    ads->setAdShowing(false);
    TarvennSdk::getInstance()->applicationWillEnterForeground();
    const auto returned = take();
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0].first, "ANA_kAppOnResume");
}

}  // namespace
