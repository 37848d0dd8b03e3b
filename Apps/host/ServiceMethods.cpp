/*
 * Plays the part of the phone's online services when there are none: remote settings are empty,
 * the game service is signed out and notifications are refused. Requests that expect an answer get
 * it through CallNative, as they would from Java. Only notifications keep state, in a map that
 * their methods share.
 */
#include "host/Methods.h"
#include "tarvenn_sdk/TarVennClass/platform/CallNative.h"

namespace host {
namespace {

using java::kPlatform;
using TarvennSDK::Notification;
using Text = const std::string&;

constexpr const char* kNoGameService = "no game service";

/// A fetch always completes and finds nothing, as on a phone that has never been online.
void defineRemoteConfig(JavaTable& table) {
    table.define(kPlatform, "remoteConfigFetchAndActivate", CallNative::nativeRemoteConfigFetchComplete);
    table.define(kPlatform, "getGoogleRemoteConfigString", [](Text) { return std::string(); });
    table.define(kPlatform, "getGoogleRemoteConfigBool", [](Text) { return false; });
    // The result type is part of the signature, so a plain 0 would define an int method and the
    // game's request for a long would not find it.
    table.define(kPlatform, "getGoogleRemoteConfigLong", [](Text) { return int64_t{0}; });
    table.define(kPlatform, "getGoogleRemoteConfigDouble", [](Text) { return 0.0; });
}

/// Every request is answered, as on a phone that is not signed in.
void defineGameService(JavaTable& table) {
    for (const char* method : {"checkGameServiceLoginStatus", "tryGameServiceLogin"}) {
        table.define(kPlatform, method, [] { CallNative::nativeGameServiceLoginStatus(false, kNoGameService); });
    }
    for (const char* method : {"saveSnapshot", "forceSaveSnapshot"}) {
        // The unnamed parameters are needed all the same, since the signature is built from their
        // types.
        table.define(kPlatform, method, [](Text, Text, int64_t, int64_t, int64_t, const java::Bytes&) {
            answerLater([] { CallNative::nativeSaveSnapshotResult({.message = kNoGameService}); });
        });
    }
    table.define(kPlatform, "loadDefaultSnapshot",
                 [](Text) { answerLater([] { CallNative::nativeLoadSnapshotResult({.message = kNoGameService}); }); });
    table.defineIgnored(kPlatform, "showSavedGameUI");
    // The two ints only shape the signature; the values are dropped.
    table.defineIgnored<int, int>(java::kNativeUtils, "submitScore");
}

/// As on a phone that refuses the permission: notifications can be scheduled and queried, and none is ever shown.
void defineNotifications(JavaTable& table) {
    for (const char* method : {"checkNotificationPermission", "requestNotificationPermission"}) {
        table.define(kPlatform, method, [] { CallNative::nativeNotificationPermissionResult(false); });
    }
    // Each lambda below holds a share of this map, so it outlives this function and lasts as long
    // as one of them does.
    const auto scheduled = std::make_shared<std::map<std::string, Notification>>();
    table.define(kPlatform, "scheduleNotification",
                 [scheduled](Text id, Text title, Text body, int64_t time, int64_t interval, const java::StringMap&) {
                     (*scheduled)[id] = {id, title, body, time, interval, 0};
                 });
    table.define(kPlatform, "cancelNotification", [scheduled](Text id) { scheduled->erase(id); });
    table.define(kPlatform, "cancelAllNotifications", [scheduled] { scheduled->clear(); });
    table.define(kPlatform, "queryNotification", [scheduled](Text id) {
        const bool found = scheduled->contains(id);
        // An unknown id is answered too, with false and a blank notification that carries the id
        // asked for.
        CallNative::nativeQueryNotificationResult(found, found ? scheduled->at(id) : Notification{id, "", "", 0, 0, 0});
    });
    table.define(kPlatform, "queryAllNotifications", [scheduled] {
        std::vector<Notification> all;
        // The map is sorted, so the list comes in order of id and not of scheduling.
        for (const auto& [id, notification] : *scheduled) all.push_back(notification);
        CallNative::nativeQueryAllNotificationsResult(std::move(all));
    });
}

}  // namespace

void defineServiceMethods(JavaTable& table) {
    defineRemoteConfig(table);
    defineGameService(table);
    defineNotifications(table);
}

}  // namespace host
