/*
 * Maps a pool's platform word and a show type to an ad type through one table, and hands out
 * adapters from a map keyed by ad unit id. Both getOrCreate methods look the id up first and
 * create an adapter only on a miss; _register then stores it. Waterfall units get their ad type
 * from the table, while bidder units bring their own.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"

#include <array>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"

namespace ad {

namespace {

/// A pool word's ad type per show type (banner, interstitial, video), and what is reported where the network has none.
struct PoolWord {
    const char* word;
    std::array<AdType, 3> types;
    // A null entry reports nothing; the empty braces used in the table make all three null.
    std::array<const char*, 3> missing;
};

// Words are matched exactly and the first match wins. For example, "unity" with VIDEO gives
// AdType_Video_Unity, while "unity" with BANNER reports the missing banner and gives
// AdType_Unknown.
const PoolWord kPoolWords[] = {
    {"admob", {AdType_Banner_Admob, AdType_Interstitial_Admob, AdType_Video_Admob}, {}},
    // The house ad has one type; the report changes nothing.
    {"tarvenn",
     {AdType_Native_Tarvenn, AdType_Native_Tarvenn, AdType_Native_Tarvenn},
     {"内推没有这个玩意儿", nullptr, "内推没有这个玩意儿"}},
    {"admob_open",
     {AdType_Unknown, AdType_AppOpenAds_Admob, AdType_Unknown},
     {"admob_open 没有banner, 请检查配置文件", nullptr, "admob_open 没有video, 请检查配置文件"}},
    {"unity",
     {AdType_Unknown, AdType_Interstitial_Unity, AdType_Video_Unity},
     {"unity 没有banner, 请检查配置文件", nullptr, nullptr}},
    {"ironsource",
     {AdType_Unknown, AdType_Interstitial_IronSource, AdType_Video_IronSource},
     {"ironsource 没有banner, 请检查配置文件", nullptr, nullptr}},
    {"smaato",
     {AdType_Banner_Smaato, AdType_Unknown, AdType_Unknown},
     {nullptr, "smaato 没有INTERSTITIAL, 请检查配置文件", "smaato 没有VIDEO, 请检查配置文件"}},
    {"pangle", {AdType_Banner_Pangle, AdType_Interstitial_Pangle, AdType_Video_Pangle}, {}},
    {"fyber", {AdType_Banner_Fyber, AdType_Interstitial_Fyber, AdType_Video_Fyber}, {}},
    {"verve", {AdType_Banner_Verve, AdType_Interstitial_Verve, AdType_Video_Verve}, {}},
    {"admob_bidding_bind",
     {AdType_Banner_Admob_bidding_bind, AdType_Interstitial_Admob_bidding_bind, AdType_Video_Admob_bidding_bind},
     {}},
    {"applovin_pool",
     {AdType_Banner_Applovin_MAX_Pool, AdType_Interstitial_Applovin_MAX_Pool, AdType_Video_Applovin_MAX_Pool},
     {}},
};

}  // namespace

AdAdapterFactory* AdAdapterFactory::getInstance() {
    static engine::RefPtr<AdAdapterFactory> instance = engine::RefPtr<AdAdapterFactory>::adopt(new AdAdapterFactory());
    return instance.get();
}

AdType AdAdapterFactory::adTypeForPlatform(AdShowType showType, const std::string& platform) {
    // The show type serves as an array index below, so the three accepted values must be 0, 1 and
    // 2 in the column order of PoolWord. Any other value would read outside the arrays.
    if (showType != BANNER && showType != INTERSTITIAL && showType != VIDEO) return AdType_Unknown;
    for (const auto& row : kPoolWords) {
        if (platform != row.word) continue;
        if (const char* missing = row.missing[showType]) TRASSERT(false, missing);
        return row.types[showType];
    }
    TRASSERT(false, "找不到对应的平台!");
    return AdType_Unknown;
}

AdAdapter* AdAdapterFactory::getAdapter(const std::string& adUnitId) const {
    const auto found = _adapters.find(adUnitId);
    return found == _adapters.end() ? nullptr : found->second.get();
}

AdAdapter* AdAdapterFactory::_register(const std::string& adUnitId, AdAdapter* adapter) {
    // A failed creation is not stored, so a later request for the same id tries again instead of
    // finding a null entry.
    if (adapter) _adapters[adUnitId] = adapter;
    return adapter;
}

AdAdapter* AdAdapterFactory::getOrCreateAdapter(AdShowType showType, const std::string& adUnitId,
                                                const std::string& poolName) {
    // A known id returns before the table is consulted, so its show type and pool name are ignored
    // here.
    if (AdAdapter* adapter = getAdapter(adUnitId)) return adapter;
    return _register(adUnitId, AdAdapter::create(adTypeForPlatform(showType, poolName), adUnitId, adUnitId, poolName));
}

AdAdapter* AdAdapterFactory::getOrCreateBidderAdapter(AdType type, const std::string& adUnitId,
                                                      const std::string& adKey, const std::string& platform) {
    if (AdAdapter* adapter = getAdapter(adUnitId)) return adapter;
    return _register(adUnitId, AdAdapter::create(type, adUnitId, adKey, platform));
}

}  // namespace ad
