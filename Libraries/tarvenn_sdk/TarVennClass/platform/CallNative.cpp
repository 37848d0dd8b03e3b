#include "tarvenn_sdk/TarVennClass/platform/CallNative.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAdController.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennIconAdController.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennTableViewAdController.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/core/VuzGoogleRemoteConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace CallNative {
namespace {

using TarvennSDK::Notification;

TarvennPlatform::Handlers& handlers() {
    return TarvennPlatform::getInstance()->handlers();
}

void onMainThread(std::function<void()> task) {
    engine::Scheduler::getInstance()->post(std::move(task));
}

void convertToSeconds(Notification& notification) {
    auto& [id, title, body, triggerTime, repeatInterval, state] = notification;
    triggerTime /= TarvennSDK::kMillisPerSecond;
    repeatInterval /= TarvennSDK::kMillisPerSecond;
}

}  // namespace

bool nativeIsTarvennHasDeviceId() {
    return !TarvennFile::getInstance()->getDeviceId().empty();
}

bool nativeIsHasTarvennInterstitialAd(const std::string& position) {
    // Answered on the Java thread: the house-ad lists take their lock.
    return TarvennAdController::getInstance()->isHasAd(position);
}

void nativeDialogCallBack(int button) {
    handlers().dialog.deliverOnce(button);
}

void nativeSaveSnapshotResult(const TarvennSDK::SaveSnapshotResult& result) {
    handlers().saveSnapshot.deliverOnce(result);
}

void nativeLoadSnapshotResult(const TarvennSDK::LoadSnapshotResult& result) {
    handlers().loadSnapshot.deliverOnce(result);
}

void nativeTarvennRequestInterstitialAdMapCallback(std::string deviceId) {
    onMainThread([deviceId = std::move(deviceId)] {
        TarvennAdController::getInstance()->firstRequestAdMap(deviceId);
        TarvennIconAdController::getInstance()->firstRequestAd(deviceId);
        TarvennTableViewAdController::getInstance()->firstRequestAd(deviceId);
    });
}

void nativeTarvennInterstitialAdCallback(std::string text) {
    onMainThread([text = std::move(text)] {
        if (auto* delegate = TarvennSdk::getInstance()->getTarvennDelegate())
            delegate->tarvennInterstitialAdCallback(text);
    });
}

void nativeSendMessage2Cpp(std::string name, std::string message) {
    onMainThread([name = std::move(name), message = std::move(message)]() mutable {
        if (engine::Director::getInstance()->hasScreen())
            engine::EventDispatcher::getInstance()->dispatch(name, &message);
    });
}

void nativeRemoteConfigFetchComplete() {
    onMainThread([] { vuzgoogle::VuzGoogleRemoteConfig::getInstance()->callbackWithFetchActiveFinished(); });
}

void nativeGameServiceLoginStatus(bool isLoggedIn, std::string message) {
    onMainThread([isLoggedIn, message = std::move(message)] {
        TarvennPlatform::getInstance()->gameServiceLoginCallback({isLoggedIn, message});
    });
}

void nativeNotificationPermissionResult(bool granted) {
    onMainThread([granted] { handlers().notificationPermission.deliverOnce(granted); });
}

void nativeQueryNotificationResult(bool found, Notification notification) {
    convertToSeconds(notification);
    onMainThread([found, notification = std::move(notification)] {
        std::apply([found](const auto&... fields) { handlers().notificationQuery.deliverOnce(found, fields...); },
                   notification);
    });
}

void nativeQueryAllNotificationsResult(std::vector<Notification> notifications) {
    for (Notification& notification : notifications) convertToSeconds(notification);
    onMainThread(
        [notifications = std::move(notifications)] { handlers().allNotifications.deliverOnce(notifications); });
}

void nativeOnNotificationClicked(std::string id, TarvennSDK::NotificationExtras extras) {
    onMainThread(
        [id = std::move(id), extras = std::move(extras)] { handlers().notificationClicked.deliver(id, extras); });
}

}  // namespace CallNative
