/*
 * Answers the analytics calls of the Java platform class by writing them to a local file instead
 * of sending them anywhere. The log's path is settled once, when the methods are defined, and
 * every handler carries its own copy. Methods are grouped by parameter types, and each group goes
 * through the same template, which turns the arguments into a JSON array.
 */
#include <cstdlib>

#include "base/Clock.h"
#include "base/Json.h"
#include "host/Methods.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"

namespace host {
namespace {

/// Defines methods that append their name and arguments to the local log, if there is one.
struct EventLog {
    JavaTable& table;
    std::string path;

    // Args are the parameter types shared by all the methods in the list, so a method with another
    // signature needs its own call.
    template <class... Args>
    void accept(std::initializer_list<const char*> methods) const {
        for (const char* method : methods) {
            // Copies the path because the EventLog is a local that is gone by the time a handler
            // runs. The method name is kept as a bare pointer, so it must be a string literal or
            // live as long.
            table.define(java::kPlatform, method, [path = path, method](const Args&... args) {
                if (path.empty()) return;
                // A call of sendTiktokEvent with "x" and 1.5 gives "call" that name and "args"
                // ["x", 1.5].
                const base::Json::Object line{{"time", base::WallClock::nowSeconds()},
                                              {"call", method},
                                              {"args", base::Json::Array{base::Json(args)...}}};
                write_string_to_file_append(path, base::Json(line).dump());
            });
        }
    }
};

}  // namespace

void defineAnalyticsMethods(JavaTable& table, const DesktopOptions& options) {
    using Text = std::string;
    const char* fromEnvironment = std::getenv("BUBBLE_ANALYTICS_LOG");
    // The option wins over the environment variable; with neither set the path is empty and the
    // handlers return at once.
    const EventLog log{table, options.analyticsLog.empty() && fromEnvironment ? fromEnvironment : options.analyticsLog};

    log.accept<>({"EventUserDay0Mins20", "EventUserDay0Mins40", "EventUserDay0Mins60", "EventUserDay1Mins120",
                  "EventUserEvery10Mins", "EventUserDay1Login", "EventUserAdWorthGet0005",
                  "sendEventUserAdWorthTest11111", "sendEventUserAdWorthTest22222", "sendEventUserAdWorthTest33333",
                  "sendEventUserAdWorthTest44444", "sendEventUserAdWorthTest55555"});
    log.accept<float>({"EventUserAdWorthChanged", "sendFacebookIAAEvent"});
    log.accept<int, float>({"EventUserAdWorthEventAllIn1"});
    log.accept<Text>({"SetGoogleAnalyticsUserID"});
    log.accept<Text, Text>({"EventUserAdWorthLogCustomerEvent", "EventUserLogCustomerEvent",
                            "SendGoogleAnalyticsEventLog", "initTiktokSDK"});
    log.accept<Text, float>({"sendTiktokEvent", "sendAdjustAWEEvent"});
    log.accept<Text, float, Text>({"logFacebookCustomEvent"});
    log.accept<Text, Text, Text, float>({"sendOnAdShowEvent"});
    log.accept<float, Text, Text, Text>({"sendAdjustAdRevenue"});
}

}  // namespace host
