#pragma once

#include <string>

/// The standard conversion events of the app-conversion reports; 9 is a custom event with a name of its own.
enum S2SEVENT_TYPE : int {
    S2SEVENT_TYPE_NONE = 0,
    S2SEVENT_TYPE_FIRST_OPEN = 1,
    S2SEVENT_TYPE_IN_APP_PURCHASE = 2,
    S2SEVENT_TYPE_VIEW_ITEM_LIST = 3,
    S2SEVENT_TYPE_VIEW_ITEM = 4,
    S2SEVENT_TYPE_ADD_TO_CART = 5,
    S2SEVENT_TYPE_SESSION_START = 6,
    S2SEVENT_TYPE_VIEW_SEARCH_RESULTS = 7,
    S2SEVENT_TYPE_ECOMMERCE_PURCHASE = 8,
    S2SEVENT_TYPE_CUSTOM = 9,
};

/// The outcome of an app-conversion report.
enum S2SRESULT_TYPE : int {
    /// The answer names the campaign that brought the install.
    S2SRESULT_TYPE_ATTRIBUTED = 0,
    S2SRESULT_TYPE_NOT_ATTRIBUTED = 1,
    S2SRESULT_TYPE_FAILED = 2,
};

/// One conversion to report.
class AdMobRequestEvent {
public:
    AdMobRequestEvent() = default;
    /// A null name takes the type's own name.
    AdMobRequestEvent(int type, const char* name);

    int GetEventType() const { return _type; }
    std::string GetEventName() const { return _name; }
    float GetEventParam1Float() const { return _value; }

    /// A standard type also sets its name.
    void SetEventType(int type);
    /// Null is ignored.
    void SetEventName(const char* name);
    /// The purchase value in US dollars.
    void SetEventParam1Float(float value) { _value = value; }

    /// "first_open" and the like for 1 to 8, empty for any other type.
    static std::string nameOfType(int type);

private:
    int _type = S2SEVENT_TYPE_NONE;
    std::string _name;
    float _value = 0;
};

/// The answer to one report. A failure carries only its error text, which begins "[err " and a digit.
class AdMobResponseEvent {
public:
    /// Null texts stay empty.
    AdMobResponseEvent(const char* channel, const char* subchannel, const char* material, const char* country,
                       float price, int resultType);

    std::string GetChannel() const { return _channel; }
    std::string GetSubchannel() const { return _subchannel; }
    std::string GetMaterial() const { return _material; }
    /// A two-letter code, or empty.
    std::string GetCountry() const { return _country; }
    std::string GetErrorMsg() const { return _errorMsg; }
    float GetPrice() const { return _price; }
    int GetResultType() const { return _resultType; }

    void SetErrorMsg(const std::string& text) { _errorMsg = text; }

private:
    std::string _channel;
    std::string _subchannel;
    std::string _material;
    std::string _country;
    float _price = 0;
    int _resultType = S2SRESULT_TYPE_FAILED;
    std::string _errorMsg;
};

/// Told of the answer; the response lives only for the call. Null means nobody is told.
using AdMobS2SCallback = void (*)(AdMobResponseEvent* response);

// The four reports. Each waits until the advertising id is known; with no id, nothing is sent and nobody is told.
void SendGoogleEvent(std::string devToken, std::string linkId, AdMobS2SCallback callback, int eventType);
void SendFirstOpenEvent(std::string devToken, std::string linkId, AdMobS2SCallback callback);
void SendGoogleEventInAppPurchase(std::string devToken, std::string linkId, AdMobS2SCallback callback, float value);
void SendCustomEvent(std::string devToken, std::string linkId, std::string eventName, AdMobS2SCallback callback);
