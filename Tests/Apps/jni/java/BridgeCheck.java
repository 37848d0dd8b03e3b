import static common.CallNative.*;

import com.facebook.appevents.a.AdJniHelper;
import com.facebook.appevents.a.AdUtils;
import com.facebook.appevents.a.adapter.MAX.AdAdapterMax;
import com.facebook.appevents.b.AdSourceUtils;
import common.platform;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import org.bubble.lib.EngineHelper;

/** Loads libbubble.so and crosses the bridge both ways. Its main thread is the game's. The other half is Probe.cpp. */
public final class BridgeCheck {
    private static native void callJava();
    private static native void start(String contentFolder);
    private static native void awaitAnswers();
    private static native void step();
    private static native String[] takeNotes();
    private static native void prepareAds();
    private static native void askEveryChannel();
    private static native void noteSources();

    private static volatile boolean failed;

    private static void expect(List<?> actual, Object... expected) {
        if (actual.equals(List.of(expected))) return;
        System.out.println("expected " + List.of(expected) + "\n but got " + actual);
        failed = true;
    }

    private static void expectNotes(Object... expected) {
        expect(List.of(takeNotes()), expected);
    }

    private static void onJavaThread(Runnable calls) throws InterruptedException {
        awaitAnswers();
        Thread thread = new Thread(calls);
        thread.setUncaughtExceptionHandler((t, error) -> expect(List.of(error)));
        thread.start();
        thread.join();
    }

    private static void receivesEveryType() {
        callJava();
        expect(platform.calls, "泡泡😀 cut [是, bad \uFFFD]", "n d 1099511627776 2 3 [97, 0, -1]",
                "id t b 3600000 0 {键=🎈}");
        expectNotes("echo -3.25 [2, 1]", "results 手机📱 7 1099511627776 true", "null, absent, thrown: 0 0 0");
    }

    private static void callsEveryEntryPoint() throws InterruptedException {
        Notification daily = new Notification();
        daily.id = "daily";
        daily.title = "标题";
        daily.body = "b";
        daily.triggerTime = 90500;
        daily.repeatInterval = 2000;
        daily.state = 4;
        // Enough of both to show up references that are not released.
        Notification[] many = new Notification[200];
        Arrays.fill(many, daily);
        Map<String, String> extras = new TreeMap<>(Map.of("z", "🎈"));
        for (int i = 0; i < 199; ++i) extras.put("key" + i, null);

        onJavaThread(() -> {
            expect(List.of(nativeIsTarvennHasDeviceId(), nativeIsHasTarvennInterstitialAd("home")), false, false);
            platform.deviceId = "device";
            expect(List.of(nativeIsTarvennHasDeviceId()), true);
            nativeTarvennRequestInterstitialAdMapCallback("device");
            nativeTarvennInterstitialAdCallback("closed");
            nativeSendMessage2Cpp("消息", "你好😀");
            nativeRemoteConfigFetchComplete();
            nativeDialogCallBack(2);
            nativeDialogCallBack(3);
            nativeSaveSnapshotResult(true, "m", 1, true, new byte[] {0, -1}, "d", 2, 3, 4);
            nativeLoadSnapshotResult(true, "m", "n", "d", 5, 6, new byte[] {7});
            nativeGameServiceLoginStatus(true, "me");
            nativeNotificationPermissionResult(true);
            nativeQueryNotificationResult(true, "id", "t", "b", 90500, -1500, 3);
            nativeQueryAllNotificationsResult(many);
            nativeOnNotificationClicked("daily", extras);
        });
        expectNotes("button 2", "saved true m 1 true [0, 255] d 2 3 4", "loaded true m n d 5 6 [7]");
        step();
        expectNotes("house ad closed", "message 你好😀", "fetched", "login true me", "permission true",
                "query true id t b 90 -1 3", "all 200 daily 标题 b 90 2 4", "clicked daily 200 🎈");
    }

    private static void copesWithMalformedArguments() throws InterruptedException {
        onJavaThread(() -> {
            nativeSaveSnapshotResult(true, "m", 1, false, "no bytes", "d", 2, 3, 4);
            nativeLoadSnapshotResult(true, null, "n", "d", 5, 6, null);
            nativeSendMessage2Cpp("消息", "half \uD83D");
            nativeQueryAllNotificationsResult(null);
            nativeOnNotificationClicked("again", null);
        });
        step();
        expectNotes("saved false m 1 false [] d 2 3 4", "loaded true  n d 5 6 []", "message half \uFFFD", "all 0 -",
                "clicked again 0 -");
    }

    private static void callsTheAdEntryPoints() throws InterruptedException {
        AdUtils.calls.clear();
        prepareAds();
        expect(AdUtils.calls, "init unit-1 unit-1 100", "init bid-1 bid-1 112");
        AdUtils.calls.clear();
        onJavaThread(() -> {
            AdJniHelper.nativeOnAdStartLoading("unit-1");
            AdJniHelper.nativeOnAdLoaded("unit-1");
            AdJniHelper.nativeOnAdShow("unit-1");
            AdJniHelper.nativeOnAdClicked("unit-1");
            AdJniHelper.nativeOnAdClosed("unit-1");
            AdJniHelper.nativeOnAdLoadError("unit-1", true, null);
            AdJniHelper.nativeCallbackOnPriceReady("bid-1", 1.5f);
            AdJniHelper.onSdkAdContinue("unit-1");  // ends the load as a failure
            AdJniHelper.nativeOnVideoAdRewardGot("unit-1");  // a reward closes too
            // Units nobody introduced: each event is dropped.
            AdJniHelper.nativeOnChangeLoadedState2Failed("nobody");
            AdJniHelper.onSdkAdContinue("nobody");
            AdJniHelper.nativeOnAdmobPaidEvent("nobody", 0.5f);
            AdJniHelper.nativeOnVideoAdRewardGot("nobody");
            AdJniHelper.nativeCallbackOnPriceError("nobody", null);
            AdJniHelper.nativeCallbackOnGotEncryptCPM("nobody", "p");
            AdJniHelper.nativeCallbackOnGotRealEcpm("nobody", 2);
            AdJniHelper.nativeCallbackOnNetworkInfo("nobody", "i");
            AdJniHelper.nativeOnGotQueryInfo("nobody", "token");
            AdJniHelper.nativeOnGotQueryInfoFailed("nobody");
            AdJniHelper.nativeOnPauseGameByAd();
            AdJniHelper.nativeUpdateGDPRConsent();
            expect(List.of(AdAdapterMax.getAppLovinPoolAdIds()), "max-1,max-2");
        });
        expectNotes();
        step();
        expectNotes("start unit-1", "loaded unit-1", "shown unit-1", "clicked unit-1", "closed unit-1",
                "failed unit-1", "price bid-1 1.5", "failed unit-1", "closed unit-1");
    }

    private static void crossesTheAttributionBridge() throws InterruptedException {
        // The start asked every channel that could still answer.
        expect(AdSourceUtils.calls, "callFacebookApi_engine", "callGoogleReferrerApi", "requestGoogleReferrerBroadcast",
                "callFacebookContentProvider");
        AdSourceUtils.calls.clear();
        askEveryChannel();
        expect(AdSourceUtils.calls, "callFacebookApi_engine", "callGoogleReferrerApi", "requestGoogleReferrerBroadcast",
                "callFacebookContentProvider", "sendUserRetain", "requestServerDate");
        AdSourceUtils.calls.clear();
        onJavaThread(() -> {
            AdSourceUtils.receiveGoogleReferrerBroadcast("utm_source=vungle");
            AdSourceUtils.receiveGoogleReferrerApi("utm_source=google-play&gclid=1");
            AdSourceUtils.receiveFacebookApi("null");
            AdSourceUtils.receiveFacebookContentProvider("cmp-7", "pid-7");
            AdSourceUtils.receiveAdjustAdSource("unityads", "from", "creative", 0.1);
            AdSourceUtils.nativeCallS2S();
            AdSourceUtils.nativeSendLog();
            AdSourceUtils.receiveGoogleReferrerApi(null);
        });
        expect(AdSourceUtils.calls);
        step();
        // Each new best source tells the Java side: the broadcast (the first source), then the content provider.
        expect(AdSourceUtils.calls, "sendUserRetain", "sendUserRetain");
        noteSources();
        expectNotes("broadcast vungle", "referrer ", "social asked true", "provider facebook cmp-7 pid-7",
                "adjust unityads from creative 0.10000000149011612", "best 6");
    }

    public static void main(String[] args) throws Exception {
        Path data = Files.createTempDirectory("bubble");
        EngineHelper.writablePath = data.toString();
        try {
            System.loadLibrary("bubble");
            System.loadLibrary("bubble_probe");
            receivesEveryType();
            start(args[0]);
            callsEveryEntryPoint();
            copesWithMalformedArguments();
            callsTheAdEntryPoints();
            crossesTheAttributionBridge();
        } finally {
            Files.walk(data).sorted(Comparator.reverseOrder()).map(Path::toFile).forEach(File::delete);
        }
        System.exit(failed ? 1 : 0);
    }
}
