#pragma once

#include <map>
#include <string>

#include "tarvenn_sdk/TarVennClass/Conversion/AdMobEvent.h"

namespace engine {
struct HttpResponse;
}

/// The client of the ad platform's server-to-server app-conversion API. For each conversion it first asks a public
/// time-and-IP service (the maker's IP service when that fails) for the device's public IP and the time, hands both to
/// analytics, then posts the conversion with that time and turns the answer into an `AdMobResponseEvent` for the
/// report's own callback. The three hosts are settings of [services] in app.txt; with one unset, the step fails.
/// Main thread only.
class AdMobNetWork {
public:
    /// Which service answered the time lookup.
    enum TimeSource { kPublicTimeService = 0, kMakerIpService = 1 };

    /// The first call fixes the developer token and the link id; later calls reach the same client.
    static AdMobNetWork* getInstance(const char* devToken, const char* linkId);

    /// Copies the event and starts its report.
    void SendAdMobEvent(const AdMobRequestEvent* event, std::string appVersion, std::string osVersion,
                        std::string advertisingId, AdMobS2SCallback callback);

    void GetUnixTimeAndIP(int request);
    void PaseTimeSeverData(const std::string& body, int source, int request);
    /// `unused` is not read.
    void SendS2SRequest(const std::string& url, const std::string& unused, AdMobS2SCallback callback, int request);

    /// The code of a country's name as the table writes it; empty for a name it lacks.
    static std::string countryCodeOf(const std::string& name);
    /// Reads a conversion answer; failures carry their error text.
    static AdMobResponseEvent readAnswer(const engine::HttpResponse& response);

    size_t pendingReports() const { return _pending.size(); }

private:
    /// A report between its start and its conversion request.
    struct Pending {
        AdMobRequestEvent event;
        std::string appVersion;
        std::string osVersion;
        std::string advertisingId;
        AdMobS2SCallback callback = nullptr;
    };

    AdMobNetWork(const char* devToken, const char* linkId);

    void _askMakerIpService(int request);
    /// Neither service told the time: the report ends with "[err 5]: ip time".
    void _failTimeLookup(int request);
    std::string _conversionUrl(const Pending& report, int64_t time) const;

    std::string _devToken;
    std::string _linkId;
    int _requestCount = 0;
    std::map<int, Pending> _pending;
    const std::string _idType = "advertisingid";
};
