/*
 * Runs the platform's dialogs, store pages, settings, remote configuration, saved games, sign-in
 * and local notifications through `java::kPlatform`. Requests that are answered later follow one
 * pattern: the handler goes into its slot in `_handlers` first, and only then is Java called. The
 * order matters because the answer may come from another thread before the call has returned. A
 * slot holds one handler, so a second request of the same kind takes the place of one still
 * waiting. Opening a store page has a step of its own first, which pauses the game-resume ad
 * condition.
 */
#include "java/Class.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConditionGameResume.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

using java::kPlatform;

namespace {

// Checked against the size of the list in `showDialog`: 0 to 3 buttons pass, 4 do not.
constexpr size_t kMaxDialogButtons = 3;

/// Coming back from a store page must not count as an ordinary return to the game.
void leaveForStore() {
    // Has to run before the Java call that opens the store, so that the pause is in place by the
    // time the game is left.
    ad::AdConditionGameResume::shared()->pauseBySDK();
}

}  // namespace

void TarvennPlatform::showDialog(const std::string& title, const std::string& message,
                                 const std::vector<std::string>& buttons, const DialogHandler& handler) {
    TRASSERT(buttons.size() <= kMaxDialogButtons, "原生弹窗框按钮数量不能超过3个");
    // The type list spells the signature of the call below: no result, two texts and a list of
    // texts. Change both together. Without such a Java method the new handler is neither stored
    // nor called, and one stored earlier stays in place.
    if (!kPlatform.has<void, std::string, std::string, java::Strings>("showDialog")) return;
    // Replaces the handler of a dialog that is still unanswered; that handler is then never
    // called.
    _handlers.dialog.store(handler);
    kPlatform.call("showDialog", title, message, buttons);
}

void TarvennPlatform::showUpdateGameDialog(const std::string& target, bool isForce) {
    kPlatform.call("showUpdateGameDialog", target, isForce);
}

void TarvennPlatform::forceUpdateGame(const std::string& target) {
    kPlatform.call("forceUpdateGame", target);
}

void TarvennPlatform::showGDPRPrivacySettings() {
    kPlatform.call("showPrivacySettings");
}

bool TarvennPlatform::isPrivacySettingsButtonEnabled() {
    return kPlatform.call<bool>("isPrivacySettingsButtonEnabled");
}

bool TarvennPlatform::isAutoStartPermissionNeeded() {
    return kPlatform.call<bool>("isAutoStartPermissionNeeded");
}

void TarvennPlatform::showAutoStartPermissionDialog() {
    kPlatform.call("showAutoStartPermissionDialog");
}

void TarvennPlatform::openAutoStartSettings() {
    kPlatform.call("openAutoStartSettings");
}

std::string TarvennPlatform::getAutoStartGuideText() {
    // The built-in text stands in only when the call gives no answer; an empty text from Java is
    // returned as it is.
    return kPlatform.tryCall<std::string>("getAutoStartGuideText").value_or("请在系统设置中允许应用自启动");
}

// The two other `Market` methods keep this same order: pause first, then open the page.
void TarvennPlatform::showMarket(const std::string& package) {
    leaveForStore();
    kPlatform.call("showMarket", package);
}

void TarvennPlatform::showMarketForTarvenn(const std::string& package) {
    leaveForStore();
    kPlatform.call("showMarketForTarvenn", package);
}

void TarvennPlatform::showSelfMarket() {
    leaveForStore();
    kPlatform.call("showSelfMarket");
}

void TarvennPlatform::showEvaluate() {
    kPlatform.call("showEvaluate");
}

void TarvennPlatform::sendMail(const std::string& address, const std::string& subject, const std::string& body) {
    kPlatform.call("sendMail", address, subject, body);
}

void TarvennPlatform::jumpToAppSettings() {
    kPlatform.call("jumpToAppSettings");
}

void TarvennPlatform::setLoadingFinished() {
    kPlatform.call("setLoadingFinished");
}

void TarvennPlatform::setGameLaunchFinished() {
    kPlatform.call("setGameLaunchFinished");
}

void TarvennPlatform::setCanShowAdXall() {
    kPlatform.call("setCanShowAdXall");
}

void TarvennPlatform::setMultipleTouchEnabled(bool enabled) {
    kPlatform.call("setMultipleTouchEnabled", enabled);
}

void TarvennPlatform::setReturnUserGroup(int group) {
    kPlatform.call("setReturnUserGroup", group);
}

void TarvennPlatform::setLogMode(bool on) {
    kPlatform.call("setLogMode", on);
}

void TarvennPlatform::restartApplication(int value) {
    kPlatform.call("restartApplication", value);
}

std::string TarvennPlatform::getUserDefaultFilePath() {
    return kPlatform.call<std::string>("getUserDefaultFilePath");
}

bool TarvennPlatform::prepareReloadUserDefault() {
    return kPlatform.call<bool>("prepareReloadUserDefault");
}

void TarvennPlatform::wroteToUserDefaultFileSuccess() {
    kPlatform.call("wroteToUserDefaultFileSuccess");
}

void TarvennPlatform::wroteToUserDefaultFileFailed() {
    kPlatform.call("wroteToUserDefaultFileFailed");
}

void TarvennPlatform::remoteConfigFetchAndActivate() {
    kPlatform.call("remoteConfigFetchAndActivate");
}

std::string TarvennPlatform::getGoogleRemoteConfigString(const std::string& key) {
    return kPlatform.call<std::string>("getGoogleRemoteConfigString", key);
}

bool TarvennPlatform::getGoogleRemoteConfigBool(const std::string& key) {
    return kPlatform.call<bool>("getGoogleRemoteConfigBool", key);
}

long TarvennPlatform::getGoogleRemoteConfigLong(const std::string& key) {
    // Requested as `int64_t` to match the 64-bit Java long, as in the one-argument
    // `getLongForKey`.
    return kPlatform.call<int64_t>("getGoogleRemoteConfigLong", key);
}

// The value comes back as the platform holds it. Cutting it to a whole number on the way, as a cast through a 64-bit
// integer would (2.75 read as 2), loses what a remote double is for; whole numbers have getGoogleRemoteConfigLong.
double TarvennPlatform::getGoogleRemoteConfigDouble(const std::string& key) {
    return kPlatform.call<double>("getGoogleRemoteConfigDouble", key);
}

void TarvennPlatform::showSavedGameUI() {
    kPlatform.call("showSavedGameUI");
}

void TarvennPlatform::loadSnapshot(const std::string& name, const LoadHandler& handler) {
    // Storing an empty handler would wipe the one that waits for an earlier load, hence the test.
    // The snapshot is requested either way.
    if (handler) _handlers.loadSnapshot.store(handler);
    kPlatform.call("loadDefaultSnapshot", name);
}

void TarvennPlatform::saveSnapshot(bool force, const std::string& name, const std::string& description, long number1,
                                   const std::string& data, long number2, long number3, const SaveHandler& handler) {
    if (handler) _handlers.saveSnapshot.store(handler);
    // `force` only picks the Java method; both take the same arguments. The data moves to the end
    // of the list and goes as a byte array, because it may hold zero bytes or sequences that are
    // not valid text and would not survive as a Java string.
    kPlatform.call(force ? "forceSaveSnapshot" : "saveSnapshot", name, description, number1, number2, number3,
                   java::Bytes(data.begin(), data.end()));
}

// Shares its slot with `tryGameServiceLogin`, so whichever is called last gets the next answer.
// There is no test for an empty handler here: passing one clears the slot, unlike in the snapshot
// methods.
void TarvennPlatform::checkGameServiceLoginStatus(const LoginHandler& handler) {
    _handlers.gameServiceLogin.store(handler);
    kPlatform.call("checkGameServiceLoginStatus");
}

void TarvennPlatform::tryGameServiceLogin(const LoginHandler& handler) {
    _handlers.gameServiceLogin.store(handler);
    kPlatform.call("tryGameServiceLogin");
}

void TarvennPlatform::gameServiceLoginCallback(TarvennSDK::ThirdPartyLogInResult result) {
    // The slot is emptied before the handler runs, so the handler may call `tryGameServiceLogin`
    // and store a new one. A second result without a new request finds the slot empty and is
    // ignored.
    _handlers.gameServiceLogin.deliverOnce(std::move(result));
}

// Checking and requesting wait in the same slot. If a request follows before the check is
// answered, the check's handler is dropped and the first answer goes to the request's handler.
void TarvennPlatform::checkNotificationPermission(const PermissionHandler& handler) {
    _handlers.notificationPermission.store(handler);
    kPlatform.call("checkNotificationPermission");
}

void TarvennPlatform::requestNotificationPermission(const PermissionHandler& handler) {
    _handlers.notificationPermission.store(handler);
    kPlatform.call("requestNotificationPermission");
}

void TarvennPlatform::scheduleNotification(const std::string& id, const std::string& title, const std::string& body,
                                           long triggerTime, long repeatInterval,
                                           const TarvennSDK::NotificationExtras& extras) {
    // Java counts in milliseconds: a repeat interval of 90 seconds is sent as 90000, and 0 stays
    // 0. Callers pass seconds and must not convert beforehand.
    kPlatform.call("scheduleNotification", id, title, body, triggerTime * TarvennSDK::kMillisPerSecond,
                   repeatInterval * TarvennSDK::kMillisPerSecond, extras);
}

void TarvennPlatform::cancelNotification(const std::string& id) {
    kPlatform.call("cancelNotification", id);
}

void TarvennPlatform::cancelAllNotifications() {
    kPlatform.call("cancelAllNotifications");
}

// The id is not kept with the handler. When two queries overlap, the first answer goes to the
// later handler, whichever id it is about.
void TarvennPlatform::queryNotification(const std::string& id, const NotificationHandler& handler) {
    _handlers.notificationQuery.store(handler);
    kPlatform.call("queryNotification", id);
}

void TarvennPlatform::queryAllNotifications(const AllNotificationsHandler& handler) {
    _handlers.allNotifications.store(handler);
    kPlatform.call("queryAllNotifications");
}

// Makes no Java call, since clicks arrive unasked. Setting a handler replaces the previous one,
// and an empty handler leaves later clicks without a receiver.
void TarvennPlatform::setNotificationClickedCallback(const ClickHandler& handler) {
    _handlers.notificationClicked.store(handler);
}
