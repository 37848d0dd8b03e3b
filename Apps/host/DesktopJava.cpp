/*
 * Builds the table of Java answers group by group, installs it, connects the engine to it and then
 * starts polling the network. The order matters at the end: watchNetwork calls through the
 * platform class at once, so the table must already be installed.
 */
#include "host/DesktopJava.h"

#include "engine/core/Scheduler.h"
#include "host/Methods.h"
#include "tarvenn_sdk/TarVennClass/platform/CallNative.h"
#include "tarvenn_sdk/TarVennClass/platform/EngineBridge.h"

namespace host {
namespace {

constexpr float kNetworkPollSeconds = 5;

bool isOnline() {
    return java::kPlatform.call<bool>("isNetworkAvailable");
}

/// A phone announces changes of the network; here they have to be looked for.
void watchNetwork() {
    auto poll = [wasOnline = isOnline()](float) mutable {
        if (isOnline() == wasOnline) return;
        // The two states are known to differ here, so flipping the old one gives the new one
        // without asking again.
        wasOnline = !wasOnline;
        CallNative::nativeSendMessage2Cpp("NetworkOnChange", wasOnline ? "1" : "0");
    };
    // The constant's address serves as the timer's owner, since there is no object to own it.
    engine::Scheduler::getInstance()->schedule(&kNetworkPollSeconds, "watchNetwork", poll, kNetworkPollSeconds);
}

}  // namespace

// Posts the answer instead of running it, so the calling code returns before its callback arrives.
void answerLater(std::function<void()> answer) {
    engine::Scheduler::getInstance()->post(std::move(answer));
}

JavaTable& installDesktopJava(const DesktopOptions& options) {
    const auto table = std::make_shared<JavaTable>();
    defineStoreMethods(*table);
    defineDeviceMethods(*table, options);
    defineAnalyticsMethods(*table, options);
    definePageMethods(*table, options);
    defineServiceMethods(*table);
    defineFileMethods(*table);
    defineAttributionMethods(*table, options);
    defineAdMethods(*table);

    java::Runtime::install(table);
    tarvenn::connectEngineToJava();
    watchNetwork();
    return *table;
}

}  // namespace host
