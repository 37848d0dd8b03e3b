package com.facebook.appevents.b;

import java.util.ArrayList;
import java.util.List;

/** The attribution class: the six calls note that they came, and the seven answers go to the native side. */
public final class AdSourceUtils {
    public static final List<String> calls = new ArrayList<>();

    public static void callFacebookApi_engine() { calls.add("callFacebookApi_engine"); }
    public static void callGoogleReferrerApi() { calls.add("callGoogleReferrerApi"); }
    public static void requestGoogleReferrerBroadcast() { calls.add("requestGoogleReferrerBroadcast"); }
    public static void callFacebookContentProvider() { calls.add("callFacebookContentProvider"); }
    public static void sendUserRetain() { calls.add("sendUserRetain"); }
    public static void requestServerDate() { calls.add("requestServerDate"); }

    public static native void receiveGoogleReferrerApi(String referrer);
    public static native void receiveGoogleReferrerBroadcast(String referrer);
    public static native void receiveFacebookApi(String text);
    public static native void receiveFacebookContentProvider(String campaignId, String subChannelFrom);
    public static native void nativeCallS2S();
    public static native void nativeSendLog();
    public static native void receiveAdjustAdSource(String channel, String subChannelFrom, String subChannelCreative,
            double price);
}
