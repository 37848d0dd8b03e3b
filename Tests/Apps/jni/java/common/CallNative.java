package common;

import java.util.Map;

/** The entry points of libbubble.so. Times are in milliseconds. */
public final class CallNative {
    public static final class Notification {
        public String id, title, body;
        public long triggerTime, repeatInterval;
        public int state;
    }

    public static native boolean nativeIsTarvennHasDeviceId();
    public static native void nativeTarvennRequestInterstitialAdMapCallback(String deviceId);
    public static native void nativeTarvennInterstitialAdCallback(String text);
    public static native boolean nativeIsHasTarvennInterstitialAd(String position);
    public static native void nativeSendMessage2Cpp(String name, String message);
    public static native void nativeRemoteConfigFetchComplete();
    public static native void nativeDialogCallBack(int button);
    // An app declares the data as byte[]; Object lets the check pass something else.
    public static native void nativeSaveSnapshotResult(boolean success, String message, long code, boolean hasConflict,
            Object data, String description, long modifiedTime, long playedTime, long progress);
    public static native void nativeLoadSnapshotResult(boolean success, String message, String name, String description,
            long playedTime, long progress, Object data);
    public static native void nativeGameServiceLoginStatus(boolean isLoggedIn, String message);
    public static native void nativeNotificationPermissionResult(boolean granted);
    public static native void nativeQueryNotificationResult(boolean found, String id, String title, String body,
            long triggerTime, long repeatInterval, int state);
    public static native void nativeQueryAllNotificationsResult(Notification[] notifications);
    public static native void nativeOnNotificationClicked(String id, Map<String, String> extras);
}
