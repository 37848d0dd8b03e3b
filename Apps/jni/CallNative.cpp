// The native methods of the Java class common.CallNative. Each only converts its arguments.

#include "tarvenn_sdk/TarVennClass/platform/CallNative.h"

#include "java/JniConvert.h"

using java::jni::toString;

namespace {

/// Anything but an array of bytes turns the answer into a failure.
template <class Result>
Result withData(JNIEnv* env, Result result, jobject array) {
    // The result is a copy that is filled and returned. Success needs both Java's word and the
    // bytes: success with a null array becomes a failure with empty data, and a failure that
    // brings bytes stays a failure.
    const auto bytes = java::jni::toBytes(env, array);
    if (bytes) result.data.assign(bytes->begin(), bytes->end());
    result.success = result.success && bytes;
    return result;
}

/// A field that the object lacks reads as empty.
TarvennSDK::Notification toNotification(JNIEnv* env, jobject object) {
    jclass type = env->GetObjectClass(object);
    const auto read = [&](auto getter, const char* name, const char* descriptor) {
        jfieldID field = env->GetFieldID(type, name, descriptor);
        using Field = decltype((env->*getter)(object, field));
        // A failed GetFieldID leaves a Java exception pending, and most JNI calls are forbidden
        // until it is cleared. So the check comes before the getter, which must not get a null
        // field either. Field{} is then a null reference or 0.
        return java::jni::caughtException(env) ? Field{} : (env->*getter)(object, field);
    };
    const auto text = [&](const char* name) {
        return toString(env, read(&JNIEnv::GetObjectField, name, "Ljava/lang/String;"));
    };
    // The order follows the members of Notification, not the field names. The names must match the
    // Java class; a renamed field would quietly read as empty.
    return {text("id"),
            text("title"),
            text("body"),
            read(&JNIEnv::GetLongField, "triggerTime", "J"),
            read(&JNIEnv::GetLongField, "repeatInterval", "J"),
            read(&JNIEnv::GetIntField, "state", "I")};
}

}  // namespace

extern "C" {

JNIEXPORT jboolean Java_common_CallNative_nativeIsTarvennHasDeviceId(JNIEnv*, jclass) {
    return CallNative::nativeIsTarvennHasDeviceId();
}

JNIEXPORT void Java_common_CallNative_nativeTarvennRequestInterstitialAdMapCallback(JNIEnv* env, jclass, jstring id) {
    CallNative::nativeTarvennRequestInterstitialAdMapCallback(toString(env, id));
}

JNIEXPORT void Java_common_CallNative_nativeTarvennInterstitialAdCallback(JNIEnv* env, jclass, jstring text) {
    CallNative::nativeTarvennInterstitialAdCallback(toString(env, text));
}

JNIEXPORT jboolean Java_common_CallNative_nativeIsHasTarvennInterstitialAd(JNIEnv* env, jclass, jstring position) {
    return CallNative::nativeIsHasTarvennInterstitialAd(toString(env, position));
}

JNIEXPORT void Java_common_CallNative_nativeSendMessage2Cpp(JNIEnv* env, jclass, jstring name, jstring message) {
    CallNative::nativeSendMessage2Cpp(toString(env, name), toString(env, message));
}

JNIEXPORT void Java_common_CallNative_nativeRemoteConfigFetchComplete(JNIEnv*, jclass) {
    CallNative::nativeRemoteConfigFetchComplete();
}

// The number goes on unchanged, as the pressed button of the dialog.
JNIEXPORT void Java_common_CallNative_nativeDialogCallBack(JNIEnv*, jclass, jint button) {
    CallNative::nativeDialogCallBack(button);
}

JNIEXPORT void Java_common_CallNative_nativeSaveSnapshotResult(JNIEnv* env, jclass, jboolean success, jstring message,
                                                               jlong code, jboolean hasConflict, jobject data,
                                                               jstring description, jlong modifiedTime,
                                                               jlong playedTime, jlong progress) {
    // The members are filled by position, so the order here must follow the struct. The empty
    // braces hold the place of the data, which withData fills in below.
    const TarvennSDK::SaveSnapshotResult result{success != JNI_FALSE,
                                                toString(env, message),
                                                code,
                                                hasConflict != JNI_FALSE,
                                                {},
                                                toString(env, description),
                                                modifiedTime,
                                                playedTime,
                                                progress};
    CallNative::nativeSaveSnapshotResult(withData(env, result, data));
}

JNIEXPORT void Java_common_CallNative_nativeLoadSnapshotResult(JNIEnv* env, jclass, jboolean success, jstring message,
                                                               jstring name, jstring description, jlong playedTime,
                                                               jlong progress, jobject data) {
    // Here the data is the last member, so it can be left out and starts empty until withData
    // fills it.
    const TarvennSDK::LoadSnapshotResult result{success != JNI_FALSE, toString(env, message),
                                                toString(env, name),  toString(env, description),
                                                playedTime,           progress};
    CallNative::nativeLoadSnapshotResult(withData(env, result, data));
}

JNIEXPORT void Java_common_CallNative_nativeGameServiceLoginStatus(JNIEnv* env, jclass, jboolean isLoggedIn,
                                                                   jstring message) {
    CallNative::nativeGameServiceLoginStatus(isLoggedIn, toString(env, message));
}

JNIEXPORT void Java_common_CallNative_nativeNotificationPermissionResult(JNIEnv*, jclass, jboolean granted) {
    CallNative::nativeNotificationPermissionResult(granted);
}

JNIEXPORT void Java_common_CallNative_nativeQueryNotificationResult(JNIEnv* env, jclass, jboolean found, jstring id,
                                                                    jstring title, jstring body, jlong triggerTime,
                                                                    jlong repeatInterval, jint state) {
    // The braces build a Notification in the same order as toNotification. The fields are passed
    // on even when nothing was found, so the receiver has to look at the flag first.
    CallNative::nativeQueryNotificationResult(
        found, {toString(env, id), toString(env, title), toString(env, body), triggerTime, repeatInterval, state});
}

JNIEXPORT void Java_common_CallNative_nativeQueryAllNotificationsResult(JNIEnv* env, jclass, jobjectArray array) {
    std::vector<TarvennSDK::Notification> notifications;
    // A null array counts as an empty list, because GetArrayLength must not be given null.
    const jsize count = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count; ++i) {
        // Each item leaves at least five local references: the element, its class and three
        // strings. JNI promises room for only 16, so without a frame for each round a fourth item
        // could already exceed that.
        const java::jni::LocalFrame frame(env);
        // Null elements are skipped, so the list can be shorter than the array.
        if (jobject item = env->GetObjectArrayElement(array, i)) notifications.push_back(toNotification(env, item));
    }
    // Called for an empty list as well, so the query gets an answer either way.
    CallNative::nativeQueryAllNotificationsResult(std::move(notifications));
}

// The extras become a C++ map before the call, so the receiver holds no Java reference.
JNIEXPORT void Java_common_CallNative_nativeOnNotificationClicked(JNIEnv* env, jclass, jstring id, jobject extras) {
    CallNative::nativeOnNotificationClicked(toString(env, id), java::jni::toStringMap(env, extras));
}

}  // extern "C"
