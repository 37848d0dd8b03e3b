#pragma once

#include "tarvenn_sdk/TarVennClass/platform/PlatformResults.h"

/// What the Java side calls, from any of its threads: the native methods of `common.CallNative`, with their arguments
/// already converted. Times are in milliseconds.
namespace CallNative {

// These do their work on the calling thread.
bool nativeIsTarvennHasDeviceId();
bool nativeIsHasTarvennInterstitialAd(const std::string& position);
void nativeDialogCallBack(int button);
void nativeSaveSnapshotResult(const TarvennSDK::SaveSnapshotResult& result);
void nativeLoadSnapshotResult(const TarvennSDK::LoadSnapshotResult& result);

// These return at once; their work is done on the main thread, in the order of the calls.
void nativeTarvennRequestInterstitialAdMapCallback(std::string deviceId);
void nativeTarvennInterstitialAdCallback(std::string text);
/// Dispatches the custom event `name`, whose user data points to `message`. Dropped while the game has no view.
void nativeSendMessage2Cpp(std::string name, std::string message);
void nativeRemoteConfigFetchComplete();
void nativeGameServiceLoginStatus(bool isLoggedIn, std::string message);
void nativeNotificationPermissionResult(bool granted);
void nativeQueryNotificationResult(bool found, TarvennSDK::Notification notification);
void nativeQueryAllNotificationsResult(std::vector<TarvennSDK::Notification> notifications);
void nativeOnNotificationClicked(std::string id, TarvennSDK::NotificationExtras extras);

}  // namespace CallNative
