/*
 * Checks how the ad configuration is chosen and how consent is settled. The choice starts in the
 * app's configuration, where section, memory and install channel pick a file; remote values can
 * replace it and also set the pricing algorithm. For consent, country, level and time decide
 * whether a form is offered before _privacyBannerChecked turns true. AdConfig keeps its state in
 * static members and in the settings store, so the fixture resets some members and the tests set
 * the other values they depend on.
 */
#include <algorithm>
#include <string>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "engine/core/UserDefault.h"
#include "support/LoopbackServer.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSource.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceData.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/core/VuzGoogleRemoteConfig.h"

namespace {

using namespace ad;
using java::kPlatform;

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

/// The ad configuration on a desktop whose memory and remote values the test decides.
class AdConfigTest : public SdkFixture {
protected:
    // The members of AdConfig are static and outlive a test, so these go back to their starting
    // values here. The platform functions read the fixture's fields at each call, so a test can
    // change the memory or a remote text midway without defining them again. Remote keys other
    // than the two named give an empty text.
    AdConfigTest() {
        AdConfig::_mediation = "inhouse";
        AdConfig::_adFileName = "ad.json";
        AdConfig::_isDynamic = false;
        AdConfig::_privacyBannerChecked = false;
        table.define(kPlatform, "getTotalMemory", [this] { return memory; });
        table.define(kPlatform, "getGoogleRemoteConfigString", [this](const std::string& key) {
            return key == "MediationType" ? mediationType : key == "DyPricingConfig" ? pricing : std::string();
        });
        table.define(kAdJava, "nativeAutoShowGDPR", [this] { ++formsShown; });
    }

    // The static members are handed in as the values to change, so a test reads the outcome from
    // AdConfig itself.
    void choose() {
        AdConfig::_loadMediationTypeFromAppConfig(AdConfig::_mediation, AdConfig::_isDynamic, AdConfig::_adFileName);
    }

    int memory = 4000;
    std::string mediationType;
    std::string pricing;
    int formsShown = 0;
};

TEST_F(AdConfigTest, AppConfigurationPicksTheFileByMemoryAndNamesTheMediationAfterIt) {
    configure(
        "[only_no_ads]\nfile_path_no_ads=X\n"
        "[both]\nfile_path_no_ads=X\nfile_path=Y\n"
        "[memory]\nfile_path_no_ads=X\nfile_path_low_memory=L\nuse_dy_pricing=true\n"
        "[admob]\nfile_path=amm\n");
    struct Case {
        int memory;
        const char* section;
        const char* file;
    };
    // At 1200 the no-ads file is taken, at 1800 the low-memory file. A section that has only the
    // no-ads file therefore offers nothing at 1800, and the name stays as it was.
    const Case cases[] = {
        {1200, "only_no_ads", "X"},
        {1200, "both", "Y"},  // no install channel: "file_path" is the channel key, and it wins
        {1800, "memory", "L"},
        {1800, "only_no_ads", "ad.json"},
        {0, "memory", "ad.json"},  // an unknown memory counts as plenty
        {4000, "admob", "amm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + std::to_string(c.memory));
        // A section without a fitting file leaves the old name, so the default is put back for
        // each row; otherwise the second 1800 row would still show L. The mediation follows the
        // name in that case too and becomes "ad.json".
        AdConfig::_adFileName = "ad.json";
        memory = c.memory;
        AdConfig::_loadMediationTypeFromAppConfigInSection(c.section, AdConfig::_mediation, AdConfig::_isDynamic,
                                                           AdConfig::_adFileName);
        EXPECT_EQ(AdConfig::_adFileName, c.file);
        EXPECT_EQ(AdConfig::_mediation, c.file);
        EXPECT_EQ(AdConfig::isAdmobMediation(), std::string(c.file) == "amm");
    }
    EXPECT_TRUE(AdConfig::_isDynamic) << "kept from the section that set it";
}

TEST_F(AdConfigTest, AnInstallChannelsOwnFileWinsWhateverTheMemory) {
    configure("[ad_init]\nfile_path_no_ads=X\nfile_path=Y\nfile_path_google=G\n");
    adsource::AdSource* source = adsource::AdSource::create();
    // With this channel file_path_google is the key that counts. The source has to be saved before
    // choose(), which takes the channel from it. At 1200 the no-ads file X is on offer as well and
    // still loses.
    source->channel = "google-play";
    adsource::AdSourceData::getInstance()->saveMaxPrioritySource(*source);
    for (int mb : {1200, 1800, 4000}) {
        memory = mb;
        choose();
        EXPECT_EQ(AdConfig::_adFileName, "G") << mb;
    }
}

TEST_F(AdConfigTest, AnOpenTestWithoutGroupsReadsTheDefaultSection) {
    // The test is open but names no groups, so [ab_test_0] is passed over although it has a file.
    configure("[ab_test]\nopen=true\n[ab_test_0]\nfile_path=group.json\n[ad_init]\nfile_path=init.json\n");
    choose();
    EXPECT_EQ(AdConfig::_adFileName, "init.json");
}

TEST_F(AdConfigTest, RemoteChoiceCountsOnlyWithAllThreeKeys) {
    configure("[ad_init]\nfile_path=local.json\n");
    // Without use_dy_pricing the whole entry is dropped, its mediation included, so remote and
    // local choices are not mixed.
    mediationType = R"({"0": {"mediation": "amm", "file_path": "remote.json"}})";
    AdConfig::reloadAdConfig();
    EXPECT_EQ(AdConfig::_adFileName, "local.json");
    EXPECT_FALSE(AdConfig::isAdmobMediation());

    mediationType = R"({"0": {"mediation": "amm", "file_path": "remote.json", "use_dy_pricing": true}})";
    AdConfig::reloadAdConfig();
    // A remote entry names file and mediation separately, while a local section takes the
    // mediation from the file name. Here the file is remote.json and the mediation amm.
    EXPECT_EQ(AdConfig::_adFileName, "remote.json");
    EXPECT_TRUE(AdConfig::isAdmobMediation());
    EXPECT_TRUE(AdConfig::_isDynamic);
}

TEST_F(AdConfigTest, StrategyTextAndStoredRunType) {
    configure("");
    // A stored 0 calls for a draw: 2 or 3 is picked and stored, even with dynamic pricing off,
    // where the text is just "static".
    settings().setIntegerForKey(AdConfig::kAlgoRunTypeKey, 0);
    AdConfig::_isDynamic = false;
    AdConfig::_loadAdStrategy();
    EXPECT_EQ(AdConfig::_nowAdStrategyStr, "static");
    const int runType = settings().getIntegerForKey(AdConfig::kAlgoRunTypeKey);
    EXPECT_TRUE(runType == 2 || runType == 3) << "a fresh draw replaces 0";

    settings().setIntegerForKey(AdConfig::kAlgoRunTypeKey, 3);
    // Algorithm 1 appears as "dc" and the run type as the last part, giving "dynamic_dc_3". A run
    // type of 3 is already stored, so it is used as it is.
    settings().setIntegerForKey(AdConfig::kAlgoTypeKey, 1);
    AdConfig::_isDynamic = true;
    AdConfig::_loadAdStrategy();
    EXPECT_EQ(AdConfig::_nowAdStrategyStr, "dynamic_dc_3");
}

TEST_F(AdConfigTest, RemotePricingStoresTheAlgorithmAndCompletesTheUpdateOnce) {
    configure("");
    support::writeAsset("sdk_event.json", R"({"activated": {"Remote_Updated": true}})");
    // Calls pile up in the table through the whole test, so the loop compares the count before and
    // after each fetch.
    const auto updates = [this] {
        return std::ranges::count_if(table.callsOf("SendGoogleAnalyticsEventLog"), [](const Arguments& call) {
            return std::get<std::string>(call[0]) == "Remote_Updated";
        });
    };
    AdConfig::_dyPricingAlgorithm = 2;
    AdConfig::_dyPricingAlgoRunType = 3;
    struct Case {
        const char* config;
        int algorithm;
    };
    const Case cases[] = {
        {R"({"0": {"strategy": "dc", "runType": 3}, "RCFiles": {"url": "u", "md5": "m", "ver": 9}})", 1},
        {R"({"0": {"strategy": "rc"}, "RCFiles": {"url": "u", "md5": "m"}})", 1},  // incomplete package
        {R"({"0": {"strategy": "rc"}, "RCFiles": {"url": "", "md5": "m", "ver": 9}})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // Starting from 2 makes the stored 1 visible as a change. The two "rc" rows describe a
        // package without a version or with an empty url; algorithm 1 is then stored at once and
        // no download starts.
        settings().setIntegerForKey(AdConfig::kAlgoTypeKey, 2);
        pricing = c.config;
        const auto before = updates();
        AdConfig::_fetchFinished();
        EXPECT_EQ(settings().getIntegerForKey(AdConfig::kAlgoTypeKey), c.algorithm);
        EXPECT_FALSE(AdConfig::_isDownloading);
        EXPECT_EQ(updates() - before, 1) << "the update ends once, with the stored algorithm against the running one";
    }
    // The first row brought the 3, and the rows without a runType left it alone.
    EXPECT_EQ(settings().getIntegerForKey(AdConfig::kAlgoRunTypeKey), 3);

    // A newer package is fetched, its version given as a number or as text; the update waits for the download, whose
    // failure stores algorithm 1.
    support::LoopbackServer server;
    // The second version keeps its quotes, so it reaches the JSON as text and not as a number.
    for (const char* version : {"9", R"("9")"}) {
        SCOPED_TRACE(version);
        settings().setIntegerForKey(AdConfig::kAlgoTypeKey, 2);
        pricing = R"({"0": {"strategy": "rc"}, "RCFiles": {"url": ")" + server.url("/absent.zip") +
                  R"(", "md5": "m", "ver": )" + version + "}}";
        AdConfig::_fetchFinished();
        EXPECT_TRUE(AdConfig::_isDownloading);
        // The download ends after _fetchFinished has returned, so the stored algorithm can be
        // checked only once the flag has dropped.
        ASSERT_TRUE(support::waitUntil([] { return !AdConfig::_isDownloading; }));
        EXPECT_EQ(settings().getIntegerForKey(AdConfig::kAlgoTypeKey), 1);
    }
}

TEST_F(AdConfigTest, RemoteRunTypeIsStoredGivenAsANumberOrAsTextThatIsOne) {
    configure("");
    // Text that is not a whole number, and values of other kinds, leave the run type that was drawn.
    const struct {
        const char* runType;
        int stored;
    } cases[] = {
        {"3", 3}, {R"("3")", 3}, {R"(" 3 ")", 3}, {R"("3 days")", 2}, {R"("")", 2}, {"true", 2}, {"null", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runType);
        // With 2 put back for each row, an expected 2 means that the remote value was refused.
        // Blanks around the number are accepted, words after it are not.
        settings().setIntegerForKey(AdConfig::kAlgoRunTypeKey, 2);
        pricing = std::string(R"({"0": {"runType": )") + c.runType + "}}";
        AdConfig::_fetchFinished();
        EXPECT_EQ(settings().getIntegerForKey(AdConfig::kAlgoRunTypeKey), c.stored);
    }
}

TEST_F(AdConfigTest, CountryRegionList) {
    for (const char* code : {"GB", "FR", "HR", "DE"}) EXPECT_TRUE(AdConfig::isEUCountry(code)) << code;
    // Case counts: "FR" is in the list and "fr" is not.
    for (const char* code : {"US", "fr", "BR", ""}) EXPECT_FALSE(AdConfig::isEUCountry(code)) << code;
    // "BR" is outside the EU list and still needs consent, so the two functions cannot replace
    // each other.
    EXPECT_TRUE(AdConfig::needsGDPRConsent("BR"));
}

/// Consent, with the country taken from the settings store as value tracking reads it.
class ConsentTest : public AdConfigTest {
protected:
    // An empty country stores nothing, which leaves the country unknown. Country and rules have to
    // be in place before initGDPR runs, so that call comes last.
    void start(const std::string& country, int minLevel) {
        if (!country.empty()) settings().setStringForKey("awu_2oi2_ci1", country);
        configure("[GDPR]\nruleset_id=rules-7\nmin_banner_show_level=" + std::to_string(minLevel) + "\n");
        AdConfig::initGDPR();
    }
};

TEST_F(ConsentTest, OutsideTheRegionConsentSettlesAtTheFirstCheck) {
    start("US", 5);
    EXPECT_EQ(AdConfig::_rulesetID, "rules-7");
    EXPECT_EQ(table.callsOf("nativeInitGDPRCMP").size(), 1u);
    // Level 0 is below the minimum of 5, yet this check settles consent: outside the region the
    // level is not waited for.
    AdConfig::autoCheckPrivacyBanner(0);
    EXPECT_TRUE(AdConfig::_privacyBannerChecked);
    EXPECT_EQ(formsShown, 0);
    EXPECT_FALSE(AdConfig::shouldShowGDPR());
}

TEST_F(ConsentTest, InTheRegionTheFormWaitsForTheMinimumLevelAndTheJavaReport) {
    start("FR", 5);
    EXPECT_TRUE(AdConfig::shouldShowGDPR());
    AdConfig::autoCheckPrivacyBanner(3);
    support::runFor(200);
    EXPECT_EQ(formsShown, 0) << "below the minimum level nothing is offered, and no timer runs";
    EXPECT_FALSE(AdConfig::_privacyBannerChecked);
    AdConfig::autoCheckPrivacyBanner(5);
    EXPECT_EQ(formsShown, 1);
    support::runFor(11);
    EXPECT_FALSE(AdConfig::_privacyBannerChecked) << "the form is up: the country time-out does not settle it";
    AdJniHelper::nativeUpdateGDPRConsent();
    // Gives the Java report a step to take effect in before the result is read.
    support::step();
    EXPECT_TRUE(AdConfig::_privacyBannerChecked);
    AdConfig::autoCheckPrivacyBanner(6);
    EXPECT_EQ(formsShown, 1) << "settled for the launch";
}

TEST_F(ConsentTest, AFormNeverReportedSettlesAfterThreeMinutes) {
    start("DE", 1);
    AdConfig::autoCheckPrivacyBanner(1);
    EXPECT_EQ(formsShown, 1);
    // The form went up at 0, so 170 seconds fall short of the three minutes and 181 are past them.
    support::runFor(170);
    EXPECT_FALSE(AdConfig::_privacyBannerChecked);
    support::runFor(11);
    EXPECT_TRUE(AdConfig::_privacyBannerChecked);
}

TEST_F(ConsentTest, WithNoCountryAdsStartTenSecondsAfterTheFirstLevelEnds) {
    start("", 1);
    AdConfig::autoCheckPrivacyBanner(0);  // start-up at level 0
    support::runFor(30);
    EXPECT_FALSE(AdConfig::_privacyBannerChecked) << "below min_banner_show_level nothing is waited for";
    AdConfig::autoCheckPrivacyBanner(1);
    // The ten seconds run from the check at level 1: 5 and 4 make 9, with nothing settled, and 1.5
    // more make 10.5. Had the check at level 2 started them again, they would end at 15.
    support::runFor(5);
    AdConfig::autoCheckPrivacyBanner(2);  // a later check does not push the time-out back
    support::runFor(4);
    EXPECT_FALSE(AdConfig::_privacyBannerChecked);
    support::runFor(1.5);
    EXPECT_TRUE(AdConfig::_privacyBannerChecked);
    // The time-out counts as an answer although no country ever arrived, and no form is shown for
    // it.
    EXPECT_TRUE(AdConfig::isCountryAnswered());
    EXPECT_EQ(formsShown, 0);
}

}  // namespace
