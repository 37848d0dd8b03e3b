package common;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;

/** A few methods of the bridge class, which between them take and return every type. The rest are absent. */
public final class platform {
    public static final List<String> calls = new ArrayList<>();
    public static volatile String deviceId;

    public static void showDialog(String title, String message, String[] buttons) {
        calls.add(title + " " + message + " " + Arrays.toString(buttons));
    }

    public static void forceSaveSnapshot(String name, String text, long a, long b, long c, byte[] data) {
        calls.add(name + " " + text + " " + a + " " + b + " " + c + " " + Arrays.toString(data));
    }

    public static void scheduleNotification(String id, String title, String body, long time, long interval,
            Map<String, String> extras) {
        calls.add(id + " " + title + " " + body + " " + time + " " + interval + " " + extras);
    }

    public static double echo(boolean z, int i, float f, double d) { return z ? i + f + d : 0; }
    public static int[] reverse(int[] pair) { return new int[] {pair[1], pair[0]}; }
    public static String getDeviceName() { return "手机📱"; }
    public static String getPackageName() { return "com.tarvenn.bubble"; }
    public static int getLongForKey(String key, int fallback) { return fallback; }
    public static long getLongForKey(String key) { return 1L << 40; }
    public static boolean isNetworkAvailable() { return true; }
    public static String getStringForKey(String key) { return key.equals("UserDeviceId") ? deviceId : null; }
    public static int getAppVersion() { throw new IllegalStateException(); }
}
