package com.facebook.appevents.a.adapter.MAX;

/** The AppLovin MAX adapter's question about the pool's units. */
public final class AdAdapterMax {
    public static native String getAppLovinPoolAdIds();
}
