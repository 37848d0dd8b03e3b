/*
 * Forwards each function to the Java class `java::kNativeUtils`, two of them with a fallback for
 * when no answer comes.
 */
#include "tarvenn_sdk/TarVennClass/platform/NativeUtils.h"

#include "java/Class.h"

namespace NativeUtils {

using java::kNativeUtils;

void ShowMoreApp() {
    kNativeUtils.call("ShowMoreApp");
}

void submitScore(int board, int score) {
    kNativeUtils.call("submitScore", board, score);
}

bool IsNetwork() {
    // `tryCall` keeps an absent answer apart from a real false, which is passed on unchanged.
    return kNativeUtils.tryCall<bool>("IsNetwork").value_or(true);
}

void ShowAdDeclare() {
    kNativeUtils.call("ShowAdDeclare");
}

void ShowOtherShare() {
    kNativeUtils.call("ShowOtherShare");
}

void buglyLog(const std::string& text) {
    kNativeUtils.call("buglyLog", text);
}

int getSystemFontScale() {
    constexpr int kUnscaled = 100;
    // The fallback of 100 is kept for the process too, and a later change of the setting goes
    // unseen.
    static const int scale = kNativeUtils.tryCall<int>("getSystemFontScale").value_or(kUnscaled);
    return scale;
}

int getTotalMemory() {
    return kNativeUtils.call<int>("getTotalMemorySize");
}

void sendEmail() {
    kNativeUtils.call("SendEmail");
}

}  // namespace NativeUtils
