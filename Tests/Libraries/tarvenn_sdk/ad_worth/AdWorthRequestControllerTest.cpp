/*
 * Follows floor prices from a level start to the ad units: the controller asks the tracking
 * service, decodes the Base64 JSON reply, sets unit prices through AdWorthUtils and keeps a record
 * of them in the settings. The loopback server plays the service, and the wall clock is moved by
 * hand to get past the waiting time between requests. The ad system has to be started with
 * startAds() before a level start leads to a request. The last test takes the codec helpers alone.
 */
#include <chrono>
#include <limits>
#include <thread>

#include <zlib.h>

#include "AdWorthFixture.h"
#include "base/Base64.h"
#include "base/Compression.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthRequestController.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"

namespace {

using ad::AdWorthRequestController;
using ad::AdWorthUtils;

// The "/tracking" part comes from the address that the fixture configures, the rest is what the
// controller asks for below it.
constexpr const char* kPath = "/tracking/palvek/getsmaatoecpm.php";

/// Smaato and Pangle units beside an admob one in each show type.
constexpr const char* kAdJson = R"({
  "version": "10.2", "package": "com.tarvenn.bubble",
  "ad": {
    "platform_ids": [], "global": {"showGap": 20, "bci": 40},
    "banners": {"pools": {"admob": {"preload_strategy": "Static", "ad_unit_list": ["ban-admob"]},
                          "smaato": {"preload_strategy": "Static", "ad_unit_list": ["ban-smaato", "ban-smaato2"]}},
                "pages": {"banner": {"ctrl": {}, "pools": ["admob"]}}},
    "interstitials": {"pools": {"pangle": {"preload_strategy": "Static", "ad_unit_list": ["int-pangle"]},
                                "smaato": {"preload_strategy": "Static", "ad_unit_list": ["int-smaato"]}},
                      "pages": {"I-LevelFinish": {"ctrl": {}, "pools": ["smaato"]}}},
    "videos": {"pools": {"admob": {"preload_strategy": "Static", "ad_unit_list": ["vid-admob"]}},
               "pages": {"V-MapAddCoins": {"ctrl": {}, "pools": ["admob"]}}}
  }
})";

class FloorPrices : public AdWorthFixture {
protected:
    // The files and the country are in place before any test calls startAds(). The stored "US" is
    // what the request later sends as its country.
    FloorPrices() {
        support::writeAsset("sdk_event.json", R"({"activated": {}})");
        support::writeAsset("ad.json", kAdJson);
        support::writeAsset("ad_worth.json", sample("ad_worth.json"));
        settings().setStringForKey("awu_2oi2_ci1", "US");
    }

    // Kept out of the constructor, so that a test can act before the ad system runs or prepare the
    // settings first.
    static void startAds() { ad::AdUtils::shared()->initAdUitls(); }
    static float ecpm(const char* adKey) { return AdWorthUtils::getInstance()->getEcpmForAdKey(adKey); }

    /// The reply, Base64 as the service sends it, to one level start; waits until it has been taken.
    void answerLevel(int level, const std::string& json) {
        // Counted beforehand, so that the wait below ends on this level's request and not on an
        // earlier one.
        const size_t before = server.requests(kPath).size();
        server.replyOnce(kPath, {.body = base::base64Encode(json)});
        AdWorthRequestController::getInstance()->onLevelStart(level);
        ASSERT_TRUE(support::waitUntil([&] { return server.requests(kPath).size() > before; }));
        // A request seen by the server does not mean that its answer has been applied, hence the
        // further wait.
        letAnswersArrive();
    }

    // The condition never holds, so this simply lets 0.3 seconds pass in which answers can be
    // delivered.
    static void letAnswersArrive() {
        (void)support::waitUntil([] { return false; }, 0.3);
    }
};

// Both distances are measured from the last start that asked. After level 3 at second 0, level 7
// at 181 is late enough but just 4 levels on, while level 8 at 182 meets both rules. Level 14 at
// 600 is then 6 levels and 418 seconds after that one.
TEST_F(FloorPrices, AskAtMostEvery180SecondsAndFiveLevelsApart) {
    auto* controller = AdWorthRequestController::getInstance();
    // This start must not count as a request either: level 3 follows at the same second and two
    // levels on, and it still asks.
    controller->onLevelStart(1);  // the ad system has not started yet
    startAds();
    const struct {
        long seconds;  // since the test began
        int level;
        bool asks;
    } starts[] = {
        {0, 3, true},    {100, 20, false},  // too soon
        {181, 7, false},                    // only four levels later
        {182, 8, true},  {400, 2, false},   // an older level
        {600, 14, true},
    };
    size_t asked = 0;
    for (const auto& s : starts) {
        SCOPED_TRACE(s.seconds);
        base::WallClock::setSeconds(kNoon + s.seconds);
        controller->onLevelStart(s.level);
        if (s.asks) {
            ++asked;
            ASSERT_TRUE(support::waitUntil([&] { return server.requests(kPath).size() == asked; }));
        }
    }
    letAnswersArrive();
    const auto requests = server.requests(kPath);
    // Refused starts are not waited for in the loop. A request too many would show up here, after
    // the answers have had time to arrive.
    ASSERT_EQ(requests.size(), asked);
    EXPECT_EQ(requests[0].query.at("country"), "US");
    EXPECT_EQ(requests[0].query.at("packagename"), "com.tarvenn.bubble");
}

TEST_F(FloorPrices, LevelsAtTheEndsOfAnIntAreFiveApartOnlyUpwards) {
    constexpr int kMost = std::numeric_limits<int>::max();
    startAds();
    auto* controller = AdWorthRequestController::getInstance();
    controller->onLevelStart(kMost);
    ASSERT_TRUE(support::waitUntil([&] { return server.requests(kPath).size() == 1; }));
    // 200 seconds are more than the 180 needed, so a refusal below comes from the level rule
    // alone. For level -5 the true difference is -2147483652, which is less than an int can hold.
    base::WallClock::advance(200);
    // Levels below the last one, whose difference overflowed an int and came out far above.
    for (const int level : {-5, std::numeric_limits<int>::min(), kMost - 4, kMost})
        EXPECT_FALSE(controller->isCanRequest(level)) << level;
    letAnswersArrive();
}

// The pool lists "ban-smaato" before "ban-smaato2", yet the price of 0.8 goes to the second. The
// video price is recorded although this setup has no Smaato video unit to take it.
TEST_F(FloorPrices, TopPricesGoToTheFirstSmaatoUnitOfTheirShowType) {
    startAds();
    answerLevel(5, R"({"banner": 0.8, "inter": "cheap", "video": 2})");
    // Only the first of the front end's list, which puts later positions in a pool first.
    EXPECT_FLOAT_EQ(ecpm("ban-smaato2"), 0.8f);
    EXPECT_FLOAT_EQ(ecpm("ban-smaato"), 0);
    EXPECT_FLOAT_EQ(ecpm("int-smaato"), 0);  // not a number: not applied
    EXPECT_EQ(AdWorthRequestController::getInstance()->getPriceRecord(),
              (std::map<std::string, float>{{"smaato_banner", 0.8f}, {"smaato_video", 2}}));
    // Both sides are parsed, so spacing and order do not matter. The long number is 0.8 as a
    // float, written out as a double.
    EXPECT_EQ(base::Json::parse(settings().getStringForKey(AdWorthRequestController::kSaveKey)),
              base::Json::parse(R"({"smaato_banner": 0.800000011920929, "smaato_video": 2})"));
}

TEST_F(FloorPrices, APriceThatNoFloatHoldsIsNotApplied) {
    startAds();
    // The largest float is about 3.4e38, so 1e39 and -1e300 both lie outside. The valid price
    // beside them is still applied.
    answerLevel(5, R"({"banner": 1e39, "video": -1e300, "inter": 2})");
    EXPECT_FLOAT_EQ(ecpm("ban-smaato2"), 0) << "where it took the largest float";
    EXPECT_FLOAT_EQ(ecpm("int-smaato"), 2);
    EXPECT_EQ(AdWorthRequestController::getInstance()->getPriceRecord(),
              (std::map<std::string, float>{{"smaato_inter", 2}}));

    // 200 seconds and level 10 after level 5 satisfy both request rules, so the second answer is
    // really asked for.
    base::WallClock::advance(200);
    answerLevel(10, R"({"floor_prices": {"inters": {"int-pangle": 1e39, "int-smaato": 4}}})");
    EXPECT_FLOAT_EQ(ecpm("int-pangle"), -999) << "not ready, as every Smaato and Pangle unit before the floors";
    EXPECT_FLOAT_EQ(ecpm("int-smaato"), 4);
    // The new record replaces the old one: "smaato_inter" from the first answer is gone.
    EXPECT_EQ(AdWorthRequestController::getInstance()->getPriceRecord(),
              (std::map<std::string, float>{{"int-smaato", 4}}));
}

// Once "floor_prices" is there, the top price of 0.8 is neither applied nor recorded. Smaato and
// Pangle units without a floor go to -999, while the admob unit keeps the price set before. A
// group that is no object is skipped, and an empty unit name still enters the record.
TEST_F(FloorPrices, UnitFloorsReplaceTheSmaatoAndPanglePrices) {
    startAds();
    AdWorthUtils::getInstance()->setEcpmForAdKey("ban-admob", 3);
    answerLevel(5, R"({"banner": 0.8, "floor_prices": {"banners": {"ban-smaato2": 1.2, "ban-admob": -1},
                                                        "inters": {"": 4}, "videos": "none"}})");
    EXPECT_FLOAT_EQ(ecpm("ban-smaato"), -999);
    EXPECT_FLOAT_EQ(ecpm("ban-smaato2"), 1.2f);
    EXPECT_FLOAT_EQ(ecpm("int-pangle"), -999);
    EXPECT_FLOAT_EQ(ecpm("ban-admob"), 3);  // a negative floor is not applied
    EXPECT_EQ(AdWorthRequestController::getInstance()->getPriceRecord(),
              (std::map<std::string, float>{{"", 4}, {"ban-smaato2", 1.2f}}));
}

TEST_F(FloorPrices, EmptyOrBrokenRepliesAndALateOneChangeNothingUnsafe) {
    startAds();
    AdWorthUtils::getInstance()->setEcpmForAdKey("int-smaato", 5);
    // An empty answer and an unreadable one differ: the first takes the units out of play, the
    // second leaves the price of 5 as it was.
    answerLevel(5, "");  // decodes to nothing: the Smaato and Pangle units are not ready
    EXPECT_FLOAT_EQ(ecpm("int-smaato"), -999);

    AdWorthUtils::getInstance()->setEcpmForAdKey("int-smaato", 5);
    base::WallClock::advance(200);
    answerLevel(10, "not json");
    EXPECT_FLOAT_EQ(ecpm("int-smaato"), 5);

    // A reply that comes after the controller is gone is dropped.
    server.on(kPath, [](const support::LoopbackServer::Request&) {
        // The delay gives destroyInstance() time to run while the answer is still on its way.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return support::LoopbackServer::Reply{.body = base::base64Encode(R"({"inter": 7})")};
    });
    base::WallClock::advance(200);
    AdWorthRequestController::getInstance()->onLevelStart(20);
    AdWorthRequestController::destroyInstance();
    ASSERT_TRUE(support::waitUntil([&] { return server.requests(kPath).size() == 3; }));
    (void)support::waitUntil([] { return false; }, 0.6);
    // The wait before this is longer than the server's delay, so a price of 7 would have shown by
    // now if the late answer had been applied.
    EXPECT_FLOAT_EQ(ecpm("int-smaato"), 5);
}

TEST_F(FloorPrices, TheRecordIsReadBackAtCreation) {
    // Has to be stored before the first getInstance() of the test, which is when the record is
    // read. Keys are taken as they are, even one like "x" that names no known unit.
    settings().setStringForKey(AdWorthRequestController::kSaveKey, R"({"smaato_inter": 1.5, "x": 2})");
    EXPECT_EQ(AdWorthRequestController::getInstance()->getPriceRecord(),
              (std::map<std::string, float>{{"smaato_inter", 1.5f}, {"x", 2}}));
}

TEST(FloorPriceCodec, EncodesDecodesAndInflates) {
    // The string has 5 bytes, but encoding stops at the zero byte, so the result stands for "ab"
    // alone. Binary data would be cut short here.
    EXPECT_EQ(AdWorthRequestController::base64EncodeOnly(std::string("ab\0cd", 5)), "YWI=");
    EXPECT_EQ(AdWorthRequestController::base64DecodeOnly("YWI="), "ab");
    EXPECT_EQ(AdWorthRequestController::base64DecodeOnly(""), "");
    EXPECT_EQ(AdWorthRequestController::base64DecodeOnly("@@@"), "");
    const std::string packed = base::compress("floor prices", base::Framing::Gzip);
    char out[64] = {};
    // The expected 1 is zlib's Z_STREAM_END, meaning that the whole stream was unpacked. The
    // buffer starts out zeroed, so the text in it ends properly for the comparison.
    EXPECT_EQ(
        AdWorthRequestController::gzDecompressAdWorth(packed.data(), static_cast<int>(packed.size()), out, sizeof out),
        1);
    EXPECT_STREQ(out, "floor prices");
    EXPECT_LT(AdWorthRequestController::gzDecompressAdWorth("junk", 4, out, sizeof out), 0);
    // A negative length is no length: nothing is read or written.
    for (const auto& [in, to] : {std::pair{-1, 8}, {static_cast<int>(packed.size()), -1}}) {
        // Each round makes one of the two lengths negative, and the known text in the buffer would
        // reveal a write.
        char small[8] = "kept";
        EXPECT_EQ(AdWorthRequestController::gzDecompressAdWorth(packed.data(), in, small, to), Z_STREAM_ERROR);
        EXPECT_STREQ(small, "kept");
    }
}

}  // namespace
