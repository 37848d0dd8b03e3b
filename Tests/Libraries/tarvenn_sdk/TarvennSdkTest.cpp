#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"

#include <fmt/format.h>

#include "SdkFixture.h"
#include "engine/core/FileUtils.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "tarvenn_sdk/TarVennClass/core/Migration.h"
#include "tarvenn_sdk/TarVennClass/core/ShotRecord.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennServerConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

struct ConsentDelegate : TarvennDelegate {
    void showGDPRAcceptTip(std::function<void()> onAccepted) override { accept = std::move(onAccepted); }
    std::function<void()> accept;
};

class Sdk : public SdkFixture {
protected:
    TarvennSdk* sdk = TarvennSdk::getInstance();
    TarvennFile* file = TarvennFile::getInstance();
    ConsentDelegate delegate;
};

TEST_F(Sdk, StartsFromTheDefaultPackWithoutComplaintOrConnection) {
    const support::LogCapture log;
    sdk->init(&delegate, 44, 44);
    support::runFor(120, 1);

    EXPECT_THAT(log.lines(), testing::IsEmpty());
    EXPECT_FALSE(delegate.accept);
    EXPECT_THAT(sdk->getABValue(), testing::AnyOf(1, 2));
    EXPECT_EQ(TarvennServerConfig::getInstance()->getJsonServerConfig()["package"].asString(),
              TarvennPlatform::getPackageName());
    EXPECT_EQ(TarvennUserData::getInstance()->getCurLoginGameTimeSec(), kNoon);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone;
        if (std::stoi(entry.path().filename()) <= STDERR_FILENO) continue;
        EXPECT_THAT(std::filesystem::read_symlink(entry, gone).string(), testing::Not(testing::StartsWith("socket:")));
    }
}

TEST_F(Sdk, AMediatorThatNeedsConsentHoldsBackTheRestOfTheStart) {
    configure("[init_sdk]\ntiktok=true\ntiktok_app_id=a\ntiktok_tt_app_id=b");
    support::writeAsset("ad.json", R"({"package":"com.tarvenn.bubble","ad":{"videos":{"bidders":{"applovin":{}}}}})");
    sdk->init(&delegate, 1, 1);
    EXPECT_EQ(table.callsOf("setGameLaunchFinished").size(), 1u);
    EXPECT_EQ(table.callsOf("initTiktokSDK"), Calls{});

    ASSERT_TRUE(delegate.accept);
    delegate.accept();
    EXPECT_EQ(table.callsOf("initTiktokSDK"), (Calls{{"a", "b"}}));
}

TEST_F(Sdk, BooksPlayTimeOnceCappedAndNeverBackwards) {
    sdk->init(&delegate, 1, 1);
    const auto expectTotals = [&](int game, int level) {
        EXPECT_EQ(file->getGameTotalTimeSec(), game);
        EXPECT_EQ(TarvennUserData::getInstance()->getCurPlayGameTimeSec(), game);
        EXPECT_EQ(file->getLevelTotalTimeSec(), level);
    };
    base::WallClock::advance(10);
    sdk->levelStart(7);
    base::WallClock::advance(30);
    sdk->levelEnd(7, TarvennSdk::kLevelWon);
    base::WallClock::advance(5);
    sdk->applicationDidEnterBackground();
    expectTotals(45, 30);

    base::WallClock::advance(1000);
    sdk->applicationWillEnterForeground();
    sdk->levelStart(7);
    base::WallClock::setSeconds(kNoon);
    sdk->levelEnd(7, TarvennSdk::kLevelQuit);
    expectTotals(45, 30);

    base::WallClock::advance(40000);
    sdk->applicationDidEnterBackground();
    expectTotals(45 + 36000, 30);
    EXPECT_EQ(file->getPlayNumForLevel(7), 2);
}

TEST_F(Sdk, TakesParametersAndVersionFromTheConfigurationServer) {
    support::LoopbackServer server;
    const std::string config = R"({"ad":{},"parameters":"{\"FUTPN\":\"new.app\",\"IFU\":\"1\"}"})";
    server.reply("/adsaccount/www/gateway.php",
                 {.body = R"({"data":{"adVersion":"12","adJson":")" + TarvennTool::encrypt(config) + "\"}}"});
    configure("[services]\naccount=" + server.url());
    sdk->init(&delegate, 1, 1);
    ASSERT_TRUE(support::waitUntil([] { return TarvennFile::getServerConfigAdVersion() == 12; }));

    // The account gateway also answers the ad values' country lookup.
    EXPECT_EQ(server.requests("/adsaccount/www/gateway.php").at(0).query.at("data"),
              R"({"sdkVersion":"3","appVersion":"1","adVersion":"0","packname":"com.tarvenn.bubble","uid":")" +
                  file->getRandomUUID() + "\"}");
    EXPECT_EQ(TarvennServerConfig::getInstance()->getServerConfig(), config);
    EXPECT_EQ(table.callsOf("forceUpdateGame"), (Calls{{"new.app"}}));
}

// Each field of the configuration reply, each of the values that a reply may hold in turn, through the real client: the
// configuration kept is always one that reads, and the ad version the one that the store gives back.
TEST_F(Sdk, EveryValueOfEachFieldOfTheConfigurationReplyKeepsAConfigurationThatReads) {
    support::LoopbackServer server;
    configure("[services]\naccount=" + server.url());
    const char* fields[] = {"adVersion", "adJson"};
    const char* values[] = {
        "0",     "-0",      "-1",   "1e300", "-1e300", "3.4e38", "3e38", "9223372036854775807", "1e-300",
        "\"7\"", "\"win\"", "\"\"", "null",  "true",   "[1]",    "{}",   "\"99999999999\"",     "\"-99999999999\""};
    int round = 0;
    for (const char* field : fields) {
        for (const char* value : values) {
            SCOPED_TRACE(fmt::format("{} = {}", field, value));
            const std::string config = fmt::format(R"({{"ad":{{}},"round":{}}})", ++round);
            base::Json::Object data{{"adVersion", "12"}, {"adJson", TarvennTool::encrypt(config)}};
            data[field] = base::Json::parse(value);
            server.reply("/adsaccount/www/gateway.php",
                         {.body = base::Json(base::Json::Object{{"data", data}}).dump()});
            TarvennFile::setServerConfigAdVersion(0);
            const size_t asked = server.requests().size();
            sdk->requestConfigDataFromServer();
            ASSERT_TRUE(support::waitUntil([&] { return server.requests().size() > asked; }));
            // The answer is in once it has set either, or, for one that sets neither, after a moment.
            (void)support::waitUntil(
                [&] {
                    return TarvennServerConfig::getInstance()->getServerConfig() == config ||
                           TarvennFile::getServerConfigAdVersion() != 0;
                },
                0.05);
            const std::string kept = TarvennServerConfig::getInstance()->getServerConfig();
            EXPECT_TRUE(base::Json::parse(kept).has("ad")) << kept;
            if (std::string(field) == "adVersion") {
                EXPECT_EQ(kept, config);
            }
        }
    }
}

TEST_F(Sdk, AnUpgradeShowsTheDialogUnlessItIsAWebAddress) {
    sdk->askForUpgrade("", true);
    sdk->askForUpgrade("https://example.org", true);
    sdk->askForUpgrade("see https://example.org", false);
    EXPECT_EQ(table.callsOf("showUpdateGameDialog"), Calls{});
    support::step();
    EXPECT_EQ(table.callsOf("showUpdateGameDialog"),
              (Calls{{"com.tarvenn.bubble", true}, {"see https://example.org", false}}));
}

TEST_F(Sdk, BuildsTheMigrationQuery) {
    table.defineConstant(java::kPlatform, "getDeviceName", "box");
    file->setMaxLevel(9);
    const std::pair<std::string, std::string> cases[] = {
        {"", fmt::format("user_id={}&level=9&device_id=box&app_version=1&timestamp={}&user_group=44",
                         file->getRandomUUID(), kNoon)},
        {R"({"migration_params":{"level":"dynamic","c":5.9,"b":"dynamic","a":"x y","d":true}})", "a=x y&c=5&level=9"},
        {"{broken", ""},
    };
    for (const auto& [asset, query] : cases) {
        support::writeAsset("safari_migration_config.json", asset);
        EXPECT_EQ(migrationQuery(44), query);
    }
}

// A fresh install reads 0 for the unset value, which a group list with an empty member contains.
TEST(SdkLaunches, DrawNoTestGroupWhenTheListHasNoneOrAnEmptyOne) {
    for (const char* groups : {"", "5,,6"}) {
        support::runInChildProcess([groups] {
            support::writeAsset("app.txt", fmt::format("version=3\n[ab_test]\ngroup={}", groups));
            host::installDesktopJava();
            TarvennSdk::getInstance()->init(nullptr, 1, 1);
            EXPECT_EQ(TarvennSdk::getInstance()->getABValue(), 0) << groups;
        });
    }
}

TEST(ShotRecord, OnlyTheFirstHasNoLeadingComma) {
    EXPECT_EQ((ShotRecord{1, 250, "10_20_", {1.9f, -2.9f}, {30, 40}, 5, 6, 7, 8, 9}).toString(),
              "1,250,10_20@1,-2,30,40,5,6,7,8,9");
    EXPECT_EQ(ShotRecord{2}.toString(), ",2,0,@0,0,0,0,0,0,0,0,0");
}

TEST(SdkLaunches, RememberWhatTheFirstOneDecided) {
    const auto launch = [](int version, const char* groups, const std::function<void(TarvennFile&)>& check) {
        support::runInChildProcess([&] {
            base::WallClock::setSeconds(6000 * version);
            support::writeAsset("app.txt", fmt::format("version=3\n[ab_test]\ngroup={}", groups));
            host::installDesktopJava({.versionCode = version});
            TarvennSdk::getInstance()->init(nullptr, 1, 1);
            check(*TarvennFile::getInstance());
        });
    };
    launch(5, "7", [](TarvennFile& file) {
        EXPECT_TRUE(file.isFirstLaunchGame());
        EXPECT_THAT(file.getRandomUUID(), testing::MatchesRegex("[a-z0-9]{50}"));
        TarvennFile::setPlatformStringForKey("firstId", file.getRandomUUID());
        EXPECT_EQ(TarvennTool::getABTestForFirstLaunchRandom("draw", 3, 3), 3);
        file.setMaxLevel(8);
        file.addPlayNumForLevel(2);
    });
    launch(6, "1,2,3,4,5,6,7,8,9", [](TarvennFile& file) {
        EXPECT_FALSE(file.isFirstLaunchGame());
        EXPECT_EQ(TarvennSdk::getInstance()->getABValue(), 7);
        EXPECT_EQ(file.getRandomUUID(), TarvennFile::getPlatformStringForKey("firstId"));
        EXPECT_EQ(TarvennTool::getABTestForFirstLaunchRandom("draw", 4, 4), 3);
        EXPECT_EQ(file.getLoginGameNum(), 2);
        EXPECT_EQ(file.getFirstLaunchSec(), 30000);
        EXPECT_EQ(file.getFirstLaunchMin(), 500);
        EXPECT_EQ(file.getFirstInstallTime(), 30000);
        EXPECT_FALSE(TarvennUserData::getIsFirstInstallVersion());
        file.setMaxLevel(3);
        EXPECT_EQ(file.getMaxLevel(), 8);
        file.addPlayNumForLevel(2);
        EXPECT_EQ(TarvennFile::getPlatformIntForKey("PlayNumForLevel:2"), 2);
    });
    launch(6, "9", [](TarvennFile&) { EXPECT_EQ(TarvennSdk::getInstance()->getABValue(), 9); });
}

}  // namespace
