#pragma once

#include <map>
#include <string>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/Analytics/AnalyticsEventType.h"

/// The cloud log: analytics events queued, kept in a memory-mapped store while unsent, and written in batches to a
/// cloud logging service. It is off unless "app.txt" turns it on ([VuzGoolgLog] "type" = logging_all, or "isOpen"),
/// decided once per process by the first call of any of these. All are safe on any thread.
namespace vuzlog {

/// Takes the decision and starts the pipeline on the first call; whether the upload is on.
bool confirmLoggingState();
bool isLoggingOpen();

void initReadConfig();
void _initializeInSingleThread();

/// A named event, with the install's fixed values.
void sendEvent(const std::string& name);
void sendEvent(const std::string& name, const std::map<std::string, std::string>& properties);
/// The road of every analytics event, after its base properties have been added.
void sendFirebaseEvent(const std::string& name, vuzAnalytics::ANA_LOG_EVENT_TYPE type,
                       const base::Json::Object& properties);

void onPause();
void onResume();

/// Now in local time, "%Y-%m-%d %X", as events carry it.
std::string generateLocalTime();
/// Now in UTC, "%Y-%m-%dT%H:%M:%SZ".
std::string generateZuluTimeStamp();
/// Now in UTC as "%Y%m%dT%H%M%S", "-" and a random number from 10000 to 99999.
std::string generateEventId();

}  // namespace vuzlog
