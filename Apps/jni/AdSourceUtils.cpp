// The native methods of the Java attribution class. Each only converts its arguments.

#include "java/JniConvert.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourcePlatformUtils.h"

using java::jni::toString;
namespace callNative = adsource::AdSourceCallNative;

extern "C" {

// The function name must spell out the Java package, class and method exactly, or the VM does not
// find it. It says nothing of the argument types, so a parameter list that differs from the Java
// declaration links all the same and then reads wrong values.
JNIEXPORT void Java_com_facebook_appevents_b_AdSourceUtils_receiveGoogleReferrerApi(JNIEnv* env, jclass,
                                                                                    jstring referrer) {
    callNative::receiveGoogleReferrerApi(toString(env, referrer));
}

// The broadcast has its own entry beside the API, so the receiver knows by which way a referrer
// came.
JNIEXPORT void Java_com_facebook_appevents_b_AdSourceUtils_receiveGoogleReferrerBroadcast(JNIEnv* env, jclass,
                                                                                          jstring referrer) {
    callNative::receiveGoogleReferrerBroadcast(toString(env, referrer));
}

JNIEXPORT void Java_com_facebook_appevents_b_AdSourceUtils_receiveFacebookApi(JNIEnv* env, jclass, jstring text) {
    callNative::receiveFacebookApi(toString(env, text));
}

// Both arguments are strings, so only their order tells the campaign from the sub-channel.
JNIEXPORT void Java_com_facebook_appevents_b_AdSourceUtils_receiveFacebookContentProvider(JNIEnv* env, jclass,
                                                                                          jstring campaignId,
                                                                                          jstring subChannelFrom) {
    callNative::receiveFacebookContentProvider(toString(env, campaignId), toString(env, subChannelFrom));
}

// A bare signal with no arguments, like nativeSendLog below.
JNIEXPORT void Java_com_facebook_appevents_b_AdSourceUtils_nativeCallS2S(JNIEnv*, jclass) {
    callNative::nativeCallS2S();
}

JNIEXPORT void Java_com_facebook_appevents_b_AdSourceUtils_nativeSendLog(JNIEnv*, jclass) {
    callNative::nativeSendLog();
}

// The price is a Java double here, while the ad callbacks use floats; the C++ type has to stay
// jdouble to match.
JNIEXPORT void Java_com_facebook_appevents_b_AdSourceUtils_receiveAdjustAdSource(JNIEnv* env, jclass, jstring channel,
                                                                                 jstring subChannelFrom,
                                                                                 jstring subChannelCreative,
                                                                                 jdouble price) {
    callNative::receiveAdjustAdSource(toString(env, channel), toString(env, subChannelFrom),
                                      toString(env, subChannelCreative), price);
}

}  // extern "C"
