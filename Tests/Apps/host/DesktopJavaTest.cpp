/*
 * Checks what the desktop answers when native code calls Java. Each test installs the desktop's
 * table of Java methods, makes requests through TarvennPlatform, NativeUtils or the class objects
 * in java::, and then looks at what came of them: the calls that the table recorded, the values
 * returned, the callbacks, or files in the scratch folder. Tests that depend on app.txt write it
 * before the install. Recording has to be started before the calls that callsOf is to count.
 */
#include "host/DesktopJava.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Strings.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Vibrator.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/platform/NativeUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace {

using Calls = std::vector<host::JavaTable::Arguments>;
using testing::ElementsAre;

// The arguments are mostly empty or zero, since only the names and signatures matter. A mismatch
// is to show as a line in the log, so the test wants the whole run to log nothing.
TEST(DesktopJava, HasEveryMethodThatNativeCodeCallsUnderTheSameSignature) {
    support::writeAsset("app.txt", "version=3\n");
    host::JavaTable& table = host::installDesktopJava();
    table.startRecording();
    // Capturing starts after the install, so only what the calls below log can fail the test.
    const support::LogCapture log;
    TarvennPlatform& p = *TarvennPlatform::getInstance();
    using namespace NativeUtils;
    // clang-format off
    p.getAndroidAPIVersion(); p.getAndroidVersion(); p.getDeviceResolution(); p.getDeviceName(); p.getPackageName();
    p.getAppVersion(); p.getCountryCode(); p.getDeviceCountryCode(); p.isNetworkAvailable(); p.isInstalledApp("");
    p.getScreenOrientation(); p.getUserChannel(); p.getUserSubChannel(); p.getSubChannel(); p.getInstallReferrer();
    p.getReferrerMaxLevel(); p.getLocalSharedDeviceId(); p.requestDeviceId(); p.getTotalMemory();
    p.getAvailableMemory(); p.getHttpUserAgent(); p.getGoogleS2SAgent(); p.getLocalTimeZoneHour(); p.getInstallTime();
    p.is3rdAppMusicPlaying(); p.setIntForKey("", 0); p.getIntForKey("", 0); p.setStringForKey("", "");
    p.getStringForKey(""); p.setBoolForKey("", false); p.getBoolForKey(""); p.setLongForKey("", 0);
    // Overloads are called one by one, here with a default and without, because each can lead to a
    // different Java signature.
    p.getLongForKey("", 0); p.getLongForKey(""); p.convertOldKVData(); p.UserDay0Mins20(); p.UserDay0Mins40();
    p.UserDay0Mins60(); p.UserDay1Mins120(); p.UserEvery10Mins(); p.UserDay1Login(); p.UserAdWorthGet0005();
    p.UserAdWorthTest11111(); p.UserAdWorthTest22222(); p.UserAdWorthTest33333(); p.UserAdWorthTest44444();
    p.UserAdWorthTest55555(); p.UserAdWorthChanged(0); p.UserAdWorthEventAllIn1(0, 0);
    p.UserAdWorthLogCustomerEvent("", ""); p.UserLogCustomerEvent("", {}); p.UserLogCustomerEvent("", 0, {});
    p.SendGoogleAnalyticsEventLog("", ""); p.SetGoogleAnalyticsUserID(""); p.sendFirebaseOnAdShowEvent("", "", "", 0);
    p.sendFacebookIAAEvent(0); p.initTiktokSDK("", ""); p.sendTiktokEvent("", 0); p.sendAdjustPriceEvent("", 0);
    p.sendAdjustAdRevenue(0, "", "", ""); p.setReturnIntSpareListForIndex(0, 0); p.handSendReturnRequest();
    p.setReturnLevelType(0); p.resetReturnSendDay(); p.showDialog("", "", {}, {}); p.showUpdateGameDialog("", false);
    p.forceUpdateGame(""); p.showGDPRPrivacySettings(); p.isPrivacySettingsButtonEnabled();
    p.isAutoStartPermissionNeeded(); p.showAutoStartPermissionDialog(); p.openAutoStartSettings();
    p.getAutoStartGuideText(); p.showMarket(""); p.showMarketForTarvenn(""); p.showSelfMarket(); p.showEvaluate();
    p.sendMail("", "", ""); p.jumpToAppSettings(); p.setLoadingFinished(); p.setGameLaunchFinished();
    p.setCanShowAdXall(); p.setMultipleTouchEnabled(false); p.setReturnUserGroup(0); p.setLogMode(false);
    // restartApplication has to return like any other call, or the checks at the end would not be
    // reached.
    p.restartApplication(0); p.getUserDefaultFilePath(); p.prepareReloadUserDefault();
    p.wroteToUserDefaultFileSuccess(); p.wroteToUserDefaultFileFailed(); p.remoteConfigFetchAndActivate();
    p.getGoogleRemoteConfigString(""); p.getGoogleRemoteConfigBool(""); p.getGoogleRemoteConfigLong("");
    p.getGoogleRemoteConfigDouble(""); p.showSavedGameUI(); p.loadSnapshot("", {});
    p.saveSnapshot(false, "", "", 0, "", 0, 0, {}); p.checkGameServiceLoginStatus({}); p.tryGameServiceLogin({});
    p.gameServiceLoginCallback({}); p.checkNotificationPermission({}); p.requestNotificationPermission({});
    p.scheduleNotification("", "", "", 0, 0, {}); p.cancelNotification(""); p.cancelAllNotifications();
    p.queryNotification("", {}); p.queryAllNotifications({}); p.setNotificationClickedCallback({});
    ShowMoreApp(); submitScore(0, 0); IsNetwork(); ShowAdDeclare(); ShowOtherShare(); buglyLog("");
    getSystemFontScale(); getTotalMemory(); sendEmail();
    // clang-format on
    engine::Vibrator::getInstance()->setEnable(true);
    engine::Vibrator::getInstance()->vibrate(20, 3);
    // The check below wants exactly one vibrate call, so this sequence must not add another.
    engine::Vibrator::getInstance()->playVibrationSequence("1,2");

    EXPECT_THAT(log.lines(), testing::IsEmpty());
    // The update dialog and the privacy settings were asked for too, yet neither may count as a
    // showDialog call.
    EXPECT_EQ(table.callsOf("showDialog").size(), 1u);
    EXPECT_EQ(table.callsOf("vibrate"), (Calls{{20, 3}}));
    EXPECT_GT(p.getTotalMemory(), p.getAvailableMemory());
    EXPECT_GT(p.getAvailableMemory(), 0);
}

// The values are written in a child process and read in this one. Nothing the child held in memory
// reaches the parent, so whatever the reads find must have been stored outside the process.
TEST(DesktopJava, ItsStoreOutlivesTheProcessAndIsApartFromTheOldPreferences) {
    support::runInChildProcess([] {
        host::installDesktopJava();
        // Zero is stored on purpose: read back with a default of 7, it shows that a stored zero is
        // not taken for an absent key.
        TarvennPlatform::setIntForKey("int", 0);
        TarvennPlatform::setLongForKey("long", -5);
        TarvennPlatform::setBoolForKey("bool", true);
        // The device id is saved as text, so that the parent can compare it with the id it gets
        // itself. The two match only if the id is the same from one process to the next.
        TarvennPlatform::setStringForKey("id", TarvennPlatform::getLocalSharedDeviceId());
    });
    host::installDesktopJava();
    EXPECT_EQ(TarvennPlatform::getIntForKey("int", 7), 0);
    EXPECT_EQ(TarvennPlatform::getIntForKey("absent", 7), 7);
    EXPECT_EQ(TarvennPlatform::getLongForKey("long", 7), -5);
    EXPECT_EQ(TarvennPlatform::getLongForKey("long"), -5);
    EXPECT_TRUE(TarvennPlatform::getBoolForKey("bool"));
    EXPECT_EQ(TarvennPlatform::getStringForKey("id"), TarvennPlatform::getLocalSharedDeviceId());
    // The old preferences are asked for the same key, "int". They give the default 7 and not the
    // stored 0, so the two stores do not share keys.
    EXPECT_EQ(java::kEngineHelper.call<int>("getIntegerForKey", "int", 7), 7);
}

// Callers may rely on a callback never running inside the request that takes it. Three requests
// are made, nothing may have been answered by then, and a single step must deliver all the answers
// in the order of the requests.
TEST(DesktopJava, AnswersEveryRequestButNeverBeforeItReturns) {
    host::installDesktopJava();
    auto* platform = TarvennPlatform::getInstance();
    std::vector<std::string> answers;
    // Two notifications are scheduled and one is cancelled, so the list must hold "daily" alone.
    for (const char* id : {"daily", "gone"}) TarvennPlatform::scheduleNotification(id, "t", "b", 3600, 60, {});
    TarvennPlatform::cancelNotification("gone");
    platform->queryAllNotifications([&](const auto& all) {
        // This check runs inside the callback and would be skipped if no answer came; the "list"
        // entry in answers proves that it ran.
        EXPECT_THAT(all, ElementsAre(TarvennSDK::Notification{"daily", "t", "b", 3600, 60, 0}));
        answers.push_back("list");
    });
    // A request that cannot succeed must still be answered, here with a failure, so that the
    // caller is not left waiting.
    platform->saveSnapshot(true, "", "", 0, "", 0, 0,
                           [&](const auto& result) { answers.push_back(result.success ? "saved" : "not saved"); });
    platform->tryGameServiceLogin([&](const auto& result) { answers.push_back(result.isLoggedIn ? "in" : "out"); });
    EXPECT_THAT(answers, ElementsAre());
    support::step();
    EXPECT_THAT(answers, ElementsAre("list", "not saved", "out"));
}

TEST(DesktopJava, AnnouncesTheNetworksReturnOnce) {
    host::JavaTable& table = host::installDesktopJava();
    engine::Director::getInstance()->setHeadless({640, 1136});
    // The network is away from the start, and time passes in that state before anyone listens.
    table.defineConstant(java::kPlatform, "isNetworkAvailable", false);
    support::runFor(6);

    std::vector<std::string> heard;
    // The listener is added only after the time offline, so anything announced during it is not in
    // heard. The event's userData is read as a pointer to a std::string, which the sender must
    // supply.
    const engine::ScopedListener listener(
        "NetworkOnChange", [&](auto& event) { heard.push_back(*static_cast<std::string*>(event.userData)); });
    table.defineConstant(java::kPlatform, "isNetworkAvailable", true);
    // The run goes on well after the return, so that a repeated announcement would add a second
    // entry and fail the check.
    support::runFor(20);
    EXPECT_THAT(heard, ElementsAre("1"));
}

TEST(DesktopJava, OpensTheWebSiteForStorePagesAndEscapesMail) {
    // The pack names no rating_page here, so showEvaluate falls back to web_site.
    support::writeAsset("app.txt", "version=3\n[services]\nweb_site=https://example.org");
    host::JavaTable& table = host::installDesktopJava();
    table.startRecording();
    TarvennPlatform::showEvaluate();
    TarvennPlatform::sendMail("a@example.org", "1+1 &cc=x", "");
    // In the subject, + becomes %2B, the space %20, & %26 and = %3D. Left as it is, "&cc=x" would
    // end the subject and add a header of its own. The empty body keeps its field.
    EXPECT_EQ(table.callsOf("openURL"),
              (Calls{{"https://example.org"}, {"mailto:a@example.org?subject=1%2B1%20%26cc%3Dx&body="}}));
}

// The rating page holds characters that a shell would act on: &, quotes, $( ) and a semicolon. The
// opener must get the address unchanged and as one argument.
TEST(DesktopJava, HandsFeedbackMailAndTheRatingPageToTheOpenerAsOneArgument) {
    support::writeAsset("app.txt",
                        "version=3\n[services]\nweb_site=https://example.org\nfeedback_mail=help+bubble@example.org\n"
                        "rating_page=https://example.org/rate?a=1&b='$(touch x)'; echo");
    const std::filesystem::path opener = support::scratchFolder() / "opener";
    // The script appends a line to a file named after itself with ".heard" added: the number of
    // its arguments, then each argument followed by a space. One argument therefore gives a line
    // that starts with "1 ".
    ASSERT_TRUE(
        base::saveFile(opener, "#!/bin/sh\nprintf '%s ' \"$#\" \"$@\" >> \"$0.heard\"\necho >> \"$0.heard\"\n"));
    // Without the right to execute it, the script could not be started as a program.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    host::installDesktopJava({.opener = opener});

    // Splitting at line ends leaves an empty text after the last one, so one finished line gives
    // two parts and two lines give three. That is why the waits below ask for more than 1 and more
    // than 2.
    const auto lines = [&] { return base::split(base::readFile(opener.string() + ".heard").value_or(""), "\n"); };
    NativeUtils::sendEmail();
    ASSERT_TRUE(support::waitUntil([&] { return lines().size() > 1; }));
    // The rating page is asked for only once the mail has been written down, which fixes the order
    // of the lines.
    TarvennPlatform::showEvaluate();
    ASSERT_TRUE(support::waitUntil([&] { return lines().size() > 2; }));
    EXPECT_THAT(lines(), ElementsAre("1 mailto:help%2Bbubble@example.org?subject=Bubble%20feedback&body= ",
                                     "1 https://example.org/rate?a=1&b='$(touch x)'; echo ", ""));
    // Had a shell run the $(touch x) in the address, a file named x would be in the working
    // folder.
    EXPECT_FALSE(std::filesystem::exists("x"));
}

// An empty setting counts as none: with web_site empty and no rating_page, showEvaluate has
// nowhere to go, and the mail has no recipient. Neither may reach openURL.
TEST(DesktopJava, OpensNothingForMailOrRatingsWhenThePackNamesNoAddress) {
    support::writeAsset("app.txt", "version=3\n[services]\nweb_site=\nfeedback_mail=\n");
    host::JavaTable& table = host::installDesktopJava({.opener = "/bin/false"});
    table.startRecording();
    NativeUtils::sendEmail();
    TarvennPlatform::showEvaluate();
    EXPECT_THAT(table.callsOf("openURL"), testing::IsEmpty());
}

TEST(DesktopJava, LogsAnalyticsWhereItIsTold) {
    const std::string path = support::scratchFolder() / "events";
    // The clock is set by hand, so that the "time" in the expected line is known.
    base::WallClock::setSeconds(100);
    host::installDesktopJava({.analyticsLog = path});
    TarvennPlatform::UserAdWorthEventAllIn1(2, 0.5f);
    // The whole file is compared, so there must be one line of JSON with its line end and nothing
    // else. 0.5 has an exact binary form and prints without stray digits.
    EXPECT_EQ(base::readFile(path), R"({"args":[2,0.5],"call":"EventUserAdWorthEventAllIn1","time":100})"
                                    "\n");
}

TEST(DesktopJava, ReadsOnlyRangesInsideTheFile) {
    host::installDesktopJava();
    // The length is given because the data holds zero bytes, at which a plain C string would end:
    // 3 letters and two integers of 4 bytes make 11.
    support::writeAsset("a.vb", {"abc\x02\x01\0\0\xFF\xFF\xFF\xFF", 11});
    support::writeAsset("short.vb", "1234567");
    const auto& files = java::kBinaryFileUtils;
    // The integers are read with the lowest byte first: 02 01 00 00 is 2 + 256 = 258, and four FF
    // bytes are -1.
    EXPECT_THAT(files.call<java::Ints>("getLastTwoIntegers", "a.vb"), ElementsAre(258, -1));
    // Seven bytes are one too few for two integers, so the call must fail and not read before the
    // start of the file.
    EXPECT_FALSE(files.tryCall<java::Ints>("getLastTwoIntegers", "short.vb"));
    EXPECT_THAT(files.call<java::Bytes>("loadData", "a.vb", 1, 2), ElementsAre('b', 'c'));
    // A negative offset, a negative length, a range that ends at 12 in a file of 11 bytes, and a
    // pair whose sum overflows a 32-bit integer. Added without care, the last could wrap to -2 and
    // pass for a range inside the file.
    for (const auto& [offset, length] : {std::pair{-1, 1}, {0, -1}, {10, 2}, {INT32_MAX, INT32_MAX}}) {
        EXPECT_FALSE(files.tryCall<java::Bytes>("loadData", "a.vb", offset, length));
    }
    // Even an empty range fails when there is no file to take it from.
    EXPECT_FALSE(files.tryCall<java::Bytes>("loadData", "missing.vb", 0, 0));
}

}  // namespace
