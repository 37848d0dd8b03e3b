/*
 * Drives conversion reports through the real HTTP client against a loopback server that plays the
 * time services and the conversion service. A report waits for the advertising id, looks up the
 * time, posts its query and hands the parsed answer to its callback, which files it in the global
 * answers map under a letter. Tests set the server's replies before sending, then wait on that map
 * or on the server's request list, because sending returns before the work is done. The install
 * attribution is tested on top of the same path, and the answer parser and event names on their
 * own without a server.
 */
#include <fmt/format.h>

#include <limits>

#include "../SdkFixture.h"
#include "engine/core/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "support/LoopbackServer.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceData.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceNetStates.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/Conversion/AdMobEvent.h"
#include "tarvenn_sdk/TarVennClass/Conversion/AdMobNetWork.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"

namespace {

using support::LoopbackServer;

constexpr const char* kTimePath = "/api/ip";
constexpr const char* kMakerPath = "/adtrack/www/wwwroot/getip.php";
constexpr const char* kConversionPath = "/pagead/conversion/app/1.0";
// Underscores split the name into eight parts. The country follows the first character, and the
// price is the number between the @ signs times the one between the & signs: 25 * 4 = 100.
constexpr const char* kCampaign = "A美国_b_c@25@d_e_f&4&g_h_i_j";

struct Answer {
    int result;
    std::string channel, subchannel, material, country, error;
    float price;
};

/// What each callback was told, by callback.
std::map<char, std::vector<Answer>> answers;

// The letter is a template argument because a plain function has nowhere else to keep it; each
// letter gives a separate callback. The fields are copied out, so later checks do not depend on
// the response pointer.
template <char Name>
void record(AdMobResponseEvent* response) {
    answers[Name].push_back({response->GetResultType(), response->GetChannel(), response->GetSubchannel(),
                             response->GetMaterial(), response->GetCountry(), response->GetErrorMsg(),
                             response->GetPrice()});
}

class Conversions : public SdkFixture {
protected:
    explicit Conversions(bool hosts = true) {
        // The map is global and would otherwise carry answers over from the previous test.
        answers.clear();
        if (hosts) {
            // The server is a member, so it is already running when this body asks for its
            // address. One address serves all three settings; the paths tell the services apart.
            configure(
                fmt::format("[services]\ntime_ip={0}\ntracking={0}\ngoogle_ads_conversion={0}\n"
                            "[gs2s]\nisRequestGoogleS2S=true\ngoogleS2SToken=tok\ngoogleS2SLinkId=link\n",
                            server.url()));
        }
        // With an id stored beforehand a report goes straight to its time lookup; without one it
        // would wait.
        engine::UserDefault::getInstance()->setStringForKey("adsource_idfa_real", "ad-1");
        server.reply(kTimePath, {.body = R"({"client_ip":"1.2.3.4","unixtime":1700000000})"});
        // Doubled braces are literal ones to fmt, and the single pair takes the campaign name. The
        // fraction in 321.9 is there to show that the id is cut to 321.
        server.reply(kConversionPath,
                     {.body = fmt::format(R"({{"ad_events":[{{"external_customer_id":321.9,"campaign_name":"{}"}}]}})",
                                          kCampaign)});
    }

    // The null arguments do not disturb the token and link id in use: reports sent after such a
    // call still carry tokA and linkA.
    static AdMobNetWork& client() { return *AdMobNetWork::getInstance(nullptr, nullptr); }

    // The count is a minimum, and a timeout is recorded as a failure without stopping the test.
    static void awaitAnswers(char name, size_t count) {
        EXPECT_TRUE(support::waitUntil([&] { return answers[name].size() >= count; }));
    }

    /// The query of each conversion request, which must be an empty POST.
    std::vector<std::string> conversions() const {
        std::vector<std::string> queries;
        for (const auto& request : server.requests(kConversionPath)) {
            EXPECT_EQ(request.method, "POST");
            EXPECT_EQ(request.body, "");
            // What remains after the path is the query with its leading question mark.
            queries.push_back(request.target.substr(std::string(kConversionPath).size()));
        }
        return queries;
    }

    LoopbackServer server;
};

TEST_F(Conversions, EachReportPostsItsFormWithTheLookedUpTimeAndTheFirstToken) {
    const int version = TarvennUserData::getFirstAppVersion();
    const int api = TarvennPlatform::getAndroidAPIVersion();
    SendFirstOpenEvent("tokA", "linkA", record<'a'>);
    // The client holds a report as pending from the send until its answer, which lets a test see
    // that nothing is left over.
    EXPECT_EQ(client().pendingReports(), 1u) << "the time lookup is under way when the call returns";
    awaitAnswers('a', 1);
    SendGoogleEventInAppPurchase("tokB", "linkB", record<'a'>, 2.5f);
    awaitAnswers('a', 2);
    SendCustomEvent("tokB", "linkB", "level_10", record<'a'>);
    awaitAnswers('a', 3);
    // These two are sent without waiting in between, so they may reach the server in either order
    // and are compared unordered below. The earlier ones are awaited singly, which makes their
    // positions fixed.
    SendGoogleEvent("tokB", "linkB", nullptr, 0);
    SendGoogleEvent("tokB", "linkB", record<'a'>, 9);
    awaitAnswers('a', 4);
    // The report without a callback tells nobody when it is done: wait until the server has it too.
    EXPECT_TRUE(support::waitUntil([&] { return server.requests(kConversionPath).size() >= 5; }));

    // The looked-up second gets a fixed fraction, and the app version fills both app_version and
    // sdk_version. In a purchase the value follows this tail, with four decimals: 2.5 becomes
    // 2.5000.
    const std::string tail = fmt::format(
        "&rdid=ad-1&id_type=advertisingid&lat=0&app_version={0}&os_version={1}&sdk_version={0}&"
        "timestamp=1700000000.123456",
        version, api);
    const auto queries = conversions();
    ASSERT_EQ(queries.size(), 5u);
    // The token and link id of the first report stay in force, so the tokB and linkB of later
    // calls never show up.
    EXPECT_EQ(queries[0], "?dev_token=tokA&link_id=linkA&app_event_type=first_open" + tail);
    EXPECT_EQ(queries[1], "?dev_token=tokA&link_id=linkA&app_event_type=in_app_purchase" + tail +
                              "&value=2.5000&currency_code=USD");
    EXPECT_EQ(queries[2], "?dev_token=tokA&link_id=linkA&&app_event_type=custom&app_event_name=level_10" + tail);
    const std::vector<std::string> last(queries.begin() + 3, queries.end());
    EXPECT_THAT(last, testing::UnorderedElementsAre(
                          "?dev_token=tokA&link_id=linkA&app_event_type=" + tail,
                          "?dev_token=tokA&link_id=linkA&&app_event_type=custom&app_event_name=" + tail));
    const Answer& first = answers['a'][0];
    EXPECT_EQ(first.result, S2SRESULT_TYPE_ATTRIBUTED);
    EXPECT_EQ(first.channel, "GoogleS2S");
    EXPECT_EQ(first.subchannel, kCampaign);
    EXPECT_EQ(first.material, "321");
    EXPECT_EQ(first.country, "US");
    EXPECT_FLOAT_EQ(first.price, 100);
}

TEST_F(Conversions, EveryValueReachesTheServiceAsItself) {
    // Sent raw, the & would start a second dev_token and the # would cut off everything after it,
    // the timestamp included. Percent-encoding has to keep the whole text inside one parameter.
    const std::string name = "a&dev_token=evil b#c";
    SendCustomEvent("t&k=1", "l", name, record<'a'>);
    awaitAnswers('a', 1);
    ASSERT_EQ(server.requests(kConversionPath).size(), 1u);
    const auto request = server.requests(kConversionPath)[0];
    EXPECT_EQ(request.query.at("app_event_name"), name) << request.target;
    EXPECT_EQ(request.query.at("dev_token"), "t&k=1");
    EXPECT_FALSE(request.query.contains("k"));
    EXPECT_EQ(request.query.at("timestamp"), "1700000000.123456") << "nothing after the name is lost";
    // Ten parameters are common to the reports, and a custom event adds app_event_name. An
    // eleventh from any other source would mean that a value had split.
    EXPECT_EQ(request.query.size(), 11u);
}

TEST_F(Conversions, TheTimeComesFromTheMakersServiceWhenThePublicOneFails) {
    server.reply(kMakerPath, {.body = R"({"ip":"5.6.7.8","time":1700000001})"});
    // Three ways to fail: an error status with no body, a body that is not JSON, and valid JSON
    // without the time. Each must lead to the maker's service within the same report.
    const char* publicAnswers[] = {"", "not json", R"({"client_ip":"1.2.3.4"})"};
    for (size_t i = 0; i < std::size(publicAnswers); ++i) {
        SCOPED_TRACE(i);
        server.replyOnce(kTimePath, {.status = i == 0 ? 503 : 200, .body = publicAnswers[i]});
        SendFirstOpenEvent("t", "l", record<'a'>);
        awaitAnswers('a', i + 1);
        EXPECT_TRUE(conversions().back().ends_with("&timestamp=1700000001.123456"));
    }
    // With no time from either service the report ends in an error for its callback, and it also
    // leaves the pending list.
    server.reply(kMakerPath, {.body = R"({"ip":"5.6.7.8"})"});
    server.replyOnce(kTimePath, {.status = 500});
    SendFirstOpenEvent("t", "l", record<'b'>);
    awaitAnswers('b', 1);
    EXPECT_EQ(answers['b'][0].error, "[err 5]: ip time");
    EXPECT_EQ(client().pendingReports(), 0u);
}

// Each field of the public time answer, each of the values that a reply may hold in turn, through the real client:
// every report is answered, and the conversion carries a whole positive second and nothing more.
TEST_F(Conversions, EveryValueOfEachFieldOfTheTimeAnswerGivesAWholeSecondOrTheMakersTime) {
    server.reply(kMakerPath, {.body = R"({"ip":"5.6.7.8","time":1700000001})"});
    const char* fields[] = {"client_ip", "unixtime"};
    const char* values[] = {
        "0",     "-0",      "-1",   "1e300", "-1e300", "3.4e38", "3e38", "9223372036854775807", "1e-300",
        "\"7\"", "\"win\"", "\"\"", "null",  "true",   "[1]",    "{}",   "\"a&b=c\\r\\n\""};
    size_t done = 0;
    for (const char* field : fields) {
        for (const char* value : values) {
            SCOPED_TRACE(fmt::format("{} = {}", field, value));
            // Only the field under test is replaced, so the other keeps a usable value. Two fields
            // with seventeen values make 34 reports, and the done counter ties each round to its
            // own answer and request.
            base::Json::Object answer{{"client_ip", "1.2.3.4"}, {"unixtime", 1700000000}};
            answer[field] = base::Json::parse(value);
            server.replyOnce(kTimePath, {.body = base::Json(answer).dump()});
            SendFirstOpenEvent("t", "l", record<'a'>);
            awaitAnswers('a', ++done);
            ASSERT_EQ(server.requests(kConversionPath).size(), done);
            const auto request = server.requests(kConversionPath).back();
            // A value copied raw into the query, such as the one containing a&b=c, would raise
            // this count.
            EXPECT_EQ(request.query.size(), 10u) << request.target;
            const std::string stamp = request.query.at("timestamp");
            ASSERT_TRUE(stamp.ends_with(".123456")) << stamp;
            // The suffix .123456 is seven characters long; what precedes it must be digits only
            // and not a bare 0, which an unusable unixtime would otherwise produce.
            const std::string second = stamp.substr(0, stamp.size() - 7);
            EXPECT_TRUE(!second.empty() && second.find_first_not_of("0123456789") == std::string::npos && second != "0")
                << stamp;
        }
    }
    EXPECT_EQ(client().pendingReports(), 0u);
}

TEST_F(Conversions, OverlappingReportsEachReachTheirOwnCallback) {
    server.replyOnce(kConversionPath, {.body = R"({"ad_events":[],"attributed":false})"});
    server.replyOnce(kConversionPath, {.body = R"({"ad_events":[],"attributed":false})"});
    SendFirstOpenEvent("t", "l", record<'a'>);
    // A report without a callback sits between two that have one, so an answer handed to the wrong
    // report would leave a letter short or doubled.
    SendGoogleEvent("t", "l", nullptr, 6);
    SendFirstOpenEvent("t", "l", record<'b'>);
    awaitAnswers('a', 1);
    awaitAnswers('b', 1);
    (void)support::waitUntil([] { return false; }, 0.3);
    EXPECT_EQ(answers['a'].size(), 1u);
    EXPECT_EQ(answers['b'].size(), 1u);
}

TEST_F(Conversions, AReportWaitsForTheAdvertisingId) {
    engine::UserDefault::getInstance()->setStringForKey("adsource_idfa_real", "");
    SendFirstOpenEvent("t", "l", record<'a'>);
    support::runFor(2.5);
    // Not even the time lookup may start before the id is known.
    EXPECT_TRUE(server.requests().empty());
    engine::UserDefault::getInstance()->setStringForKey("adsource_idfa_real", "late-id");
    support::runFor(1);
    awaitAnswers('a', 1);
    EXPECT_THAT(conversions().at(0), testing::HasSubstr("&rdid=late-id&"));
}

TEST_F(Conversions, AnAttributedFirstOpenIsTheInstallSource) {
    auto* attribution = adsource::AdSourceUtils::getInstance();
    server.replyOnce(kConversionPath, {.status = 502});
    attribution->callGoogleS2SAPI();
    ASSERT_TRUE(support::waitUntil([&] { return server.requests(kConversionPath).size() == 1; }));
    (void)support::waitUntil([] { return false; }, 0.2);
    EXPECT_EQ(attribution->getCurrentChannel(), "") << "an error leaves the report to a later trigger";

    attribution->callGoogleS2SAPI();
    ASSERT_TRUE(support::waitUntil([&] { return attribution->getCurrentChannel() == "GoogleS2S"; }));
    EXPECT_EQ(attribution->getCurrentSubChannelFrom(), kCampaign);
    EXPECT_EQ(attribution->getCurrentCountry(), "US");
    // Index 1 is the second attempt. Its token and link id come from the gs2s settings of the
    // fixture, not from the caller.
    EXPECT_THAT(conversions().at(1), testing::StartsWith("?dev_token=tok&link_id=link&app_event_type=first_open&"));
    attribution->callGoogleS2SAPI();
    EXPECT_FALSE(support::waitUntil([&] { return server.requests(kConversionPath).size() > 2; }, 0.3))
        << "an attributed install is not asked again";
}

TEST_F(Conversions, AFirstOpenThatFailsFourTimesIsNotSentAgainInThisRun) {
    server.reply(kConversionPath, {.status = 502});
    auto* attribution = adsource::AdSourceUtils::getInstance();
    const auto* states = adsource::AdSourceNetStates::getInstance();
    for (size_t sent = 1; sent <= 4; ++sent) {
        attribution->callGoogleS2SAPI();
        ASSERT_TRUE(support::waitUntil([&] { return server.requests(kConversionPath).size() == sent; }));
        // The next call is made only when the failure has been processed and the request is free
        // to go again; an earlier call might be taken as one still under way.
        ASSERT_TRUE(support::waitUntil([&] { return states->isNetNeedSend(adsource::ADSOURCE_NET_GOOGLE_S2S); }));
    }
    attribution->callGoogleS2SAPI();
    EXPECT_FALSE(support::waitUntil([&] { return server.requests(kConversionPath).size() > 4; }, 0.3));
    // Giving up does not mark the source as finished, unlike the clear answer that no campaign
    // brought the install.
    EXPECT_FALSE(adsource::AdSourceData::getInstance()->isSourceRequestFinished(adsource::FROM_GOOGLE_S2S));
}

TEST_F(Conversions, AnInstallThatNoCampaignBroughtIsNotAskedAgain) {
    server.replyOnce(kConversionPath, {.body = R"({"ad_events":[],"attributed":false})"});
    auto* attribution = adsource::AdSourceUtils::getInstance();
    attribution->callGoogleS2SAPI();
    // An empty event list with attributed set to false is a final answer: the source is finished
    // although no channel is set.
    ASSERT_TRUE(support::waitUntil(
        [] { return adsource::AdSourceData::getInstance()->isSourceRequestFinished(adsource::FROM_GOOGLE_S2S); }));
    EXPECT_EQ(attribution->getCurrentChannel(), "");
    attribution->callGoogleS2SAPI();
    EXPECT_FALSE(support::waitUntil([&] { return server.requests(kConversionPath).size() > 1; }, 0.3));
}

// Leaves the service addresses unset while the server still runs, so a request sent there would be
// noticed.
class UnsetConversions : public Conversions {
protected:
    UnsetConversions() : Conversions(false) {}
};

TEST_F(UnsetConversions, WithNoHostsNothingIsSentAndTheReportFails) {
    SendFirstOpenEvent("t", "l", record<'a'>);
    awaitAnswers('a', 1);
    EXPECT_EQ(answers['a'][0].error, "[err 5]: ip time");
    EXPECT_TRUE(server.requests().empty());
}

// Result 0 is attributed, 1 is not attributed and 2 is an error. An empty event list gives 1 only
// if attributed is explicitly false and no errors are listed. A campaign name with seven parts
// instead of eight still gives 0, but without country, material or price. A missing customer id
// reads as "0", and an unknown country stays empty.
TEST(ConversionAnswer, IsReadAsTheAnswersRulesSay) {
    const struct {
        int status;
        const char* body;
        int result;
        const char* error;
        const char* country;
        const char* material;
        float price;
    } cases[] = {
        {500, "down", 2, "[err 4]:down", "", "", 0},
        {200, "{oops", 2, "[err 3]: no Response data", "", "", 0},
        {200, R"({"ad_events":{}})", 2, R"([err 7]:{"ad_events":{}})", "", "", 0},
        {200, R"({"ad_events":[],"attributed":false})", 1, "", "", "", 0},
        {200, R"({"ad_events":[],"attributed":false,"errors":[]})", 1, "", "", "", 0},
        {200, R"({"ad_events":[],"attributed":true})", 2, R"([err 6]:{"ad_events":[],"attributed":true})", "", "", 0},
        {200, R"({"ad_events":[]})", 2, R"([err 6]:{"ad_events":[]})", "", "", 0},
        {200, R"({"ad_events":[],"attributed":false,"errors":[1]})", 2,
         R"([err 6]:{"ad_events":[],"attributed":false,"errors":[1]})", "", "", 0},
        {200, R"({"ad_events":[3]})", 2, R"([err 1]:{"ad_events":[3]})", "", "", 0},
        {200, R"({"ad_events":[{"external_customer_id":5}]})", 2, "[err 2]:", "", "", 0},
        {200, R"({"ad_events":[{"campaign_name":"x美国_b_c@2.5@d_e_f&4&g_h_i_j"}]})", 0, "", "US", "0", 10},
        {200, R"({"ad_events":[{"campaign_name":"x捷克_b_c@1@d_e_f&1&g_h_i_j"}]})", 0, "", "CS", "0", 1},
        {200, R"({"ad_events":[{"campaign_name":"x火星_b_c@1@d_e_f&1&g_h_i_j"}]})", 0, "", "", "0", 1},
        {200, R"({"ad_events":[{"external_customer_id":7,"campaign_name":"A美国_b_c@25@d_e&4&g_h_i_j"}]})", 0, "", "",
         "", 0},
        // Ids are cut toward zero, within the 64-bit range; prices are read as leading decimal numbers.
        {200, R"({"ad_events":[{"external_customer_id":-3.7,"campaign_name":"x美国_b_c@1.5@d_e_f& 2x&g_h_i_j"}]})", 0,
         "", "US", "-3", 3},
        {200, R"({"ad_events":[{"external_customer_id":1e30,"campaign_name":"x美国_b_c@0x10@d_e_f&2&g_h_i_j"}]})", 0,
         "", "US", "9223372036854775807", 0},
        // A product beyond a float stops at its end, where it was infinite, and the source was saved with no number.
        {200, R"({"ad_events":[{"campaign_name":"x美国_b_c@1e30@d_e_f&1e30&g_h_i_j"}]})", 0, "", "US", "0",
         std::numeric_limits<float>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The success flag follows the status, so the 500 case is rejected before its body is
        // parsed and the body becomes the error text.
        engine::HttpResponse response{.succeeded = c.status == 200, .status = c.status, .body = c.body};
        const AdMobResponseEvent answer = AdMobNetWork::readAnswer(response);
        EXPECT_EQ(answer.GetResultType(), c.result);
        EXPECT_EQ(answer.GetErrorMsg(), c.error);
        EXPECT_EQ(answer.GetCountry(), c.country);
        EXPECT_EQ(answer.GetMaterial(), c.material);
        // Traced from the table: 2.5 * 4 = 10; 1.5 and " 2x" give 1.5 * 2 = 3; 0x10 stops after
        // its leading 0, so the product is 0.
        EXPECT_FLOAT_EQ(answer.GetPrice(), c.price);
        EXPECT_EQ(answer.GetChannel(), c.result == 0 ? "GoogleS2S" : "");
    }
}

TEST(ConversionEvent, NamesFollowTheType) {
    EXPECT_EQ(AdMobRequestEvent(3, nullptr).GetEventName(), "view_item_list");
    EXPECT_EQ(AdMobRequestEvent(9, nullptr).GetEventName(), "");
    EXPECT_EQ(AdMobRequestEvent(10, nullptr).GetEventName(), "");
    // A name given at construction takes precedence over the one belonging to the type.
    EXPECT_EQ(AdMobRequestEvent(2, "mine").GetEventName(), "mine");
    AdMobRequestEvent event(9, "custom one");
    // A type without a name of its own keeps the current name, while type 8 replaces even a custom
    // one. A null name is ignored.
    event.SetEventType(12);
    EXPECT_EQ(event.GetEventName(), "custom one");
    event.SetEventType(8);
    EXPECT_EQ(event.GetEventName(), "ecommerce_purchase");
    event.SetEventName(nullptr);
    EXPECT_EQ(event.GetEventName(), "ecommerce_purchase");
}

}  // namespace
