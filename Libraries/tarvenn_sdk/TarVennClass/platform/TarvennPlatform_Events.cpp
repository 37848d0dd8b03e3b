/*
 * Reports analytics and attribution events to the Java side and passes the retention report's
 * settings on to `TarvennRetained`. An event method is a single call of `java::kPlatform` that
 * returns nothing, so a caller learns nothing about delivery. Two methods first turn their
 * parameter map into JSON text, and one rescales its revenue. The retention methods at the end
 * stay in native code and share the state of the `TarvennRetained` singleton.
 */
#include "java/Class.h"
#include "tarvenn_sdk/TarVennClass/Retained/TarvennRetained.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

using java::kPlatform;

// The Java name carries an `Event` prefix that the native one lacks. A string that matches no Java
// method loses the event silently, so both sides have to be renamed together.
void TarvennPlatform::UserDay0Mins20() {
    kPlatform.call("EventUserDay0Mins20");
}

void TarvennPlatform::UserDay0Mins40() {
    kPlatform.call("EventUserDay0Mins40");
}

void TarvennPlatform::UserDay0Mins60() {
    kPlatform.call("EventUserDay0Mins60");
}

void TarvennPlatform::UserDay1Mins120() {
    kPlatform.call("EventUserDay1Mins120");
}

void TarvennPlatform::UserEvery10Mins() {
    kPlatform.call("EventUserEvery10Mins");
}

void TarvennPlatform::UserDay1Login() {
    kPlatform.call("EventUserDay1Login");
}

void TarvennPlatform::UserAdWorthGet0005() {
    kPlatform.call("EventUserAdWorthGet0005");
}

// From here to `UserAdWorthTest55555` the Java names begin with `sendEvent`, not `Event` as above.
void TarvennPlatform::UserAdWorthTest11111() {
    kPlatform.call("sendEventUserAdWorthTest11111");
}

void TarvennPlatform::UserAdWorthTest22222() {
    kPlatform.call("sendEventUserAdWorthTest22222");
}

void TarvennPlatform::UserAdWorthTest33333() {
    kPlatform.call("sendEventUserAdWorthTest33333");
}

void TarvennPlatform::UserAdWorthTest44444() {
    kPlatform.call("sendEventUserAdWorthTest44444");
}

void TarvennPlatform::UserAdWorthTest55555() {
    kPlatform.call("sendEventUserAdWorthTest55555");
}

void TarvennPlatform::UserAdWorthChanged(float value) {
    kPlatform.call("EventUserAdWorthChanged", value);
}

void TarvennPlatform::UserAdWorthEventAllIn1(int kind, float value) {
    kPlatform.call("EventUserAdWorthEventAllIn1", kind, value);
}

void TarvennPlatform::UserAdWorthLogCustomerEvent(const std::string& name, const std::string& params) {
    kPlatform.call("EventUserAdWorthLogCustomerEvent", name, params);
}

// The parameters go to the Java side in the spaced layout, keys in byte order: {"a": "x", "b": 1}.
void TarvennPlatform::UserLogCustomerEvent(const std::string& name, const EventParams& params) {
    kPlatform.call("EventUserLogCustomerEvent", name, base::Json(params).dump(base::Json::Style::Spaced));
}

// The extra `value` selects this overload, and with it a different Java method from the one the
// two-argument form calls. The parameters take the same JSON form, and an empty map is still sent,
// as an empty object.
void TarvennPlatform::UserLogCustomerEvent(const std::string& name, float value, const EventParams& params) {
    kPlatform.call("logFacebookCustomEvent", name, value, base::Json(params).dump(base::Json::Style::Spaced));
}

void TarvennPlatform::SendGoogleAnalyticsEventLog(const std::string& name, const std::string& params) {
    kPlatform.call("SendGoogleAnalyticsEventLog", name, params);
}

void TarvennPlatform::SetGoogleAnalyticsUserID(const std::string& userId) {
    kPlatform.call("SetGoogleAnalyticsUserID", userId);
}

void TarvennPlatform::sendFirebaseOnAdShowEvent(const std::string& first, const std::string& second,
                                                const std::string& third, float value) {
    // The Java name does not mention Firebase, so a search for the native name will not find it.
    kPlatform.call("sendOnAdShowEvent", first, second, third, value);
}

void TarvennPlatform::sendFacebookIAAEvent(float value) {
    kPlatform.call("sendFacebookIAAEvent", value);
}

void TarvennPlatform::initTiktokSDK(const std::string& appId, const std::string& ttAppId) {
    kPlatform.call("initTiktokSDK", appId, ttAppId);
}

void TarvennPlatform::sendTiktokEvent(const std::string& name, float value) {
    kPlatform.call("sendTiktokEvent", name, value);
}

// The token goes first and picks the event; the Java method has another name than this one.
void TarvennPlatform::sendAdjustPriceEvent(const std::string& token, float value) {
    kPlatform.call("sendAdjustAWEEvent", token, value);
}

void TarvennPlatform::sendAdjustAdRevenue(float revenue, const std::string& first, const std::string& second,
                                          const std::string& third) {
    constexpr float kImpressionsPerPrice = 1000;
    // Dividing by 1000 turns the price of a thousand impressions into the worth of one: 2.5 is
    // sent as 0.0025. A caller must not divide beforehand, or the worth shrinks twice.
    kPlatform.call("sendAdjustAdRevenue", revenue / kImpressionsPerPrice, first, second, third);
}

void TarvennPlatform::setReturnIntSpareListForIndex(int index, int value) {
    TarvennRetained::getInstance()->setIntSpare(index, value);
}

// The send day is reset before the request, so `handSendRequest` runs on the state that the reset
// leaves behind. Swapping the two lines would let it see the old day.
void TarvennPlatform::handSendReturnRequest() {
    resetReturnSendDay();
    TarvennRetained::getInstance()->handSendRequest();
}

void TarvennPlatform::setReturnLevelType(int levelType) {
    TarvennRetained::getInstance()->setLevelType(levelType);
}

// Also the first step of `handSendReturnRequest`; called alone, it resets the day without asking
// for a report.
void TarvennPlatform::resetReturnSendDay() {
    TarvennRetained::getInstance()->resetSendDay();
}
