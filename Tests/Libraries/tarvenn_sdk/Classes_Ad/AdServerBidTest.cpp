/*
 * Runs the server bidding from start to finish against an HTTP server on loopback.
 * AdServerBidPreloader asks the idle server bidders for tokens through Java, waits until the last
 * one has answered, and posts one request with their points. The reply prices the bidders, the
 * auctions run, and win and loss notices go to the addresses that the reply gave. A failed post is
 * repeated up to five times with doubling waits, and 20 s after a request has ended the next cycle
 * begins. Tests move game time themselves, while waitUntil waits for the server.
 */
#include <fmt/format.h>

#include <limits>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "base/Files.h"
#include "base/Md5.h"
#include "engine/core/Scheduler.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/Sandbox.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAuction.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidFacebook.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidGoogle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/GBidRequestIdentifierGenerator.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using namespace ad;
using base::Json;

// Made of the two settings that the fixture writes: the path /s2s and, as the last part, the
// project id.
constexpr const char* kBidPath = "/s2s/bubble-proj";

AdServerBidPreloader* preloader() {
    return AdServerBidPreloader::getInstance();
}

/// Server bidders made by the bidder factory, a Java part that records every token request and answers only when
/// the test says, and a bidding server on loopback. The install's id is "uuid-1"; the clock stands still.
class ServerBidTest : public SdkFixture {
protected:
    /// Stores the request number as `stored`, makes a request, and expects it to carry `sent` and store `next`.
    void expectRequestNumber(int stored, int sent, int next) {
        // The number must be in the store before startRequest, as the request carries it as
        // request_index and leaves the next one behind.
        TarvennPlatform::setIntForKey(AdServerBidPreloader::kRequestIdxKey, stored);
        bidder(INTERSTITIAL, "admob", "g-int");
        server.reply(kBidPath, {.body = R"({"results": []})"});
        preloader()->startRequest();
        token("g-int", "sig-int");
        EXPECT_EQ(bidRequest(1)["request_index"], sent);
        EXPECT_EQ(TarvennPlatform::getIntForKey(AdServerBidPreloader::kRequestIdxKey, -1), next);
        // The reply has to be taken in as well: the one response event below shows that an odd
        // stored number does not cost the answer.
        ASSERT_TRUE(waitForAnswer());
        EXPECT_EQ(events("ANA_kGBidVuzServerResponse").size(), 1u);
    }

    explicit ServerBidTest(const std::string& host = "") {
        // The server is a member and so is ready before this body runs, although it is declared
        // further down. Its address goes into the settings unless a derived fixture passes
        // "unset", which leaves the host empty, or an address of its own.
        configure(
            fmt::format("[s2s_bidding]\nvuz_server_host={}\ns2s_bidding_path=/s2s\n"
                        "firebase_project_id=bubble-proj\nvalidation_pattern=Qz7!pa9\n",
                        host == ""        ? server.url()
                        : host == "unset" ? ""
                                          : host));
        table.defineConstant(java::kPlatform, "isNetworkAvailable", true);
        // The Java side only notes the request, so a bidder waits for its token until the test
        // calls token or noToken.
        table.define(kAdJava, "notifyAddRequestTiming",
                     [this](const std::string& id, int showType) { asked.emplace_back(id, showType); });
        support::writeAsset("sdk_event.json", R"({"activated": {"ANA_kGBidVuzServerRequest": true,
            "ANA_kGBidVuzServerResponse": true, "ABBiddingSuccess": true, "ABBiddingFailure": true}, "base_properties": ["idx"]})");
        TarvennPlatform::setStringForKey("RandomUUID", "uuid-1");
        AdFlowLogHandle::setFlowLogMode(true);
        AdConfig::_facebookAppId = "meta-app";
    }

    template <class Kind = AdServerBidder>
    static Kind* bidder(AdShowType showType, const char* platform, const char* id) {
        // The cast gives null when the factory made another kind of bidder for that platform,
        // which a test that asks for a certain kind can assert on.
        return dynamic_cast<Kind*>(AdBidderFactory::getInstance()->getOrCreateAdapter(showType, platform, id));
    }

    /// The show type's auction over these bidders and no pool.
    static engine::RefPtr<AdAuction> auctionOf(AdShowType showType, std::initializer_list<AdBidder*> members) {
        // Members are grouped by platform, the form that init takes; the empty first argument
        // leaves the auction without pools, so nothing but these bidders can win.
        engine::RefPtr<AdAuction> auction(AdAuction::create(showType));
        AdAuction::Bidders bidders;
        for (AdBidder* member : members) bidders[member->getPlatform()].emplace_back(member);
        auction->init({}, bidders);
        return auction;
    }

    static void token(const std::string& id, const std::string& text) {
        // The native call only queues the answer for the main thread, so one step is needed before
        // the bidder has the token.
        AdJniHelper::nativeOnGotQueryInfo(id, text);
        support::step();
    }
    static void noToken(const std::string& id) {
        AdJniHelper::nativeOnGotQueryInfoFailed(id);
        support::step();
    }

    /// The body of the bid request number `count`, counted from 1, once it has arrived.
    Json bidRequest(size_t count) {
        // EXPECT is used because a function that returns a value cannot use ASSERT. If the request
        // does not arrive in time, the test fails but goes on with an empty Json instead of
        // reading past the list.
        EXPECT_TRUE(support::waitUntil([&] { return server.requests(kBidPath).size() >= count; }));
        const auto requests = server.requests(kBidPath);
        return requests.size() >= count ? Json::parse(requests[count - 1].body) : Json();
    }

    /// Steps until the pending retry has been sent, for at most that much game time. False if it was not.
    static bool stepUntilRetried(double seconds) {
        auto* scheduler = engine::Scheduler::getInstance();
        // The retry is pending as long as its key is scheduled on the preloader. The key is looked
        // at before each frame, so the loop stops right after the frame that sends the retry and
        // no further game time passes.
        for (double passed = 0; scheduler->isScheduled(preloader(), AdServerBidPreloader::kRetryKey);
             passed += support::kFrame) {
            if (passed >= seconds) return false;
            support::step();
        }
        return true;
    }

    static bool waitForAnswer() {
        // isRequesting is also false before a request has started, so this returns at once and
        // proves nothing unless the request is known to be under way.
        return support::waitUntil([] { return !preloader()->isRequesting; });
    }

    /// The properties of each event of that name sent so far.
    std::vector<Json> events(const std::string& name) const {
        std::vector<Json> found;
        for (const auto& call : table.callsOf("SendGoogleAnalyticsEventLog")) {
            if (std::get<std::string>(call[0]) == name) found.push_back(Json::parse(std::get<std::string>(call[1])));
        }
        return found;
    }

    support::LoopbackServer server;
    /// Unit id and show type of every token request.
    std::vector<std::pair<std::string, int>> asked;
};

TEST_F(ServerBidTest, OneRequestCarriesEveryPointOnceTheLastTokenHasAnswered) {
    bidder(INTERSTITIAL, "admob", "g-int");
    bidder(BANNER, "admob", "g-ban");
    bidder(VIDEO, "facebook", "fb-vid");
    bidder(INTERSTITIAL, "amazon", "amz-int");
    server.reply(kBidPath, {.body = R"({"results": []})"});

    preloader()->startRequest();
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{"amz-int", 1}, {"g-ban", 0}, {"g-int", 1}}));
    support::runFor(0.15);
    ASSERT_EQ(asked.size(), 4u) << "Meta asks 0.1 s later, having no buyer id yet";
    EXPECT_EQ(asked.back(), (std::pair<std::string, int>{"fb-vid", 2}));

    token("g-int", "sig-int");
    // A failed token counts as an answer but brings no point: the body expected below has no
    // amazon_bid_points.
    noToken("amz-int");
    token("g-ban", "sig-ban");
    support::runFor(1);
    EXPECT_TRUE(server.requests().empty()) << "Meta's token is still pending: there is no time-out";
    token("fb-vid", "buyer-1");

    const Json body = bidRequest(1);
    const std::string interId = body["google_bid_points"][0]["id"].asString();
    EXPECT_EQ(interId.rfind("uuid-1", 0), 0u) << interId;
    EXPECT_NE(interId.find("inter"), std::string::npos) << interId;
    EXPECT_EQ(GBidRequestIdentifierGenerator::getPoolIDentifier(INTERSTITIAL), interId);
    EXPECT_EQ(GBidRequestIdentifierGenerator::getPoolIDentifier(INTERSTITIAL), "") << "handed out once";
    const std::string bannerId = body["google_bid_points"][1]["id"].asString();
    // The points were built at once, the body a second later, when the last token came.
    const int64_t sentAt = body["timestamp"].asInt64();
    EXPECT_EQ(sentAt, kNoon + 1);
    // The validation is the MD5 of the validation_pattern setting, the user id and the body's own
    // timestamp, joined without a separator, so it has to be built from the time of sending and
    // not from the time of the points.
    EXPECT_EQ(body["validation"], base::md5Hex("Qz7!pa9uuid-1" + std::to_string(sentAt)));

    // The expected body is spelled out in full and compared as text, so an added member fails the
    // test just like a missing or changed one. In the points, ad_type 1 is the interstitial and 4
    // the banner, and only the banner carries a size.
    const Json expected = Json::parse(fmt::format(
        R"({{"api_version": 301, "project_id": "bubble-proj", "user_id": "uuid-1", "bundle": "{}",
            "bundle_version": "{}", "user_reg_timestamp": {}, "timestamp": {},
            "validation": "{}", "request_index": 0, "timing_type": 0,
            "inter_price": 0, "inter_platform": "", "rv_price": 0, "rv_platform": "", "banner_price": 0,
            "banner_platform": "", "ua": "{}",
            "google_bid_points": [
              {{"points_index": 0, "isReuseInPool": true, "id": "{}", "ad_type": 1, "ext": {{"gdem_signals": "sig-int"}},
               "imp": [{{"tagid": "g-int"}}], "test": 0, "timestamp_gen": 1728043200, "timing": 9,
               "repeated_request": false}},
              {{"points_index": 0, "isReuseInPool": true, "id": "{}", "ad_type": 4, "ext": {{"gdem_signals": "sig-ban"}},
               "imp": [{{"banner": {{"w": 320, "h": 50}}, "tagid": "g-ban"}}], "test": 0, "timestamp_gen": 1728043200,
               "timing": 9, "repeated_request": false}}],
            "meta_placements": {{"app_id": "meta-app", "ifa": "", "coppa": 0, "dnt": 0, "buyer_uid": "buyer-1",
              "placement_info": [{{"placement_id": "fb-vid", "ad_format": "rewarded_video", "meta_bound_price": 0,
                                  "repeated_request": false}}]}}}})",
        TarvennPlatform::getPackageName(), TarvennPlatform::getAppVersion(),
        TarvennFile::getInstance()->getFirstLaunchSec(), sentAt, base::md5Hex("Qz7!pa9uuid-1" + std::to_string(sentAt)),
        TarvennPlatform::getHttpUserAgent(), interId, bannerId));
    EXPECT_EQ(body.dump(), expected.dump());
    EXPECT_EQ(server.requests(kBidPath)[0].headers.at("content-type"), "application/json");
    EXPECT_EQ(TarvennPlatform::getIntForKey(AdServerBidPreloader::kRequestIdxKey, -1), 1);

    ASSERT_TRUE(waitForAnswer());
    const Json sent = events("ANA_kGBidVuzServerRequest").at(0);
    EXPECT_EQ(sent["requet_index"], 0);
    EXPECT_EQ(sent["requet_session_idx"], 0);
    const Json answer = events("ANA_kGBidVuzServerResponse").at(0);
    EXPECT_EQ(answer["code"], 200);
    EXPECT_EQ(answer["results_count"], 0);

    // The next cycle, 20 s after the answer: Meta reuses its buyer id without asking, the failed unit asks again.
    asked.clear();
    support::runFor(20.2);
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{"amz-int", 1}, {"g-ban", 0}, {"g-int", 1}}));
    token("g-int", "sig-int-2");
    token("g-ban", "sig-ban-2");
    token("amz-int", "points-7");
    const Json next = bidRequest(2);
    EXPECT_EQ(asked.size(), 3u);
    // The second request differs in what marks a repeat: the request number and timing_type go
    // from 0 to 1, the timing of the points from 9 to 10, and repeated_request turns true, as no
    // interstitial was shown in between.
    EXPECT_EQ(next["request_index"], 1);
    EXPECT_EQ(next["timing_type"], 1);
    EXPECT_EQ(next["google_bid_points"][0]["timing"], 10);
    EXPECT_EQ(next["google_bid_points"][0]["repeated_request"], true);
    EXPECT_EQ(next["meta_placements"]["buyer_uid"], "buyer-1");
    EXPECT_EQ(next["amazon_bid_points"].dump(),
              R"([{"encoded_price_points":"points-7","placement_id":"amz-int","slot_size":"Interstitial"}])");
    EXPECT_TRUE(waitForAnswer());
}

TEST_F(ServerBidTest, AStoredRequestNumberAtTheEndOfAnIntStaysThereAndItsAnswerIsTaken) {
    // The largest int is sent as it is and stored again unchanged, since the number after it would
    // overflow.
    constexpr int kMost = std::numeric_limits<int>::max();
    expectRequestNumber(kMost, kMost, kMost);
}

// No request number is below zero: one stored there is damage, and the numbers start again with a line.
TEST_F(ServerBidTest, AStoredRequestNumberBelowZeroStartsAgain) {
    const support::LogCapture log;
    expectRequestNumber(-7, 0, 1);
    EXPECT_EQ(log.count("The count of the server bidding's stored request number is stored as -7"), 1);
}

TEST_F(ServerBidTest, AWinLoadsItsMarkupAndTheAuctionSendsTheWinAndLossNotices) {
    auto* google = bidder<AdServerBidGoogle>(INTERSTITIAL, "admob", "g-int");
    auto* meta = bidder<AdServerBidFacebook>(INTERSTITIAL, "facebook", "fb-int");
    auto* amazon = bidder(INTERSTITIAL, "amazon", "amz-int");
    ASSERT_TRUE(google && meta && amazon);
    auto auction = auctionOf(INTERSTITIAL, {google, meta, amazon});
    for (const char* path : {"/g/win", "/g/loss", "/fb/win", "/fb/loss"}) server.reply(path, {});
    // The last three entries fit no bidder: an unknown id, no id, and a text instead of an object.
    // They must be passed over without disturbing the first three, yet results_count still counts
    // all six.
    const Json results(Json::Array{
        Json::Object{{"placement_id", "g-int"},
                     {"status", "win"},
                     {"bid_price", 2.0},
                     {"bid_adm", "<g-markup>"},
                     {"bid_nurl", server.url("/g/win?min=${AUCTION_MIN_TO_WIN}")},
                     {"bid_lurl", server.url("/g/loss?r=${AUCTION_LOSS}&p=${AUCTION_PRICE}")}},
        // No status is a win; Meta enters the auction at its price times the ratio.
        Json::Object{{"placement_id", "fb-int"},
                     {"bid_price", 1.0},
                     {"price_ratio", 1.5},
                     {"bid_adm", "<fb-markup>"},
                     {"bid_nurl", server.url("/fb/win?p=${AUCTION_PRICE}")},
                     {"bid_lurl", server.url("/fb/loss?r=${AUCTION_LOSS}&p=${AUCTION_PRICE}&ph=${PHASE}")}},
        Json::Object{{"placement_id", "amz-int"}, {"status", "lose"}, {"bid_price", 0.7}},
        Json::Object{{"placement_id", "nobody"}, {"status", "win"}},
        Json::Object{{"status", "win"}},
        "not an entry",
    });
    server.reply(kBidPath, {.body = Json(Json::Object{{"results", results}}).dump()});

    preloader()->startRequest();
    support::runFor(0.15);
    token("g-int", "sig");
    token("amz-int", "points");
    token("fb-int", "buyer");
    ASSERT_TRUE(support::waitUntil([&] { return !server.requests(kBidPath).empty(); }));
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(events("ANA_kGBidVuzServerResponse").at(0)["results_count"], 6);

    // Google's 2.0 beats Meta's 1.0 x 1.5 and loads with its markup.
    EXPECT_EQ(auction->getWinner(), google);
    EXPECT_EQ(google->state, PRELOADING_AD);
    EXPECT_FLOAT_EQ(google->auctionPrice, 1.0f) << "the next one's own price, without Meta's ratio";
    support::runFor(1);  // the preload limiter passes one call per 0.6 s
    const auto preloads = table.callsOf("preload");
    ASSERT_FALSE(preloads.empty());
    EXPECT_EQ(preloads.back(), (Arguments{std::string("g-int"), std::string("<g-markup>")}));
    EXPECT_EQ(events("ABBiddingSuccess").size(), 1u);
    EXPECT_EQ(meta->state, INIT) << "told its loss, it may bid again";
    EXPECT_EQ(amazon->state, INIT) << "a loss changes only the statistic price";
    EXPECT_FLOAT_EQ(amazon->statisticPrice, 0.7f);

    ASSERT_TRUE(support::waitUntil([&] { return !server.requests("/fb/loss").empty(); }));
    // Meta lost to Google, so the price in its notice is the winner's 2.0, written with six
    // decimals, and not its own bid.
    EXPECT_EQ(server.requests("/fb/loss")[0].query,
              (std::map<std::string, std::string>{{"r", "102"}, {"p", "2.000000"}, {"ph", "auction"}}));

    AdJniHelper::nativeOnAdLoaded("g-int");
    support::step();
    EXPECT_EQ(google->state, AD_READY);
    // The win notice is awaited after the show. Its min is the auction price from above, 1.0,
    // which is Meta's own price.
    google->showAd(nullptr);
    ASSERT_TRUE(support::waitUntil([&] { return !server.requests("/g/win").empty(); }));
    EXPECT_EQ(server.requests("/g/win")[0].query.at("min"), "1.000000");
    // Half a second gives a wrong notice time to arrive: the winner must send no loss and the
    // loser no win.
    support::runFor(0.5);
    EXPECT_TRUE(server.requests("/g/loss").empty());
    EXPECT_TRUE(server.requests("/fb/win").empty());
}

/// Opens the loss report, which only the bidders themselves may send.
struct LossReport : AdServerBidder {
    using AdServerBidder::_sendTestFirebaseEventAuctionLost;
};

TEST_F(ServerBidTest, ALossReportNamesBothSidesAndGoogleBidTypesMapBackToShowTypes) {
    auto* google = bidder(INTERSTITIAL, "admob", "g-int");
    auto* amazon = bidder(INTERSTITIAL, "amazon", "amz-int");
    ASSERT_TRUE(google && amazon);
    // The prices are set by hand, as no auction runs here. The using declaration makes the
    // method's name public in LossReport, but the pointer taken through it still points to a
    // member of AdServerBidder, so it can be applied to the real bidder.
    google->statisticPrice = 2.5f;
    amazon->statisticPrice = 0.75f;
    (amazon->*&LossReport::_sendTestFirebaseEventAuctionLost)(AdBiddable(google));
    // A custom event's own properties go out under the prefix of custom events.
    const auto sent = events("ABBiddingFailure");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["vuzctm_ad_id"], "amz-int");
    EXPECT_EQ(sent[0]["vuzctm_ad_type"], static_cast<int>(amazon->adapter->adType));
    EXPECT_EQ(sent[0]["vuzctm_price"], 0.75);
    EXPECT_EQ(sent[0]["vuzctm_winner_ad_id"], "g-int");
    EXPECT_EQ(sent[0]["vuzctm_winner_ad_type"], static_cast<int>(google->adapter->adType));
    EXPECT_EQ(sent[0]["vuzctm_winner_price"], 2.5);

    // The known types are 1, 3 and 4; the gap at 2, the 0 and a far number must all give Unknown.
    for (const auto& [gbType, showType] :
         {std::pair{1, INTERSTITIAL}, {2, Unknown}, {3, VIDEO}, {4, BANNER}, {0, Unknown}, {999, Unknown}})
        EXPECT_EQ(AdServerBidPreloader::_getAdShowTypeFromGoogleBidType(gbType), showType) << gbType;
}

TEST_F(ServerBidTest, AnAnswerLeavesLoadingUnitsAloneAndRunsNoAuctionForAShowingInterstitial) {
    auto* showing = bidder(INTERSTITIAL, "admob", "g-int");
    auto* loading = bidder(VIDEO, "admob", "g-vid");
    auto* banner = bidder(BANNER, "admob", "g-ban");
    auto interAuction = auctionOf(INTERSTITIAL, {showing});
    auto bannerAuction = auctionOf(BANNER, {banner});
    // The markup is made from the unit id, so the test can tell whose win a bidder has kept; the
    // empty addresses leave no notice to send.
    const auto win = [&](const char* id) {
        return Json::Object{{"placement_id", id},
                            {"bid_price", 1.0},
                            {"bid_adm", std::string("m-") + id},
                            {"bid_nurl", ""},
                            {"bid_lurl", ""}};
    };
    server.reply(
        kBidPath,
        {.body = Json(Json::Object{{"results", Json::Array{win("g-int"), win("g-vid"), win("g-ban")}}}).dump()});
    preloader()->startRequest();
    token("g-int", "sig");
    token("g-vid", "sig");
    // Meanwhile the interstitial is on screen and the video loads.
    showing->adapter->state = kAdapterShowing;
    banner->adapter->state = kAdapterShowing;
    loading->state = PRELOADING_AD;
    // The banner's token is the last one pending, so the post goes out with the three states as
    // just set.
    token("g-ban", "sig");
    ASSERT_TRUE(support::waitUntil([&] { return !server.requests(kBidPath).empty(); }));
    ASSERT_TRUE(waitForAnswer());

    EXPECT_EQ(showing->state, PRICE_READY) << "the win is kept";
    EXPECT_EQ(showing->bidPayload, "m-g-int");
    EXPECT_EQ(interAuction->getWinner(), nullptr) << "but no interstitial auction ran";
    // The video keeps its state and takes no markup, as a load already under way must not be given
    // a new price.
    EXPECT_EQ(loading->state, PRELOADING_AD);
    EXPECT_EQ(loading->bidPayload, "");
    EXPECT_EQ(bannerAuction->getWinner(), banner) << "a banner on screen does not stop its auction";
}

TEST_F(ServerBidTest, AnInterstitialShowOrFailureStartsACycleAtOnceAndRestartsItsCount) {
    server.reply(kBidPath, {.body = R"({"results": []})"});
    bidder(INTERSTITIAL, "admob", "g-int");
    preloader()->startRequest();
    token("g-int", "sig");
    bidRequest(1);
    ASSERT_TRUE(waitForAnswer());

    // The notices are called through member pointers, and timing doubles as the mark for whether a
    // cycle is expected: 0 ends the case after the check that no token was asked for.
    const struct {
        const char* name;
        void (AdServerBidPreloader::*notice)(AdShowType);
        AdShowType showType;
        int timing;  // 0: no cycle starts
        int timingType;
    } cases[] = {
        {"a banner shown", &AdServerBidPreloader::notifyAdShow, BANNER, 0, 0},
        {"a video failed", &AdServerBidPreloader::notifyAdShowFailed, VIDEO, 0, 0},
        {"an interstitial shown", &AdServerBidPreloader::notifyAdShow, INTERSTITIAL, TIMING_INTERSTITIAL_SHOWN, 0},
        {"an interstitial failed", &AdServerBidPreloader::notifyAdShowFailed, INTERSTITIAL,
         TIMING_INTERSTITIAL_SHOW_FAILED, 0},
    };
    size_t sent = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        (preloader()->*c.notice)(c.showType);
        if (c.timing == 0) {
            EXPECT_TRUE(asked.empty());
            continue;
        }
        // The token request comes from within the notice itself, with no step and no 20 s wait.
        // The timing_type is 0 again, where an ordinary second request had 1.
        ASSERT_EQ(asked.size(), 1u);
        token("g-int", "sig");
        const Json body = bidRequest(++sent);
        EXPECT_EQ(body["timing_type"], c.timingType);
        EXPECT_EQ(body["google_bid_points"][0]["timing"], c.timing);
        EXPECT_EQ(body["google_bid_points"][0]["repeated_request"], false);
        ASSERT_TRUE(waitForAnswer());
    }
    EXPECT_FALSE(preloader()->isFirstSendAfterShowAd(INTERSTITIAL));
    EXPECT_FALSE(preloader()->isFirstSendAfterShowAd(BANNER)) << "two requests since the banner's show";
    EXPECT_FALSE(preloader()->isFirstSendAfterShowAd(Unknown));
    // No request has followed this show yet, so the next one counts as the first.
    preloader()->notifyAdShow(BANNER);
    EXPECT_TRUE(preloader()->isFirstSendAfterShowAd(BANNER));
}

TEST_F(ServerBidTest, AFailingServerIsTriedSixTimesWithTheSameBodyThenTheCycleResumes) {
    server.reply(kBidPath, {.status = 500});
    bidder(INTERSTITIAL, "admob", "g-int");
    preloader()->startRequest();
    token("g-int", "sig");
    bidRequest(1);
    // The waits are 2, 4, 8, 16 and 32 s, so five retries follow the first post and make six.
    // While a wait runs, retryDelay already holds the next, doubled value: 4 during the wait of 2
    // s.
    for (int retry = 1, delay = 2; retry <= 5; ++retry, delay *= 2) {
        // The failure has been taken in, with no game time passing since the retry was sent: the next wait counts
        // from here.
        ASSERT_TRUE(support::waitUntil([&] { return preloader()->retryDelay == delay * 2; })) << retry;
        support::runFor(delay - 0.1);
        EXPECT_EQ(server.requests(kBidPath).size(), static_cast<size_t>(retry)) << "not before " << delay << " s";
        // Frame by frame up to the retry and no further, or an answer that came in during the frames after it would
        // have armed the next wait early, and the windows would drift apart over the retries.
        ASSERT_TRUE(stepUntilRetried(0.2)) << "by " << delay + 0.1 << " s";
        bidRequest(retry + 1);
    }
    ASSERT_TRUE(waitForAnswer());
    const auto posts = server.requests(kBidPath);
    ASSERT_EQ(posts.size(), 6u);
    // The body is kept for the retries, so the request number and timestamp do not change from one
    // post to the next.
    for (const auto& post : posts) EXPECT_EQ(post.body, posts[0].body);
    EXPECT_TRUE(events("ANA_kGBidVuzServerResponse").empty()) << "failures send no event";

    asked.clear();
    support::runFor(20.1);
    EXPECT_EQ(asked.size(), 1u) << "the 20 s cycle runs again";
    token("g-int", "sig-2");
    EXPECT_FLOAT_EQ(preloader()->retryDelay, 2) << "a new request starts from the shortest delay";
    bidRequest(7);
    // No post may be under way when the test ends.
    EXPECT_TRUE(support::waitUntil([] { return preloader()->retryDelay == 4; }));
}

/// A bidding server that is not configured, or that refuses connections.
class UnreachableServer : public ServerBidTest, public testing::WithParamInterface<std::string> {
protected:
    UnreachableServer() : ServerBidTest(GetParam() == "unset" ? "unset" : refusedAddress()) {}

    static std::string refusedAddress() {
        std::string address;
        {
            // The inner scope closes the server before its address is used, so the port was a real
            // one but nobody listens on it any more.
            support::LoopbackServer closed;
            address = closed.url();
        }
        return address;
    }
};

TEST_P(UnreachableServer, TheRequestFailsSixTimesAndGivesUp) {
    bidder(INTERSTITIAL, "admob", "g-int");
    preloader()->startRequest();
    token("g-int", "sig");
    // No post can be counted at a server here, so the doubled retryDelay is the sign that a try
    // has failed. isRequesting stays true through the waits, which keeps the request open until
    // the last try.
    for (float delay : {2, 4, 8, 16, 32}) {
        ASSERT_TRUE(support::waitUntil([&] { return preloader()->retryDelay == delay * 2; })) << delay;
        EXPECT_TRUE(preloader()->isRequesting);
        support::runFor(delay + 0.1);
    }
    ASSERT_TRUE(waitForAnswer());
    asked.clear();
    support::runFor(20.1);
    EXPECT_EQ(asked.size(), 1u);
    // The fixture's own server is still running; it must stay unused, as neither setting names its
    // address.
    EXPECT_TRUE(server.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(ServerBid, UnreachableServer, testing::Values("unset", "refused"));

/// The desktop's own Java part, which has no network behind it.
class DesktopServerBid : public SdkFixture {
protected:
    // Only the network is reported as available; the token request is left to the desktop's own
    // Java part, whose failures the test below relies on.
    DesktopServerBid() { table.defineConstant(java::kPlatform, "isNetworkAvailable", true); }
};

TEST_F(DesktopServerBid, EveryTokenFailsSoNothingIsSentAndNoBidderIsStuck) {
    auto* google = AdBidderFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, "admob", "g-int");
    auto* meta = AdBidderFactory::getInstance()->getOrCreateAdapter(BANNER, "facebook", "fb-ban");
    preloader()->startRequest();
    support::runFor(1);
    for (AdBidder* unit : {google, meta}) EXPECT_FALSE(dynamic_cast<AdServerBidder&>(*unit).isGettingToken);
    EXPECT_FALSE(preloader()->isRequesting);
    support::runFor(20);
    // Two bidders asked in two cycles make four calls: the first cycle ends without a post, and
    // the second follows 20 s later.
    EXPECT_EQ(table.callsOf("notifyAddRequestTiming").size(), 4u) << "every cycle asks again";
}

TEST_F(ServerBidTest, ATokenIsAskedForOnlyByAnIdleBidderWithoutAPrice) {
    auto* google = bidder(INTERSTITIAL, "admob", "g-int");
    std::vector<std::string> points;
    const auto collect = [&](const std::string& platform, const AdServerBidder::Point& point) {
        points.push_back(platform + (point.empty() ? ":none" : ":point"));
    };
    // The second call comes while the token is pending: it asks for nothing, leaves the timing of
    // the first in place and drops its own callback.
    google->generateBidToken(TIMING_START, collect);
    google->generateBidToken(TIMING_SCHEDULED, collect);
    EXPECT_EQ(asked.size(), 1u) << "pending";
    EXPECT_EQ(google->requestTiming, TIMING_START);
    google->gotServerBidToken("sig");
    google->generateBidToken(TIMING_SCHEDULED, collect);
    EXPECT_EQ(asked.size(), 1u) << "the point waits for the request";
    // The flag is cleared by hand, as no post is sent in this test; only then is it the states
    // below that hold the bidder back, and not a waiting point.
    google->isServerBidRequesting = false;
    for (int state : {PRICE_READY, AUCTION_WIN, PRELOADING_AD, AD_READY, HANG_UP}) {
        google->state = state;
        google->generateBidToken(TIMING_SCHEDULED, collect);
    }
    EXPECT_EQ(asked.size(), 1u) << "a price or an ad is kept";
    google->state = AUCTION_LOSS;
    google->generateBidToken(TIMING_INTERSTITIAL_SHOWN, collect);
    google->getServerBidTokenFailed();
    google->getServerBidTokenFailed();
    // Of the nine calls two were accepted, so there are two entries. The second failure finds no
    // callback left to run.
    EXPECT_EQ(points, (std::vector<std::string>{"admob:point", "admob:none"})) << "each callback runs once";

    bool priced = false;
    google->requestPrice([&] { priced = true; });
    support::runFor(60);
    EXPECT_FALSE(priced) << "a server bidder never asks its network for a price";
}

TEST_F(ServerBidTest, AWinWithoutWhatItNeedsIsSkippedAndNoticesFillTheFirstMacroOnce) {
    auto* google = bidder<AdServerBidGoogle>(INTERSTITIAL, "admob", "g-int");
    auto* meta = bidder<AdServerBidFacebook>(INTERSTITIAL, "facebook", "fb-int");
    const Json::Object full{
        {"bid_price", 1.0}, {"price_ratio", 1.2}, {"bid_adm", "m"}, {"bid_nurl", "w"}, {"bid_lurl", "l"}};
    // Google has no use for a price ratio, so it takes the entry without one while Meta refuses;
    // the other three fields are needed by both. An accepted price moves Google out of INIT, so
    // the state is put back before the next field.
    for (const char* missing : {"price_ratio", "bid_adm", "bid_nurl", "bid_lurl"}) {
        Json::Object entry = full;
        entry.erase(std::string(missing));
        EXPECT_EQ(meta->onGotResponseResult(entry), false) << missing;
        EXPECT_EQ(google->onGotResponseResult(entry), std::string(missing) == "price_ratio") << missing;
        google->state = INIT;
    }
    // Every server bidder's price enters the auction as a float, Meta's times its ratio: a price or product beyond a
    // float was the largest float or infinite and won every auction, and a negative one is no price.
    auto* amazon = bidder(INTERSTITIAL, "amazon", "az-int");
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The largest float is about 3.4e38. So 3.5e38 is refused by itself, and 3e38 is refused for
    // Meta at a ratio of 2, which makes 6e38, but accepted at a ratio of 1. Zero is a valid price.
    const struct {
        double price;
        double ratio;  // Meta's only
        bool entered;
    } cases[] = {
        {1e300, 1.0, false},  {kInf, 1.0, false}, {kNaN, 1.0, false},  {-1.0, 1.0, false}, {-kInf, 1.0, false},
        {3.5e38, 1.0, false}, {3e38, 2.0, false}, {1.0, 1e300, false}, {1.0, -1.0, false}, {1.0, kNaN, false},
        {0.0, 1.0, true},     {2.5, 1.0, true},   {3e38, 1.0, true},   {1.0, 1.2, true},
    };
    for (const auto& one : cases) {
        for (AdServerBidder* each : std::initializer_list<AdServerBidder*>{google, meta, amazon}) {
            const bool ratioCounts = each == meta;
            // Ratios of 1.0 and 1.2 go with prices that are judged alike for the three networks.
            // The others, NaN among them as it equals nothing, make the price fail for Meta alone,
            // so Google and Amazon skip them.
            if (!ratioCounts && one.ratio != 1.0 && one.ratio != 1.2) continue;
            SCOPED_TRACE(fmt::format("{}: {} x {}", each->getPlatform(), one.price, one.ratio));
            each->state = INIT;
            Json::Object entry = full;
            entry["bid_price"] = one.price;
            entry["price_ratio"] = one.ratio;
            const support::LogCapture log;
            EXPECT_EQ(each->onGotResponseResult(entry), one.entered);
            EXPECT_EQ(each->state, one.entered ? PRICE_READY : INIT);
            EXPECT_EQ(log.count(fmt::format("The server bid of {} for {}", each->getPlatform(), each->adapter->adId)),
                      one.entered ? 0 : 1);
            if (one.entered) {
                EXPECT_FLOAT_EQ(each->getConvertedPrice(),
                                static_cast<float>(one.price * (ratioCounts ? one.ratio : 1)));
            }
        }
    }
    // The last case left the three with a price, so they are cleared before the checks on status
    // and notices.
    for (AdServerBidder* each : std::initializer_list<AdServerBidder*>{google, meta, amazon}) {
        each->state = INIT;
        each->convertedPrice = 0;
        each->bidPayload = "";
    }
    EXPECT_EQ(meta->state, INIT);
    EXPECT_EQ(meta->bidPayload, "");
    EXPECT_FLOAT_EQ(meta->getConvertedPrice(), 0);
    Json::Object odd = full;
    odd["status"] = "maybe";
    EXPECT_FALSE(meta->onGotResponseResult(odd));
    odd["status"] = "no_fill";
    EXPECT_FALSE(meta->onGotResponseResult(odd));
    EXPECT_EQ(meta->state, INIT);

    // Each macro is filled in once, at its first place, so the second loss macro stays as text.
    // The price is written with six decimals.
    meta->lossNoticeUrl = "a=${AUCTION_LOSS}&b=${AUCTION_LOSS}&p=${AUCTION_PRICE}&ph=${PHASE}";
    EXPECT_EQ(meta->_makeFacebookNotifyLostUrl(1.5f), "a=102&b=${AUCTION_LOSS}&p=1.500000&ph=auction");
    meta->winNoticeUrl = "p=${AUCTION_PRICE}&q=${PHASE}";
    EXPECT_EQ(meta->_makeFacebookNotifyWinUrl(0.25f), "p=0.250000&q=auction");
    EXPECT_EQ(meta->_makeFacebookNotifyWinUrl(9.0f), "p=0.250000&q=auction") << "the template keeps the first result";
    google->winNoticeUrl = "min=${AUCTION_MIN_TO_WIN}&p=${AUCTION_PRICE}";
    EXPECT_EQ(google->_makeAdmobNotifyWinUrl(3), "min=3.000000&p=${AUCTION_PRICE}");

    // A loss notice goes only while the price is held.
    server.reply("/loss", {});
    google->lossNoticeUrl = server.url("/loss");
    // In these states the notice neither goes out nor changes the state; the single request
    // counted further down covers all three calls.
    for (int state : {INIT, AUCTION_WIN, AD_READY}) {
        google->state = state;
        google->notifyLoss();
        EXPECT_EQ(google->state, state);
    }
    google->state = PRICE_READY;
    google->notifyLoss();
    EXPECT_EQ(google->state, AUCTION_LOSS);
    EXPECT_TRUE(support::waitUntil([&] { return server.requests("/loss").size() == 1; }));
    meta->lossNoticeUrl = "";
    meta->state = PRICE_READY;
    meta->notifyLoss();  // nothing to send
    support::runFor(0.5);
    EXPECT_EQ(server.requests().size(), 1u);
}

// Each field of the three networks' wins, each of the values that a reply may hold in turn, through the real client:
// whatever enters an auction is a price that a float holds.
TEST_F(ServerBidTest, EveryValueOfEachFieldOfAServerBidEntersNoAuctionAtAPriceBeyondAFloat) {
    // This replaces the fixture's silent recorder: Java now answers each request with a token by
    // itself, so the rounds need no calls to token.
    table.define(kAdJava, "notifyAddRequestTiming",
                 [](const std::string& id, int) { AdJniHelper::nativeOnGotQueryInfo(id, "token-of-" + id); });
    AdServerBidder* const bidders[] = {bidder(INTERSTITIAL, "admob", "g-int"),
                                       bidder(INTERSTITIAL, "facebook", "fb-int"),
                                       bidder(INTERSTITIAL, "amazon", "az-int")};
    // Seven fields with sixteen values make 112 rounds. The values are JSON text, so a field can
    // also get a null, a bool, a list or an object where the client expects a text or a number.
    const char* fields[] = {"status", "bid_price", "price_ratio", "bid_adm", "bid_nurl", "bid_lurl", "placement_id"};
    const char* values[] = {"0",      "-0",    "-1",      "1e300", "-1e300", "3.4e38", "3e38", "9223372036854775807",
                            "1e-300", "\"7\"", "\"win\"", "\"\"",  "null",   "true",   "[1]",  "{}"};
    // This count hides the fixture's list of the same name. It holds the posts seen so far, so a
    // round can tell its own post from the earlier ones.
    size_t asked = 0;
    for (const char* field : fields) {
        for (const char* value : values) {
            SCOPED_TRACE(fmt::format("{} = {}", field, value));
            Json::Array results;
            for (const char* id : {"g-int", "fb-int", "az-int"}) {
                Json::Object entry{{"placement_id", id}, {"status", "win"}, {"bid_price", 2.5}, {"price_ratio", 1.5},
                                   {"bid_adm", "m"},     {"bid_nurl", "w"}, {"bid_lurl", "l"}};
                entry[field] = Json::parse(value);
                results.emplace_back(std::move(entry));
            }
            server.reply(kBidPath, {.body = Json(Json::Object{{"results", results}}).dump()});
            for (AdServerBidder* each : bidders) {
                // A price kept from the last round would stop the bidder from asking for a token,
                // and an old value could pass for a new one.
                each->state = INIT;
                each->convertedPrice = 0;
            }
            preloader()->startRequest();
            support::runFor(0.2);  // Meta asks after 0.1 s
            ASSERT_TRUE(support::waitUntil([&] { return server.requests(kBidPath).size() > asked; }));
            asked = server.requests(kBidPath).size();
            ASSERT_TRUE(waitForAnswer());
            for (AdServerBidder* each : bidders) {
                const float price = each->getConvertedPrice();
                // A NaN fails the first comparison; an infinite price or one cut to the largest
                // float fails the second. For example, 3e38 times Meta's ratio of 1.5 is 4.5e38
                // and must not get in.
                EXPECT_TRUE(price >= 0 && price < std::numeric_limits<float>::max())
                    << each->getPlatform() << " enters at " << price;
            }
        }
    }
}

TEST_F(ServerBidTest, AnAdmobPoolPreloadCarriesTheLastGoogleIdentifierOfItsShowTypeOnce) {
    AdAdapter* pool = AdAdapterFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, "int-admob", "admob");
    ASSERT_NE(pool, nullptr);
    // An identifier is kept per show type: the ones made after it for a video and an unknown type
    // must not replace the interstitial's.
    const std::string id = GBidRequestIdentifierGenerator::generateIdentifier(INTERSTITIAL);
    GBidRequestIdentifierGenerator::generateIdentifier(VIDEO);
    EXPECT_NE(GBidRequestIdentifierGenerator::generateIdentifier(Unknown).find("unknown"), std::string::npos);
    pool->preload(nullptr);
    pool->preload(nullptr);
    support::runFor(2);  // the preload limiter passes one call per 0.6 s
    const auto preloads = table.callsOf("preload");
    ASSERT_EQ(preloads.size(), 2u);
    EXPECT_EQ(preloads[0], (Arguments{std::string("int-admob"), id}));
    EXPECT_EQ(preloads[1], (Arguments{std::string("int-admob")}));
    EXPECT_NE(GBidRequestIdentifierGenerator::getPoolIDentifier(VIDEO), "");
}

TEST_F(ServerBidTest, TheSpecialBindSwitchHandsTheIdentifierToTheBindPoolInstead) {
    // The switch is static and would stay on for later tests; the destructor turns it off even
    // when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { AdConfig::_useSpecialBind = false; }
    } restore;
    const struct {
        bool specialBind;
        const char* platform;
        bool carriesId;
    } cases[] = {
        {false, "admob", true},
        {false, "admob_bidding_bind", false},
        {true, "admob", false},
        {true, "admob_bidding_bind", true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.specialBind, c.platform));
        AdConfig::_useSpecialBind = c.specialBind;
        // The number makes a new unit for each case, as the factory hands back an existing one for
        // a known id and each platform comes up twice.
        const std::string unit = fmt::format("int-{}-{}", c.platform, number++);
        AdAdapter* adapter = AdAdapterFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, unit, c.platform);
        ASSERT_NE(adapter, nullptr);
        const std::string id = GBidRequestIdentifierGenerator::generateIdentifier(INTERSTITIAL);
        adapter->preload(nullptr);
        support::runFor(1);  // the preload limiter passes one call per 0.6 s
        const auto preloads = table.callsOf("preload");
        ASSERT_FALSE(preloads.empty());
        EXPECT_EQ(preloads.back(), c.carriesId ? (Arguments{unit, id}) : (Arguments{unit}));
        // An identifier that was not taken is still there for the next pool preload.
        EXPECT_EQ(GBidRequestIdentifierGenerator::getPoolIDentifier(INTERSTITIAL), c.carriesId ? "" : id);
    }
}

/// A block of the SDK guide, which must stay a working example.
std::string guideBlock(const std::string& marker, const std::string& language) {
    // A missing file or marker gives an empty text, which the fixture reports. The result has the
    // lines between the fences without the last line break; with no closing fence it would run to
    // the end of the guide.
    const std::string guide = base::readFile(support::sourceFolder() / "Docs" / "sdk.md").value_or("");
    const std::string start = "<!-- " + marker + " -->\n```" + language + "\n";
    const size_t begin = guide.find(start);
    if (begin == std::string::npos) return {};
    const size_t from = begin + start.size();
    return guide.substr(from, guide.find("\n```", from) - from);
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, as that is found at every
    // position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

/// The guide's settings and answer, with the loopback server in place of the example host.
class GuideServerBid : public SdkFixture {
protected:
    static constexpr const char* kExampleHost = "https://bids.example.com";

    GuideServerBid() {
        const std::string settings = guideBlock("s2s_bidding example", "ini");
        const std::string answer = guideBlock("bid answer example", "json");
        // If the marked blocks are moved or renamed in the guide, the failure shows here first and
        // not in a later check that is harder to read.
        EXPECT_FALSE(settings.empty() || answer.empty());
        configure(replaceAll(settings, kExampleHost, server.url()));
        // The host is replaced in the answer too, so the notices from it come back to this server,
        // where the four paths below wait.
        server.reply("/s2s/bubble-example", {.body = replaceAll(answer, kExampleHost, server.url())});
        for (const char* path : {"/win", "/loss", "/meta/win", "/meta/loss"}) server.reply(path, {});
        table.defineConstant(java::kPlatform, "isNetworkAvailable", true);
        table.define(kAdJava, "notifyAddRequestTiming",
                     [](const std::string& id, int) { AdJniHelper::nativeOnGotQueryInfo(id, "token-of-" + id); });
        TarvennPlatform::setStringForKey("RandomUUID", "uuid-1");
    }

    support::LoopbackServer server;
};

TEST_F(GuideServerBid, TheGuidesExampleIsAskedForAndPricesTheAuction) {
    auto* google = AdBidderFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, "admob", "example-inter-google");
    auto* meta = AdBidderFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, "facebook", "example-inter-meta");
    auto* amazon = AdBidderFactory::getInstance()->getOrCreateAdapter(BANNER, "amazon", "example-banner-amazon");
    auto* video = AdBidderFactory::getInstance()->getOrCreateAdapter(VIDEO, "admob", "example-video-google");
    // The auction holds the two interstitial bidders only; the banner and the video are there to
    // be asked for and take no part in it.
    engine::RefPtr<AdAuction> auction(AdAuction::create(INTERSTITIAL));
    AdAuction::Bidders bidders;
    bidders["admob"].emplace_back(google);
    bidders["facebook"].emplace_back(meta);
    auction->init({}, bidders);

    preloader()->startRequest();
    support::runFor(0.2);  // Meta asks after 0.1 s
    // Both conditions are needed: isRequesting is false before the post goes out as well.
    ASSERT_TRUE(support::waitUntil([&] { return !preloader()->isRequesting && !server.requests().empty(); }));
    const auto posts = server.requests("/s2s/bubble-example");
    ASSERT_EQ(posts.size(), 1u);
    const Json body = Json::parse(posts[0].body);
    EXPECT_EQ(body["project_id"], "bubble-example");
    EXPECT_EQ(body["validation"], base::md5Hex("Qz7!pa9uuid-1" + std::to_string(body["timestamp"].asInt64())));
    EXPECT_EQ(body["google_bid_points"].asArray().size(), 2u);
    EXPECT_EQ(body["meta_placements"]["buyer_uid"], "token-of-example-inter-meta");

    EXPECT_EQ(auction->getWinner(), google) << "2.5 beats Meta's 1.2 x 1.5";
    EXPECT_FLOAT_EQ(meta->getConvertedPrice(), 1.8f);
    // A state of INIT with a statistic price is what a loss at the server leaves behind, as
    // Amazon's entry did in the win test.
    EXPECT_EQ(amazon->state, INIT);
    EXPECT_FLOAT_EQ(amazon->statisticPrice, 0.4f);
    EXPECT_EQ(video->state, INIT);
    ASSERT_TRUE(support::waitUntil([&] { return !server.requests("/meta/loss").empty(); }));
    EXPECT_EQ(server.requests("/meta/loss")[0].query,
              (std::map<std::string, std::string>{{"reason", "102"}, {"price", "2.500000"}}));
}

}  // namespace
