/*
 * Checks the ad flow log: the records it builds, the small state it keeps in the settings
 * (country, index, registration flag) and the rule by which an upload counts as done. The static
 * record builders are compared directly, while posts go to the loopback server and report back
 * later through callbacks.
 */
#include "AdWorthFixture.h"
#include "support/LogCapture.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthLogSender.h"

namespace {

using ad::AdWorthLogSender;

class AdFlowLog : public AdWorthFixture {
protected:
    AdWorthLogSender& sender = *AdWorthLogSender::getInstance();
};

TEST_F(AdFlowLog, KeepsTheCountryOfTheLastCountryRecordOnlyOnAChange) {
    sender.onAdWorthCountryGot("");
    EXPECT_EQ(settings().getStringForKey("adwls_w12", "unset"), "");
    sender.onAdWorthCountryGot("US");
    // Written by the test itself, so that the next "US" surely meets the same country and "DE" a
    // different one.
    settings().setStringForKey("adwls_w12", "US");
    sender.onAdWorthCountryGot("US");
    sender.onAdWorthCountryGot("DE");
    EXPECT_EQ(settings().getStringForKey("adwls_w12"), "DE");
}

TEST_F(AdFlowLog, RecordsCarryTheirEventIdAndAFailureMessageOnlyWithoutTheFlag) {
    using Record = AdWorthLogSender::Record;
    // All three load outcomes share id 4 and differ in "result": 1 for loaded, 2 for a failure
    // with the flag, 3 for one without it, which alone carries the message.
    EXPECT_EQ(AdWorthLogSender::adLoadFailedRecord("u", true, "gone"),
              (Record{{"id", 4}, {"ad_id", "u"}, {"result", 2}}));
    EXPECT_EQ(AdWorthLogSender::adLoadFailedRecord("u", false, "gone"),
              (Record{{"id", 4}, {"ad_id", "u"}, {"result", 3}, {"err_msg", "gone"}}));
    EXPECT_EQ(AdWorthLogSender::adLoadedRecord("u"), (Record{{"id", 4}, {"ad_id", "u"}, {"result", 1}}));
    EXPECT_EQ(AdWorthLogSender::shouldShowRecord(2), (Record{{"id", 8}, {"ad_type", 2}}));
}

TEST_F(AdFlowLog, TheLogIndexLastsAndStartsAgainAtZero) {
    EXPECT_EQ(sender._logIndex(), 1);
    EXPECT_EQ(sender._logIndex(), 2);
    settings().setIntegerForKey("adwls_w11", 2147483644);
    EXPECT_EQ(sender._logIndex(), 2147483645);
    // 2147483645 is the last index given out. The next starts over at 0, well before an int could
    // overflow.
    EXPECT_EQ(sender._logIndex(), 0);
    // One stored below zero, which no index is, starts them again, where it was counted on from there.
    const support::LogCapture log;
    settings().setIntegerForKey("adwls_w11", -5);
    EXPECT_EQ(sender._logIndex(), 1);
    EXPECT_EQ(log.count("The count of the ad-worth log indexes is stored as -5"), 1);
    sender._registUser();
    EXPECT_TRUE(settings().getBoolForKey("adwls_w10"));
    EXPECT_THAT(AdWorthLogSender::_localTime(),
                testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"));
}

// The body is compared whole, so "ok, and more" fails although it starts with "ok", and 201 fails
// despite the right body.
TEST_F(AdFlowLog, APostSucceedsOnlyOnStatus200AndExactlyOk) {
    const struct {
        int status;
        const char* body;
        const char* outcome;
    } cases[] = {
        {200, "ok", "success"}, {200, "ok, and more", "failure"}, {201, "ok", "failure"}, {500, "", "failure"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server.replyOnce("/upload", {.status = c.status, .body = c.body});
        std::string outcome;
        AdWorthLogSender::_postDataToServer(
            server.url("/upload"), "records", [&] { outcome = "success"; }, [&] { outcome = "failure"; });
        // The callbacks write to a local variable, so the round waits for one of them before that
        // variable goes away.
        ASSERT_TRUE(support::waitUntil([&] { return !outcome.empty(); }));
        EXPECT_EQ(outcome, c.outcome);
    }
    EXPECT_EQ(server.requests("/upload")[0].body, "records");
    EXPECT_EQ(server.requests("/upload")[0].method, "POST");
    bool answered = false;
    AdWorthLogSender::_postDataToServer("", "x", nullptr, [&] { answered = true; });  // an unset address fails too
    EXPECT_TRUE(support::waitUntil([&] { return answered; }));
}

}  // namespace
