/*
 * Runs install attribution as a whole: platform callbacks and server answers go into
 * AdSourceUtils, and the tests look at the chosen source, the stored records, the log and the HTTP
 * requests that a loopback server received. The Attribution fixture points the tracking and
 * retention services at that server and picks out the requests by their act number. Callbacks and
 * answers may be posted to the main thread, so a test has to step the engine before looking at
 * their effect. Derived fixtures change only the configuration.
 */
#include <cmath>
#include <limits>
#include <thread>

#include "../SdkFixture.h"
#include "engine/core/UserDefault.h"
#include "support/LoopbackServer.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceData.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceNetStates.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourcePlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using namespace adsource;
using base::Json;
using support::LoopbackServer;

// Stored as the advertising id by the fixture and expected again as "ia" in the request bodies.
constexpr const char* kAdvertisingId = "ad-id-1";
constexpr const char* kS2SPath = "/tracking/adtrack/www/wwwroot/gateway.php";
// Shares its path with the attribution query, so a reply set for one also answers the other; the
// act number tells them apart.
constexpr const char* kIgnorePath = kS2SPath;
constexpr const char* kLogPath = "/retention/remain/www/wwwroot/gateway.php";

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

/// What the gateway's query carries: the text percent-encoded between the brackets.
std::string encoded(std::string_view text) {
    std::string out;
    // The byte is taken as unsigned because isalnum is undefined for negative values, and so that
    // the hex form has two digits. For example, "{" becomes %7B and a double quote %22.
    for (const unsigned char c : text)
        out += std::isalnum(c) || std::string_view("-_.~").find(static_cast<char>(c)) != std::string_view::npos
                   ? std::string(1, static_cast<char>(c))
                   : fmt::format("%{:02X}", c);
    return out;
}

class Attribution : public SdkFixture {
protected:
    explicit Attribution(const std::string& extra = "") {
        // The extra text goes first because a setting without a section must stand before the
        // first section header. The members are already built when this body runs, so the server's
        // address is known.
        configure(extra + fmt::format("[services]\ntracking={0}/tracking\nretention={0}/retention\n", server.url()));
        settings().setStringForKey("adsource_idfa", kAdvertisingId);
    }

    /// A new source also makes the retention report ask the same server for its time; those are left out.
    std::vector<LoopbackServer::Request> attributionRequests() const {
        std::vector<LoopbackServer::Request> requests;
        for (auto& request : server.requests()) {
            const auto act = request.query.find("act");
            // 114 asks for the attribution, 112 tells the server to ignore its answer and 307
            // uploads the summary. A test of another request must add its number here, or it will
            // not be counted.
            if (act != request.query.end() && (act->second == "114" || act->second == "112" || act->second == "307"))
                requests.push_back(request);
        }
        return requests;
    }

    /// Whether no query is waiting for its answer.
    bool settled() const {
        // Walks the enum by number, so the query types must stay consecutive between these two
        // ends. A type added outside them would not be waited for.
        for (int type = ADSOURCE_NET_GOOGLE_REFERRER_API; type <= ADSOURCE_NET_GOOGLE_S2S; ++type) {
            if (!states.isNetNeedSend(static_cast<ADSOURCE_NET_TYPE>(type))) return false;
        }
        return true;
    }

    /// Steps until the server has had that many requests and their answers have been taken. An answer that leaves its
    /// query in flight cannot be seen to arrive, so then a little real time is given instead.
    void awaitRequests(size_t count, bool leavesInFlight = false) {
        // The count is the total since the test began, not the number of new requests. Waiting for
        // at least that many lets an extra request end the wait, and the exact check at the end
        // then reports it.
        ASSERT_TRUE(support::waitUntil([&] { return attributionRequests().size() >= count; }));
        if (leavesInFlight) {
            (void)support::waitUntil([] { return false; }, 0.5);
        } else {
            EXPECT_TRUE(support::waitUntil([&] { return settled(); }));
        }
        EXPECT_EQ(attributionRequests().size(), count);
    }

    /// A real advertising id and a link from the social network, with only the summary answered: the retention
    /// report shares the path, and is left unanswered so that it keeps its hands off the login date.
    void readyForTheSummary() {
        settings().setStringForKey("adsource_idfa_real", "real-id");
        // The handler must be in place before the callback below, which brings in a new source and
        // so can start the retention report.
        server.on(kLogPath, [](const LoopbackServer::Request& request) {
            return request.query.at("act") == "307" ? LoopbackServer::Reply{.body = R"({"status":1})"}
                                                    : LoopbackServer::Reply{.status = 404};
        });
        utils.platformCallback_onFacebookApiGot(socialLink());
    }

    /// Waits a little real time for a request that must not come.
    bool sendsMoreThan(size_t count) {
        // Returns early only when a further request arrives, so each expected false costs the full
        // half second.
        return support::waitUntil([&] { return attributionRequests().size() > count; }, 0.5);
    }

    // Returns the raw record text for one from type, or an empty string when none was stored,
    // which getSource alone would not show.
    static std::string stored(int from) { return settings().getStringForKey(fmt::format("asd213_b1_{}", from)); }

    LoopbackServer server;
    AdSourceUtils& utils = *AdSourceUtils::getInstance();
    AdSourceData& data = *AdSourceData::getInstance();
    AdSourceNetStates& states = *AdSourceNetStates::getInstance();
    /// The prefix is read from app.txt, so only once the fixture has written it.
    const std::string socialLink() const { return deepLinkPrefix() + "?pid=fbpid&video=v9&country=DE&price=0.75"; }
};

TEST_F(Attribution, AsksEachChannelOnceAndTheBroadcastsWhileTheyCouldStillWin) {
    // Nothing is stepped between the two calls. The two API queries go out once, while the
    // broadcast and the content provider are asked again on each call.
    utils.requestAllSource();
    utils.requestAllSource();
    EXPECT_EQ(table.callsOf("callFacebookApi_engine").size(), 1u);
    EXPECT_EQ(table.callsOf("callGoogleReferrerApi").size(), 1u);
    EXPECT_EQ(table.callsOf("requestGoogleReferrerBroadcast").size(), 2u);
    EXPECT_EQ(table.callsOf("callFacebookContentProvider").size(), 2u);

    // A best source of rank 6 is above the 5 of the content provider and the 4 that a broadcast
    // can reach, so asking them again could change nothing and their counts stay at 2.
    AdSource best;
    best.init(FROM_GOOGLE_S2S, "GoogleS2S", "", "", "", 0, "", "");
    data.saveMaxPrioritySource(best);
    utils.requestAllSource();
    EXPECT_EQ(table.callsOf("requestGoogleReferrerBroadcast").size(), 2u);
    EXPECT_EQ(table.callsOf("callFacebookContentProvider").size(), 2u);
}

TEST_F(Attribution, TheDesktopAnswersAsAnInstallThatNobodyReferred) {
    utils.requestAllSource();
    // The answers are posted, so they arrive only while the engine runs.
    support::runFor(0.1);
    EXPECT_TRUE(data.isSourceRequestFinished(FROM_FACEBOOK_API));
    EXPECT_TRUE(data.isSourceRequestFinished(FROM_GOOGLE_REFERRER_API));
    EXPECT_EQ(stored(FROM_FACEBOOK_API), "");
    // An empty referrer is still an answer, and the first answer becomes the source.
    EXPECT_EQ(data.getMaxPrioritySource()->fromType, FROM_GOOGLE_REFERRER_API);
    EXPECT_EQ(utils.getChannelPlatform(), ChannelPlatform::Unknown);
    // The finished flag now blocks the query, not a state in flight, so the count stays at 1.
    utils.requestAllSource();
    EXPECT_EQ(table.callsOf("callGoogleReferrerApi").size(), 1u);
}

TEST_F(Attribution, KeepsTheFirstSourceUntilOneRanksHigher) {
    utils.platformCallback_onFacebookApiGot(socialLink());
    EXPECT_EQ(utils.getCurrentSubChannelFrom(), "fbpid");
    EXPECT_FLOAT_EQ(utils.getCurrentPrice(), 0.75f);
    EXPECT_EQ(utils.getCountryCode(), "DE");

    // This answer ranks below the present source. It is still stored under its own from type but
    // does not replace the best, and it needs a step because it is posted.
    utils.platformCallback_adJustCallBack("unityads", "a", "b", 1);
    support::step();
    EXPECT_EQ(utils.getCurrentChannel(), "facebook");
    EXPECT_EQ(data.getSource(FROM_ADJUST)->channel, "unityads");

    utils.platformCallback_onFacebookContentProvider("cmp", "from");
    EXPECT_EQ(utils.getCurrentSubChannelFrom(), "from");
    EXPECT_EQ(data.getMaxPrioritySource()->fromType, FROM_FACEBOOK_CONTENT_PROVIDER);
    // One report for each change of the best source: the first link and the content provider. The
    // answer that lost causes none.
    EXPECT_EQ(table.callsOf("sendUserRetain").size(), 2u);
    EXPECT_FALSE(settings().getBoolForKey("Tarvenn_awec_is_facebook_user")) << "the switch is off";
}

class SocialUserMark : public Attribution {
protected:
    SocialUserMark() : Attribution("[is_test_open]\nlog_facebook_event_to_firebase=true\n") {}
};

// The second 1735660800 is 16:00 UTC on 2024-12-31, which is midnight at UTC+8. The second before
// it still marks the user, and that second no longer does.
TEST_F(SocialUserMark, MarksUsersThatTheSocialNetworkBroughtUntilTheEndOf2024) {
    const struct {
        long time;
        std::string answer;
        bool marked;
    } cases[] = {
        {1735660799, socialLink(), true},
        {1735660800, socialLink(), false},
        {kNoon, "null", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Without this, the mark set in the first round would still be there in the second.
        settings().setBoolForKey("Tarvenn_awec_is_facebook_user", false);
        base::WallClock::setSeconds(c.time);
        utils.platformCallback_onFacebookApiGot(c.answer);
        EXPECT_EQ(settings().getBoolForKey("Tarvenn_awec_is_facebook_user"), c.marked);
    }
}

TEST_F(Attribution, AStoreReferrerToTheSocialNetworkRanksWithIt) {
    utils.platformCallback_onGoogleReferrerBroadcastGot("utm_source=unityads");
    // The referrer begins with the deep link prefix, so its channel becomes "facebook" and its
    // rank 4. That lifts it above the plain broadcast and keeps it above the attribution SDK's
    // answer below.
    utils.platformCallback_onGoogleReferrerApiGot(deepLinkPrefix() + "?pid=p&creative_name=c&ecpm=2");
    EXPECT_EQ(utils.getCurrentChannel(), "facebook");
    EXPECT_EQ(utils.getCurrentSubChannelCreative(), "c");
    utils.platformCallback_adJustCallBack("applovin", "", "", 0);
    support::step();
    EXPECT_EQ(utils.getCurrentChannel(), "facebook");
}

TEST_F(Attribution, AnEmptySocialAnswerEndsThatQueryWithNoSource) {
    for (const char* answer : {"null", ""}) {
        utils.platformCallback_onFacebookApiGot(answer);
        EXPECT_TRUE(data.isSourceRequestFinished(FROM_FACEBOOK_API));
        EXPECT_EQ(stored(FROM_FACEBOOK_API), "");
        EXPECT_EQ(utils.getCurrentChannel(), "");
        // An empty answer adds no log entry, so there is nothing new to upload.
        EXPECT_TRUE(data.isLogSynched());
    }
}

TEST_F(Attribution, CallbacksFromJavaThreadsArriveOnTheMainThreadInOrder) {
    for (const char* referrer : {"utm_source=first", "utm_source=second"}) {
        // Joining each thread before starting the next fixes the order of posting, which the
        // checks below rely on.
        std::thread([referrer] { AdSourceCallNative::receiveGoogleReferrerBroadcast(referrer); }).join();
    }
    EXPECT_EQ(stored(FROM_GOOGLE_REFERRER_BROADCAST), "");
    support::runFor(0.1);
    // The second referrer overwrites the record of its from type, but an equal rank does not
    // displace the best source, so the current channel is still "first".
    EXPECT_EQ(data.getSource(FROM_GOOGLE_REFERRER_BROADCAST)->channel, "second");
    EXPECT_EQ(utils.getCurrentChannel(), "first");

    // The attribution SDK's answer is posted once, like the others, and taken in its turn.
    std::thread([] { AdSourceCallNative::receiveAdjustAdSource("c", "f", "k", 0.1); }).join();
    std::thread([] { AdSourceCallNative::receiveGoogleReferrerBroadcast("utm_source=third"); }).join();
    support::step();
    EXPECT_EQ(utils.getCurrentChannel(), "c");
    EXPECT_EQ(data.getSource(FROM_GOOGLE_REFERRER_BROADCAST)->channel, "third");
    // The price comes in as a double but is held as a float, so the stored number equals 0.1f
    // widened, not 0.1.
    EXPECT_EQ(Json::parse(stored(FROM_ADJUST))["p"].asDouble(), static_cast<double>(0.1f));
}

// JSON has no form for NaN or infinity, so these become 0 before storing. A finite value too large
// for a float is held at the largest float instead.
TEST_F(Attribution, AnAttributedPriceThatNoFloatHoldsIsKeptFinite) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const struct {
        double price, kept;
    } cases[] = {{std::numeric_limits<double>::quiet_NaN(), 0},
                 {kInfinity, 0},
                 {-kInfinity, 0},
                 {1e300, std::numeric_limits<float>::max()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        std::thread([&c] { AdSourceCallNative::receiveAdjustAdSource("c", "f", "k", c.price); }).join();
        support::step();
        EXPECT_EQ(Json::parse(stored(FROM_ADJUST))["p"].asDouble(), c.kept);
    }
}

class OldInstall : public Attribution {
protected:
    // The setting belongs to no section, which works because the fixture puts the extra text
    // before its own header.
    OldInstall() : Attribution("adSourceStartAppVersion=5\n") {}
};

TEST_F(OldInstall, AsksNothingAndTakesNothing) {
    utils.requestAllSource();
    // A callback that arrives unasked is dropped as well, so no record is stored and no channel
    // chosen.
    utils.platformCallback_onGoogleReferrerBroadcastGot("utm_source=x");
    EXPECT_TRUE(table.callsOf("callGoogleReferrerApi").empty());
    EXPECT_TRUE(table.callsOf("requestGoogleReferrerBroadcast").empty());
    EXPECT_EQ(stored(FROM_GOOGLE_REFERRER_BROADCAST), "");
    EXPECT_EQ(utils.getCurrentChannel(), "");
    EXPECT_TRUE(attributionRequests().empty());
}

TEST_F(Attribution, AsksTheServerWhereTheInstallCameFrom) {
    const std::string answer =
        R"({"status":1,"data":["unityads","pid1","cr","BR","0.25","cmp","rid","gid","1700000000"]})";
    server.reply(kS2SPath, {.body = answer});
    utils.callS2SApi();
    // Dropped because the first query is still in flight. The log below therefore holds a single
    // start entry.
    utils.callS2SApi();
    awaitRequests(1);
    const std::string body =
        fmt::format(R"({{"ia":"{}","pn":"{}","ud":"{}"}})", kAdvertisingId, TarvennPlatform::getPackageName(),
                    TarvennFile::getInstance()->getRandomUUID());
    // The brackets around the data stay bare and only the JSON between them is percent-encoded.
    // The keys stand in sorted order, so the whole target can be compared as text.
    EXPECT_EQ(attributionRequests()[0].target, std::string(kS2SPath) + "?act=114&data=[" + encoded(body) + "]&test=1");

    EXPECT_EQ(utils.getCurrentChannel(), "unityads");
    EXPECT_EQ(utils.getCurrentSubChannelCreative(), "cr");
    EXPECT_FLOAT_EQ(utils.getCurrentPrice(), 0.25f);
    EXPECT_EQ(data.getSource(FROM_S2S)->campaignId, "cmp");
    EXPECT_EQ(settings().getIntegerForKey("UnityEventsSaveKey_InstallTime"), 1700000000);
    EXPECT_TRUE(data.isSourceRequestFinished(FROM_S2S));
    EXPECT_EQ(data.getSourceLogString(), "@@_@@callS2SApi_start@@_@@callS2SApi_finish@_@" + answer);
    // After a whole answer the finished flag stops further queries, also those from the native
    // entry point.
    AdSourceCallNative::nativeCallS2S();
    EXPECT_FALSE(sendsMoreThan(1));
}

// A status of "1" as text or an answer that is no JSON counts as a failure and may be retried.
// Seven items fit neither form, and the query stays in flight. An empty channel ends the query
// without storing a source. The six-item form has no from, creative or country. The case that
// stores a channel must stay last, since its record would show up in later rounds.
TEST_F(Attribution, TakesTheServersAnswerOnlyWhenItIsWhole) {
    const struct {
        const char* answer;
        bool sendsAgain;
        bool finished;
        const char* channel;
        bool leavesInFlight = false;
    } cases[] = {
        {R"({"status":"1","data":["a","b","c","d","e","f"]})", true, false, ""},
        {"NETWORK_FAIL", true, false, ""},
        {R"({"status":1,"data":["a","b","c","d","e","f","g"]})", false, false, "", true},
        {R"({"status":1,"data":["","b","c","d","e","f","g","h","42"]})", false, true, ""},
        {R"({"status":1,"data":["ch",5,"cmp","r","g","17"]})", false, true, "ch"},
    };
    // A request sent again is refused.
    server.reply(kS2SPath, {.body = R"({"status":0})"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Both guards must be cleared for a new round: the stored finished flag and the in-flight
        // state, which the seven-item answer leaves set.
        settings().setBoolForKey("asd213_c1_1", false);
        states.onNetStateChanged(ADSOURCE_NET_S2S, ADSOURCE_NET_STATE_IDLE);
        const size_t before = attributionRequests().size();
        // The answer under test is given once; after that the refusal set above applies, so a
        // repeated query ends as failed and not as finished.
        server.replyOnce(kS2SPath, {.body = c.answer});
        utils.callS2SApi();
        awaitRequests(before + 1, c.leavesInFlight);
        EXPECT_EQ(data.isSourceRequestFinished(FROM_S2S), c.finished);
        EXPECT_EQ(data.getSource(FROM_S2S)->channel, c.channel);
        AdSourceCallNative::nativeCallS2S();
        if (c.sendsAgain) {
            awaitRequests(before + 2);
        } else {
            EXPECT_FALSE(sendsMoreThan(before + 1));
        }
    }
    EXPECT_EQ(settings().getIntegerForKey("UnityEventsSaveKey_InstallTime"), 17);
    EXPECT_EQ(data.getSource(FROM_S2S)->subChannelFrom, "");
}

// Each item of the long attribution answer, each of the values that a reply may hold in turn, through the real client:
// the price taken is a finite number, and the source stored is one that reads back.
TEST_F(Attribution, EveryValueOfEachItemOfTheServersAnswerKeepsTheSourceReadableAndItsPriceFinite) {
    // The values lie around the limits of float and 64-bit integers, with numbers written as text,
    // other JSON types and text with line breaks. Nine items by twenty values make 180 rounds,
    // each with its own request.
    const char* values[] = {
        "0",       "-0",       "-1",        "1e300",       "-1e300", "3.4e38", "3e38", "9223372036854775807",
        "1e-300",  "\"7\"",    "\"win\"",   "\"\"",        "null",   "true",   "[1]",  "{}",
        "\"nan\"", "\"-inf\"", "\"1e300\"", "\"a\\r\\nb\""};
    server.reply(kS2SPath, {.body = R"({"status":0})"});
    for (size_t item = 0; item < 9; ++item) {
        for (const char* value : values) {
            SCOPED_TRACE(fmt::format("item {} = {}", item, value));
            Json::Array items{"unityads", "pid1", "cr", "BR", "0.25", "cmp", "rid", "gid", "1700000000"};
            // One item is replaced in an otherwise valid answer, so a failure points to that item
            // and value.
            items[item] = Json::parse(value);
            settings().setBoolForKey("asd213_c1_1", false);
            states.onNetStateChanged(ADSOURCE_NET_S2S, ADSOURCE_NET_STATE_IDLE);
            const size_t before = attributionRequests().size();
            server.replyOnce(kS2SPath, {.body = Json(Json::Object{{"status", 1}, {"data", items}}).dump()});
            utils.callS2SApi();
            awaitRequests(before + 1);
            EXPECT_TRUE(std::isfinite(utils.getCurrentPrice())) << utils.getCurrentPrice();
            // Before the first answer with a channel, none is stored.
            if (!stored(FROM_S2S).empty()) {
                // Looks at the raw text, because a price written as null or as text would make the
                // whole record unreadable.
                EXPECT_TRUE(Json::parse(stored(FROM_S2S))["p"].isNumber()) << stored(FROM_S2S);
            }
            EXPECT_TRUE(std::isfinite(data.getSource(FROM_S2S)->price));
        }
    }
}

TEST_F(Attribution, TellsTheServerOnceToIgnoreItsOwnAnswer) {
    // The trailing underscore keeps this local from hiding the fixture's server, which is used
    // below. The channel holds "&" and "#", which would break the query if they were not encoded.
    AdSource server_;
    server_.init(FROM_S2S, "a&b#c", "", "", "", 0, "", "");
    data.saveAdSource(server_);
    server.reply(kIgnorePath, {.body = R"({"status":1})"});
    utils.platformCallback_onFacebookApiGot(socialLink());
    awaitRequests(1);
    const std::string body =
        fmt::format(R"({{"cn":"a&b#c","ia":"{}","pn":"{}"}})", kAdvertisingId, TarvennPlatform::getPackageName());
    EXPECT_EQ(attributionRequests()[0].target,
              std::string(kIgnorePath) + "?act=112&data=[" + encoded(body) + "]&test=1");
    EXPECT_TRUE(data.isIgnoreS2SRequestSent());
    EXPECT_NE(data.getSourceLogString().find("ignoreS2SUser_finish@_@{\"status\":1}"), std::string::npos);

    // A better source arrives, but the request was already accepted, so it is not sent again.
    utils.platformCallback_onFacebookContentProvider("c", "f");
    EXPECT_FALSE(sendsMoreThan(1));
}

TEST_F(Attribution, AsksToIgnoreOnlyOnceTheServerHasAttributedSomething) {
    utils.platformCallback_onFacebookApiGot(socialLink());
    AdSource server_;
    server_.init(FROM_S2S, "s", "", "", "", 0, "", "");
    // There is a source but no record from the server yet, so there is nothing to ask it to
    // ignore.
    EXPECT_FALSE(sendsMoreThan(0));
    data.saveAdSource(server_);
    utils.platformCallback_onGoogleReferrerBroadcastGot("utm_source=x");
    // Refused with 404, it waits for its retries.
    awaitRequests(1, true);
    EXPECT_FALSE(data.isIgnoreS2SRequestSent()) << "a 404 is no acceptance";
}

TEST_F(Attribution, UploadsTheSummaryOnceItHasTheServerDate) {
    readyForTheSummary();
    // The first call finds no server date, so it asks for one and sends nothing.
    utils.sendLogs();
    EXPECT_EQ(table.callsOf("requestServerDate").size(), 1u);
    EXPECT_TRUE(attributionRequests().empty());
    const int date = TarvennPlatform::getLongForKey("ReturnServerLoginDate2", 0);
    EXPECT_EQ(date, kNoon);

    utils.sendLogs();
    // This call comes while the upload is in flight. It sends nothing itself but leaves the log
    // marked as not synched, so a later call uploads again.
    utils.sendLogs();
    awaitRequests(1);
    const std::string uuid = TarvennFile::getInstance()->getRandomUUID();
    // The list is read by position, so sources without a record still fill their places with empty
    // strings and 0. The best source's channel, from, creative, country and price come first, and
    // the social network's own record repeats four of them.
    const std::string summary = fmt::format(
        R"({{"i":[{},"{}","real-id","facebook","fbpid","v9","DE",0.75,"","","","","fbpid","v9","DE",0.75,"","","","",0,"","","",0,"","","",0,""],"p":"{}"}})",
        date, uuid, TarvennPlatform::getPackageName());
    EXPECT_EQ(attributionRequests()[0].target,
              std::string(kLogPath) + "?act=307&data=[" + encoded(summary) + "]&test=1");
    EXPECT_FALSE(data.isLogSynched()) << "asked again while it was in flight";

    AdSourceCallNative::nativeSendLog();
    awaitRequests(2);
    EXPECT_TRUE(data.isLogSynched());
    // With the log synched there is nothing left to upload, so the total stays at 2.
    utils.sendLogs();
    EXPECT_FALSE(sendsMoreThan(2));
}

TEST_F(Attribution, TheSummaryCarriesTheServerDatePast2038AsTheMomentItWas) {
    // 03:14:10 UTC on 2038-01-19, which the platform keeps wrapped in 32 bits.
    constexpr int64_t kPast2038 = 2'147'483'650;
    base::WallClock::setSeconds(kPast2038);
    readyForTheSummary();
    utils.sendLogs();
    // The clock moves on between fetching the date and sending, so the check below tells the
    // stored date from the current time.
    base::WallClock::advance(5);
    utils.sendLogs();
    awaitRequests(1);
    // Only the start is compared, since the date is the first item of the list.
    const std::string summaryStart = fmt::format(R"({{"i":[{},")", kPast2038);
    EXPECT_NE(attributionRequests()[0].target.find(encoded(summaryStart)), std::string::npos)
        << attributionRequests()[0].target;
}

class Unconfigured : public SdkFixture {};

TEST_F(Unconfigured, SendsNothingAndFailsLater) {
    settings().setStringForKey("adsource_idfa", kAdvertisingId);
    auto& utils = *AdSourceUtils::getInstance();
    utils.callS2SApi();
    // The query counts as in flight although there is no service to send it to, and it is released
    // only when the failure is delivered later.
    EXPECT_FALSE(AdSourceNetStates::getInstance()->isNetNeedSend(ADSOURCE_NET_S2S));
    support::runFor(30, 0.5f);
    EXPECT_TRUE(AdSourceNetStates::getInstance()->isNetNeedSend(ADSOURCE_NET_S2S));
    // A failure must not set the finished flag, or the install would not be asked about again.
    EXPECT_FALSE(AdSourceData::getInstance()->isSourceRequestFinished(FROM_S2S));
}

}  // namespace
