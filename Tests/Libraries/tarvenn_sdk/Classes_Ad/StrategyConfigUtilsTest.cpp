/*
 * Exercises the StrategyConfigUtils singleton from outside: lookups over JSON assets, version,
 * floor and session counters, and the download, check and unpacking of zip packages. The fixture
 * writes its assets before the test body runs, and a test that looks up prices or parameters calls
 * initConfigFile() once its own files are in place. Packages travel through a loopback server, and
 * the outcome is read from the callback and from what is left in the writable folder. Time moves
 * only when a test advances the wall clock.
 */
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "base/Files.h"
#include "base/Md5.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "support/LoopbackServer.h"
#include "support/Zip.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace {

using namespace ad;
namespace fs = std::filesystem;

// Neither the order in the text nor the order of the keys gives rising prices, so the ladder 0.5,
// 1.2, 3.5 can only come from sorting by value.
constexpr const char* kPrices = R"({"admob": {"a": 3.5, "b": 0.5, "c": 1.2}, "unity": {"x": 2}})";
constexpr const char* kDataCollection = R"({"inter": {"admob": {"Max_layer": 3, "Parameters": {}}}})";

class StrategyConfigTest : public SdkFixture {
protected:
    // Runs anew for each test, before its body. It stops short of initConfigFile(), which leaves a
    // test free to add or replace assets first.
    StrategyConfigTest() {
        configure("[DyPricing]\nmodel_ver=4\n");
        support::writeAsset("dynamic_ad/config_channel_idx.json", kPrices);
        support::writeAsset("dynamic_ad/config_dc.json", kDataCollection);
        AdConfig::_dyPricingAlgorithm = 2;
    }

    static StrategyConfigUtils* config() { return StrategyConfigUtils::getInstance(); }
    static fs::path folder() { return StrategyConfigUtils::writableFolder(); }

    /// Downloads a package served on loopback and waits for the answer.
    std::optional<bool> download(const std::string& bytes, const std::string& md5) {
        server.reply("/rc.zip", {200, bytes});
        std::optional<bool> result;
        // The callback writes to a local of this function, so the wait below must see the answer
        // before the function returns.
        config()->startDownloadRCConfigFile(server.url("/rc.zip"), md5, [&](bool ok) { result = ok; });
        EXPECT_TRUE(support::waitUntil([&] { return result.has_value(); }));
        // Stays empty if no answer came. An empty optional equals neither true nor false, so a
        // timeout fails both kinds of expectation in the callers.
        return result;
    }

    support::LoopbackServer server;
};

TEST_F(StrategyConfigTest, PriceLaddersAreSortedAndLookupsStayInside) {
    config()->initConfigFile();
    EXPECT_EQ(config()->getPriceVector("admob"), (std::vector<float>{0.5f, 1.2f, 3.5f}));
    EXPECT_EQ(config()->getPriceVector("nobody"), config()->getPriceVector("admob"));
    EXPECT_FLOAT_EQ(config()->getPrice("admob", 0), 0.5f);
    // The ladder has three steps, indexes 0 to 2; -1 and 3 are the nearest ones outside it.
    EXPECT_EQ(config()->getPrice("admob", -1), 0.0f);
    EXPECT_EQ(config()->getPrice("admob", 3), 0.0f);
    // Unlike getPriceVector(), the single price has no fallback to admob: an unknown pool costs 0.
    EXPECT_EQ(config()->getPrice("nobody", 0), 0.0f);
    EXPECT_EQ(config()->getAlgoDCParas("unity", INTERSTITIAL).at("Max_layer").asInt(), 3);  // falls back to admob
    // The fallback goes from pool to pool, not between ad types: the asset has no banner section,
    // so the result is empty even for admob.
    EXPECT_TRUE(config()->getAlgoDCParas("admob", BANNER).empty());

    // A load after a package was installed keeps the ladders loaded first but replaces the parameters.
    const std::string package = support::zipOf({{"config_channel_idx.json", R"({"admob": {"a": 9}})"},
                                                {"config_dc.json", R"({"inter": {"admob": {"Max_layer": 1}}})"}});
    EXPECT_EQ(download(package, base::md5Hex(package)), true);
    config()->dropConfigCache();
    EXPECT_TRUE(config()->getAlgoDCParas("admob", INTERSTITIAL).empty());
    config()->initConfigFile();
    // The package's ladder holds one price, 9. Three prices therefore mean that the ladder of the
    // first load was kept.
    EXPECT_EQ(config()->getPriceVector("admob").size(), 3u);
    EXPECT_EQ(config()->getAlgoDCParas("admob", INTERSTITIAL).at("Max_layer").asInt(), 1);
}

TEST_F(StrategyConfigTest, ReleaseCandidateParametersFallBackToAllAndDefaults) {
    // The "ZZ" entries must not match the country of the test run. For inter they would give 1
    // instead of the 0.7 under "All", and unity has nothing but "ZZ", so it has no answer.
    support::writeAsset("dynamic_ad/config_rc.json", R"({
        "banner": {"admob": {"All": {"ecpm_unset": 0.4}}},
        "inter": {"admob": {"ZZ": {"ecpm_unset": 1}, "All": {"ecpm_unset": 0.7, "country_index": 3, "ecpm_avg": 5}},
                  "unity": {"ZZ": {"ecpm_unset": 1}}},
        "video": {"admob": {"All": {"country_index": 2}}}})");
    config()->initConfigFile();
    const auto inter = config()->getAlgoRCParas("applovin", INTERSTITIAL);  // unknown pool: admob's, country: All
    ASSERT_TRUE(inter);
    EXPECT_FLOAT_EQ(inter->ecpmUnset, 0.7f);
    EXPECT_EQ(inter->countryIndex, 3);
    EXPECT_FLOAT_EQ(inter->ecpmAvg, 5);
    const auto banner = config()->getAlgoRCParas("admob", BANNER);
    ASSERT_TRUE(banner);
    // The banner entry sets only "ecpm_unset"; the country index and the average are the defaults
    // for absent keys.
    EXPECT_EQ(banner->countryIndex, 30);
    // Compared exactly, which works because the number is 1526 + 47/8192 and a float holds that
    // without rounding.
    EXPECT_EQ(banner->ecpmAvg, 1526.0057373046875f);
    // No answer is an error for the algorithm, not a made-up figure.
    EXPECT_FALSE(config()->getAlgoRCParas("unity", INTERSTITIAL));  // neither the country nor "All"
    EXPECT_FALSE(config()->getAlgoRCParas("admob", VIDEO));         // no "ecpm_unset"
    // An ad type outside the known ones does get an answer, filled with defaults, whereas a known
    // type without a usable entry gets none.
    const auto unknownType = config()->getAlgoRCParas("admob", Unknown);
    ASSERT_TRUE(unknownType);
    EXPECT_EQ(unknownType->countryIndex, 30);
}

TEST_F(StrategyConfigTest, ReleaseCandidateNeedsTheWholeFileSet) {
    EXPECT_FALSE(config()->isAlgoRCAvailable());
    // Four of the five files needed. The bare "{}" is enough even for the model files, as the
    // answer depends on their presence and not on their content.
    for (const char* name : {"config_rc.json", "xgb_banner_admob.txt", "xgb_inter_admob.txt", "xgb_inter_unity.txt"})
        support::writeAsset(std::string("dynamic_ad/") + name, "{}");
    EXPECT_FALSE(config()->isAlgoRCAvailable());
    support::writeFile(folder() / "xgb_inter_ironsource.txt", "{}");  // a downloaded copy counts as well
    EXPECT_TRUE(config()->isAlgoRCAvailable());
}

TEST_F(StrategyConfigTest, ModelVersionPrefersTheDownloadedOne) {
    EXPECT_EQ(config()->getModelConfigVersion(), 4);
    EXPECT_EQ(config()->getModelCurVersion(), 4);
    // Setting the version only records it. The current version stays 4, from the fixture's
    // configuration, until updateModelCurVersion() takes the 7 over.
    config()->setModelConfigVersion(7);
    EXPECT_EQ(config()->getModelCurVersion(), 4);
    config()->updateModelCurVersion();
    EXPECT_EQ(config()->getModelCurVersion(), 7);
}

TEST_F(StrategyConfigTest, HighestFloorOnlyRises) {
    config()->updateMaxFloor(INTERSTITIAL, 5);
    config()->updateMaxFloor(INTERSTITIAL, 3);
    // A type without a floor of its own must be ignored: the 9 may show up neither under inter nor
    // under banner.
    config()->updateMaxFloor(Unknown, 9);
    EXPECT_EQ(config()->getMaxFloor(INTERSTITIAL), 5);
    EXPECT_EQ(TarvennPlatform::getIntForKey("interMaxOutputFloor", 0), 5);
    EXPECT_EQ(config()->getMaxFloor(BANNER), 0);
}

TEST_F(StrategyConfigTest, SessionsNeedHalfAnHourAway) {
    // Has to come before the first config() call here, which picks up the stored 6 and counts the
    // new session, giving 7.
    engine::UserDefault::getInstance()->setIntegerForKey("ad_strategy_v5_session_num", 6);
    EXPECT_EQ(config()->_sessionNum, 7);
    base::WallClock::advance(4000);
    config()->onResume();  // no pause before it
    EXPECT_EQ(config()->_sessionNum, 7);
    config()->onPause();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("ad_strategy_v5_session_num", 0), 7);
    // One second short of the 1800 that make a new session. The later pause starts the measure
    // again, and exactly 1800 is already enough.
    base::WallClock::advance(1799);
    config()->onResume();
    EXPECT_EQ(config()->_sessionNum, 7);
    EXPECT_FALSE(config()->_isNewSession);
    config()->onPause();
    base::WallClock::advance(1800);
    config()->onResume();
    EXPECT_EQ(config()->_sessionNum, 8);
    EXPECT_TRUE(config()->_isNewSession);
    // The new count is stored on resume already, without waiting for the next pause.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("ad_strategy_v5_session_num", 0), 8);
    base::WallClock::advance(4000);
    config()->onResume();  // the same pause does not begin two sessions
    EXPECT_EQ(config()->_sessionNum, 8);
}

TEST_F(StrategyConfigTest, DownloadedPackageReplacesThePackagedFiles) {
    const std::string package = support::zipOf(
        {{"config_dc.json", R"({"inter": {"admob": {"Max_layer": 2}}})"}, {"xgb_inter_admob.txt", "model"}});
    EXPECT_EQ(download(package, base::md5Hex(package)), true);
    // The archive itself stays beside its unpacked files; the digest checks below are about this
    // installed package.
    EXPECT_TRUE(fs::exists(folder() / "rc_config.zip"));
    config()->initConfigFile();
    EXPECT_EQ(config()->getAlgoDCParas("admob", INTERSTITIAL).at("Max_layer").asInt(), 2);
    EXPECT_TRUE(config()->isDownLoadConfigExisting(base::md5Hex(package)));
    std::string wrong = base::md5Hex(package);
    // Changes one digit to another valid one, so the digest keeps its length and alphabet and
    // differs in value alone.
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    EXPECT_FALSE(config()->isDownLoadConfigExisting(wrong));

    // Only the end record: an archive without entries.
    const std::string empty = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    // These 22 bytes, a 4-byte signature and 18 more, are the shortest complete zip. Unpacking
    // nothing still counts as success.
    EXPECT_EQ(download(empty, base::md5Hex(empty)), true);
}

TEST_F(StrategyConfigTest, UnverifiedOrFailedDownloadsLeaveNothing) {
    const std::string package = support::zipOf({{"config_dc.json", "{}"}});
    std::string upper = base::md5Hex(package);
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    // Three near misses: the right digest in capitals, the right digest with a 33rd character, and
    // a well-formed digest of other content. The comparison must be exact in case and length.
    for (const std::string& md5 : {upper, base::md5Hex(package) + "0", base::md5Hex("other")}) {
        SCOPED_TRACE(md5);
        EXPECT_EQ(download(package, md5), false);
    }
    std::optional<bool> missing;
    config()->startDownloadRCConfigFile(server.url("/absent.zip"), "x", [&](bool ok) { missing = ok; });
    ASSERT_TRUE(support::waitUntil([&] { return missing.has_value(); }));
    EXPECT_FALSE(*missing);
    // Covers all the failures above at once: neither an archive nor a partly written file may
    // remain.
    EXPECT_TRUE(fs::is_empty(folder()));

    std::optional<bool> empty;
    config()->startDownloadRCConfigFile("", "x", [&](bool ok) { empty = ok; });
    // No wait here: with an empty address the callback runs inside the call. An unanswered call
    // would leave the optional empty and fail too.
    EXPECT_EQ(empty, false);  // before returning
}

TEST_F(StrategyConfigTest, TwoDownloadsBegunInOneSecondWriteFilesOfTheirOwn) {
    // While a download is running and nothing is installed, the folder holds only the files being
    // written, so its listing shows one name per download.
    const auto partFiles = [] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder())) names.insert(entry.path().filename().string());
        return names;
    };
    const std::string package = support::zipOf({{"config_dc.json", "{}"}});
    const std::string md5 = base::md5Hex(package);
    // Both answers stop half way, so that each download is still writing when the test looks.
    server.reply("/first.zip", {.body = package, .cutAfter = 16, .holdAfterCut = true});
    server.reply("/second.zip", {.body = package, .cutAfter = 16, .holdAfterCut = true});
    bool firstAnswered = false;
    config()->startDownloadRCConfigFile(server.url("/first.zip"), md5, [&](bool) { firstAnswered = true; });
    // The first name must be known before the second download starts, since everything after tells
    // the two files apart by it.
    ASSERT_TRUE(support::waitUntil([&] { return partFiles().size() == 1; }, 10));
    const std::string first = *partFiles().begin();

    // The clock stands still: the second download begins in the same second and replaces the first.
    std::optional<bool> second;
    config()->startDownloadRCConfigFile(server.url("/second.zip"), md5, [&](bool ok) { second = ok; });
    const auto secondFile = [&] {
        auto names = partFiles();
        names.erase(first);
        return names;
    };
    // If both downloads took the same name, removing the first from the set would leave it empty
    // and this wait would run out.
    ASSERT_TRUE(support::waitUntil([&] { return !secondFile().empty(); }, 10)) << "one file for both";
    // The replaced one gives up on its own, and takes its file with it but not the other's.
    ASSERT_TRUE(support::waitUntil([&] { return !partFiles().contains(first); }, 10));
    EXPECT_EQ(secondFile().size(), 1u);

    // Lets the held answers end after their 16 bytes, so the second download finishes with a
    // truncated body and reports failure.
    server.releaseHeld();
    ASSERT_TRUE(support::waitUntil([&] { return second.has_value(); }));
    EXPECT_FALSE(*second) << "the answer broke off";
    EXPECT_FALSE(firstAnswered) << "a replaced download is never answered";
    EXPECT_TRUE(fs::is_empty(folder()));
}

TEST_F(StrategyConfigTest, HostilePackagesAreRefusedBeforeAnythingIsWritten) {
    const struct {
        const char* why;
        std::string name;
    } cases[] = {
        {"absolute", "/tmp/escaped.json"},
        {"parent", "../escaped.json"},
        {"inner parent", "sub/../../escaped.json"},
        {"too long", std::string(256, 'a')},
        {"folder that is not there", "sub/config.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A good entry comes first, so that a late refusal would show as a written file.
        const std::string package = support::zipOf({{"first.json", "{}"}, {c.name, "bad"}});
        EXPECT_EQ(download(package, base::md5Hex(package)), false);
        // Both parent cases aim here: in "sub/../../escaped.json" the first ".." cancels "sub" and
        // the second leaves the folder.
        EXPECT_FALSE(fs::exists(folder().parent_path() / "escaped.json"));
        // For the missing folder only the refusal is required; whether the good entry was written
        // before it is left open.
        if (std::string(c.why) != "folder that is not there") {
            EXPECT_FALSE(fs::exists(folder() / "first.json"));
        }
        // Clears the way for the next row, whose check would otherwise see this one's file.
        // Removing an absent file is not an error.
        fs::remove(folder() / "first.json");
    }
    // The other side of the length limit: 255 characters are accepted, 256 were refused above.
    const std::string fits = support::zipOf({{std::string(255, 'a'), "ok"}});
    EXPECT_EQ(download(fits, base::md5Hex(fits)), true);
}

TEST_F(StrategyConfigTest, PackageThatCannotTakeItsPlaceIsNotInstalled) {
    const std::string old = support::zipOf({{"config_dc.json", "old"}});
    EXPECT_EQ(download(old, base::md5Hex(old)), true);
    // The old package is kept from being replaced: nothing of the new one may count.
    fs::remove(folder() / "rc_config.zip");
    // A folder with something in it now stands under the archive's name, and a file cannot be
    // renamed over that. The new package thus passes its digest check and fails only when taking
    // its place.
    fs::create_directories(folder() / "rc_config.zip" / "held");
    const std::string fresh = support::zipOf({{"config_dc.json", "new"}});
    EXPECT_EQ(download(fresh, base::md5Hex(fresh)), false);
    // The unpacked file must still be the old one, so new content may not replace it ahead of the
    // archive. An unreadable file becomes "" and fails the comparison.
    EXPECT_EQ(base::readFile(folder() / "config_dc.json").value_or(""), "old");
}

}  // namespace
