/*
 * Checks how value events are read from JSON, judged, switched and sent, and how the Facebook
 * queue beside them is saved and drained. A test loads an asset, then feeds replacements through
 * hotUpdate() into the same AdWorthEventUtils instance and looks at event 7, the one that
 * oneEvent() builds. Time is driven by the test: base::WallClock moves the date, support::runFor()
 * lets the 3-second ticks pass. Java calls land in a table that the tests read back. The tests of
 * a restored queue use child processes, because a singleton lives as long as its process.
 */
#include <limits>
#include <thread>

#include "ValueEventFixture.h"
#include "support/LogCapture.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventUtils.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace {

using namespace ad::event;
using Entry = AdWorthEventUtils::QueueEntry;

class ValueEvents : public ValueEventFixture {
protected:
    // The extra text goes on to the base fixture, so that a derived fixture can run the same
    // helpers under another configuration.
    explicit ValueEvents(const std::string& extra = "") : ValueEventFixture(extra) {}
};

TEST_F(ValueEvents, ReadTheSampleFileInKeyOrder) {
    // The token file has to be there before load(), because the tokens are read along with the
    // events.
    support::writeAsset(AdWorthEventUtils::kAdjustFile, sample("adjust_name_token_map.json"));
    auto& events = load(sample("ad_worth_event.json"));
    ASSERT_EQ(events.getEventCount(), 3u);
    const AdWorthEvent* first = events.getEvent(1);
    EXPECT_EQ(first->getName(), "first_value");
    EXPECT_EQ(first->getSendingTimes(), (std::set<AWESendingTime>{gameStart, adShow}));
    EXPECT_EQ(first->getSendPlatformNames(), std::set<std::string>{"adJust"});
    EXPECT_EQ(events.getEvent(10)->getName(), "10");
    EXPECT_EQ(events.getEvent(10)->getSendingTimes(), std::set<AWESendingTime>{update});
    // A trigger that does not hold leaves the change waiting, so the event still answers with its
    // own settings.
    EXPECT_TRUE(events.getEvent(2)->hasPendingChange());  // its trigger names no known kind yet

    EXPECT_TRUE(events.getEventResult(1));
    EXPECT_TRUE(events.getEventResult(10));  // the empty "and" decides the "or"
    // An unknown key reads as "does not hold" instead of failing, so a false result alone does not
    // prove that an event exists.
    EXPECT_FALSE(events.getEventResult(99));
    EXPECT_FALSE(events.getEventHasBeSent(1));
    EXPECT_EQ(events.getAdjustEventTokenWithName("first_value"), "tok123");
    // A token that cannot be used and a name that is not listed both come back as an empty string.
    EXPECT_EQ(events.getAdjustEventTokenWithName("broken"), "");
    EXPECT_EQ(events.getAdjustEventTokenWithName("none"), "");

    auto* data = AdWorthEventDataUtils::getInstance();
    EXPECT_EQ(data->worthLevels, (std::vector<float>{0.5f, 1, 2}));
    EXPECT_EQ(data->getSpecificDayMinPlayMinutesConfig("firstWeek"), (std::map<int, int>{{0, 20}, {1, 10}}));
    EXPECT_EQ(data->getPlayTimeRatioOfDay1Config("keepers"), (std::map<int, float>{{2, 0.5f}, {7, 0.25f}}));
}

// The outermost object works as an all-of group, so "{}" holds. Keys such as "and1" and "and_b"
// count as "and" groups too, which lets one object carry several of them although JSON keys should
// differ. Traced for {"and": {}, "or": {"noSuchKind": {}}}: the "and" holds, the "or" has one
// child and that one fails, so the whole is false.
TEST_F(ValueEvents, GroupsHoldByTheirLogicAndTheirChildren) {
    auto& events = load(oneEvent(""));
    const struct {
        const char* conditions;
        bool holds;
    } cases[] = {
        {"{}", true},
        {R"({"or": {}})", false},  // an empty any-of group never holds
        {R"({"and1": {}, "and_b": {"and": {}}})", true},
        {R"({"noSuchKind": {}})", false},  // an unknown kind never holds
        {R"({"or": {"noSuchKind": {}, "and": {}}})", true},
        {R"({"and": {}, "or": {"noSuchKind": {}}})", false},
        {R"({"conditions": "not an object"})", false},  // a single condition of kind "conditions"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.conditions);
        hotUpdate(oneEvent("", c.conditions));
        // Without this check a false case could pass for the wrong reason: getEventResult() also
        // gives false for an event that was never built.
        ASSERT_EQ(events.getEventCount(), 1u);
        EXPECT_EQ(events.getEventResult(7), c.holds);
    }
}

// Half of the text is no complete JSON. The reload drops the event it had instead of keeping the
// old set, so callers must expect a null event after a bad update, and the next good file brings
// it back.
TEST_F(ValueEvents, AFileThatAHotUpdateBringsCutShortIsNamedAndTheNextWholeOneLoads) {
    const std::string whole = oneEvent("");
    auto& events = load(whole);
    ASSERT_EQ(events.getEventCount(), 1u);
    // Created after the first load, so the count of exactly 1 belongs to the damaged file.
    const support::LogCapture log;
    hotUpdate(whole.substr(0, whole.size() / 2));
    EXPECT_EQ(events.getEventCount(), 0u);
    EXPECT_EQ(events.getEvent(7), nullptr);
    EXPECT_EQ(log.count("The ad worth event file ad_worth_event.json is damaged"), 1);
    hotUpdate(whole);
    EXPECT_EQ(events.getEventCount(), 1u);
}

// The sent count is stored under the event's name, the last send time under a prefix followed by
// the event's key. Both have to be in the store before load(), which takes them over into the
// event.
TEST_F(ValueEvents, AnEventKeepsItsNameCountIntervalAndSendPoints) {
    settings().setIntegerForKey("counted", 4);
    TarvennPlatform::setIntForKey("tr_awe_lastsendtime_7", static_cast<int>(kNoon) - 100);
    auto& events = load(oneEvent(R"("eventName": "counted", "minContinuousSendingInterval": 3600,
                                    "sendingTime": ["interShow", "interShow", "noSuchTime", 5])"));
    const AdWorthEvent* event = events.getEvent(7);
    EXPECT_EQ(event->getSentCount(), 4);
    EXPECT_TRUE(events.getEventHasBeSent(7));
    EXPECT_EQ(event->getLastSendTimeStamp(), kNoon - 100);
    // The repeated "interShow" collapses in the set, while the unknown name and the number 5 are
    // skipped without spoiling the valid entry.
    EXPECT_EQ(event->getSendingTimes(), std::set<AWESendingTime>{interShow});
    // Only 100 of the 3600 seconds have passed since the stored send, so the interval refuses.
    // Passing true gets past that check.
    EXPECT_FALSE(event->checkEventSend(false));
    EXPECT_TRUE(event->checkEventSend(true));
    // 100 + 3500 gives exactly 3600 seconds, so the interval's bound is inclusive.
    base::WallClock::advance(3500);
    EXPECT_TRUE(event->checkEventSend(false));

    hotUpdate(oneEvent(R"("eventName": "")"));
    EXPECT_FALSE(events.getEventHasBeSent(7));  // a nameless event counts nothing

    // No send leaves a count below zero: one that the store holds there reads as none, with a line naming the event.
    settings().setIntegerForKey("counted", std::numeric_limits<int>::min());
    const support::LogCapture log;
    hotUpdate(oneEvent(R"("eventName": "counted")"));
    // The event is looked up again, because a reload replaces the set of events and a pointer from
    // before it should not be relied on.
    EXPECT_EQ(events.getEvent(7)->getSentCount(), 0);
    EXPECT_EQ(log.count("The count of counted is stored as -2147483648"), 1);
}

// "init" is judged while the file is read: if it fails, the event is left out altogether.
// "trigger" is judged then as well, and when it already holds, the event starts out with its
// changed settings and has nothing pending.
TEST_F(ValueEvents, InitDecidesWhetherTheEventIsBuiltAndAHoldingTriggerSwitchesAtOnce) {
    auto& events = load(oneEvent(R"("init": {"noSuchKind": {}})"));
    EXPECT_EQ(events.getEventCount(), 0u);
    hotUpdate(
        oneEvent(R"("init": {}, "trigger": {}, "changed": {"conditions": {"or": {}}}, "sendingTime": ["adShow"])"));
    const AdWorthEvent* event = events.getEvent(7);
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(event->hasPendingChange());
    // The event's own conditions would hold here. The false comes from the empty "or" in
    // "changed".
    EXPECT_FALSE(events.getEventResult(7));                                 // the changed conditions
    EXPECT_EQ(event->getSendingTimes(), std::set<AWESendingTime>{update});  // its own "sendingTime" is not read

    hotUpdate(oneEvent(R"("trigger": {}, "changed": {"sendPlatform": {"tiktok": {}}})"));
    // "tiktok" does not make it into the set of platform names, which ends up empty rather than
    // holding an unknown entry.
    EXPECT_EQ(events.getEvent(7)->getSendPlatformNames(), std::set<std::string>{});
}

// The order within a send matters: the event goes out under its old conditions, the count rises
// from 0 to 1, and that makes "hasBeenSent" true, so the change takes over. The second call then
// meets conditions that fail, and the count stays at 1.
TEST_F(ValueEvents, APendingChangeTakesOverAfterTheSendWhoseTriggerHolds) {
    auto& events = load(oneEvent(R"("eventName": "switching", "sendingTime": ["interShow"],
                                    "trigger": {"hasBeenSent": {"value": true}}, "changed": {"conditions": {"or": {}}})"));
    const AdWorthEvent* event = events.getEvent(7);
    ASSERT_TRUE(event->hasPendingChange());
    EXPECT_TRUE(events.getEventResult(7));
    events.sendWithInterAdShow();
    EXPECT_EQ(event->getSentCount(), 1);
    // Read through the pointer taken before the send: the switch alters the event in place and
    // does not put a new one under the key.
    EXPECT_FALSE(event->hasPendingChange());
    // A change without "sendingTime" adds the tick to the event's own send points.
    EXPECT_EQ(event->getSendingTimes(), (std::set<AWESendingTime>{update, interShow}));
    EXPECT_FALSE(events.getEventResult(7));  // the changed conditions
    events.sendWithInterAdShow();
    EXPECT_EQ(event->getSentCount(), 1);

    // Without a platform a send books nothing.
    hotUpdate(R"({"version": "9.2.2", "extras": {"condition_config": {}},
                  "events": {"8": {"eventName": "mute", "conditions": {}, "sendingTime": ["interShow"]}}})");
    // Event 8 has conditions that hold and the right send point, so the missing platform alone
    // keeps the count and the time at 0.
    events.sendWithInterAdShow();
    EXPECT_EQ(events.getEvent(8)->getSentCount(), 0);
    EXPECT_EQ(events.getEvent(8)->getLastSendTimeStamp(), 0);
}

// The token file is read when an event sends through "adJust" or "dynamicAdjustCustom". The last
// case shows that a platform named in a change counts at once, even though its trigger can never
// hold, so the tokens are there should a switch come.
TEST_F(ValueEvents, AdjustTokensAreReadForEveryPlatformThatReportsThroughAdjust) {
    auto& events = load(oneEvent(""));
    const struct {
        const char* platform;
        const char* members;
        bool read;
    } cases[] = {
        {R"({"facebook": {}})", "", false},
        {R"({"adJust": {"name": "a"}})", "", true},
        {R"({"dynamicAdjustCustom": {}})", "", true},
        {R"({"facebook": {}})",
         R"("trigger": {"noSuchKind": {}}, "changed": {"sendPlatform": {"adJust": {"name": "a"}}})", true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform + std::string(c.members));
        // A new token each round tells whether this read took the file.
        const std::string token = "tok" + std::to_string(++round);
        support::writeAsset(AdWorthEventUtils::kAdjustFile, R"({"a": ")" + token + R"("})");
        hotUpdate(oneEvent(c.members, "{}", c.platform));
        // In round 1 the file holds "tok1" but the sole platform is Facebook, so the lookup does
        // not give "tok1" and the comparison is false, as expected. In round 2 it gives "tok2".
        EXPECT_EQ(events.getAdjustEventTokenWithName("a") == token, c.read);
    }
}

TEST_F(ValueEvents, MalformedFilesAreReportedAndCrashNothing) {
    auto& events = load("");
    const struct {
        const char* file;
        const char* message;
        size_t events;
    } cases[] = {
        {"not json", "【AWE】配置文件解析出错，请检查配置文件", 0},
        {"[1, 2]", "【AWE】没有events字段!", 0},
        {R"({"extras": {"condition_config": {}}, "events": {}})", "【AWE】当前ad_worth_event.json版本没有verison字段",
         0},
        {R"({"version": "9.2.1", "extras": {"condition_config": {}},
             "events": {"1": {"conditions": {}, "sendPlatform": {}}}})",
         "【AWE】当前ad_worth_event.json版本低于最小版本，请更新配置文件后运行！", 1},
        {R"({"version": "9.2.2", "events": {"1": {"conditions": {}, "sendPlatform": {}}}})",
         "【AWE】没有Extras字段!将配置文件升级至9.2.2版本以上", 1},
        {R"({"version": "9.2.2", "extras": {"weightWorth": 1}, "events": {}})",
         "【AWE】extras没有condition_config字段!将配置文件升级至9.2.2版本以上", 0},
        {R"({"version": "9.2.2", "extras": {"condition_config": {"worthLevels": "x", "playTimeRatioOfDay1": {"a": {"day": 1}}}},
             "events": {"x": {}, "2": {"conditions": {}, "sendPlatform": {}}}})",
         "【AWE】键值不是数字，已跳过", 1},
        {R"({"version": "9.2.2", "extras": {"condition_config": {}},
             "events": {"03": {"conditions": {}, "sendPlatform": {}}, "3": {"conditions": {}, "sendPlatform": {}}}})",
         "【AWE】key值重复！", 1},
        {R"({"version": "9.2.2", "extras": {"condition_config": {}}, "events": {"1": {"sendPlatform": {}}, "2": 7}})",
         "【AWE】没有条件！", 2},
        {R"({"version": "9.2.2", "extras": {"condition_config": {}}, "events": "none"})", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A capture for each case, so that a line logged by one file is not taken for the next
        // one's.
        support::LogCapture log;
        hotUpdate(c.file);
        EXPECT_EQ(events.getEventCount(), c.events);
        // An empty message marks a case that fixes just the number of events.
        if (*c.message) {
            EXPECT_GE(log.count(c.message), 1);
        }
        // 3.5 seconds are enough for a tick to work on whatever the file left behind.
        support::runFor(3.5);  // the tick goes on
    }
}

// The update delivers "{}", which has no events, so a count of 1 means that the old set was left
// alone and 0 that the file was read again. The reloading case has to come last, since after it
// the count could no longer tell the two apart.
TEST_F(ValueEvents, OnlyACompletedRunThatChangedTheFileAtTheRootReloads) {
    auto& events = load(oneEvent(""));
    const struct {
        bool completed;
        const char* path;
        size_t events;
    } cases[] = {
        {false, AdWorthEventUtils::kConfigFile, 1},
        {true, "ad/ad_worth_event.json", 1},
        {true, AdWorthEventUtils::kConfigFile, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        hotUpdate("{}", c.completed, c.path);
        EXPECT_EQ(events.getEventCount(), c.events);
    }
}

// The new file is written without a hot update, so nothing but the change of day can bring it in.
// The middle run shows that a tick on the same day leaves the one old event in place, before the
// day's advance brings the sample's three.
TEST_F(ValueEvents, ANewUtcDayReloadsTheFile) {
    auto& events = load(oneEvent(""));
    support::runFor(3);  // the tick takes the day it starts on
    support::writeAsset(AdWorthEventUtils::kConfigFile, sample("ad_worth_event.json"));
    support::runFor(3);
    EXPECT_EQ(events.getEventCount(), 1u);
    base::WallClock::advance(kDay);
    support::runFor(3);
    EXPECT_EQ(events.getEventCount(), 3u);
}

TEST_F(ValueEvents, TheQueueSendsOneEntryATickWhileTheNetworkIsThere) {
    auto& events = load(oneEvent(""));
    bool online = false;
    // The lambda holds a reference to the flag, so setting it later changes what the next tick is
    // told.
    table.define(java::kPlatform, "isNetworkAvailable", [&] { return online; });
    events.setFacebookCustomEventIdxAndValue("FACEBOOK_IAA_EVENT", 0.02f);
    events.setFacebookCustomEventIdxAndValue("a custom name", 0.3f);
    events.setFacebookEventIdxAndValue(4, 1);
    // Saved as soon as queued.
    EXPECT_EQ(settings().getStringForKey("eventIndexVectorSaveKey_list"), "999*999*4");
    EXPECT_EQ(settings().getStringForKey("eventCustomEventName_list"), "FACEBOOK_IAA_EVENT*a custom name* ");
    // Two ticks pass in 7 seconds, and without a network neither takes an entry off the queue.
    support::runFor(7);
    EXPECT_EQ(events.queue().size(), 3u);

    online = true;
    support::runFor(3);
    // This name has a Java call of its own that carries just the value. Other custom names go
    // through the general call with name, value and an empty JSON object.
    EXPECT_EQ(table.callsOf("sendFacebookIAAEvent"), (Calls{{0.02f}}));
    support::runFor(3);
    EXPECT_EQ(table.callsOf("logFacebookCustomEvent"), (Calls{{"a custom name", 0.3f, "{}"}}));
    EXPECT_EQ(table.callsOf("EventUserAdWorthEventAllIn1"), Calls{});
    support::runFor(3);
    EXPECT_EQ(table.callsOf("EventUserAdWorthEventAllIn1"), (Calls{{4, 1.0f}}));
    EXPECT_EQ(events.queue(), std::vector<Entry>{});
    // The default "unset" tells a list saved as empty from one that was never saved.
    EXPECT_EQ(settings().getStringForKey("eventIndexVectorSaveKey_list", "unset"), "");
}

// The list of indices decides how many entries there are. In "8*2*8" with the values "1.5", the
// first entry takes 1.5 and the other two take 0, and the repeated 8 stays a separate entry. A
// missing name becomes a space, a name too many is dropped, and a "*" at the end starts no further
// entry.
TEST(ValueEventQueue, StoredListsAreRepairedAndNamesReadWhole) {
    const struct {
        const char* indices;
        const char* values;
        const char* names;
        std::vector<Entry> queue;
    } cases[] = {
        {"3*5*", "1*2*", "", {{3, 1, " "}, {5, 2, " "}}},
        {"8*2*8", "1.5", " * * ", {{8, 1.5f, " "}, {2, 0, " "}, {8, 0, " "}}},
        {"999*4", "0.5*1", "two words* *left over", {{999, 0.5f, "two words"}, {4, 1, " "}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indices);
        // The queue is restored when the instance is created, so each case needs a process in
        // which that has not happened yet, with the settings written first.
        support::runInChildProcess([&] {
            host::installDesktopJava();
            support::writeAsset("app.txt", "version=3\n[gs2s]\ngoogleS2SToken=t\ngoogleS2SLinkId=l\n");
            auto& settings = *engine::UserDefault::getInstance();
            settings.setStringForKey("eventIndexVectorSaveKey_list", c.indices);
            settings.setStringForKey("eventSendWorthFloatSaveKey_list", c.values);
            settings.setStringForKey("eventCustomEventName_list", c.names);
            EXPECT_EQ(AdWorthEventUtils::getInstance()->queue(), c.queue);
        });
    }
}

// The first process queues an entry and ends without a tick, so what the second one finds must
// have been saved by the queueing call itself. The space in the name shows that names are not
// split at blanks.
TEST(ValueEventQueue, SurvivesARestartOnceQueued) {
    for (int launch = 0; launch < 2; ++launch) {
        support::runInChildProcess([&] {
            host::installDesktopJava();
            support::writeAsset("app.txt", "version=3\n[gs2s]\ngoogleS2SToken=t\ngoogleS2SLinkId=l\n");
            auto& events = *AdWorthEventUtils::getInstance();
            if (launch == 0) {
                events.setFacebookCustomEventIdxAndValue("two words", 0.25f);
            } else {
                EXPECT_EQ(events.queue(), (std::vector<Entry>{{999, 0.25f, "two words"}}));
            }
        });
    }
}

// The same fixture with one more configuration line, under which the instance runs without its
// tick.
class EarlyInstalls : public ValueEvents {
protected:
    EarlyInstalls() : ValueEvents("adSourceStartAppVersion=5\n") {}
};

TEST_F(EarlyInstalls, HaveNoTickButStillTryTheirEntryPoints) {
    auto& events = load(oneEvent(""));
    events.setFacebookEventIdxAndValue(4, 1);
    // Long enough for two ticks, had there been one.
    support::runFor(7);
    EXPECT_EQ(table.callsOf("EventUserAdWorthEventAllIn1"), Calls{});
    events.sendTotalWorthForEventByGame();
    events.sendWithInterAdShow();
    // The entry points can still be called, and neither takes the waiting entry off the queue.
    EXPECT_EQ(events.queue().size(), 1u);
}

}  // namespace
