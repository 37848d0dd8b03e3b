#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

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

TEST_F(Bridge, ConvertsUnitsOnTheWay) {
    TarvennPlatform::sendAdjustAdRevenue(2.5f, "a", "b", "c");
    EXPECT_EQ(table.callsOf("sendAdjustAdRevenue"), (Calls{{0.0025f, "a", "b", "c"}}));
    TarvennPlatform::UserLogCustomerEvent("e", 1.5f, {});
    EXPECT_EQ(table.callsOf("logFacebookCustomEvent"), (Calls{{"e", 1.5f, "{}"}}));
    table.defineConstant(kPlatform, "getInstallTime", -12.9);
    EXPECT_EQ(TarvennPlatform::getInstallTime(), -12);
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
    const engine::ScopedListener listener("m", [&](auto& event) { heard.push_back(*static_cast<std::string*>(event.userData)); });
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
