/*
 * Checks that a log event turns into text and back without loss, that the queue merges, drops and
 * removes events by id alone, and that time stamps and event ids are in UTC. An event's text is
 * its id, a bar and a JSON value. Ids go on from a count kept in the log store.
 */
#include <regex>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "kvstore/Store.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventQueue.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLog.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogEvent.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogStore.h"

using base::Json;
using namespace vuzlog;

namespace {

using LogRecord = SdkFixture;

TEST_F(LogRecord, WritesEveryPropertyAsTextAndContinuesTheStoredCount) {
    // Stored before initInSingleThread, so that the next event is 57 + 1 = 58, both as its id and
    // as vuz_idx.
    logStore()->setUInt32("vuz_google_log_count", 57);
    VuzLogEvent::initInSingleThread();
    // The properties come out sorted by key, after the name and the index. A whole number that
    // fits an int has no fraction, so 2.0 gives 2, while 3000000000.0 is past 2147483647 and keeps
    // six decimals. Null and arrays give an empty text.
    const auto event = VuzLogEvent::makeEventFromFirebase("n", {{"b", true},
                                                                {"a", 2.0},
                                                                {"c", nullptr},
                                                                {"d", Json::Array{1, 2}},
                                                                {"e", -0.5},
                                                                {"f", -3.0},
                                                                {"g", 3000000000.0},
                                                                {"h", "text|with bar"}});
    EXPECT_EQ(event->toString(), R"(58|{"event_name":"n","vuz_idx":"58","a":"2","b":"1","c":"","d":"","e":"-0.500000",)"
                                 R"("f":"-3","g":"3000000000.000000","h":"text|with bar"})");
    EXPECT_EQ(logStore()->getUInt32("vuz_google_log_count"), 58u);
    // Only the first bar ends the id, so the one inside the value of "h" survives the way back.
    EXPECT_EQ(VuzLogEvent::makeEventFromString(event->toString())->toString(), event->toString());
}

TEST_F(LogRecord, RebuildsWhateverTheStoredTextHolds) {
    for (const auto& [text, id, json] : {std::tuple<std::string, unsigned, const char*>{"42", 42u, "42"},
                                         {"7|not json", 7u, "null"},
                                         {"x|{}", 0u, "{}"},
                                         {" 12abc|{\"a\":1}", 12u, R"({"a":1})"},
                                         // Nesting past the bound of every JSON reader is no record.
                                         {"3|" + std::string(100'000, '[') + std::string(100'000, ']'), 3u, "null"},
                                         {"4|[[[1]]]", 4u, "[[[1]]]"}}) {
        SCOPED_TRACE(text.substr(0, 20));
        const auto event = VuzLogEvent::makeEventFromString(text);
        EXPECT_EQ(event->id(), id);
        EXPECT_EQ(stringifyRapidJsonDoc(event->document()), json);
    }
}

TEST_F(LogRecord, TheQueueMergesByIdAndClearsCopiesToo) {
    VuzEventQueue queue;
    for (const char* text : {"9|{}", "5|{}"}) queue.addEvent(VuzLogEvent::makeEventFromString(text));
    EventList more{VuzLogEvent::makeEventFromString("7|{}"), VuzLogEvent::makeEventFromString("3|{}"),
                   VuzLogEvent::makeEventFromString("5|{\"copy\":1}")};
    queue.addEvent(more);
    std::vector<uint32_t> ids;
    for (const EventPtr& event : queue.getNowEventList()) ids.push_back(event->id());
    EXPECT_EQ(ids, (std::vector<uint32_t>{3, 5, 7, 9})) << "a stored copy of a queued event is left out";
    EXPECT_TRUE(more.empty());
    // No queued event has the id 11, which changes nothing; 3 and 9 stay.
    queue.clearEvents({5, 7, 11});
    EXPECT_EQ(queue.size(), 2);
}

TEST_F(LogRecord, StampsAndIdsAreInUtc) {
    base::WallClock::setSeconds(1700000000);  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(generateZuluTimeStamp(), "2023-11-14T22:13:20Z");
    for (int i = 0; i < 20; ++i) {
        const std::string id = generateEventId();
        // The last part is a number from 10000 to 99999, so it has five digits without padding.
        EXPECT_TRUE(std::regex_match(id, std::regex("20231114T221320-[1-9][0-9]{4}"))) << id;
    }
}

}  // namespace
