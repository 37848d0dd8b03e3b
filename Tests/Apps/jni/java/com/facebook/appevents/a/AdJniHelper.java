package com.facebook.appevents.a;

/** The ad layer's events, as the network adapters report them. */
public final class AdJniHelper {
    public static native void nativeOnAdStartLoading(String unitId);
    public static native void nativeOnAdLoaded(String unitId);
    public static native void nativeOnAdLoadError(String unitId, boolean flag, String message);
    public static native void nativeOnChangeLoadedState2Failed(String unitId);
    public static native void onSdkAdContinue(String unitId);
    public static native void nativeOnAdShow(String unitId);
    public static native void nativeOnAdmobPaidEvent(String unitId, float value);
    public static native void nativeOnAdClicked(String unitId);
    public static native void nativeOnAdClosed(String unitId);
    public static native void nativeOnVideoAdRewardGot(String unitId);
    public static native void nativeCallbackOnPriceReady(String unitId, float price);
    public static native void nativeCallbackOnPriceError(String unitId, String message);
    public static native void nativeCallbackOnGotEncryptCPM(String unitId, String encryptedPrice);
    public static native void nativeCallbackOnGotRealEcpm(String unitId, float ecpm);
    public static native void nativeCallbackOnNetworkInfo(String unitId, String info);
    public static native void nativeOnPauseGameByAd();
    public static native void nativeOnGotQueryInfo(String unitId, String queryInfo);
    public static native void nativeOnGotQueryInfoFailed(String unitId);
    public static native void nativeUpdateGDPRConsent();
}
