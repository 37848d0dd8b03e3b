/*
 * Points the engine's device hooks and the vibrator's motor at captureless lambdas, each
 * forwarding its arguments to `java::kEngineHelper` when the engine invokes it.
 */
#include "tarvenn_sdk/TarVennClass/platform/EngineBridge.h"

#include "engine/scene/Application.h"
#include "engine/scene/Vibrator.h"
#include "java/Class.h"

namespace tarvenn {

using java::kEngineHelper;

void connectEngineToJava() {
    // The assignment replaces the whole set, so a hook left out here ends at its default member
    // value.
    engine::Application::deviceHooks() = {
        .getCurrentLanguageFullCode = [] { return kEngineHelper.call<std::string>("getCurrentLanguageFullCode"); },
        .openURL = [](const std::string& url) { return kEngineHelper.call<bool>("openURL", url); },
    };
    engine::Vibrator::getInstance()->setMotor({
        .vibrate = [](int first, int second) { kEngineHelper.call("vibrate", first, second); },
        .playVibrationSequence =
            [](const std::string& pattern) { kEngineHelper.call("playVibrationSequence", pattern); },
    });
}

}  // namespace tarvenn
