/*
 * Follows the cloud log from the decision to switch it on, through fetching and renewing its
 * token, to the batches it uploads and what each reply does to the queue and the store. A typical
 * test calls configureLog, confirms the logging state, waits for the token, sends events, flushes,
 * and then compares the server's requests with what is left behind. Time is moved by setting the
 * wall clock, so expiries need no waiting. Tests of several launches run each in a child process,
 * because the mode is decided once per process, while the servers stay in the parent and see the
 * requests of every launch.
 */
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>

#include "CloudLogFixture.h"
#include "base/Base64.h"
#include "base/Md5.h"
#include "engine/core/TaskPool.h"
#include "kvstore/Store.h"
#include "support/LogCapture.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventLogger.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventQueue.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLog.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogStore.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogTokenHandle.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

using base::Json;
using support::LoopbackServer;
using vuzlog::VuzEventLogger;
using vuzlog::VuzLogTokenHandle;
using namespace vuzAnalytics;

namespace {

constexpr const char* kUpload = "/v2/entries:write";

using CloudLog = CloudLogFixture;

// Formats the same clock that the log reads, so the expected text holds in any time zone.
std::string localTime() {
    const std::tm local = base::WallClock::local();
    char text[64] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %X", &local);
    return text;
}

/// Each launch is a child process, forked while the loopback servers' threads run. ThreadSanitizer refuses that, and
/// under AddressSanitizer the child can inherit a lock that one of those threads held.
bool cannotForkLaunches() {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

/// Ends a launch as the system kills an app: no exit handlers, no waiting for work under way. (The leak checker would
/// also stumble over the parent's threads.)
[[noreturn]] void killLaunch() {
    // _Exit does not write out stdio buffers, so failure messages still held there would be lost.
    // The exit status then carries the result, since the parent cannot see the child's recorded
    // failures.
    std::fflush(nullptr);
    std::_Exit(testing::Test::HasFailure() ? 1 : 0);
}

VuzEventLogger& logger() {
    return *VuzEventLogger::getInstance();
}

TEST_F(CloudLog, DecidesOnceFromTheModeAndItsOverrides) {
    if (cannotForkLaunches()) GTEST_SKIP() << "launches are forked";
    // isOpen overrides the type in both directions: it closes logging_all and opens
    // firebase_watch. The type is matched with its case, so Logging_all stays closed, as does a
    // configuration without a type.
    const struct {
        const char* lines;
        bool open;
    } cases[] = {
        {"type=logging_all\n", true},
        {"type=logging_all\nisOpen=false\n", false},
        {"type=firebase_watch\nisOpen=true\n", true},
        {"type=firebase_all\n", false},
        {"type=Logging_all\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        support::runInChildProcess([&] {
            configureLog(c.lines);
            EXPECT_EQ(vuzlog::confirmLoggingState(), c.open);
            EXPECT_EQ(vuzlog::isLoggingOpen(), c.open);
            // Waiting here makes sure that the request reached the parent's server before the
            // launch is killed; the count after the loop depends on it.
            if (c.open) {
                EXPECT_TRUE(waitForToken());
            }
            killLaunch();
        });
    }
    EXPECT_EQ(tokens.requests().size(), 2u) << "only the two that were on asked for a token";
}

TEST_F(CloudLog, FilteredModeTakesOnlyRegistrationsAndFlushesEachAtOnce) {
    setOnline(false);
    configureLog("type=logging_all\nFilterOrNot=true\n");
    // Two of the four types pass, 1 and 110. The other two use up no number, which is why the
    // stored entries are numbered 1 and 2. No flush is forced, so the entries can reach the store
    // only through the log's own flushes.
    for (const auto type : {ANA_kAdShow, ANA_kRegistUser, ANA_kVuzGeneralEvent_5Mins_Ad_Shows, ANA_kUpdateCountry}) {
        vuzlog::sendFirebaseEvent("e" + std::to_string(type), type, {});
    }
    // Offline, each flush moves the queue to the store.
    ASSERT_TRUE(support::waitUntil([] { return stored().size() == 2; }));
    EXPECT_THAT(stored(), testing::ElementsAre(testing::StartsWith("1|{\"event_name\":\"e1\""),
                                               testing::StartsWith("2|{\"event_name\":\"e110\"")));
    EXPECT_EQ(logger().queue().size(), 0);
}

TEST_F(CloudLog, AsksForATokenWithItsProofAndIgnoresGarbage) {
    configureLog();
    vuzlog::confirmLoggingState();
    ASSERT_TRUE(waitForToken());
    const auto first = tokens.requests("/token");
    ASSERT_EQ(first.size(), 1u);
    const std::string user = TarvennFile::getInstance()->getRandomUUID();
    const std::string time = std::to_string(kNoon);
    EXPECT_EQ(first[0].method, "POST");
    EXPECT_EQ(first[0].headers.at("content-type"), "text/plain");
    // The proof is the MD5 of prefix, user, separator, time and suffix in a row, here pre<, the
    // user id, |sep|, the time and >suf. The time is sent as a string and must be the same one
    // that was hashed.
    EXPECT_EQ(first[0].body, R"({"timestamp":")" + time + R"(","user_id":")" + user + R"(","validation":")" +
                                 base::md5Hex(kPrefix + user + kSeparator + time + kSuffix) + R"("})");

    // Renewal is due: every garbage answer leaves the token as it was, and the next call asks again.
    base::WallClock::setSeconds(kNoon + 3000);
    // The clock now stands between the renewal time and the expiry at kNoon + 3600, so the old
    // token is still usable. The replies fail at different stages: decoding, decryption, JSON
    // parsing, missing or mistyped fields, an empty token, the HTTP status, and finally control
    // characters in an otherwise good token.
    const LoopbackServer::Reply garbage[] = {
        {.body = "not base64 at all!"},
        {.body = base::base64Encode(std::string(128, 'x'))},
        {.body = encryptForClient("not json")},
        {.body = encryptForClient(R"({"access_token":"other"})")},
        {.body = encryptForClient(R"({"access_token":7,"timestamp_expire":1,"timestamp_get":1,"expires_in":1})")},
        {.body = encryptForClient(R"({"access_token":"","timestamp_expire":1,"timestamp_get":1,"expires_in":1})")},
        {.status = 503, .body = tokenReply(kNoon, kNoon + 9000, 9000, "unsent")},
        // A token goes into every upload's header, which its control characters would end or bend.
        {.body = tokenReply(kNoon, kNoon + 9000, 9000, "tok\r\nX-Injected: yes")},
        {.body = tokenReply(kNoon, kNoon + 9000, 9000, "tok\n")},
        {.body = tokenReply(kNoon, kNoon + 9000, 9000, "tok\x01")},
        {.body = tokenReply(kNoon, kNoon + 9000, 9000, "tok\x7f")},
    };
    for (const auto& reply : garbage) {
        SCOPED_TRACE(reply.body);
        tokens.reply("/token", reply);
        // The third request after this one began was made after two answers of this kind had been handled.
        const size_t asked = tokens.requests("/token").size();
        // Polling getToken does two jobs: while renewal is due it causes the next request, and
        // each poll checks that the old token is still the one handed out.
        EXPECT_TRUE(support::waitUntil([&] {
            EXPECT_EQ(VuzLogTokenHandle::getToken(), kToken);
            return tokens.requests("/token").size() >= asked + 3;
        }));
    }
    EXPECT_EQ(VuzLogTokenHandle::getToken(), kToken);

    // A good answer brings the new times; the expiry drops the token.
    tokens.reply("/token", {.body = tokenReply(kNoon + 3000, kNoon + 6000, 3600, "tok-2")});
    ASSERT_TRUE(support::waitUntil([] { return VuzLogTokenHandle::getToken() == "tok-2"; }));
    // tok-2 was issued at kNoon + 3000 for 3600 s, so kNoon + 6600 is its last second and this is
    // the first one after it.
    base::WallClock::setSeconds(kNoon + 6601);
    EXPECT_EQ(VuzLogTokenHandle::getToken(), "");

    // Fractional times are cut each on its own: issued 0.9 past and valid 3600.9 ends 3600 s on, not 3601.
    tokens.reply("/token", {.body = encryptForClient(R"({"access_token":"tok-3","timestamp_expire":)" +
                                                     std::to_string(kNoon + 20000) + R"(.9,"timestamp_get":)" +
                                                     std::to_string(kNoon + 6601) + R"(.9,"expires_in":3600.9})")});
    ASSERT_TRUE(support::waitUntil([] { return VuzLogTokenHandle::getToken() == "tok-3"; }));
    // Cutting first gives an end of 6601 + 3600 = 10201 s after kNoon. Adding 6601.9 and 3600.9
    // before cutting would give 10202 and keep the token a second too long.
    base::WallClock::setSeconds(kNoon + 6601 + 3600);
    EXPECT_EQ(VuzLogTokenHandle::getToken(), "tok-3");
    base::WallClock::setSeconds(kNoon + 6601 + 3601);
    EXPECT_EQ(VuzLogTokenHandle::getToken(), "");
}

TEST_F(CloudLog, ATokenWhoseEndIsPastTheLastSecondThatFitsNeverExpires) {
    configureLog();
    vuzlog::confirmLoggingState();
    ASSERT_TRUE(waitForToken());
    base::WallClock::setSeconds(kNoon + 3000);
    // Issued at the last second that a count of seconds holds, and valid as long again.
    const std::string last = std::to_string(std::numeric_limits<int64_t>::max());
    // The renewal time is an ordinary one, so only the expiry is extreme. Issue time plus lifetime
    // is twice the highest int64_t; a sum that wrapped would be negative and drop the token at
    // once.
    const std::string renewAt = std::to_string(kNoon + 9000);
    tokens.reply("/token",
                 {.body = encryptForClient(R"({"access_token":"tok-far","timestamp_expire":)" + renewAt +
                                           R"(,"timestamp_get":)" + last + R"(,"expires_in":)" + last + "}")});
    ASSERT_TRUE(support::waitUntil([] { return VuzLogTokenHandle::getToken() == "tok-far"; }));
    // A hundred years on, the renewal time has long passed too, but a token due for renewal is
    // still handed out until it expires.
    base::WallClock::setSeconds(kNoon + 100 * 365 * kDay);
    EXPECT_EQ(VuzLogTokenHandle::getToken(), "tok-far");
}

TEST_F(CloudLog, ARenewalTimeAfterTheExpiryRenewsAtTheExpiry) {
    configureLog();
    vuzlog::confirmLoggingState();
    ASSERT_TRUE(waitForToken());
    base::WallClock::setSeconds(kNoon + 3000);
    const int64_t expiry = kNoon + 3000 + 3600;
    // A renewal time is reported in the log only when it lies after the expiry: expiry + 1 is
    // told, the expiry itself is not. The first two values check the highest int64_t and a number
    // far outside its range.
    const struct {
        std::string renewAt;
        bool told;
    } cases[] = {
        {std::to_string(std::numeric_limits<int64_t>::max()), true},
        {"1e300", true},
        {std::to_string(expiry + 1), true},
        {std::to_string(expiry), false},
        {std::to_string(expiry - 600), false},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.renewAt);
        // The case before this one left the clock at the expiry, so it has to go back before the
        // next token is issued.
        base::WallClock::setSeconds(kNoon + 3000);
        const support::LogCapture log;
        tokens.reply("/token", {.body = encryptForClient(R"({"access_token":"tok-r","timestamp_expire":)" +
                                                         one.renewAt + R"(,"timestamp_get":)" +
                                                         std::to_string(kNoon + 3000) + R"(,"expires_in":3600})")});
        VuzLogTokenHandle::updateToken();
        ASSERT_TRUE(support::waitUntil([] { return VuzLogTokenHandle::getToken() == "tok-r"; }));
        EXPECT_EQ(log.count("after the token's expiry at " + std::to_string(expiry)), one.told ? 1 : 0);
        // At the last second of the token it is still handed out, and its renewal is asked for.
        const size_t asked = tokens.requests("/token").size();
        // Its successor is due for renewal at once, so that the next case's token is asked for.
        tokens.reply("/token", {.body = tokenReply(expiry, kNoon, 3600, "tok-next")});
        base::WallClock::setSeconds(expiry);
        EXPECT_EQ(VuzLogTokenHandle::getToken(), "tok-r");
        EXPECT_TRUE(support::waitUntil([&] { return tokens.requests("/token").size() > asked; }));
        // Waiting for the successor to arrive, not just for its request, keeps its reply from
        // being handled during the next case.
        EXPECT_TRUE(support::waitUntil([] { return VuzLogTokenHandle::getToken() == "tok-next"; }));
    }
}

// Each field of the token reply, each of the values that a reply may hold in turn, through the real client: the token
// handed out holds no control character, and unless the reply gave a lifetime past the end of the count, the token is
// asked for again once its times have passed.
TEST_F(CloudLog, EveryValueOfEachFieldOfATokenReplyKeepsTheTokenPrintableAndRenewed) {
    configureLog();
    vuzlog::confirmLoggingState();
    ASSERT_TRUE(waitForToken());
    const char* fields[] = {"access_token", "timestamp_expire", "timestamp_get", "expires_in"};
    const char* values[] = {"0",    "-1",    "1e300", "-1e300",       "9223372036854775807", "-9223372036854775808",
                            "1.5",  "\"7\"", "\"\"",  "\"a\\r\\nb\"", "\"a\\u0000b\"",       "null",
                            "true", "[1]",   "{}"};
    int64_t now = kNoon;
    for (const char* field : fields) {
        for (const char* value : values) {
            SCOPED_TRACE(fmt::format("{} = {}", field, value));
            // A complete, valid reply in which a single field is then replaced, so an effect can
            // be traced to that field.
            Json::Object reply{{"access_token", "tok-s"},
                               {"timestamp_expire", now + 100},
                               {"timestamp_get", now},
                               {"expires_in", 3600}};
            reply[field] = Json::parse(value);
            tokens.reply("/token", {.body = encryptForClient(Json(reply).dump())});
            // Past every time so far: the token is due, and the reply is handled.
            now += 10 * kDay;
            base::WallClock::setSeconds(now);
            const size_t asked = tokens.requests("/token").size();
            ASSERT_TRUE(support::waitUntil([&] {
                VuzLogTokenHandle::updateToken();
                return tokens.requests("/token").size() > asked;
            }));
            // The server counts a request before the client has handled its reply; this gives the
            // reply time to take effect.
            support::runFor(0.2);
            const std::string token = VuzLogTokenHandle::getToken();
            // An empty token passes as well, since a refused reply may leave nothing to hand out
            // once the old token has run out.
            EXPECT_EQ(token.find_first_of("\r\n"), std::string::npos) << token;
            // These two fields add up to the expiry, and 9223372036854775807 in either can move it
            // past the last second that fits. The renewal check is left out for both fields,
            // whatever the value.
            const bool endless = std::string(field) == "timestamp_get" || std::string(field) == "expires_in";
            if (endless) continue;
            // A hundred years on, the token is asked for again.
            tokens.reply("/token", {.body = tokenReply(now, now, 3600, "tok-next")});
            // Only the clock jumps; now keeps its value, so the next round returns to ten days
            // after it. tok-next, valid for an hour from now, has expired by then and is asked for
            // again.
            base::WallClock::setSeconds(now + 100 * 365 * kDay);
            const size_t before = tokens.requests("/token").size();
            EXPECT_TRUE(support::waitUntil([&] {
                VuzLogTokenHandle::updateToken();
                return tokens.requests("/token").size() > before;
            }));
            support::runFor(0.2);
        }
    }
}

TEST_F(CloudLog, UploadsABatchByteForByte) {
    configureLog();
    vuzlog::confirmLoggingState();
    ASSERT_TRUE(waitForToken());
    // One value for each way of turning JSON into text: 2.0 becomes "2", true "1", null and an
    // array "", and -0.5 "-0.500000". The event's own timestamp is also copied beside the payload.
    vuzlog::sendFirebaseEvent("lv", ANA_kLevelStart,
                              {{"a", 2.0},
                               {"b", true},
                               {"c", nullptr},
                               {"d", Json::Array{1, 2}},
                               {"e", -0.5},
                               {"timestamp", "2024-01-01T00:00:00Z"}});
    vuzlog::sendEvent("named", {{"k", "v"}});
    VuzGoogleAnalytics::getInstance()->onVuzANACustomEvent("custom", VuzGoogleAnalytics::StringProperties{});
    EXPECT_EQ(table.callsOf("SendGoogleAnalyticsEventLog"), Calls{}) << "custom events go to the cloud log alone";
    ASSERT_TRUE(flushNow());

    const auto uploads = logging.requests(kUpload);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].method, "POST");
    EXPECT_EQ(uploads[0].headers.at("authorization"), std::string("Bearer ") + kToken);
    EXPECT_EQ(uploads[0].headers.at("content-type"), "application/json");
    const std::string time = std::to_string(kNoon);
    // sendEvent adds the time, user, version, package, group and platform after the caller's keys,
    // whereas the sendFirebaseEvent entry gets only its name and vuz_idx. The order of the keys is
    // part of the comparison.
    const std::string named = R"({"event_name":"named","k":"v","local_time":")" + localTime() +
                              R"(","vuz_idx":"2","time":")" + time + R"(","user_id":")" +
                              TarvennFile::getInstance()->getRandomUUID() + R"(","ver":")" +
                              std::to_string(TarvennPlatform::getAppVersion()) + R"(","pkg_n":")" +
                              TarvennPlatform::getPackageName() + R"(","group":"0","plt":"Android"})";
    const std::string body =
        R"({"resource":{"type":"generic_node","labels":{"project_id":"demo"}},"entries":[)"
        R"({"jsonPayload":{"event_name":"lv","vuz_idx":"1","a":"2","b":"1","c":"","d":"","e":"-0.500000",)"
        R"("timestamp":"2024-01-01T00:00:00Z"},"timestamp":"2024-01-01T00:00:00Z"},)"
        R"({"jsonPayload":)" +
        named + "},";
    // The expected start runs to the end of the second entry. As named closes the payload and the
    // next brace the entry, it also shows that an event without a timestamp gets none beside its
    // payload. The third entry is checked through its parsed payload instead.
    EXPECT_THAT(uploads[0].body, testing::StartsWith(body));
    EXPECT_THAT(uploads[0].body, testing::EndsWith(R"(}}],"logName":"projects/demo/logs/events"})"));
    const auto payloads = payloadsOf(uploads[0]);
    ASSERT_EQ(payloads.size(), 3u);
    EXPECT_EQ(payloads[2]["vuzctm_event_name"].asString(), "ANA_kce_custom");

    EXPECT_EQ(logger().queue().size(), 0);
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(vuzlog::logStore()->getInt32("vuz_google_send_count"), 1);
    // One upload carried three events; the two counters count different things.
    EXPECT_EQ(vuzlog::logStore()->getUInt32("vuz_google_log_count"), 3u);
}

// The next upload wrapped it below zero.
TEST_F(CloudLog, AnUploadCountStoredAtTheHighestIntStaysThere) {
    constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
    // Stored before the log is first used, so this is the count that it starts from.
    vuzlog::logStore()->setInt32("vuz_google_send_count", kHighest);
    configureLog();
    vuzlog::confirmLoggingState();
    ASSERT_TRUE(waitForToken());
    for (int upload = 0; upload < 2; ++upload) {
        vuzlog::sendEvent("one");
        ASSERT_TRUE(flushNow());
        // The count stops at 2147483647 while the uploads themselves go on, as the two requests
        // counted below show.
        EXPECT_EQ(vuzlog::logStore()->getInt32("vuz_google_send_count"), kHighest);
    }
    EXPECT_EQ(logging.requests(kUpload).size(), 2u);
}

TEST_F(CloudLog, TheReplysStatusDecidesWhetherTheBatchEnds) {
    configureLog();
    vuzlog::confirmLoggingState();
    ASSERT_TRUE(waitForToken());
    // The cases build on each other, so their order matters. The 401 leaves its two events in the
    // store; the 500 then sends those and two new ones, 4, and keeps them; the last 200 sends 4 +
    // 2 = 6 and empties the store. The 400 ends its batch just as a 200 does, because the same
    // body would be refused again.
    const struct {
        int status;
        size_t sent;
        size_t storedAfter;
    } cases[] = {
        {200, 2, 0}, {400, 2, 0},  // unusable: dropped
        {401, 2, 2}, {500, 4, 4},  // the stored ones go with the new ones
        {200, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The body is garbage even for a 200, so the status alone must decide.
        script({{.status = c.status, .body = "<garbage>"}});
        vuzlog::sendEvent("one");
        vuzlog::sendEvent("two");
        ASSERT_TRUE(flushNow());
        EXPECT_EQ(payloadsOf(logging.requests(kUpload).back()).size(), c.sent);
        EXPECT_EQ(stored().size(), c.storedAfter);
        // The queue is empty after a failure too, as the events have moved to the store.
        EXPECT_EQ(logger().queue().size(), 0);
    }
}

TEST_F(CloudLog, EachUploadIsReportedAndTheReportsTravelWithTheNextBatch) {
    // The reports are checked custom events and would be dropped if they were not active here.
    activate({"VGL_SendToServer_Start", "VGL_SendToServer_Succeed", "VGL_SendToServer_Failed"});
    configureLog();
    vuzlog::confirmLoggingState();
    ASSERT_TRUE(waitForToken());
    // The first batch holds one, two and its start report, so its size is 3. The second also
    // carries the outcome of the first, which makes 4. A 400 drops its batch but is still reported
    // as failed.
    const struct {
        int status;
        const char* report;
    } cases[] = {{200, "VGL_SendToServer_Succeed"},
                 {500, "VGL_SendToServer_Failed"},
                 {400, "VGL_SendToServer_Failed"},
                 {200, "VGL_SendToServer_Succeed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        script({{.status = c.status}});
        vuzlog::sendEvent("one");
        vuzlog::sendEvent("two");
        ASSERT_TRUE(flushNow());
        // Read after the flush, the stored send count is the number of the upload just made, and
        // both reports must name that same number.
        const std::string index = std::to_string(vuzlog::logStore()->getInt32("vuz_google_send_count").value_or(0));

        // The start is reported before the queue is read, so it rides in its own batch: "size" counts it too.
        const auto payloads = payloadsOf(logging.requests(kUpload).back());
        ASSERT_FALSE(payloads.empty());
        const Json& start = payloads.back();
        EXPECT_EQ(start["event_name"], "VGL_SendToServer_Start");
        EXPECT_EQ(start["vuzctm_size"], std::to_string(payloads.size()));
        EXPECT_EQ(start["vuzctm_idx"], index);

        // The outcome waits in the queue, alone, for the next upload.
        const vuzlog::EventList queued = logger().queue().getNowEventList();
        ASSERT_EQ(queued.size(), 1u);
        const Json outcome = Json::parse(vuzlog::stringifyRapidJsonDoc(queued.front()->document()));
        EXPECT_EQ(outcome["event_name"], c.report);
        EXPECT_EQ(outcome["vuzctm_code"], std::to_string(c.status));
        EXPECT_EQ(outcome["vuzctm_size"], std::to_string(payloads.size()));
        EXPECT_EQ(outcome["vuzctm_idx"], index);
    }
}

TEST_F(CloudLog, NoEventIsLostAcrossFailuresAPauseAndARestart) {
    if (cannotForkLaunches()) GTEST_SKIP() << "launches are forked";
    configureLog();
    // Two failures, then a request that is never answered, then acceptance.
    script({{.status = 500}, {.status = 503}, {.stall = true}});
    support::runInChildProcess([] {
        // The network state is set inside the child, before the log first starts there.
        setOnline(true);
        vuzlog::confirmLoggingState();
        ASSERT_TRUE(waitForToken());
        for (const char* name : {"e1", "e2", "e3"}) vuzlog::sendEvent(name);
        // Takes the 500, which leaves the three events in the store.
        ASSERT_TRUE(flushNow());
        EXPECT_EQ(stored().size(), 3u);

        setOnline(false);
        for (const char* name : {"e4", "e5"}) vuzlog::sendEvent(name);
        // Offline, the flush makes no request and uses up no scripted reply; it only moves e4 and
        // e5 to the store, 3 + 2 = 5.
        ASSERT_TRUE(flushNow());
        ASSERT_TRUE(support::waitUntil([] { return stored().size() == 5; }));

        // The pause stores the queue before it sends; its failure stores nothing twice.
        setOnline(true);
        vuzlog::sendEvent("e6");
        vuzlog::onPause();
        // Checked without waiting: the events must be in the store by the time onPause returns, as
        // the system may end the app right after it.
        EXPECT_EQ(stored().size(), 6u);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(stored().size(), 6u);
        std::set<std::string> ids;
        // The number before the bar identifies an event: 6|{...} gives "6". Six entries with six
        // different numbers mean that none was stored twice.
        for (const std::string& entry : stored()) ids.insert(entry.substr(0, entry.find('|')));
        EXPECT_EQ(ids.size(), 6u);

        // The next request is never answered; the app is paused and then killed.
        vuzlog::sendEvent("e7");
        vuzlog::onResume();
        // The same rounds as in waitUntilIdle, but without waiting for the flag to clear, which it
        // would not do while the request is stalled.
        for (int i = 0; i < 3; ++i) {
            engine::TaskPool::getInstance()->waitUntilIdle(engine::TaskPool::Queue::Other);
            support::step();
        }
        EXPECT_TRUE(VuzEventLogger::isFlushing) << "the request is out";
        vuzlog::onPause();
        // e7 exists only in the stalled request, so the pause has to store it without waiting for
        // a reply: 6 + 1 = 7.
        EXPECT_TRUE(support::waitUntil([] { return stored().size() == 7; }));
        killLaunch();
    });
    // The next launch finds the service at another address, as the stalled server keeps its connection.
    support::LoopbackServer later;
    // Unscripted, so that a reply left over in the script cannot turn up in the second launch.
    serveUploads(later, false);
    configureLog("type=logging_all\n", later);
    support::runInChildProcess([] {
        setOnline(true);
        vuzlog::confirmLoggingState();
        // An event can be in the store, in the queue or in a request under way, so the launch is
        // finished only when all three are empty.
        EXPECT_TRUE(support::waitUntil([] {
            return stored().empty() && logger().queue().size() == 0 && !VuzEventLogger::isFlushing;
        })) << stored().size()
            << " stored, " << logger().queue().size() << " queued, token " << VuzLogTokenHandle::getToken();
        killLaunch();
    });
    // Compared as multisets, this catches an event delivered twice as well as one that was lost.
    EXPECT_EQ(acceptedNames(), (std::multiset<std::string>{"e1", "e2", "e3", "e4", "e5", "e6", "e7"}));
}

TEST_F(CloudLog, AStoredEntryThatDoesNotParseEndsWithItsBatchUnsent) {
    configureLog();
    // Written before the log starts, as if left by an earlier launch. The first entry is not JSON,
    // and the last is JSON but not an object; only the middle one can be sent.
    vuzlog::logStore()->setStringList("VuzGoogleLogEventsV2", {"5|not json", "6|{\"event_name\":\"kept\"}", "7|[1]"});
    vuzlog::confirmLoggingState();
    ASSERT_TRUE(waitForToken());
    // No event is sent and no flush forced: the log uploads what it finds in the store by itself.
    ASSERT_TRUE(waitUntilIdle());
    const auto uploads = logging.requests(kUpload);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_THAT(uploads[0].body, testing::HasSubstr(R"("entries":[{"jsonPayload":{"event_name":"kept"}}])"));
    // The unusable entries leave the store together with the batch; if they stayed, later uploads
    // would meet them again.
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(logger().queue().size(), 0);
}

TEST_F(CloudLog, TheStoreKeepsTheNewest400) {
    setOnline(false);
    configureLog();
    vuzlog::confirmLoggingState();
    // Offline, none of the 450 can leave. The store drops the oldest 450 - 400 = 50, so the
    // entries kept are numbered 51 to 450.
    for (int i = 1; i <= 450; ++i) vuzlog::sendEvent("e" + std::to_string(i));
    vuzlog::onPause();
    const auto entries = stored();
    ASSERT_EQ(entries.size(), 400u);
    EXPECT_THAT(entries.front(), testing::StartsWith("51|"));
    EXPECT_THAT(entries.back(), testing::StartsWith("450|"));
}

TEST_F(CloudLog, TracksFromManyThreadsAndSendsEachEventOnce) {
    configureLog();
    vuzlog::confirmLoggingState();
    ASSERT_TRUE(waitForToken());
    constexpr int kThreads = 4;
    constexpr int kEvents = 60;
    // Lets the main thread see when the senders are done while it goes on with its own work.
    // Joining at once would block it, and no flush could run between the sends.
    std::atomic<int> running = kThreads;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &running] {
            for (int i = 0; i < kEvents; ++i) vuzlog::sendEvent(fmt::format("t{}-{}", t, i));
            --running;
        });
    }
    // Flushes run on the main thread meanwhile; some of them fail.
    script({{.status = 500}, {.status = 502}});
    ASSERT_TRUE(support::waitUntil([&] { return running == 0; }));
    for (std::thread& thread : threads) thread.join();
    // The order of the checks matters: no flush may be under way, then the store work must be
    // done, and only then do an empty queue and store mean that everything was delivered.
    // Otherwise another flush is forced and the wait goes on.
    ASSERT_TRUE(support::waitUntil([] {
        if (VuzEventLogger::isFlushing) return false;
        // Events on their way to the store are in neither place.
        engine::TaskPool::getInstance()->waitUntilIdle(engine::TaskPool::Queue::Other);
        if (logger().queue().size() == 0 && stored().empty()) return true;
        logger().forcedFlush();
        return false;
    }));
    std::multiset<std::string> expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kEvents; ++i) expected.insert(fmt::format("t{}-{}", t, i));
    }
    // 4 threads with 60 events each give 240 different names, from t0-0 to t3-59, and each must
    // have been accepted exactly once.
    EXPECT_EQ(acceptedNames(), expected);
}

}  // namespace
