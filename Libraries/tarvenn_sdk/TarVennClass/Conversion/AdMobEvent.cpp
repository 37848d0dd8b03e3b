/*
 * Turns each kind of conversion into one event and reports it once the advertising id is known.
 * The public functions at the end differ only in the event they build; all of them go through
 * send, which takes the version texts at once and leaves the rest to a callback. From there the
 * shared client looks up the time, posts the report and tells the caller's callback.
 */
#include "tarvenn_sdk/TarVennClass/Conversion/AdMobEvent.h"

#include <array>
#include <optional>

#include "tarvenn_sdk/TarVennClass/Conversion/AdMobNetWork.h"
#include "tarvenn_sdk/TarVennClass/Conversion/IDFATool.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"

namespace {

// In the order of the enum from 1 to 8, as nameOfType indexes it by type; a name moved here would
// be reported for another type.
constexpr std::array<const char*, 8> kTypeNames = {"first_open",          "in_app_purchase",   "view_item_list",
                                                   "view_item",           "add_to_cart",       "session_start",
                                                   "view_search_results", "ecommerce_purchase"};

bool isStandard(int type) {
    return type >= S2SEVENT_TYPE_FIRST_OPEN && type <= S2SEVENT_TYPE_ECOMMERCE_PURCHASE;
}

/// Waits for the advertising id, then hands the event to the client. The versions are those of the call.
void send(std::string devToken, std::string linkId, AdMobS2SCallback callback, AdMobRequestEvent event) {
    // The version code of the first installed version, not of the running one.
    std::string appVersion = std::to_string(TarvennUserData::getFirstAppVersion());
    std::string osVersion = std::to_string(TarvennPlatform::getAndroidAPIVersion());
    // Captures by value: the id may come after send has returned, when its parameters are gone.
    IDFATool::getInstance()->getIdfa([=](const std::string& advertisingId) {
        AdMobRequestEvent copy = event;
        AdMobNetWork::getInstance(devToken.c_str(), linkId.c_str())
            ->SendAdMobEvent(&copy, appVersion, osVersion, advertisingId, callback);
    });
}

}  // namespace

AdMobRequestEvent::AdMobRequestEvent(int type, const char* name) : _type(type), _name(name ? name : nameOfType(type)) {}

std::string AdMobRequestEvent::nameOfType(int type) {
    // The types start at 1 and the array at 0: type 2 reads entry 1, "in_app_purchase". The range
    // check keeps 0 and 9 from reading outside the array.
    return isStandard(type) ? kTypeNames[type - 1] : "";
}

void AdMobRequestEvent::SetEventType(int type) {
    _type = type;
    // Type 9 leaves the name alone, so a custom name set earlier survives the change of type.
    if (isStandard(type)) _name = nameOfType(type);
}

void AdMobRequestEvent::SetEventName(const char* name) {
    if (name) _name = name;
}

AdMobResponseEvent::AdMobResponseEvent(const char* channel, const char* subchannel, const char* material,
                                       const char* country, float price, int resultType)
    : _channel(channel ? channel : ""),
      _subchannel(subchannel ? subchannel : ""),
      _material(material ? material : ""),
      _country(country ? country : ""),
      _price(price),
      _resultType(resultType) {}

// No value is set here, so type 2 sent this way is reported with a value of 0.0000, and type 9
// with an empty name.
void SendGoogleEvent(std::string devToken, std::string linkId, AdMobS2SCallback callback, int eventType) {
    send(std::move(devToken), std::move(linkId), callback, AdMobRequestEvent(eventType, nullptr));
}

void SendFirstOpenEvent(std::string devToken, std::string linkId, AdMobS2SCallback callback) {
    send(std::move(devToken), std::move(linkId), callback, AdMobRequestEvent(S2SEVENT_TYPE_FIRST_OPEN, nullptr));
}

void SendGoogleEventInAppPurchase(std::string devToken, std::string linkId, AdMobS2SCallback callback, float value) {
    AdMobRequestEvent event(S2SEVENT_TYPE_IN_APP_PURCHASE, nullptr);
    event.SetEventParam1Float(value);
    send(std::move(devToken), std::move(linkId), callback, event);
}

void SendCustomEvent(std::string devToken, std::string linkId, std::string eventName, AdMobS2SCallback callback) {
    send(std::move(devToken), std::move(linkId), callback, AdMobRequestEvent(S2SEVENT_TYPE_CUSTOM, eventName.c_str()));
}
