/*
 * Hands out one bidder per ad unit id and builds it on the first request: the platform word and
 * show type select an ad type, the adapter factory supplies the adapter, and a server bidder or a
 * plain AdBidder is wrapped around it. Server bidders are also registered with
 * AdServerBidPreloader. The map holds the lasting reference, so the pointers returned for stored
 * bidders are borrowed.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"

#include <fmt/format.h>

#include <array>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidAmazon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidFacebook.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidGoogle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidPreloader.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"

namespace ad {

namespace {

/// A bidder word's ad type per show type (banner, interstitial, video).
struct BidderWord {
    const char* word;
    // Indexed directly by AdShowType, so the order here must match the values of BANNER,
    // INTERSTITIAL and VIDEO.
    std::array<AdType, 3> types;
};

const BidderWord kBidderWords[] = {
    {"facebook", {AdType_Banner_Facebook_Bid, AdType_Interstitial_Facebook_Bid, AdType_Video_Facebook_Bid}},
    {"pangle", {AdType_Banner_Pangle_Bid, AdType_Interstitial_Pangle_Bid, AdType_Video_Pangle_Bid}},
    {"admob", {AdType_Banner_Admob_Bid, AdType_Interstitial_Admob_Bid, AdType_Video_Admob_Bid}},
    {"inmobi", {AdType_Banner_Inmobi_Bid, AdType_Interstitial_Inmobi_Bid, AdType_Video_Inmobi_Bid}},
    {"mintegral", {AdType_Banner_Mintegral_Bid, AdType_Interstitial_Mintegral_Bid, AdType_Video_Mintegral_Bid}},
    {"bigo", {AdType_Banner_Bigo_Bid, AdType_Interstitial_Bigo_Bid, AdType_Video_Bigo_Bid}},
    {"chartboost", {AdType_Banner_Chartboost_Bid, AdType_Interstitial_Chartboost_Bid, AdType_Video_Chartboost_Bid}},
    {"amazon", {AdType_Banner_Amazon_Bid, AdType_Interstitial_Amazon_Bid, AdType_Unknown}},
    {"applovin", {AdType_Banner_Applovin_MAX, AdType_Interstitial_Applovin_MAX, AdType_Video_Applovin_MAX}},
};

}  // namespace

AdBidderFactory* AdBidderFactory::getInstance() {
    static engine::RefPtr<AdBidderFactory> instance = engine::RefPtr<AdBidderFactory>::adopt(new AdBidderFactory());
    return instance.get();
}

AdType AdBidderFactory::adTypeForPlatform(AdShowType showType, const std::string& platform) {
    // Keeps the array index below within the three entries.
    if (showType != BANNER && showType != INTERSTITIAL && showType != VIDEO) return AdType_Unknown;
    for (const auto& row : kBidderWords) {
        if (platform != row.word) continue;
        TRASSERT(row.types[showType] != AdType_Unknown, "amazon 没有VIDEO, 请检查配置文件");
        return row.types[showType];
    }
    TRASSERT(false, fmt::format("找不到平台: {}", platform));
    return AdType_Unknown;
}

// Has to agree with getOrCreateServerBid, where whatever passes here and is neither facebook nor
// admob becomes an Amazon bidder.
bool AdBidderFactory::_isServerBid(const std::string& platform) {
    return platform == "admob" || platform == "facebook" || platform == "amazon";
}

AdBidder* AdBidderFactory::getBidder(const std::string& adUnitId) const {
    const auto found = _bidders.find(adUnitId);
    return found == _bidders.end() ? nullptr : found->second.get();
}

// Nothing is looked up or stored despite the name; the caller gets the object with its creation
// reference and has to release it, as getOrCreateAdapter does with autorelease.
AdBidder* AdBidderFactory::getOrCreateServerBid(const std::string& platform, AdAdapter* adapter) {
    if (!_isServerBid(platform)) return nullptr;
    if (platform == "facebook") return new AdServerBidFacebook(adapter);
    if (platform == "admob") return new AdServerBidGoogle(adapter);
    return new AdServerBidAmazon(adapter);
}

AdBidder* AdBidderFactory::getOrCreateAdapter(AdShowType showType, const std::string& platform,
                                              const std::string& adUnitId) {
    // The id alone decides: for a known id, the show type and platform of a later call are
    // ignored.
    if (AdBidder* bidder = getBidder(adUnitId)) return bidder;
    const AdType type = adTypeForPlatform(showType, platform);
    AdAdapter* adapter = AdAdapterFactory::getInstance()->getOrCreateBidderAdapter(type, adUnitId, adUnitId, platform);
    AdBidder* bidder = nullptr;
    if (_isServerBid(platform)) {
        auto* server = static_cast<AdServerBidder*>(getOrCreateServerBid(platform, adapter));
        AdServerBidPreloader::getInstance()->addAdServerBidder(server);
        bidder = server;
    } else {
        bidder = new AdBidder(adapter);
    }
    // The pool takes over the creation reference and the map's RefPtr adds its own, so the bidder
    // survives the pool's release; without the map entry it would not.
    bidder->autorelease();
    _bidders[adUnitId] = bidder;
    return bidder;
}

}  // namespace ad
