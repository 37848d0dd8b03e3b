// The native methods of the Java ad layer's helper classes. Each only converts its arguments: the ad layer posts the
// rest to the main thread.

#include "java/JniConvert.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"

using java::jni::toString;
namespace helper = ad::AdJniHelper;

extern "C" {

// The VM finds these functions by name: Java, then the package, class and method joined by
// underscores. Renaming or moving the Java class or method without renaming the function makes the
// call fail with an UnsatisfiedLinkError. The jclass parameter means that the Java methods are
// static.
JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdStartLoading(JNIEnv* env, jclass, jstring id) {
    helper::nativeOnAdStartLoading(toString(env, id));
}

// The text is converted here, before anything is posted: a JNIEnv belongs to its own thread, and
// the jstring is a local reference that ends when this call returns.
JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoaded(JNIEnv* env, jclass, jstring id) {
    helper::nativeOnAdLoaded(toString(env, id));
}

JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoadError(JNIEnv* env, jclass, jstring id,
                                                                             jboolean flag, jstring message) {
    // A jboolean is an unsigned byte, so comparing with JNI_FALSE makes every nonzero value count
    // as true.
    helper::nativeOnAdLoadError(toString(env, id), flag != JNI_FALSE, toString(env, message));
}

// The digit is a plain part of the name. JNI reads digits as escapes only right after an
// underscore, as in _1 for an underscore within a name.
JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeOnChangeLoadedState2Failed(JNIEnv* env, jclass,
                                                                                          jstring id) {
    helper::nativeOnChangeLoadedState2Failed(toString(env, id));
}

JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_onSdkAdContinue(JNIEnv* env, jclass, jstring id) {
    helper::onSdkAdContinue(toString(env, id));
}

JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdShow(JNIEnv* env, jclass, jstring id) {
    helper::nativeOnAdShow(toString(env, id));
}

// The value is a Java float, so it arrives in single precision.
JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdmobPaidEvent(JNIEnv* env, jclass, jstring id,
                                                                                jfloat value) {
    helper::nativeOnAdmobPaidEvent(toString(env, id), value);
}

JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdClicked(JNIEnv* env, jclass, jstring id) {
    helper::nativeOnAdClicked(toString(env, id));
}

JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdClosed(JNIEnv* env, jclass, jstring id) {
    helper::nativeOnAdClosed(toString(env, id));
}

JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeOnVideoAdRewardGot(JNIEnv* env, jclass, jstring id) {
    helper::nativeOnVideoAdRewardGot(toString(env, id));
}

JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceReady(JNIEnv* env, jclass, jstring id,
                                                                                    jfloat price) {
    helper::nativeCallbackOnPriceReady(toString(env, id), price);
}

// Id and message have the same type, so swapping them would compile without a word. Their order
// has to follow the Java declaration.
JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceError(JNIEnv* env, jclass, jstring id,
                                                                                    jstring message) {
    helper::nativeCallbackOnPriceError(toString(env, id), toString(env, message));
}

// This price is text, unlike the jfloat of nativeCallbackOnPriceReady, and it is handed on without
// being parsed.
JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnGotEncryptCPM(JNIEnv* env, jclass, jstring id,
                                                                                       jstring price) {
    helper::nativeCallbackOnGotEncryptCPM(toString(env, id), toString(env, price));
}

JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnGotRealEcpm(JNIEnv* env, jclass, jstring id,
                                                                                     jfloat ecpm) {
    helper::nativeCallbackOnGotRealEcpm(toString(env, id), ecpm);
}

JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnNetworkInfo(JNIEnv* env, jclass, jstring id,
                                                                                     jstring info) {
    helper::nativeCallbackOnNetworkInfo(toString(env, id), toString(env, info));
}

// There is no id, so the receiver cannot tell from this call which ad asked for the pause. With
// nothing to convert, the environment stays unnamed.
JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeOnPauseGameByAd(JNIEnv*, jclass) {
    helper::nativeOnPauseGameByAd();
}

JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeOnGotQueryInfo(JNIEnv* env, jclass, jstring id,
                                                                              jstring queryInfo) {
    helper::nativeOnGotQueryInfo(toString(env, id), toString(env, queryInfo));
}

// A failure brings the id alone, with no reason, whereas nativeOnAdLoadError also has a message.
JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeOnGotQueryInfoFailed(JNIEnv* env, jclass, jstring id) {
    helper::nativeOnGotQueryInfoFailed(toString(env, id));
}

JNIEXPORT void Java_com_facebook_appevents_a_AdJniHelper_nativeUpdateGDPRConsent(JNIEnv*, jclass) {
    helper::nativeUpdateGDPRConsent();
}

// This one belongs to another Java class, as its longer name shows, and it is the only one here
// that returns a value. The text must therefore be ready before the call ends, on the thread that
// Java called from. The new string goes back as a local reference, which the VM releases itself.
JNIEXPORT jstring Java_com_facebook_appevents_a_adapter_MAX_AdAdapterMax_getAppLovinPoolAdIds(JNIEnv* env, jclass) {
    return java::jni::createString(env, helper::getAppLovinPoolAdIds());
}

}  // extern "C"
