/*
 * Answers questions about the device, the app and the Java side's key-value store, with one call
 * into `java::kPlatform` per request. The template argument of `call` names the type wanted back,
 * and the quoted text has to match the name of the Java method. These methods cache nothing, so a
 * repeated question goes to Java again. The one object kept is the singleton, whose handler slots
 * link later answers to the callers that wait for them.
 */
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "java/Class.h"

using java::kPlatform;

// The local static is initialised once even when several threads arrive together. The object is
// never deleted, so an answer from a Java thread during process exit still finds its slots.
TarvennPlatform* TarvennPlatform::getInstance() {
    static auto* instance = new TarvennPlatform;
    return instance;
}

int TarvennPlatform::getAndroidAPIVersion() {
    return kPlatform.call<int>("getAndroidAPIVersion");
}

std::string TarvennPlatform::getAndroidVersion() {
    return kPlatform.call<std::string>("getAndroidVersion");
}

std::string TarvennPlatform::getDeviceResolution() {
    return kPlatform.call<std::string>("getDeviceResolution");
}

std::string TarvennPlatform::getDeviceName() {
    return kPlatform.call<std::string>("getDeviceName");
}

std::string TarvennPlatform::getPackageName() {
    return kPlatform.call<std::string>("getPackageName");
}

int TarvennPlatform::getAppVersion() {
    return kPlatform.call<int>("getAppVersion");
}

std::string TarvennPlatform::getCountryCode() {
    return kPlatform.call<std::string>("getCountryCode");
}

std::string TarvennPlatform::getDeviceCountryCode() {
    return kPlatform.call<std::string>("getDeviceCountryCode");
}

bool TarvennPlatform::isNetworkAvailable() {
    return kPlatform.call<bool>("isNetworkAvailable");
}

bool TarvennPlatform::isInstalledApp(const std::string& package) {
    return kPlatform.call<bool>("isInstalledApp", package);
}

std::string TarvennPlatform::getScreenOrientation() {
    return kPlatform.call<std::string>("getScreenOrientation");
}

std::string TarvennPlatform::getUserChannel() {
    return kPlatform.call<std::string>("getUserChannel");
}

std::string TarvennPlatform::getUserSubChannel() {
    return kPlatform.call<std::string>("getUserSubChannel");
}

std::string TarvennPlatform::getSubChannel() {
    return kPlatform.call<std::string>("getSubChannel");
}

std::string TarvennPlatform::getInstallReferrer() {
    return kPlatform.call<std::string>("getInstallReferrer");
}

int TarvennPlatform::getReferrerMaxLevel() {
    return kPlatform.call<int>("getReferrerMaxLevel");
}

std::string TarvennPlatform::getLocalSharedDeviceId() {
    return kPlatform.call<std::string>("getLocalSharedDeviceId");
}

// Only starts the request: this call returns no id, and no handler is stored for one.
void TarvennPlatform::requestDeviceId() {
    kPlatform.call("requestDeviceId");
}

// Asks a different Java class and method than `NativeUtils::getTotalMemory`, so the two need not
// agree.
int TarvennPlatform::getTotalMemory() {
    return kPlatform.call<int>("getTotalMemory");
}

int TarvennPlatform::getAvailableMemory() {
    return kPlatform.call<int>("getAvailableMemory");
}

std::string TarvennPlatform::getHttpUserAgent() {
    return kPlatform.call<std::string>("getHttpUserAgent");
}

std::string TarvennPlatform::getGoogleS2SAgent() {
    return kPlatform.call<std::string>("getGoogleS2SAgent");
}

int TarvennPlatform::getLocalTimeZoneHour() {
    return kPlatform.call<int>("getLocalTimeZoneHour");
}

// The platform answers with a double, which may carry a fraction: 1700000000.9 becomes 1700000000.
long TarvennPlatform::getInstallTime() {
    // Cut toward zero, but defined for whatever the platform answers: a NaN reads as 0, and a time beyond a long
    // stops at its end, where a bare cast was undefined.
    return base::truncate<long>(kPlatform.call<double>("getInstallTime"));
}

bool TarvennPlatform::is3rdAppMusicPlaying() {
    return kPlatform.call<bool>("is3rdAppMusicPlaying");
}

void TarvennPlatform::setIntForKey(const std::string& key, int value) {
    kPlatform.call("setIntForKey", key, value);
}

// The default travels to Java with the key and is not applied here.
int TarvennPlatform::getIntForKey(const std::string& key, int defaultValue) {
    return kPlatform.call<int>("getIntForKey", key, defaultValue);
}

void TarvennPlatform::setStringForKey(const std::string& key, const std::string& value) {
    kPlatform.call("setStringForKey", key, value);
}

// There is no default to pass, so what an absent key reads as is the Java side's decision.
std::string TarvennPlatform::getStringForKey(const std::string& key) {
    return kPlatform.call<std::string>("getStringForKey", key);
}

void TarvennPlatform::setBoolForKey(const std::string& key, bool value) {
    kPlatform.call("setBoolForKey", key, value);
}

bool TarvennPlatform::getBoolForKey(const std::string& key) {
    return kPlatform.call<bool>("getBoolForKey", key);
}

// Despite the name, the value is an int here and is handed to Java as one.
void TarvennPlatform::setLongForKey(const std::string& key, int value) {
    kPlatform.call("setLongForKey", key, value);
}

// Two arguments and an int result set this apart from the one-argument overload below, which asks
// for a 64-bit result under the same Java name.
int TarvennPlatform::getLongForKey(const std::string& key, int defaultValue) {
    return kPlatform.call<int>("getLongForKey", key, defaultValue);
}

long TarvennPlatform::getLongForKey(const std::string& key) {
    // `int64_t` has the width of a Java long on every ABI, whereas the width of `long` differs
    // between 32-bit and 64-bit Android.
    return kPlatform.call<int64_t>("getLongForKey", key);
}

void TarvennPlatform::convertOldKVData() {
    // The Java side writes into the settings store, so that must exist first.
    engine::UserDefault::getInstance();
    kPlatform.call("convertOldKVData");
}
