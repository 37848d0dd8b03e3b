/*
 * Drives the analytics singleton through its calls and compares what reached the platform's
 * SendGoogleAnalyticsEventLog, as recorded in the fixture's call table. A test first sets up
 * sdk_event.json, then fetches the singleton and sends events, and sent() turns the recorded calls
 * back into names and JSON. The log index in UserDefault is shared state: it numbers the events
 * that go out, so tests read it to tell a dropped event from a sent one.
 */
#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "engine/core/UserDefault.h"
#include "support/LoopbackServer.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

using base::Json;
using namespace vuzAnalytics;

namespace {

using Strings = VuzGoogleAnalytics::StringProperties;

class Analytics : public SdkFixture {
protected:
    /// An install whose registration is behind it, so that the start-up sends only what the test activates.
    Analytics() { engine::UserDefault::getInstance()->setBoolForKey("ana20201231_k1reg", true); }

    static void events(const std::string& json) { support::writeAsset("sdk_event.json", json); }

    /// The events that reached the platform's analytics, by name and properties.
    std::vector<std::pair<std::string, Json>> sent() const {
        // Rebuilt from the recorded calls each time, so a test can poll it while events are still
        // arriving. Argument 0 is the name and argument 1 the properties as JSON text; std::get
        // throws if either is not a string.
        std::vector<std::pair<std::string, Json>> events;
        for (const Arguments& call : table.callsOf("SendGoogleAnalyticsEventLog")) {
            events.emplace_back(std::get<std::string>(call[0]), Json::parse(std::get<std::string>(call[1])));
        }
        return events;
    }

    static std::set<std::string> keysOf(const Json& object) {
        std::set<std::string> keys;
        for (const auto& [key, value] : object.asObject()) keys.insert(key);
        return keys;
    }

    // The default of -1 keeps an index that was never stored apart from a stored 0.
    static int logIndex() { return engine::UserDefault::getInstance()->getIntegerForKey("ana20201231_logindex", -1); }

    // The ten keys that go along when the configuration has no "base_properties" list. A test adds
    // its own event's keys to a copy, which makes the comparison fail on a surplus key as well as
    // on a missing one.
    static const inline std::set<std::string> kBase{"adGroup",   "group", "group_dynamic",    "idx",     "local_time",
                                                    "mediation", "time",  "use_special_bind", "user_id", "ver"};
};

TEST_F(Analytics, ACheckedCustomEventKeepsItsAllowedKeysAndGetsTheBaseProperties) {
    // AdShowFail lists the keys it may keep, Open is active without a list, and Inactive is
    // absent, so that a checked call drops it.
    events(R"({"activated": {"AdShowFail": ["vuzctm_fail_type"], "Open": true}})");
    auto* analytics = VuzGoogleAnalytics::getInstance();
    // The keys get their vuzctm_ prefix before the filter looks at them: fail_type becomes
    // vuzctm_fail_type and stays, while other matches nothing in the list and goes.
    analytics->_onVuzANACustomEvent("AdShowFail", Strings{{"fail_type", "x"}, {"other", "y"}});
    analytics->_onVuzANACustomEvent("Inactive", Strings{{"fail_type", "x"}});
    EXPECT_EQ(logIndex(), 1) << "a dropped event is not counted";
    // The call without the leading underscore does not ask whether the event is active. The
    // caller's idx turns into vuzctm_idx, so it cannot collide with the counter's idx.
    analytics->onVuzANACustomEvent("Inactive", Strings{{"firstver", "9"}, {"idx", "5"}});
    analytics->_onVuzANACustomEvent("Open", Json::Object{{"n", 2.5}});

    const auto events = sent();
    ASSERT_EQ(events.size(), 3u);
    const auto& [name, failure] = events[0];
    EXPECT_EQ(name, "AdShowFail");
    std::set<std::string> keys = kBase;
    keys.insert("vuzctm_fail_type");
    EXPECT_EQ(keysOf(failure), keys) << "the filter removed the rest, and the base properties came after it";
    EXPECT_EQ(failure["vuzctm_fail_type"], "x");
    EXPECT_EQ(failure["idx"], 1);
    EXPECT_EQ(failure["time"], kNoon);
    EXPECT_EQ(failure["user_id"], TarvennFile::getInstance()->getRandomUUID());
    EXPECT_EQ(failure["ver"], TarvennPlatform::getAppVersion());
    EXPECT_EQ(failure["mediation"], "inhouse");
    EXPECT_EQ(failure["use_special_bind"], false);
    // A date and a time such as 2024-01-01 12:00:00 take 10 + 1 + 8 = 19 characters.
    EXPECT_EQ(failure["local_time"].asString().size(), 19u);

    const auto& [unchecked, properties] = events[1];
    EXPECT_EQ(unchecked, "Inactive");
    EXPECT_EQ(properties["vuzctm_firstver"], "9") << "the caller's key replaced the first version";
    EXPECT_EQ(properties["vuzctm_idx"], "5");
    EXPECT_EQ(properties["idx"], 2);
    EXPECT_EQ(properties["vuzctm_event_name"], "ANA_kce_Inactive");

    const Json& open = events[2].second;
    EXPECT_EQ(open["vuzctm_n"], 2.5) << "a JSON property keeps its type";
    // Without a firstver from the caller the stored first version is filled in, as text even
    // though it is a number.
    EXPECT_EQ(open["vuzctm_firstver"], std::to_string(TarvennUserData::getFirstAppVersion()));
    EXPECT_EQ(logIndex(), 3);
}

TEST_F(Analytics, BasePropertiesAreSelectedAndNeverReplaceTheCallersOwn) {
    events(R"({"activated": {}, "base_properties": ["idx", "time"]})");
    auto* analytics = VuzGoogleAnalytics::getInstance();
    // The caller's time of 5 must win over the clock's kNoon, and ver must stay although the list
    // does not select it. Only idx is left for the base properties to add.
    analytics->sendRFcEvent("rfc", {{"time", 5}, {"ver", 3}});
    analytics->onVuzAnalyticsEventNoParam("general");
    const auto events = sent();
    ASSERT_EQ(events.size(), 2u);
    // Comparing the dumped text checks the number types too: a quoted "5" would fail.
    EXPECT_EQ(events[0].second.dump(), R"({"idx":1,"time":5,"ver":3})");
    EXPECT_EQ(events[1].second.dump(), R"({"event_type_int":94,"idx":2,"time":)" + std::to_string(kNoon) + "}");
}

TEST_F(Analytics, OnlyTheFiveMinuteAdShowEventCarriesTheShowsSinceItsLastReport) {
    // With idx as the only base property the whole text can be compared without any clock values
    // in it.
    events(R"({"activated": {}, "base_properties": ["idx"]})");
    auto* shows = ad::event::AdWorthEventDataUtils::getInstance();
    // Two shows of one type are added up: 0.5 + 0.25 is reported as "0.750" with a count of "2".
    // Both floats are exact in binary, so no rounding can disturb the three decimals.
    shows->addAdShowInfoInMins(static_cast<ad::AdType>(100), 0.5f);
    shows->addAdShowInfoInMins(static_cast<ad::AdType>(100), 0.25f);
    auto* analytics = VuzGoogleAnalytics::getInstance();
    analytics->onVuzAnalyticsEventNoParam("other");
    analytics->onVuzAnalyticsEventNoParam("ANA_kVuzGeneralEvent_5Mins_Ad_Shows");
    analytics->onVuzAnalyticsEventNoParam("ANA_kVuzGeneralEvent_5Mins_Ad_Shows");
    const auto events = sent();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].second.dump(), R"({"event_type_int":94,"idx":1})");
    EXPECT_EQ(events[1].first, "ANA_kVuzGeneralEvent_5Mins_Ad_Shows");
    EXPECT_EQ(events[1].second.dump(),
              R"({"event_type_int":94,"i_count":"2","i_type":"100","i_value":"0.750","idx":2})");
    EXPECT_EQ(events[2].second.dump(), R"({"event_type_int":94,"idx":3})") << "the report took the shows away";
}

TEST_F(Analytics, NamesEachTypeFromItsTable) {
    const auto* analytics = VuzGoogleAnalytics::getInstance();
    // The last three types have no name of their own and must still get an answer; -1 checks that
    // a negative type is not used as an index.
    for (const auto& [type, name] : {std::pair{343, "ANA_kAppStart"},
                                     {1, "ANA_kRegistUser"},
                                     {110, "ANA_kVuzGeneralEvent_5Mins_Ad_Shows"},
                                     {140, "ANA_kUnknown"},
                                     {13, "ANA_kUnknown"},
                                     {-1, "ANA_kUnknown"}}) {
        EXPECT_EQ(analytics->_getEventNameWithEventType(static_cast<ANA_LOG_EVENT_TYPE>(type)), name) << type;
    }
}

TEST_F(Analytics, ABlacklistedDeviceSendsNothingMore) {
    events(R"({"activated": {"ANA_kLevelStart": true}})");
    VuzGoogleAnalytics::addAnalyticsBlacklist("device-1");
    auto* analytics = VuzGoogleAnalytics::getInstance();
    Json::Object properties;
    for (const char* id : {"", "device-2"}) {
        // The return value is ignored on purpose: the call itself switches sending off when the id
        // is listed, and the sends that follow show it. An empty id and an unlisted one leave
        // sending on, which gives the two events counted below.
        analytics->isInAnalyticsBlacklist(id);
        analytics->addOtherEventInfoAndSend(ANA_kLevelStart, properties);
    }
    analytics->isInAnalyticsBlacklist("device-1");
    analytics->addOtherEventInfoAndSend(ANA_kLevelStart, properties);
    analytics->onVuzAnalyticsEventNoParam("general");
    EXPECT_EQ(sent().size(), 2u);
    EXPECT_EQ(logIndex(), 2);
    // The user id reaches the platform once, not once for each event.
    EXPECT_EQ(table.callsOf("SetGoogleAnalyticsUserID"), Calls{{TarvennFile::getInstance()->getRandomUUID()}});
}

TEST_F(Analytics, WithoutItsConfigurationOnlyUncheckedEventsGoAndTheDialogShowsOnce) {
    support::useEmptyAssets();
    configure("");
    auto* analytics = VuzGoogleAnalytics::getInstance();
    // No event is active without the file, so both checked calls are dropped, and they must not
    // raise a second dialog. The unchecked one between them still goes.
    analytics->_onVuzANACustomEvent("AdShowFail", VuzGoogleAnalytics::StringProperties{});
    analytics->onVuzAnalyticsEventNoParam("general");
    analytics->_onVuzANACustomEvent("AdShowFail", VuzGoogleAnalytics::StringProperties{});
    const auto events = sent();
    ASSERT_EQ(events.size(), 1u);
    // The ten base keys and event_type_int make 11.
    EXPECT_EQ(keysOf(events[0].second).size(), kBase.size() + 1);
    const auto dialogs = table.callsOf("showDialog");
    ASSERT_EQ(dialogs.size(), 1u);
    // The text says that the BigQuery event configuration file sdk_event.json does not exist.
    EXPECT_EQ(std::get<std::string>(dialogs[0][1]), "BigQuery事件配置文件sdk_event.json不存在");
}

TEST_F(Analytics, AFailedHotUpdateIsReportedAsACustomEvent) {
    support::LoopbackServer server;
    // Whatever path the controller asks for gets a 500, so the update fails without a real server.
    server.reply("*", {.status = 500, .body = "oops"});
    TRHotUpdate::HotUpdateController controller({server.url(), 0});
    ASSERT_TRUE(support::waitUntil([&] { return !controller.isBusy() && !sent().empty(); }));
    const auto events = sent();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "ANA_kAppStart") << "the pack's configuration lets the launch go";
    const auto& [name, properties] = events[1];
    EXPECT_EQ(name, "HotUpdateFail");
    EXPECT_EQ(properties["vuzctm_event_name"], "ANA_kce_HotUpdateFail");
    // Only the key's presence is checked, not the count it holds.
    EXPECT_TRUE(properties.has("vuzctm_crash_count"));
    EXPECT_EQ(properties["idx"], 2);
}

}  // namespace
