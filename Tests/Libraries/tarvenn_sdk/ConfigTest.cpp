/*
 * Exercises the SDK's settings, sampling, remote configuration, language, country, music and
 * logging singletons against assets and Java calls that the test supplies. A test writes its asset
 * or stubs a constant first, then asks a singleton and compares the answer, or compares the calls
 * that the table recorded for the Java side. Where several assets must each meet a first load,
 * every case runs in a child process, so that one case's loaded singleton cannot answer for the
 * next. A log capture has to be alive before the call whose lines it counts.
 */
#include <spdlog/logger.h>

#include "SdkFixture.h"
#include "engine/scene/Application.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/core/CountryUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennLanguage.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennServerConfig.h"
#include "tarvenn_sdk/TarVennClass/core/VuzGoogleRemoteConfig.h"
#include "tarvenn_sdk/TarVennClass/core/VuzMusic.h"
#include "tarvenn_sdk/TarVennClass/platform/CallNative.h"
#include "tarvenn_sdk/TarVennClass/util/LogManager.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using Config = SdkFixture;
using java::kPlatform;

TEST_F(Config, ReadsInEitherCaseAndFallsBackOnMalformedValues) {
    configure(
        "[AB_TEST]\nGROUP = "
        "5,,6,5,\n[FacebookBid]\nrefreshTime=12.5s\n[min_price]\nvideo=12.5\n[ad]\nisUseAdSdk=maybe\n[is_test_open]"
        "\nhex=0x10\nswitch=off");
    auto* config = TarvennAppConfig::getInstance();
    // The empty item in "5,,6,5," reads as 0, and the set holds the repeated 5 once.
    EXPECT_EQ(config->getAdTestGroup(), (std::set{0, 5, 6}));
    // A number followed by other text is refused whole and not cut to 12: 12.5s yields the default
    // of 50, just as "maybe" yields true below.
    EXPECT_EQ(config->getFacebookRefreshTime(), 50);
    EXPECT_EQ(config->getVideoMinPrice(), 12.5f);
    EXPECT_TRUE(config->isUseAdSdk());
    // The hexadecimal prefix is honoured, so 0x10 is 16, and the word off overrides the default of
    // true handed to isTestOpen.
    EXPECT_EQ(config->getTestInt("hex"), 16);
    EXPECT_FALSE(config->isTestOpen("switch", true));
    EXPECT_EQ(table.callsOf("showDialog"), Calls{});

    // Dialogs come on demand: the reads so far raised none, while asking for a token that the text
    // does not set returns an empty string and raises one.
    EXPECT_EQ(config->getGoogleS2SDeviceToken(), "");
    EXPECT_EQ(table.callsOf("showDialog").size(), 1u);
}

TEST_F(Config, EachPriceFloorAndSwitchHasItsOwnKey) {
    configure(
        "[min_price]\nbanner=1\ninterstitial=2\nvideo=3\nfacebook_interstitial=4\nuse_min_price_threshold=5\n"
        "force_use_min_price=true\n[adidx8x16]\nadIDStr=ids\n[event_config]\non=true\n[is_test_open]\nname=text\n");
    auto* config = TarvennAppConfig::getInstance();
    // Distinct numbers expose a getter that reads a neighbour's key, which would give 2 in place
    // of 1, for instance.
    EXPECT_EQ((std::vector{config->getBannerMinPrice(), config->getInterstitialMinPrice(), config->getVideoMinPrice(),
                           config->getFacebookInterstitialMinPrice(), config->useMinPriceThreshold()}),
              (std::vector{1.0f, 2.0f, 3.0f, 4.0f, 5.0f}));
    EXPECT_TRUE(config->forceUseMinPrice());
    EXPECT_EQ(config->getADIDx8x16(), "ids");
    EXPECT_TRUE(config->isEventOpen("on", false));
    // An absent switch takes the caller's default. Both defaults are tried, since a fixed answer
    // would satisfy either one alone.
    EXPECT_TRUE(config->isEventOpen("absent", true));
    EXPECT_FALSE(config->isEventOpen("absent", false));
    EXPECT_EQ(config->getTestString("name"), "text");
    EXPECT_EQ(config->getTestString("absent"), "");
}

// Damage means a last line that stops midway: a row without its equals sign, a section without its
// closing bracket, or a character without its last bytes. A missing final line break does not
// count by itself.
TEST(AppConfig, OnlyADamagedFileIsCalledDamaged) {
    const std::pair<std::string, bool> cases[] = {
        {"version=3\n[s]\nkey = value\n", false},
        {"version=3\r\n[s]\r\nkey = value\r\n", false},
        {"version=3\n[s]\nkey = value", false},  // no break after the last line
        {"version=3\r\n[s]\r\nkey = value", false},
        {"version=3\n[s]\nkey = value\n; the end", false},
        {"version=3\n[s]\nkey = value\n[t]", false},
        {"version=3\n[s]\nkey = value\nother_k", true},  // cut inside a row
        {"version=3\n[s]\nkey = value\n[ot", true},
        {"version=3\n[s]\nkey = value\nother = \xE6", true},  // cut inside a character
    };
    for (const auto& [text, damaged] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        support::runInChildProcess([&] {
            support::writeAsset("app.txt", text);
            const support::LogCapture log;
            // The complete row before the cut is still served from a damaged file.
            EXPECT_EQ(TarvennAppConfig::getInstance()->getConfigStringValue("s", "key"), "value");
            EXPECT_EQ(log.count("The settings file app.txt is damaged"), damaged ? 1 : 0);
        });
    }
}

// A mismatch is logged with the version text as found, so "three" is quoted and not turned into a
// number, and a missing version has a wording of its own.
TEST(AppConfig, AnotherVersionIsSaidAsSuchAndItsSettingsAreRead) {
    const struct {
        const char* text;
        const char* line;  // null for none
    } cases[] = {
        {"version=3\n[s]\nkey = value\n", nullptr},
        {"version=4\n[s]\nkey = value\n", "app.txt is of version \"4\" where version 3 is read"},
        {"version=three\n[s]\nkey = value\n", "app.txt is of version \"three\" where version 3 is read"},
        {"[s]\nkey = value\n", "app.txt has no version where version 3 is read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        support::runInChildProcess([&] {
            support::writeAsset("app.txt", c.text);
            const support::LogCapture log;
            EXPECT_EQ(TarvennAppConfig::getInstance()->getConfigStringValue("s", "key"), "value");
            EXPECT_EQ(log.count("is damaged"), 0) << "nothing is left unread";
            // The ending shared by both wordings is counted first, which catches a second mismatch
            // line or one logged for version 3 itself; the full wording is matched after that.
            EXPECT_EQ(log.count("where version 3 is read"), c.line ? 1 : 0);
            if (c.line) {
                EXPECT_EQ(log.count(c.line), 1);
            }
        });
    }
}

// The child processes run one after the other, and the second must find what the first stored:
// with version code 5 and then 6, both answer 5. The order of the list therefore matters.
TEST(AppConfig, KeepsTheFirstAttributionVersionOverAnUpdate) {
    for (const int version : {5, 6}) {
        support::runInChildProcess([version] {
            host::installDesktopJava({.versionCode = version});
            EXPECT_EQ(TarvennAppConfig::getInstance()->getAdSourceStartAppVersion(), 5);
        });
    }
}

TEST_F(Config, MissingFilesRaiseDialogsWhoseButtonEndsTheGame) {
    // Both conditions fail, yet neither may add an entry to the exact list of dialogs compared
    // below.
    TRASSERT(false, "never shown");
    TRASSERT(false, "never shown", AssertLevel::Silent);
    support::useEmptyAssets();
    TarvennSdk::getInstance()->init(nullptr, 1, 1);

    const auto dialog = [](const char* text) { return Arguments{"Assertion failed!", text, java::Strings{"退出"}}; };
    // The comparison is ordered, so it also fixes the sequence in which the start-up reads its
    // files and settings.
    EXPECT_EQ(table.callsOf("showDialog"),
              (Calls{dialog("未能读取app.txt配置文件"), dialog("当前SDK需要版本号为3的配置文件，请查看文档"),
                     dialog("配置文件读取错误(ad.json)"),
                     // The value events read the conversion reports' token and link id.
                     dialog("请在app.ini中配置google s2s的token"), dialog("请在app.ini中配置google s2s的link id"),
                     // The analytics start-up's registration asks for the event list.
                     dialog("BigQuery事件配置文件sdk_event.json不存在")}));
    // The start-up leaves saves to worker threads, which a plain fork would leave the child without.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Button 0 must exit with code 1 and leave the last dialog's text on the error output. In the
    // threadsafe style the child runs this test again from its beginning, so the start-up above
    // precedes the callback there too.
    EXPECT_EXIT(CallNative::nativeDialogCallBack(0), testing::ExitedWithCode(1), "sdk_event.json");
    // Button 1 has to return, or the test process itself would end here.
    CallNative::nativeDialogCallBack(1);
}

TEST_F(Config, SamplesOncePerInstallAndKeepsParametersThatNothingReplaces) {
    auto* config = TarvennServerConfig::getInstance();
    // The parameters travel as JSON text inside a JSON string, so the file is parsed once for its
    // own structure and the string once more for its contents.
    const auto load = [&](const std::string& parameters) {
        support::writeAsset(
            "ad.json",
            base::Json(base::Json::Object{{"package", "com.tarvenn.bubble"}, {"parameters", parameters}}).dump());
        config->reloadConfig();
    };
    load(R"({"LSR":"1000","IFU":"1"})");
    load(R"({"LSR":"0","GTSR":"1000","GV":"2","IFU":"true","FUTPN":"x"})");
    // The first load settles the sampling. LSR of 1000 gives state 1, which the later 0 does not
    // undo; GTSR is absent from the first load, so its state stays 0 although the second load
    // brings 1000.
    EXPECT_EQ(TarvennFile::getInstance()->getLevelStatisticsUserState(), 1);
    EXPECT_EQ(TarvennFile::getInstance()->getGTStatisticsUserState(), 0);
    EXPECT_EQ(table.callsOf("forceUpdateGame"), Calls{});

    // Parameters arrive here as a nested object and further down as a string of JSON; both forms
    // are accepted. Once GV has gone from 2 to 0, the prompt follows the network state.
    config->updateJsonParameters(R"({"parameters":{"GV":"0"}})");
    for (const bool online : {true, false}) {
        table.defineConstant(kPlatform, "isNetworkAvailable", online);
        EXPECT_EQ(config->isGameUpdatePrompt(), online);
    }

    // The store page is that of the package the parameters name, or else this one's.
    config->gameUpdateToStore();
    config->updateJsonParameters(R"({"parameters":"{\"GVPN\":\"other.app\"}"})");
    config->gameUpdateToStore();
    EXPECT_EQ(table.callsOf("showUpdateGameDialog"), (Calls{{"com.tarvenn.bubble", true}, {"other.app", true}}));
}

// The first step completes one fetch and runs a, then b. The fetch that a starts must not run c in
// the same pass, so c waits for the second step. By then a fetch is complete, and d runs at
// registration: "ab", then "abc", then "abcd".
TEST_F(Config, RemoteCallbacksRunOncePerFetchAndMayStartTheNext) {
    auto* remote = vuzgoogle::VuzGoogleRemoteConfig::getInstance();
    std::string order;
    remote->registeFetchCallBack({});
    remote->registeFetchCallBack([&] {
        order += "a";
        remote->forchFetchAndActive([&] { order += "c"; });
    });
    remote->registeFetchCallBack([&] { order += "b"; });
    EXPECT_EQ(order, "");
    support::step();
    EXPECT_EQ(order, "ab");
    support::step();
    remote->registeFetchCallBack([&] { order += "d"; });
    EXPECT_EQ(order, "abcd");
    // An empty callback is dropped, before a completion and after it, where it would throw when due.
    remote->registeFetchCallBack({});
    remote->forchFetchAndActive({});
    EXPECT_NO_THROW(support::step());
    remote->registeFetchCallBack([&] { order += "e"; });
    EXPECT_EQ(order, "abcde");

    // Fractions are kept, on both sides of 0.
    for (const double value : {2.75, -2.75}) {
        table.define(kPlatform, "getGoogleRemoteConfigDouble", [value](const std::string&) { return value; });
        EXPECT_EQ(remote->getDouble("k"), value);
    }
    // Starting from 1 shows that reading a missing key resets the output to null, besides
    // returning a non-empty string.
    base::Json json = 1;
    EXPECT_NE(remote->getJson("missing", json), "");
    EXPECT_TRUE(json.isNull());
}

TEST_F(Config, ConsentTextsFollowTheDeviceLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh-Hans", "接受"}, {"nl", "Accept"}, {"fil", "Tanggapin"}, {"id", "Terima"}, {"xx", "Accept"}};
    for (const auto& [language, button] : cases) {
        engine::Application::setSystemLanguage(language);
        // The texts are static and filled by init, which has to run again after each change of
        // language. The unknown xx falls back to the English word.
        TarvennLanguage::getInstance()->init();
        EXPECT_EQ(TarvennLanguage::_privacyButton, button) << language;
    }
}

TEST_F(Config, ABrokenCountryListKeepsTheLoadedOne) {
    auto* countries = CountryUtils::getInstance();
    support::writeAsset("developed_countries.json", R"({"version":"v2","developed_countries":["US",7,"JP"]})");
    // The singleton was obtained before the asset was written, so this first query is what loads
    // the list. Case matters, hence us is not found beside US, and the 7 among the names is
    // skipped.
    EXPECT_FALSE(countries->isDevelopedCountry("us"));
    support::writeAsset("developed_countries.json", "{");
    countries->reloadConfig();
    EXPECT_EQ(countries->getDevelopedCountries(), (std::set<std::string>{"JP", "US"}));
    EXPECT_EQ(countries->getVersion(), "v2");
}

// Shows through playing what the arbiter last asked for, and feeds it the mute state through
// muted.
struct GameMusic : tarvenn::VuzMusicDelegate {
    void pauseGameMusic() override { playing = false; }
    void resumeGameMusic() override { playing = true; }
    bool isGameMuted() override { return muted; }
    bool playing = true;
    bool muted = false;
};

TEST_F(Config, GameMusicGivesWayToAdsAndOtherApps) {
    GameMusic music;
    auto* arbiter = tarvenn::VuzMusic::getInstance();
    arbiter->setDelegate(&music);
    // Bit 0 means that another app plays music, bit 1 that the game is muted. With flags 2 the
    // arbiter permits music, yet the closed ad does not resume it because of the mute. The closing
    // 0 shows that nothing lingers from the blocked rounds.
    for (const int flags : {0, 1, 2, 3, 0}) {
        const bool otherApp = flags & 1;
        music.muted = flags & 2;
        table.defineConstant(kPlatform, "is3rdAppMusicPlaying", otherApp);
        arbiter->onAppBecomeActive();
        EXPECT_EQ(arbiter->isCanPlayGameMusic(), !otherApp);
        arbiter->onAdShowStart();
        EXPECT_FALSE(music.playing);
        arbiter->onAdShowClosed();
        EXPECT_EQ(music.playing, flags == 0);
    }
}

TEST_F(Config, TheMusicArbiterSwitchedOffLeavesMusicAndAdsAlone) {
    GameMusic music;
    auto* arbiter = tarvenn::VuzMusic::getInstance();
    arbiter->setDelegate(&music);
    table.defineConstant(kPlatform, "is3rdAppMusicPlaying", true);
    // While disabled, the hooks neither pause the music nor mute ads, and music counts as allowed
    // although another app is playing. Once enabled, the next onAppBecomeActive applies both.
    arbiter->setEnabled(false);
    arbiter->onGameLaunch();
    arbiter->onAppBecomeActive();
    arbiter->onAdShowStart();
    EXPECT_TRUE(music.playing);
    EXPECT_TRUE(arbiter->isCanPlayGameMusic());
    EXPECT_EQ(table.callsOf("setMuteAd"), Calls{});

    arbiter->setEnabled(true);
    arbiter->onAppBecomeActive();
    EXPECT_FALSE(music.playing);
    EXPECT_FALSE(arbiter->isCanPlayGameMusic());
    EXPECT_EQ(table.callsOf("setMuteAd"), Calls{{true}});
}

TEST_F(Config, LoggersTakeTheirLevelAndFormatFromTheAsset) {
    // The first of two entries with the same name wins, so plain is at info and not off. Level
    // names are matched in lower case: "INFO" is not recognised and leaves odd switched off, which
    // drops even a critical line.
    support::writeAsset("log.json", R"({"loggers":[{"name":"plain","level":"info"},{"name":"plain","level":"off"},
        {"name":"fancy","level":"trace","format":"<%l> %v","multi-thread":true},{"name":"odd","level":"INFO"}]})");
    auto* logs = tarvenn::LogManager::getInstance();
    const support::LogCapture log(base::LogLevel::Debug);
    logs->getLogger("plain")->debug("too low");
    logs->getLogger("plain")->info("one");
    logs->getLogger("fancy")->warn("two");
    logs->getLogger("odd")->critical("off");
    // This raises the threshold of loggers that already exist: warn is dropped from here on, while
    // error still passes.
    TarvennSdk::getInstance()->setLogMode(false);
    logs->getLogger("plain")->warn("too low now");
    logs->getLogger("plain")->error("three");
    logs->setLogPattern("fancy", "[%v]");
    logs->setLogPattern("nobody", "%l");
    logs->getLogger("fancy")->error("four");
    logs->setAllLogPattern("%v!");
    logs->getLogger("plain")->error("five");
    logs->getLogger("fancy")->error("six");
    EXPECT_THAT(log.lines(), testing::ElementsAre("plain: one", "fancy: <warning> two", "plain: three", "fancy: [four]",
                                                  "plain: five!", "fancy: six!"));

    // A logger that the asset does not list starts at debug even after setLogMode(false), whereas
    // setAllLogMode also reaches loggers created later.
    EXPECT_EQ(logs->getLogger("new")->level(), spdlog::level::debug);
    logs->setAllLogMode(tarvenn::LogManager::kOff);
    EXPECT_EQ(logs->getLogger("newer")->level(), spdlog::level::off);
}

}  // namespace
