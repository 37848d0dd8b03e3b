package com.facebook.appevents.a;

import java.util.ArrayList;
import java.util.List;

/** The few calls of the ad layer that the check makes happen; the rest are absent. */
public final class AdUtils {
    public static final List<String> calls = new ArrayList<>();

    public static void init(String unitId, String unitKey, int adType) {
        calls.add("init " + unitId + " " + unitKey + " " + adType);
    }

    public static void show(String unitId) { calls.add("show " + unitId); }
    public static void bidNotifyWin(String unitId, float price) { calls.add("win " + unitId + " " + price); }
    public static void setMuteAd(boolean mute) { calls.add("mute " + mute); }
}
