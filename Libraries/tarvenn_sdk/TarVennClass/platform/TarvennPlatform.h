#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/platform/HandlerSlot.h"
#include "tarvenn_sdk/TarVennClass/platform/PlatformResults.h"

/// The SDK's calls into the Java class "common/platform". When the Java side lacks a method, the call does nothing and
/// gives zero, false or an empty text. Answers that come later arrive through `CallNative`. Any thread may call.
class TarvennPlatform {
public:
    using EventParams = std::map<std::string, base::Json>;

    /// Who waits for which answer. Each answer reaches one handler, once; only the click handler stays.
    struct Handlers {
        HandlerSlot<bool> notificationPermission;
        /// Found, id, title, body, trigger time, repeat interval and state.
        HandlerSlot<bool, const std::string&, const std::string&, const std::string&, long, long, int>
            notificationQuery;
        HandlerSlot<const std::vector<TarvennSDK::Notification>&> allNotifications;
        HandlerSlot<const std::string&, const TarvennSDK::NotificationExtras&> notificationClicked;
        HandlerSlot<int> dialog;
        HandlerSlot<const TarvennSDK::SaveSnapshotResult&> saveSnapshot;
        HandlerSlot<const TarvennSDK::LoadSnapshotResult&> loadSnapshot;
        HandlerSlot<TarvennSDK::ThirdPartyLogInResult> gameServiceLogin;
    };
    using PermissionHandler = decltype(Handlers::notificationPermission)::Handler;
    using NotificationHandler = decltype(Handlers::notificationQuery)::Handler;
    using AllNotificationsHandler = decltype(Handlers::allNotifications)::Handler;
    using ClickHandler = decltype(Handlers::notificationClicked)::Handler;
    using DialogHandler = decltype(Handlers::dialog)::Handler;
    using SaveHandler = decltype(Handlers::saveSnapshot)::Handler;
    using LoadHandler = decltype(Handlers::loadSnapshot)::Handler;
    using LoginHandler = decltype(Handlers::gameServiceLogin)::Handler;

    static TarvennPlatform* getInstance();
    Handlers& handlers() { return _handlers; }

    // The device and the app.
    static int getAndroidAPIVersion();
    static std::string getAndroidVersion();
    static std::string getDeviceResolution();
    static std::string getDeviceName();
    static std::string getPackageName();
    static std::string getIOSBundleId() { return getPackageName(); }
    static int getAppVersion();
    static std::string getCountryCode();
    static std::string getDeviceCountryCode();
    static bool isNetworkAvailable();
    static bool isInstalledApp(const std::string& package);
    static std::string getScreenOrientation();
    static std::string getUserChannel();
    static std::string getUserSubChannel();
    static std::string getSubChannel();
    static std::string getInstallReferrer();
    static int getReferrerMaxLevel();
    static std::string getLocalSharedDeviceId();
    static void requestDeviceId();
    /// In megabytes, as is `getAvailableMemory`.
    static int getTotalMemory();
    static int getAvailableMemory();
    static std::string getHttpUserAgent();
    static std::string getGoogleS2SAgent();
    static int getLocalTimeZoneHour();
    /// Seconds since 1970.
    static long getInstallTime();
    static bool is3rdAppMusicPlaying();

    // The Java side's key-value store. It applies the defaults, so without it every number reads as 0.
    static void setIntForKey(const std::string& key, int value);
    static int getIntForKey(const std::string& key, int defaultValue);
    static void setStringForKey(const std::string& key, const std::string& value);
    static std::string getStringForKey(const std::string& key);
    static void setBoolForKey(const std::string& key, bool value);
    static bool getBoolForKey(const std::string& key);
    static void setLongForKey(const std::string& key, int value);
    static int getLongForKey(const std::string& key, int defaultValue);
    static long getLongForKey(const std::string& key);
    static void convertOldKVData();

    // Analytics and attribution events.
    static void UserDay0Mins20();
    static void UserDay0Mins40();
    static void UserDay0Mins60();
    static void UserDay1Mins120();
    static void UserEvery10Mins();
    static void UserDay1Login();
    static void UserAdWorthGet0005();
    static void UserAdWorthTest11111();
    static void UserAdWorthTest22222();
    static void UserAdWorthTest33333();
    static void UserAdWorthTest44444();
    static void UserAdWorthTest55555();
    static void UserAdWorthChanged(float value);
    static void UserAdWorthEventAllIn1(int kind, float value);
    static void UserAdWorthLogCustomerEvent(const std::string& name, const std::string& params);
    static void UserLogCustomerEvent(const std::string& name, const EventParams& params);
    static void UserLogCustomerEvent(const std::string& name, float value, const EventParams& params);
    static void SendGoogleAnalyticsEventLog(const std::string& name, const std::string& params);
    static void SetGoogleAnalyticsUserID(const std::string& userId);
    static void sendFirebaseOnAdShowEvent(const std::string& first, const std::string& second, const std::string& third,
                                          float value);
    static void sendFacebookIAAEvent(float value);
    static void initTiktokSDK(const std::string& appId, const std::string& ttAppId);
    static void sendTiktokEvent(const std::string& name, float value);
    static void sendAdjustPriceEvent(const std::string& token, float value);
    /// `revenue` is per thousand impressions; the Java side is told the worth of one.
    static void sendAdjustAdRevenue(float revenue, const std::string& first, const std::string& second,
                                    const std::string& third);

    // The retention report.
    static void setReturnIntSpareListForIndex(int index, int value);
    static void handSendReturnRequest();
    static void setReturnLevelType(int levelType);
    static void resetReturnSendDay();

    // Dialogs, prompts and privacy.
    /// Returns at once. `handler` later gets the index of the pressed button, on a thread of the Java side's choice.
    void showDialog(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                    const DialogHandler& handler);
    static void showUpdateGameDialog(const std::string& target, bool isForce);
    static void forceUpdateGame(const std::string& target);
    static void showGDPRPrivacySettings();
    static bool isPrivacySettingsButtonEnabled();
    static bool isAutoStartPermissionNeeded();
    static void showAutoStartPermissionDialog();
    static void openAutoStartSettings();
    static std::string getAutoStartGuideText();

    // Store pages, rating and mail.
    static void showMarket(const std::string& package);
    static void showMarketForTarvenn(const std::string& package);
    static void showSelfMarket();
    static void showEvaluate();
    static void sendMail(const std::string& address, const std::string& subject, const std::string& body);
    static void jumpToAppSettings();

    // Notices to the app.
    static void setLoadingFinished();
    static void setGameLaunchFinished();
    static void setCanShowAdXall();
    static void setMultipleTouchEnabled(bool enabled);
    static void setReturnUserGroup(int group);
    static void setLogMode(bool on);
    static void restartApplication(int value);

    // For a Java side that keeps the engine's settings file.
    static std::string getUserDefaultFilePath();
    static bool prepareReloadUserDefault();
    static void wroteToUserDefaultFileSuccess();
    static void wroteToUserDefaultFileFailed();

    // Remote configuration; `vuzgoogle::VuzGoogleRemoteConfig` is the way in.
    static void remoteConfigFetchAndActivate();
    static std::string getGoogleRemoteConfigString(const std::string& key);
    static bool getGoogleRemoteConfigBool(const std::string& key);
    static long getGoogleRemoteConfigLong(const std::string& key);
    static double getGoogleRemoteConfigDouble(const std::string& key);

    // Saved games and sign-in. An empty snapshot handler leaves the earlier one waiting.
    static void showSavedGameUI();
    void loadSnapshot(const std::string& name, const LoadHandler& handler);
    void saveSnapshot(bool force, const std::string& name, const std::string& description, long number1,
                      const std::string& data, long number2, long number3, const SaveHandler& handler);
    void checkGameServiceLoginStatus(const LoginHandler& handler);
    void tryGameServiceLogin(const LoginHandler& handler);
    void gameServiceLoginCallback(TarvennSDK::ThirdPartyLogInResult result);

    // Local notifications. Times are in seconds.
    void checkNotificationPermission(const PermissionHandler& handler);
    void requestNotificationPermission(const PermissionHandler& handler);
    static void scheduleNotification(const std::string& id, const std::string& title, const std::string& body,
                                     long triggerTime, long repeatInterval,
                                     const TarvennSDK::NotificationExtras& extras);
    static void cancelNotification(const std::string& id);
    static void cancelAllNotifications();
    void queryNotification(const std::string& id, const NotificationHandler& handler);
    void queryAllNotifications(const AllNotificationsHandler& handler);
    void setNotificationClickedCallback(const ClickHandler& handler);

    // These mean something on other platforms only.
    static constexpr int kATTAuthorized = 3;
    static bool isIOSUserAllowATT() { return true; }
    static void requestATTPermission() {}
    static int getATTAuthorizationStatus() { return kATTAuthorized; }
    static std::string getIOSOpenUUID() { return {}; }
    static long getIOSDateForKey(const std::string& /*key*/) { return 0; }
    static void openSafariForMigration(const std::string& /*query*/, const std::string& /*domain*/) {}
    static std::string iosURLEncode(std::string text) { return text; }
    static void logAchieveLevelEvent(const std::string& /*level*/) {}
    static void logRewardAdClickEvent() {}
    static void logRewardAdImpressionEvent() {}
    static void logCustomuzeEvent(const std::string& /*name*/) {}

private:
    TarvennPlatform() = default;

    Handlers _handlers;
};
