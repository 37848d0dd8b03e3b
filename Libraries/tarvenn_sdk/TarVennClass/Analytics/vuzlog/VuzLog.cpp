#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLog.h"

#include <atomic>
#include <ctime>
#include <mutex>
#include <random>

#include "base/Clock.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventLogger.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogEvent.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogRequestHandle.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogTokenHandle.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"

namespace vuzlog {

namespace {

std::atomic<bool> isInitCompleted{false};
// Written once under the start-up mutex, before isInitCompleted is released.
bool isOpenLogging = false;
bool isfiltered = false;

using vuzAnalytics::ANA_LOG_EVENT_TYPE;

/// The only types that filtered mode lets through.
bool isInFilterSet(ANA_LOG_EVENT_TYPE type) {
    return type == vuzAnalytics::ANA_kRegistUser || type == vuzAnalytics::ANA_kVuzGeneralEvent_5Mins_Ad_Shows;
}

/// Types after which the queue is flushed at once.
bool flushesAtOnce(ANA_LOG_EVENT_TYPE type) {
    return type == vuzAnalytics::ANA_kRegistUser || type == vuzAnalytics::ANA_kUpdateCountry ||
           type == vuzAnalytics::ANA_kUpdateUser;
}

struct Mode {
    const char* type;
    bool open;
    bool filtered;
};

constexpr Mode kModes[] = {
    {"logging_all", true, false},
    {"firebase_all", false, false},
    {"firebase_watch", false, false},
};

std::string timeText(const std::tm& time, const char* format) {
    char text[64] = {};
    std::strftime(text, sizeof text, format, &time);
    return text;
}

std::string utcText(const char* format) {
    return timeText(base::WallClock::utc(), format);
}

}  // namespace

bool confirmLoggingState() {
    if (isInitCompleted.load(std::memory_order_acquire)) return isOpenLogging;
    static std::mutex initMutex;
    const std::lock_guard lock(initMutex);
    if (!isInitCompleted.load(std::memory_order_relaxed)) {
        _initializeInSingleThread();
        isInitCompleted.store(true, std::memory_order_release);
    }
    return isOpenLogging;
}

bool isLoggingOpen() {
    return confirmLoggingState();
}

void initReadConfig() {
    const auto* config = TarvennAppConfig::getInstance();
    const std::string type = config->getLoggingType();
    if (!type.empty()) {
        bool matched = false;
        for (const Mode& mode : kModes) {
            if (type != mode.type) continue;
            isOpenLogging = mode.open;
            isfiltered = mode.filtered;
            matched = true;
        }
        TRASSERT(matched, "type拼写错误!");
    }
    isOpenLogging = config->isLoggingOpen(isOpenLogging);
    isfiltered = config->isLoggingFilterOrNot(isfiltered);
}

void _initializeInSingleThread() {
    initReadConfig();
    if (!isOpenLogging) return;
    VuzLogEvent::initInSingleThread();
    VuzEventLogger::getInstance();
    VuzLogTokenHandle::initInSingleThread();
    VuzLogRequestHandle::initInSingleThread();
}

void sendEvent(const std::string& name) {
    if (confirmLoggingState()) VuzEventLogger::getInstance()->trackEvent(name);
}

void sendEvent(const std::string& name, const std::map<std::string, std::string>& properties) {
    if (confirmLoggingState()) VuzEventLogger::getInstance()->trackEvent(name, properties);
}

void sendFirebaseEvent(const std::string& name, ANA_LOG_EVENT_TYPE type, const base::Json::Object& properties) {
    if (!confirmLoggingState()) return;
    if (isfiltered && !isInFilterSet(type)) return;
    auto* logger = VuzEventLogger::getInstance();
    logger->trackFirebaseEvent(name, properties);
    if (isfiltered || flushesAtOnce(type)) logger->forcedFlush();
}

void onPause() {
    if (confirmLoggingState()) VuzEventLogger::getInstance()->onPause();
}

void onResume() {
    if (confirmLoggingState()) VuzEventLogger::getInstance()->onResume();
}

std::string generateLocalTime() {
    return timeText(base::WallClock::local(), "%Y-%m-%d %X");
}

std::string generateZuluTimeStamp() {
    return utcText("%Y-%m-%dT%H:%M:%SZ");
}

std::string generateEventId() {
    std::random_device device("/dev/urandom");
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> number(10000, 99999);
    return utcText("%Y%m%dT%H%M%S") + "-" + std::to_string(number(generator));
}

}  // namespace vuzlog
