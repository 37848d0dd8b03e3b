/*
 * Turns one show type's section of the ad configuration into live objects: pools with their
 * preloaders and items, bidders, and the sources from which pages are built. The calls build on
 * one another: readPageInfo looks names up in the maps filled by readPoolInfo and readBiddersInfo,
 * so both must have run before it. Units of pools and of bidders are also entered in
 * AdWorthStatistic as they are read. The caller owns the containers, and a page source keeps only
 * raw pointers into them, so the pool and bidder maps have to outlive the sources.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsReader.h"

#include <fmt/format.h>

#include <algorithm>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdIdInfo.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPoolPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AppLovinPoolConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyBinary.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyCombination.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyDynamic.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyGroupping.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyStatic.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace ad {

namespace {

// These names must match the branches of _setPoolLoadStrategy. A name added only there is rejected
// by the lookup, and one added only here passes the lookup but ends without a preloader and
// without a report.
const char* const kStrategies[] = {"Static", "Dynamic", "Binary", "Grouping", "Combination"};

/// IronSource pauses the music of other apps, so while one plays its units are left out.
bool _isPlatformActive(const std::string& platform) {
    return !(platform == "ironsource" && TarvennPlatform::is3rdAppMusicPlaying());
}

// Only reports. Callers still handle the failed condition on the next lines, so that reading has a
// defined result if execution goes on.
void blocking(bool condition, const std::string& message) {
    TRASSERT(condition, message, AssertLevel::Blocking);
}

void registerUnit(const AdIdInfo& info) {
    AdWorthStatistic::getInstance()->insertValueToMap(info.adId, info);
}

}  // namespace

// The section is taken by value and moved in, so the references that the read methods hold into it
// stay valid while they run.
AdUtilsReader::AdUtilsReader(AdShowType showType, base::Json::Object section)
    : _showType(showType), _section(std::move(section)) {}

std::string AdUtilsReader::getAdTypeKeyString(AdShowType showType) {
    switch (showType) {
        case BANNER: return "banners";
        case INTERSTITIAL: return "interstitials";
        case VIDEO: return "videos";
        default: TRASSERT(false, "未知广告类型"); return "";
    }
}

bool AdUtilsReader::readPoolInfo(Items& items, Pools& pools) {
    return _readPoolsConfig(items, pools);
}

// Units are added before the strategy is made, because the strategy is created from the pool's
// adKeys, which _addAdUnitsToPool fills.
bool AdUtilsReader::_readPoolsConfig(Items& items, Pools& pools) {
    const auto found = _section.find("pools");
    blocking(found != _section.end(), "缺少配置pools");
    if (found == _section.end()) return false;
    for (const auto& [name, value] : found->second.asObject()) {
        engine::RefPtr<AdPool> pool(AdPool::create(name));
        // Skipped before its settings are looked at, so an unknown or inactive pool is not
        // reported for a bad configuration.
        if (!pool || !_isPlatformActive(name)) continue;
        pool->showType = _showType;
        blocking(value.isObject(), fmt::format("池{}配置错误", name));

        std::string strategy;
        // A key that is present but empty or not a string is reported and read as "Static". A
        // missing key leaves the name empty, and _setPoolLoadStrategy then makes no preloader.
        if (value.has("preload_strategy")) {
            strategy = value["preload_strategy"].isString() ? value["preload_strategy"].asString() : "";
            blocking(!strategy.empty(), fmt::format("池{}缺少预加载策略", name));
            if (strategy.empty()) strategy = "Static";
        } else {
            blocking(false, fmt::format("池{}缺少预加载策略", name));
        }
        std::string timing;
        // Timing is optional and not reported: a missing key passes on an empty string, while an
        // empty or non-string value becomes "Auto".
        if (value.has("preload_timing")) {
            timing = value["preload_timing"].isString() ? value["preload_timing"].asString() : "";
            if (timing.empty()) timing = "Auto";
        }
        const base::Json::Array& units = value["ad_unit_list"].asArray();
        blocking(!units.empty(), fmt::format("池{}缺少广告单元", name));

        _addAdUnitsToPool(pool.get(), units, items);
        _setPoolLoadStrategy(pool.get(), strategy, timing);
        pools[name] = pool;
    }
    // Highest index first, with equal indices in the order the pools were read. Pools a with three
    // units and b with two give a2, a1, b1, a0, b0.
    std::ranges::stable_sort(items, [](const auto& a, const auto& b) { return a->index > b->index; });
    return true;
}

void AdUtilsReader::_setPoolLoadStrategy(AdPool* pool, const std::string& strategy, const std::string& timing) {
    // An unknown name is reported and leaves the pool's poolPreloader as it was.
    if (std::ranges::find(kStrategies, strategy) == std::end(kStrategies)) {
        TRASSERT(false, fmt::format("无法识别的预加载策略:{}", strategy));
        return;
    }
    PreloadStrategy* made = nullptr;
    if (strategy == "Static") {
        made = PreloadStrategyStatic::create(_showType, pool->name, pool->adKeys);
    } else if (strategy == "Dynamic") {
        made = PreloadStrategyDynamic::create(_showType, pool->name, pool->adKeys);
    } else if (strategy == "Binary") {
        made = PreloadStrategyBinary::create(_showType, pool->name, pool->adKeys, 0, -1);
    } else if (strategy == "Grouping") {
        made = PreloadStrategyGroupping::create(_showType, pool->name, pool->adKeys);
    } else if (strategy == "Combination") {
        made = PreloadStrategyCombination::create(_showType, pool->name, pool->adKeys);
    }
    if (!made) return;
    AdPoolPreloader* preloader = AdPoolPreloader::create(_showType, pool->name, made, timing);
    if (!preloader) return;
    // The pool holds its preloader through a raw pointer with a manual reference, so the new one
    // is retained and the replaced one released. Retaining first matters if both are the same
    // object, whose last reference could otherwise go.
    preloader->retain();
    if (pool->poolPreloader) pool->poolPreloader->release();
    pool->poolPreloader = preloader;
}

// A unit's index is its place in the configured list. It advances even when no item could be
// created, so that it keeps matching the unit's position in a freshly filled adKeys.
void AdUtilsReader::_addAdUnitsToPool(AdPool* pool, const base::Json::Array& units, Items& items) {
    const bool appLovinPool = pool->name == "applovin_pool";
    int index = 0;
    for (const auto& unit : units) {
        const std::string& id = unit.asString();
        if (appLovinPool) AppLovinPoolConfig::getInstance()->addAppLovinPoolAdId(id);
        if (AdPoolItem* item = AdPoolItem::create(id, pool->name, index)) items.emplace_back(item);
        registerUnit({id, _showType, AdAdapterFactory::adTypeForPlatform(_showType, pool->name), pool->name, index});
        pool->adKeys.push_back(id);
        // The result is not needed here; the call makes sure that the factory has an adapter for
        // the unit.
        AdAdapterFactory::getInstance()->getOrCreateAdapter(_showType, id, pool->name);
        ++index;
    }
    std::ranges::stable_sort(items, [](const auto& a, const auto& b) { return a->index > b->index; });
}

void AdUtilsReader::readBiddersInfo(Bidders& bidders) {
    const auto found = _section.find("bidders");
    // Bidders are optional: unlike "pools" and "pages", a missing block is not reported and leaves
    // the map as it was.
    if (found == _section.end()) return;
    // The real banner front end: the disabled one keeps no switches, and a delayed start may run while it stands in.
    const AdUtilsBanner* banner = AdUtils::realFacade()->getBannerAdUtils();
    // With no banner front end, refreshing counts as off, and the banner bidders concerned are
    // limited below.
    const bool refreshFacebook = banner && banner->isRefreshFacebook();
    for (const auto& [platform, units] : found->second.asObject()) {
        // A platform with no units is no bidder: kept as one, it would stand for bidders that never bid, and the
        // pools that fall back to it, or the auction that waits for it, would wait for nothing.
        if (!_isPlatformActive(platform) || units.asObject().empty()) continue;
        std::vector<engine::RefPtr<AdBidder>> list;
        for (const auto& [id, number] : units.asObject()) {
            AdBidder* bidder = AdBidderFactory::getInstance()->getOrCreateAdapter(_showType, platform, id);
            if (_showType == BANNER && platform == "facebook" && !refreshFacebook) bidder->onlyWithinLevel = true;
            list.emplace_back(bidder);
            // The number recorded for a bidder's unit is its configured value, not its position as
            // for a pool's unit.
            registerUnit(
                {id, _showType, AdBidderFactory::adTypeForPlatform(_showType, platform), platform, number.asInt()});
        }
        bidders[platform] = std::move(list);
    }
}

bool AdUtilsReader::readPageInfo(const Pools& pools, const Bidders& bidders, Pages& pages, int& lowestPageLevel) {
    const auto found = _section.find("pages");
    TRASSERT(found != _section.end(), "无pages");
    if (found == _section.end()) return false;
    for (const auto& [pageName, page] : found->second.asObject()) {
        TRASSERT(page.has("ctrl"), "page没有ctrl信息");
        TRASSERT(page.has("pools"), "page没有池信息");
        // The assertions above only report, so the incomplete page is skipped here and the
        // remaining pages are still read.
        if (!page.has("ctrl") || !page.has("pools")) continue;
        PageSource source{.name = pageName, .ctrl = page["ctrl"]};
        for (const auto& entry : page["pools"].asArray()) {
            const std::string& name = entry.asString();
            // The same filter as for pools and bidders, applied before the lookup so that a
            // platform left out there is not reported here as having no pool.
            if (!_isPlatformActive(name)) continue;
            const bool interstitialHouseAds = AdUtils::shared()->isInterstitialAdActivate();
            if (_showType == INTERSTITIAL && name == "tarvenn" && !interstitialHouseAds) continue;
            const auto pool = pools.find(name);
            const auto platform = bidders.find(name);
            TRASSERT(pool != pools.end() || platform != bidders.end(), "无对应池");
            // A name may stand for a pool, for a bidder platform or for both, and then feeds the
            // page twice. A pool named twice enters poolOrder once, at its first place.
            if (pool != pools.end() && !source.pagePools.contains(name)) {
                source.pagePools[name] = pool->second.get();
                source.poolOrder.push_back(name);
            }
            if (platform != bidders.end()) {
                for (const auto& bidder : platform->second) source.pageBidders.push_back(bidder.get());
            }
        }
        // This refers into source, so the level has to be read before source is moved into the
        // map.
        const base::Json& ctrl = source.ctrl;
        // Starting from 100, pages with level 5, no level and level 3 give 5, then 0, then still
        // 0.
        lowestPageLevel = ctrl.has("level") ? std::min(lowestPageLevel, ctrl["level"].asInt()) : 0;
        // The front end builds the page and its check chain from the source (AdPage::createFromSource).
        pages[pageName] = std::move(source);
    }
    return true;
}

}  // namespace ad
