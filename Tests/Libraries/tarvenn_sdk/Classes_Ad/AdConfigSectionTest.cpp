/*
 * Reads ad sections, from kAdJson or written in place, through AdUtilsReader and checks the pools,
 * bidders, pages and units that come out. The order is pools, bidders, pages, because a page only
 * lists names that the first two steps have to resolve. On the way units get adapters from
 * factories that hand out one object per unit id for the life of the process, so an id used by two
 * tests has to mean the same unit in both. Further tests cover those factories, the preload
 * strategy of a pool and the list of AppLovin pool ids.
 */
#include <fmt/format.h>

#include <typeinfo>

#include "Libraries/tarvenn_sdk/Classes_Ad/AdConfigFixture.h"
#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "java/Class.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPoolPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsReader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AppLovinPoolConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyBinary.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyCombination.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyDynamic.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyGroupping.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyStatic.h"

namespace {

using namespace ad;
using Strings = std::vector<std::string>;

// Each word goes to both factories, since a platform can be a pool, a bidder, both or neither
// depending on the show type. "admob" is both for videos, "smaato" is a pool for banners alone,
// and "amazon" is a bidder for interstitials but not for videos. A pair without a type gives
// AdType_Unknown.
TEST(AdFactories, AdTypesOfPoolAndBidderWords) {
    const struct {
        const char* word;
        AdShowType show;
        AdType pool;
        AdType bidder;
    } cases[] = {
        {"admob", VIDEO, AdType_Video_Admob, AdType_Video_Admob_Bid},
        {"admob", BANNER, AdType_Banner_Admob, AdType_Banner_Admob_Bid},
        {"smaato", BANNER, AdType_Banner_Smaato, AdType_Unknown},
        {"smaato", INTERSTITIAL, AdType_Unknown, AdType_Unknown},
        {"tarvenn", BANNER, AdType_Native_Tarvenn, AdType_Unknown},
        {"admob_open", INTERSTITIAL, AdType_AppOpenAds_Admob, AdType_Unknown},
        {"admob_open", VIDEO, AdType_Unknown, AdType_Unknown},
        {"unity", INTERSTITIAL, AdType_Interstitial_Unity, AdType_Unknown},
        {"pangle", BANNER, AdType_Banner_Pangle, AdType_Banner_Pangle_Bid},
        {"applovin_pool", VIDEO, AdType_Video_Applovin_MAX_Pool, AdType_Unknown},
        {"admob_bidding_bind", INTERSTITIAL, AdType_Interstitial_Admob_bidding_bind, AdType_Unknown},
        {"Admob", INTERSTITIAL, AdType_Unknown, AdType_Unknown},  // case counts
        {"amazon", INTERSTITIAL, AdType_Unknown, AdType_Interstitial_Amazon_Bid},
        {"amazon", VIDEO, AdType_Unknown, AdType_Unknown},
        {"facebook", BANNER, AdType_Unknown, AdType_Banner_Facebook_Bid},
        {"mintegral", VIDEO, AdType_Unknown, AdType_Video_Mintegral_Bid},
        {"applovin", INTERSTITIAL, AdType_Unknown, AdType_Interstitial_Applovin_MAX},
        {"admob", Unknown, AdType_Unknown, AdType_Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.word << " " << c.show);
        EXPECT_EQ(AdAdapterFactory::adTypeForPlatform(c.show, c.word), c.pool);
        EXPECT_EQ(AdBidderFactory::adTypeForPlatform(c.show, c.word), c.bidder);
    }
    EXPECT_EQ(AdBidderFactory::_isServerBid("admob"), true);
    EXPECT_EQ(AdBidderFactory::_isServerBid("pangle"), false);
    // Nothing is created for a platform outside server bidding, so a caller has to expect null.
    EXPECT_EQ(AdBidderFactory::getInstance()->getOrCreateServerBid("pangle", nullptr), nullptr);
}

// The first request for an id fixes its type and platform. Asking for "u1" again as a pangle
// interstitial still returns the Admob banner, so an id listed under two platforms keeps the one
// that was read first.
TEST(AdFactories, OneObjectPerUnitIdForTheLifeOfTheProcess) {
    auto* adapters = AdAdapterFactory::getInstance();
    AdAdapter* banner = adapters->getOrCreateAdapter(BANNER, "u1", "admob");
    support::step();  // the factory keeps what the pool lets go
    EXPECT_EQ(adapters->getOrCreateAdapter(INTERSTITIAL, "u1", "pangle"), banner);
    EXPECT_EQ(banner->adType, AdType_Banner_Admob);
    EXPECT_EQ(banner->adKey, "u1");
    EXPECT_EQ(banner->platform, "admob");
    EXPECT_EQ(AdBidderFactory::getInstance()->getBidder("u1"), nullptr);

    // The argument orders differ: this factory takes the platform and then the unit id, the
    // adapter factory the unit id and then the platform. Both are texts, so a swap compiles.
    AdBidder* bidder = AdBidderFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, "amazon", "bid-1");
    support::step();
    EXPECT_EQ(AdBidderFactory::getInstance()->getOrCreateAdapter(VIDEO, "pangle", "bid-1"), bidder);
    // A bidder brings its own adapter, registered in the adapter factory under the same id. The
    // reverse does not hold, as "u1" above has an adapter and no bidder.
    EXPECT_EQ(adapters->getAdapter("bid-1"), bidder->adapter);
    EXPECT_EQ(bidder->adapter->adType, AdType_Interstitial_Amazon_Bid);
    EXPECT_EQ(bidder->adapter->platform, "amazon");
    EXPECT_EQ(adapters->getAdapter("none"), nullptr);
}

class AdSectionReader : public SdkFixture {
protected:
    static base::Json::Object section(const char* name) { return base::Json::parse(kAdJson)["ad"][name].asObject(); }

    struct Read {
        AdUtilsReader::Items items;
        AdUtilsReader::Pools pools;
        AdUtilsReader::Bidders bidders;
        AdUtilsReader::Pages pages;
        // Starts at the largest 32-bit int, so that the first level read replaces it; levels 12
        // and 5 then end at 5.
        int lowest = 2147483647;
    };

    // Pools and bidders are filled before the pages, as readPageInfo looks up the names of a page
    // in both. The JSON is moved into the reader, while the results belong to Read and stay usable
    // after the reader is gone.
    static Read read(AdShowType type, base::Json::Object json) {
        Read r;
        AdUtilsReader reader(type, std::move(json));
        reader.readPoolInfo(r.items, r.pools);
        reader.readBiddersInfo(r.bidders);
        reader.readPageInfo(r.pools, r.bidders, r.pages, r.lowest);
        return r;
    }

    // Keeps the order in which the map is walked, so the expected lists, written in name order,
    // also check that the maps are sorted.
    static Strings keysOf(const auto& map) {
        Strings keys;
        for (const auto& [key, value] : map) keys.push_back(key);
        return keys;
    }
};

TEST_F(AdSectionReader, PoolsUnitsAndBiddersOfAnInterstitialSection) {
    const Read r = read(INTERSTITIAL, section("interstitials"));
    EXPECT_EQ(keysOf(r.pools), (Strings{"a", "admob", "applovin_pool", "b", "ironsource", "pangle", "tarvenn"}));
    Strings items;
    // Units are taken by their place in the list and not pool by pool. Place 2 exists only in
    // "applovin_pool" and "b", giving max-1 and b2; place 1 gives a1, int-y, max-2 and b1; place 0
    // gives the other seven. The repeated max-1 is kept, so 13 list entries make 13 items.
    for (const auto& item : r.items) items.push_back(item->adUnitId);
    // Larger positions first; among equal ones, pools in name order.
    EXPECT_EQ(items, (Strings{"max-1", "b2", "a1", "int-y", "max-2", "b1", "a0", "int-x", "max-1", "b0", "int-is",
                              "int-pangle", "int-house"}));
    EXPECT_EQ(r.pools.at("b")->adKeys, (Strings{"b0", "b1", "b2"}));
    EXPECT_EQ(r.pools.at("admob")->showType, INTERSTITIAL);

    // Every unit has its adapter, typed by its pool's word.
    const struct {
        const char* id;
        AdType type;
    } units[] = {
        {"int-x", AdType_Interstitial_Admob},        {"int-house", AdType_Native_Tarvenn},
        {"int-is", AdType_Interstitial_IronSource},  {"max-2", AdType_Interstitial_Applovin_MAX_Pool},
        {"int-pangle", AdType_Interstitial_Pangle},  {"b0", AdType_Unknown},
        {"int-amz", AdType_Interstitial_Amazon_Bid}, {"int-pb1", AdType_Interstitial_Pangle_Bid},
    };
    // A pool word that is no known platform, like "b", still gets its adapters, typed
    // AdType_Unknown. Finding an adapter therefore does not mean that its platform is known.
    for (const auto& u : units) {
        SCOPED_TRACE(u.id);
        const AdAdapter* adapter = AdAdapterFactory::getInstance()->getAdapter(u.id);
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->adType, u.type);
    }
    // Units of "applovin_pool" alone are listed here, and the second max-1 adds nothing: three
    // entries, two ids.
    EXPECT_EQ(AppLovinPoolConfig::getInstance()->getFormattedAdIds(), "max-1,max-2");

    EXPECT_EQ(keysOf(r.bidders), (Strings{"amazon", "ironsource", "pangle"}));
    ASSERT_EQ(r.bidders.at("pangle").size(), 2u);
    // The section names int-pb2 before int-pb1, so this holds only because units are sorted by
    // their key.
    EXPECT_EQ(r.bidders.at("pangle")[0]->adapter->adId, "int-pb1") << "units in key order";
    EXPECT_FALSE(r.bidders.at("pangle")[0]->onlyWithinLevel);
}

TEST_F(AdSectionReader, PagesTakeTheirPoolsAndBiddersInTheirOwnOrder) {
    // With house interstitials off "tarvenn" drops out of the page, and "nothing" drops out
    // because neither a pool nor a bidder has that name. Two of the four names stay in poolOrder.
    AdUtils::shared()->setInterstitialAdActivate(false);
    const Read r = read(INTERSTITIAL, section("interstitials"));
    EXPECT_EQ(keysOf(r.pages), (Strings{"I-LevelFinish", "I-OnResume"})) << "a page without pools is left out";
    const auto& finish = r.pages.at("I-LevelFinish");
    EXPECT_EQ(finish.poolOrder, (Strings{"admob", "pangle"})) << "no house pool while house interstitials are off";
    // One name can bring several bidders: "pangle" stays in poolOrder and also adds int-pb1 and
    // int-pb2.
    ASSERT_EQ(finish.pageBidders.size(), 2u) << "pangle is a pool and a bidder platform";
    EXPECT_EQ(finish.ctrl["msg"].asInt(), 30);
    const auto& resume = r.pages.at("I-OnResume");
    // "amazon" has units under bidders only, so it is missing here and turns up in pageBidders
    // alone.
    EXPECT_EQ(resume.poolOrder, (Strings{"ironsource", "a", "b"}));
    ASSERT_EQ(resume.pageBidders.size(), 2u) << "ironsource is a pool and a bidder platform too";
    EXPECT_EQ(resume.pageBidders[0]->adapter->adId, "int-isb");
    EXPECT_EQ(resume.pageBidders[1]->adapter->adId, "int-amz");
    // "I-Broken" has level 1, but a page that is left out does not count, so the lowest is taken
    // from 12 and 5.
    EXPECT_EQ(r.lowest, 5);

    // The missing level counts as 0, which puts V-LevelFailRevival below the 2 of V-MapAddCoins.
    EXPECT_EQ(read(VIDEO, section("videos")).lowest, 0) << "a page without a level";
    const Read banner = read(BANNER, section("banners"));
    EXPECT_EQ(banner.lowest, 3);
    ASSERT_EQ(banner.pages.at("banner").pageBidders.size(), 1u);
    EXPECT_TRUE(banner.pages.at("banner").pageBidders[0]->onlyWithinLevel) << "Meta banners do not refresh by default";
}

TEST_F(AdSectionReader, IronSourceIsLeftOutWhileAnotherAppPlaysMusic) {
    // The platform is asked while the section is being read, so the constant has to be set before
    // read(). Pool, bidder and page entry go together, and the names that stay keep their order.
    table.defineConstant(java::kPlatform, "is3rdAppMusicPlaying", true);
    const Read r = read(INTERSTITIAL, section("interstitials"));
    EXPECT_FALSE(r.pools.contains("ironsource"));
    EXPECT_FALSE(r.bidders.contains("ironsource"));
    EXPECT_EQ(r.pages.at("I-OnResume").poolOrder, (Strings{"a", "b"}));
    EXPECT_EQ(AdAdapterFactory::getInstance()->getAdapter("int-is"), nullptr);
}

TEST_F(AdSectionReader, ABidderPlatformWithoutUnitsIsNoBidder) {
    // Each text takes the place of Admob's bidder units: an empty object, an empty list, and a
    // JSON string whose quotes are part of the value. None of them holds a unit, so the platform
    // is not entered as a bidder, while "pangle" next to it is read as usual. The doubled braces
    // in the template are how fmt writes a single one.
    for (const char* units : {"{}", "[]", "\"admob-bid\""}) {
        SCOPED_TRACE(units);
        const Read r = read(VIDEO, base::Json::parse(fmt::format(R"({{
            "pools": {{"admob": {{"preload_strategy": "Static", "ad_unit_list": ["vid-a0"]}}}},
            "bidders": {{"admob": {}, "pangle": {{"vid-pb": 1}}}},
            "pages": {{"V-Revival": {{"ctrl": {{}}, "pools": ["admob", "pangle"]}}}}}})",
                                                                 units))
                                       .asObject());
        EXPECT_EQ(keysOf(r.bidders), (Strings{"pangle"}));
        const auto& page = r.pages.at("V-Revival");
        EXPECT_EQ(page.poolOrder, (Strings{"admob"})) << "the pool of that name stays";
        ASSERT_EQ(page.pageBidders.size(), 1u);
        EXPECT_EQ(page.pageBidders[0]->adapter->adId, "vid-pb");
    }
}

// The two results are independent: without "pools" the first call returns false, yet the pages are
// still read. A page needs both "ctrl" and "pools", but its list may be empty or name an unknown
// pool, so in the third row "p" is dropped and "q" counts. A pool that is not an object is skipped
// without failing the section.
TEST_F(AdSectionReader, ASectionWithoutPoolsOrPagesIsReadNoFurther) {
    const struct {
        const char* json;
        bool pools;
        bool pages;
        size_t pageCount;
    } cases[] = {
        {R"({"pages": {"p": {"ctrl": {}, "pools": []}}})", false, true, 1},
        {R"({"pools": {}})", true, false, 0},
        {R"({"pools": {}, "pages": {"p": {"pools": []}, "q": {"ctrl": {"level": 4}, "pools": ["none"]}}})", true, true,
         1},
        {R"({"pools": {"admob": "not an object"}, "pages": {}})", true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Read r;
        AdUtilsReader reader(VIDEO, base::Json::parse(c.json).asObject());
        EXPECT_EQ(reader.readPoolInfo(r.items, r.pools), c.pools);
        reader.readBiddersInfo(r.bidders);
        EXPECT_EQ(reader.readPageInfo(r.pools, r.bidders, r.pages, r.lowest), c.pages);
        EXPECT_EQ(r.pages.size(), c.pageCount);
    }
    EXPECT_EQ(AdUtilsReader::getAdTypeKeyString(BANNER), "banners");
    EXPECT_EQ(AdUtilsReader::getAdTypeKeyString(VIDEO), "videos");
    // Unknown has no section of its own, so its key is empty.
    EXPECT_EQ(AdUtilsReader::getAdTypeKeyString(Unknown), "");
}

TEST_F(AdSectionReader, EachPoolGetsTheStrategyItNamesOrNoPreloader) {
    const struct {
        const char* pool;
        const std::type_info* strategy;  // null: the pool has no preloader
        int timing;
    } cases[] = {
        {R"({"preload_strategy": "Static", "preload_timing": "Manual"})", &typeid(PreloadStrategyStatic),
         AdPoolPreloader::kTimingManual},
        {R"({"preload_strategy": "Dynamic"})", &typeid(PreloadStrategyDynamic), AdPoolPreloader::kTimingAuto},
        {R"({"preload_strategy": "Binary", "preload_timing": ""})", &typeid(PreloadStrategyBinary),
         AdPoolPreloader::kTimingAuto},
        {R"({"preload_strategy": "Grouping"})", &typeid(PreloadStrategyGroupping), AdPoolPreloader::kTimingAuto},
        {R"({"preload_strategy": "Combination"})", &typeid(PreloadStrategyCombination), AdPoolPreloader::kTimingAuto},
        // An empty name, or one that is not a text, means Static.
        {R"({"preload_strategy": ""})", &typeid(PreloadStrategyStatic), AdPoolPreloader::kTimingAuto},
        {R"({"preload_strategy": 3})", &typeid(PreloadStrategyStatic), AdPoolPreloader::kTimingAuto},
        // Names are compared exactly; an absent one leaves the pool without preloader.
        {R"({"preload_strategy": "dynamic"})", nullptr, 0},
        {R"({"preload_timing": "Auto"})", nullptr, 0},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pool);
        // Each row has its own ids, s0-x and s0-y, then s1-x and s1-y, so the process-wide factory
        // cannot hand back units made for an earlier row.
        const std::string x = fmt::format("s{}-x", number), y = fmt::format("s{}-y", number);
        ++number;
        // The pool's own keys follow its unit list.
        const std::string json = fmt::format(R"({{"pools": {{"admob": {{"ad_unit_list": ["{}", "{}"], {}}}}})", x, y,
                                             std::string(c.pool).substr(1));
        // The row's text lost its opening brace to substr(1) but kept the closing one, which ends
        // the "admob" object. The template itself closes only "pools" and the root.
        Read got;
        AdUtilsReader reader(VIDEO, base::Json::parse(json).asObject());
        ASSERT_TRUE(reader.readPoolInfo(got.items, got.pools));
        ASSERT_TRUE(got.pools.contains("admob")) << "a pool without preloader stays";
        const AdPool* made = got.pools.at("admob").get();
        EXPECT_EQ(made->adKeys, (Strings{x, y}));
        // Rows without a strategy stop here, and their timing of 0 is not read; the checks that
        // follow need a preloader.
        if (!c.strategy) {
            EXPECT_EQ(made->poolPreloader, nullptr);
            continue;
        }
        ASSERT_NE(made->poolPreloader, nullptr);
        const PreloadStrategy* strategy = made->poolPreloader->getStrategy();
        // Checked first because typeid on a dereferenced null pointer throws. On an object of a
        // polymorphic class typeid gives the actual class, which is what tells the strategies
        // apart.
        ASSERT_NE(strategy, nullptr);
        EXPECT_EQ(typeid(*strategy), *c.strategy);
        EXPECT_EQ(made->poolPreloader->getTimingKind(), c.timing);
    }
}

TEST(AppLovinPool, KeepsDistinctIdsInOrder) {
    auto* pool = AppLovinPoolConfig::getInstance();
    // The list is shared by the whole process and filled whenever a section with "applovin_pool"
    // is read, so it is emptied before the first id goes in.
    pool->clear();
    // The empty id and the second u1 are skipped, so four calls leave two ids.
    for (const char* id : {"u1", "", "u2", "u1"}) pool->addAppLovinPoolAdId(id);
    EXPECT_EQ(pool->getFormattedAdIds(), "u1,u2");
    EXPECT_TRUE(pool->hasAppLovinPoolAdIds());
    pool->clear();
    EXPECT_EQ(pool->getFormattedAdIds(), "");
}

}  // namespace
