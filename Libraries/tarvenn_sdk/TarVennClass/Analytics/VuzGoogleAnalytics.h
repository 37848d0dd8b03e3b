#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/Analytics/AnalyticsEventType.h"

namespace vuzAnalytics {

/// The one entry through which the game, the ads and the SDK report analytics events. Every event passes the send
/// path, which gates it (device blacklist, "sdk_event.json"), counts it, adds the base properties and hands it to the
/// platform's analytics and to the cloud log. Main thread only.
class VuzGoogleAnalytics {
public:
    /// Ordered by key; the send path changes it in place.
    using Properties = base::Json::Object;
    using StringProperties = std::map<std::string, std::string>;

    /// Starts the instance on first use. The start-up sends events of its own, which reach this same instance.
    static VuzGoogleAnalytics* getInstance();
    /// Events are dropped on a device whose id is in the list, once isInAnalyticsBlacklist or the start-up saw it.
    static void addAnalyticsBlacklist(const std::string& deviceId);

    /// The send path. With `checkConfig`, an event whose name is not active in "sdk_event.json" is dropped.
    void addOtherEventInfoAndSend(const std::string& name, ANA_LOG_EVENT_TYPE type, Properties& properties,
                                  bool checkConfig);
    /// The same under the type's own name, checked.
    void addOtherEventInfoAndSend(ANA_LOG_EVENT_TYPE type, Properties& properties);
    /// "ANA_kUnknown" for a type without a name.
    std::string _getEventNameWithEventType(ANA_LOG_EVENT_TYPE type) const;

    /// A general event: type 94, unchecked.
    void onVuzAnalyticsEventNoParam(const std::string& name);
    /// Custom events (type 31), their keys prefixed "vuzctm_". These are unchecked; the underscored ones are checked.
    void onVuzANACustomEvent(const std::string& name, const StringProperties& properties);
    void onVuzANACustomEvent(const std::string& name, Properties properties);
    void _onVuzANACustomEvent(const std::string& name, const StringProperties& properties);
    void _onVuzANACustomEvent(const std::string& name, Properties properties);
    Properties _perprocessCustomEventProperties(const std::string& name, const StringProperties& properties) const;
    Properties _perprocessCustomEventProperties(const std::string& name, Properties properties) const;
    /// Type 140 under the caller's name, unchecked and as given.
    void sendRFcEvent(const std::string& name, Properties properties);

    void isInAnalyticsBlacklist(const std::string& deviceId);
    void setPrice(float price) { _price = price; }
    float getPrice() const { return _price; }

private:
    VuzGoogleAnalytics() = default;
    void _init();

    /// Events of this install that passed the gates; stored under "ana20201231_logindex".
    int32_t _logIndex = 0;
    /// Ad shows; stored with every event that passes the gates.
    int32_t _adLogIndex = 0;
    float _price = 0;
    /// Milliseconds since the epoch at which this foreground session began.
    int64_t _resumeTimeMs = 0;
    std::string _savedUserIdfa;
    bool _isInBlacklist = false;
};

}  // namespace vuzAnalytics
