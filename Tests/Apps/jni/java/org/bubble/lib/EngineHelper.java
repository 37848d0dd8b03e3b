package org.bubble.lib;

public final class EngineHelper {
    public static String writablePath;

    public static String getWritablePath() { return writablePath; }
}
