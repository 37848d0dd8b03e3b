#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "SdkFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "tarvenn_sdk/TarVennClass/platform/CallNative.h"
#include "tarvenn_sdk/TarVennClass/platform/NativeUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using java::kPlatform;
using testing::ElementsAre;

class Bridge : public SdkFixture {
protected:
    TarvennPlatform* platform = TarvennPlatform::getInstance();
};

TEST_F(Bridge, EachCallHasItsOwnDefaultWithoutAJavaPart) {
    java::Runtime::install(nullptr);
    EXPECT_EQ(TarvennPlatform::getIntForKey("k", 7), 0);
    EXPECT_FALSE(TarvennPlatform::isNetworkAvailable());
    EXPECT_TRUE(NativeUtils::IsNetwork());
    EXPECT_EQ(TarvennPlatform::getAutoStartGuideText(), "请在系统设置中允许应用自启动");
    EXPECT_EQ(NativeUtils::getSystemFontScale(), 100);

    host::installDesktopJava().defineConstant(java::kNativeUtils, "getSystemFontScale", 130);
    EXPECT_EQ(NativeUtils::getSystemFontScale(), 100);
}

/// A Java part that knows every method and answers none, noting what was looked for.
class MethodLog final : public java::Runtime {
public:
    bool has(const java::Method&) override { return true; }
    std::optional<java::Value> call(const java::Method& method, std::span<const java::Value>) override {
        const std::lock_guard lock(_mutex);
        _called.push_back(method.className + "." + method.name + method.signature);
        return std::nullopt;
    }
    std::vector<std::string> takeCalled() {
        const std::lock_guard lock(_mutex);
        return std::exchange(_called, {});
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _called;
};

// A phone's Java part finds its methods by these exact signatures, which the desktop one derives from the same types.
TEST_F(Bridge, LooksUpEachJavaMethodByTheSignatureThePhoneDeclares) {
    const auto log = std::make_shared<MethodLog>();
    java::Runtime::install(log);
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { TarvennPlatform::getInstallTime(); }, "common/platform.getInstallTime()D"},
        {[] { TarvennPlatform::isInstalledApp("p"); }, "common/platform.isInstalledApp(Ljava/lang/String;)Z"},
        {[] { TarvennPlatform::getIntForKey("k", 1); }, "common/platform.getIntForKey(Ljava/lang/String;I)I"},
        {[] { TarvennPlatform::setBoolForKey("k", true); }, "common/platform.setBoolForKey(Ljava/lang/String;Z)V"},
        {[] { TarvennPlatform::setLongForKey("k", 1); }, "common/platform.setLongForKey(Ljava/lang/String;I)V"},
        {[] { TarvennPlatform::getLongForKey("k", 1); }, "common/platform.getLongForKey(Ljava/lang/String;I)I"},
        {[] { TarvennPlatform::getLongForKey("k"); }, "common/platform.getLongForKey(Ljava/lang/String;)J"},
        {[] { TarvennPlatform::UserAdWorthEventAllIn1(1, 2); }, "common/platform.EventUserAdWorthEventAllIn1(IF)V"},
        {[] { TarvennPlatform::UserLogCustomerEvent("e", 1, {}); },
         "common/platform.logFacebookCustomEvent(Ljava/lang/String;FLjava/lang/String;)V"},
        {[] { TarvennPlatform::sendFirebaseOnAdShowEvent("a", "b", "c", 1); },
         "common/platform.sendOnAdShowEvent(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;F)V"},
        {[] { TarvennPlatform::sendAdjustPriceEvent("t", 1); },
         "common/platform.sendAdjustAWEEvent(Ljava/lang/String;F)V"},
        {[] { TarvennPlatform::sendAdjustAdRevenue(1, "a", "b", "c"); },
         "common/platform.sendAdjustAdRevenue(FLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
        {[this] { platform->showDialog("t", "m", {"a"}, {}); },
         "common/platform.showDialog(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)V"},
        {[] { TarvennPlatform::showUpdateGameDialog("p", true); },
         "common/platform.showUpdateGameDialog(Ljava/lang/String;Z)V"},
        {[] { TarvennPlatform::showGDPRPrivacySettings(); }, "common/platform.showPrivacySettings()V"},
        {[] { TarvennPlatform::setReturnUserGroup(1); }, "common/platform.setReturnUserGroup(I)V"},
        {[] { TarvennPlatform::getGoogleRemoteConfigLong("k"); },
         "common/platform.getGoogleRemoteConfigLong(Ljava/lang/String;)J"},
        {[] { TarvennPlatform::getGoogleRemoteConfigDouble("k"); },
         "common/platform.getGoogleRemoteConfigDouble(Ljava/lang/String;)D"},
        {[this] { platform->loadSnapshot("s", {}); }, "common/platform.loadDefaultSnapshot(Ljava/lang/String;)V"},
        {[this] { platform->saveSnapshot(false, "s", "d", 1, "x", 2, 3, {}); },
         "common/platform.saveSnapshot(Ljava/lang/String;Ljava/lang/String;JJJ[B)V"},
        {[this] { platform->saveSnapshot(true, "s", "d", 1, "x", 2, 3, {}); },
         "common/platform.forceSaveSnapshot(Ljava/lang/String;Ljava/lang/String;JJJ[B)V"},
        {[] { TarvennPlatform::scheduleNotification("i", "t", "b", 1, 2, {}); },
         "common/platform.scheduleNotification(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JJLjava/util/"
         "Map;)V"},
        {[] { NativeUtils::submitScore(1, 2); }, "org/utils/lib/NativeUtils.submitScore(II)V"},
        {[] { NativeUtils::getTotalMemory(); }, "org/utils/lib/NativeUtils.getTotalMemorySize()I"},
        {[] { NativeUtils::buglyLog("l"); }, "org/utils/lib/NativeUtils.buglyLog(Ljava/lang/String;)V"},
        {[] { NativeUtils::sendEmail(); }, "org/utils/lib/NativeUtils.SendEmail()V"},
    };
    for (const auto& [request, method] : cases) {
        request();
        EXPECT_THAT(log->takeCalled(), ElementsAre(method));
    }
}

TEST_F(Bridge, ConvertsUnitsOnTheWay) {
    TarvennPlatform::sendAdjustAdRevenue(2.5f, "a", "b", "c");
    EXPECT_EQ(table.callsOf("sendAdjustAdRevenue"), (Calls{{0.0025f, "a", "b", "c"}}));
    TarvennPlatform::UserLogCustomerEvent("e", 1.5f, {});
    EXPECT_EQ(table.callsOf("logFacebookCustomEvent"), (Calls{{"e", 1.5f, "{}"}}));
    // The parameters reach Java spaced, keys in byte order, as the other components write JSON for it.
    const TarvennPlatform::EventParams params{{"b", 1}, {"a", "x"}, {"c", base::Json::Array{1, 2}}};
    TarvennPlatform::UserLogCustomerEvent("f", 2.5f, params);
    TarvennPlatform::UserLogCustomerEvent("g", params);
    TarvennPlatform::UserLogCustomerEvent("h", {});
    constexpr const char* kSpaced = R"({"a": "x", "b": 1, "c": [1, 2]})";
    EXPECT_EQ(table.callsOf("logFacebookCustomEvent"), (Calls{{"e", 1.5f, "{}"}, {"f", 2.5f, kSpaced}}));
    EXPECT_EQ(table.callsOf("EventUserLogCustomerEvent"), (Calls{{"g", kSpaced}, {"h", "{}"}}));
    table.defineConstant(kPlatform, "getInstallTime", -12.9);
    EXPECT_EQ(TarvennPlatform::getInstallTime(), -12);
}

// The install time is cut toward zero, and whatever the platform answers comes back as a long.
TEST_F(Bridge, AnyInstallTimeThePlatformAnswersReadsAsALong) {
    constexpr long kHighest = std::numeric_limits<long>::max(), kLowest = std::numeric_limits<long>::min();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const std::pair<double, long> cases[] = {
        {12.9, 12},        {-12.9, -12},          {1.7e9, 1'700'000'000}, {std::nan(""), 0},  {1e300, kHighest},
        {-1e300, kLowest}, {kInfinity, kHighest}, {-kInfinity, kLowest},  {0x1p63, kHighest}, {-0x1p63, kLowest},
    };
    for (const auto& [answer, time] : cases) {
        SCOPED_TRACE(answer);
        table.defineConstant(kPlatform, "getInstallTime", answer);
        EXPECT_EQ(TarvennPlatform::getInstallTime(), time);
    }
}

TEST_F(Bridge, ADialogHandlerGetsOneAnswerHoweverQuickAndMayAskAgain) {
    std::vector<int> answers;
    table.define(kPlatform, "showDialog", [](const std::string& title, const std::string&, const java::Strings&) {
        if (title == "quick") CallNative::nativeDialogCallBack(1);
    });
    platform->showDialog("quick", "", {}, [&](int first) {
        answers.push_back(first);
        platform->showDialog("slow", "", {}, [&](int second) { answers.push_back(10 * second); });
    });
    table.remove(kPlatform, "showDialog");
    platform->showDialog("never shown", "", {}, [](int) { ADD_FAILURE(); });
    CallNative::nativeDialogCallBack(2);
    CallNative::nativeDialogCallBack(3);
    EXPECT_THAT(answers, ElementsAre(1, 20));
}

TEST_F(Bridge, AnEmptyHandlerCancelsAPermissionRequestButNotASnapshot) {
    int loads = 0;
    platform->loadSnapshot("save", [&](const auto&) { ++loads; });
    platform->loadSnapshot("save", {});
    platform->checkNotificationPermission([](bool) { ADD_FAILURE(); });
    platform->checkNotificationPermission({});
    EXPECT_EQ(loads, 0);
    support::step();
    EXPECT_EQ(loads, 1);
}

TEST_F(Bridge, MessagesBecomeEventsOnceThereIsAScreen) {
    std::vector<std::string> heard;
    const engine::ScopedListener listener(
        "m", [&](auto& event) { heard.push_back(*static_cast<std::string*>(event.userData)); });
    CallNative::nativeSendMessage2Cpp("m", "early");
    support::step();
    engine::Director::getInstance()->setHeadless({640, 1136});
    CallNative::nativeSendMessage2Cpp("m", "late");
    support::step();
    EXPECT_THAT(heard, ElementsAre("late"));
}

TEST_F(Bridge, JavaThreadsMayAnswerWhileTheMainThreadAsks) {
    std::atomic<int> answers = 0;
    const std::jthread javaThread([](std::stop_token stop) {
        while (!stop.stop_requested()) {
            CallNative::nativeDialogCallBack(0);
            CallNative::nativeIsTarvennHasDeviceId();
            std::this_thread::yield();
        }
    });
    for (int asked = 1; asked <= 20; ++asked) {
        platform->showDialog("", "", {}, [&](int) { ++answers; });
        TarvennFile::getInstance()->setDeviceId(std::string(asked, 'x'));
        while (answers < asked) std::this_thread::yield();
    }
    EXPECT_EQ(answers, 20);
}

}  // namespace
