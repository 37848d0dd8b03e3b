#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

/// A "session" event: the app was started, or the install was just attributed.
struct SessionEvent_st {
    std::string advertisingId;
    int trackingEnabled = 1;
    std::string platform;
    std::string storeId;
    long eventSecond = 0;
    long installSecond = 0;
    int conversionAttributed = 1;
};

/// An "ad_revenue" event: the revenue of a window of at least 300 s, in US dollars.
struct PurchaseEvent_st {
    std::string advertisingId;
    int trackingEnabled = 1;
    std::string platform;
    std::string storeId;
    float revenue = 0;
    std::string currency;
    long eventSecond = 0;
    long installSecond = 0;
    int conversionAttributed = 1;
};

/// Reports secondary conversions to Unity Ads: "session" events and "ad_revenue" events. Nothing is sent until the
/// attribution gateway has given the campaign, gamer and game ids. For installs from the channel "unityads" each event
/// is stored first and dropped only once the endpoint answers 200, so that failures and restarts lose none. The
/// endpoint's host is the setting "unity_ads" of [services] in app.txt. Main thread only.
class UnityEventManager {
public:
    static UnityEventManager* GetUnityEventManager();

    void SaveActData(const std::string& campaignId, const std::string& gamerId, const std::string& gameId);
    /// A "session" event now, with the stored advertising id.
    void SendSessionEventByAuto();
    /// `userData` is not used.
    void SendSessionEvent(const SessionEvent_st* event, void* userData);
    void SendAdRevenueEvent(const PurchaseEvent_st* event, void* userData);
    std::string FormatSessionUrl(const SessionEvent_st* event) const;
    std::string FormatAdRevenueUrl(const PurchaseEvent_st* event) const;

    /// Sends every stored "session" event that is not under way.
    void scanUnityEventLogSend();
    /// (Re)starts the revenue timer; nothing while the manager has not been made.
    static void scanUnityEventRevenue();
    /// Adds an ad's eCPM figure: a thousandth of it is the impression's revenue.
    void UnityPurchaseEventCountEcpm(float value);

    void setNewEventRecordSession(const std::string& second);
    void setNewEventRecordAdRevenue(long second, float revenue);
    void readUnityEventRecordSession();
    void readUnityEventRecordAdRevenue();
    void saveUnityEventRecordSession() const;
    void saveUnityEventRecordAdRevenue() const;
    void deleteRecordAboutSession(const std::string& second);
    void deleteRecordAboutAdRevenue(long second);
    void deleteSessionSendingRecord(const std::string& second);
    void deleteAdRevenueSendingRecord(long second);

    /// Where this reporter and the attribution requests log; the lines go nowhere.
    static void UnityS2SSendLog(const std::string& text);

    const std::vector<std::string>& getSessionRecords() const { return _sessionRecords; }
    const std::map<long, float>& getAdRevenueRecords() const { return _revenueRecords; }
    float getRevenueSum() const { return _revenueSum; }

private:
    UnityEventManager();

    void _onRevenueTick(float dt);
    SessionEvent_st _sessionEvent(long second) const;
    bool _hasIds() const { return !_campaignId.empty() && !_gamerId.empty() && !_gameId.empty(); }
    /// The query items that both kinds share, from "tracking_enabled" to "store_id", or from "ts" to the end.
    std::string _head(const std::string& advertisingId, int trackingEnabled, const std::string& platform,
                      const std::string& storeId) const;
    std::string _tail(long eventSecond, long installSecond, int conversionAttributed) const;

    int64_t _rollUpSecond = 0;
    float _revenueSum = 0;
    std::string _baseUrl;
    std::string _campaignId;
    std::string _gamerId;
    std::string _gameId;
    std::map<long, float> _revenueRecords;
    std::vector<std::string> _sessionRecords;
    std::vector<long> _revenueInFlight;
    std::vector<std::string> _sessionInFlight;
};

/// Decimal for integers; six significant digits in the general format for a float (1.25e-05).
template <typename T>
std::string to_string_unityonly(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <typename T>
std::string to_string_with_precision(T value, int precision) {
    std::ostringstream out;
    out.precision(precision);
    out << value;
    return out.str();
}
