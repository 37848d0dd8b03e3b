#pragma once

#include <string>

/// Small platform services for the game's screens, from the Java class "org/utils/lib/NativeUtils".
namespace NativeUtils {

void ShowMoreApp();
void submitScore(int board, int score);
/// True when the Java side cannot say, unlike `TarvennPlatform::isNetworkAvailable`.
bool IsNetwork();
void ShowAdDeclare();
void ShowOtherShare();
/// Adds a line to the crash reporter's log.
void buglyLog(const std::string& text);
/// In percent. The Java side is asked once per process.
int getSystemFontScale();
/// In megabytes.
int getTotalMemory();
/// Opens the feedback mail.
void sendEmail();

// These mean something on other platforms only.
inline bool isIphoneX() {
    return false;
}
inline int getTopSafeArea() {
    return 0;
}
inline int getBottomSafeArea() {
    return 0;
}
inline bool IsMaxVersion() {
    return true;
}
inline long getSecondsFromLocalTimeZone(long /*time*/) {
    return 0;
}
inline void clearUserDefault() {}
inline bool createDirectory(const std::string& /*path*/) {
    return false;
}
inline void deleteFile(const std::string& /*path*/) {}
inline void callAppPermissionsSetting() {}
inline bool isAllowPushNotifications() {
    return true;
}
inline void registerAPNS() {}
inline void cancelAllPendingNotificationWithKey() {}
inline void setPaymentWaitingHiddenStatus(bool /*hidden*/) {}
inline void showMsgBox(const std::string& /*title*/, const std::string& /*message*/) {}
inline void buglySetUserValue(const std::string& /*key*/, const std::string& /*value*/) {}
inline void copy2pasteboard(const std::string& /*text*/) {}
inline void buglyLogWarn(const std::string& /*text*/) {}

}  // namespace NativeUtils
