/*
 * Decides whether a named page may show an ad and which one. createFromSource builds the check
 * chain for the show type and hands it to init with the page's pools and bidders. isReady then
 * asks the chain first and the price choice second, while getMaxPriceBiddable and
 * isReadyToShowOnlyPlayWithinLevelAd answer without consulting the chain.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPage.h"

#include <new>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAuction.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"

namespace ad {

// The page is autoreleased, so a caller that keeps it must take its own reference, as
// AdFrontEnd::read does with a RefPtr.
AdPage* AdPage::create() {
    auto* page = new (std::nothrow) AdPage();
    if (page) page->autorelease();
    return page;
}

AdPage* AdPage::createFromSource(AdShowType showType, const AdUtilsReader::PageSource& source) {
    AdCheckChain* chain = AdCheckChain::create();
    if (!chain) return nullptr;
    switch (showType) {
        case VIDEO: chain->initForVideoPage(source.ctrl); break;
        case INTERSTITIAL: chain->initForIntersitialPage(source.ctrl); break;
        default: chain->initForBannerPage(source.ctrl); break;
    }
    Pools pools;
    // The page holds its own references, which keeps its pools and bidders alive as long as the
    // page itself.
    for (const auto& [name, pool] : source.pagePools) pools[name] = engine::RefPtr<AdPool>(pool);
    Bidders bidders(source.pageBidders.begin(), source.pageBidders.end());
    AdPage* page = create();
    return page ? page->init(source.name, chain, pools, bidders) : nullptr;
}

AdPage* AdPage::init(const std::string& name, AdCheckChain* chain, const Pools& pools, const Bidders& bidders) {
    _name = name;
    _pools = pools;
    _bidders = bidders;
    _chain = engine::RefPtr<AdCheckChain>(chain);
    return this;
}

bool AdPage::isCheckChainOK() {
    return _chain && _chain->check();
}

AdBiddable AdPage::getMaxPriceBiddable() const {
    const AdBiddable none(static_cast<AdAdapter*>(nullptr));
    std::vector<AdBiddable> loaded;
    for (const auto& bidder : _bidders) {
        // The bidder's state and its adapter must both say ready; either one alone does not count.
        if (bidder->state == AD_READY && bidder->adapter && bidder->adapter->isReady())
            loaded.emplace_back(bidder.get());
    }
    // One loaded bidder is enough to leave the pools out: a bidder at 2 is chosen over a ready
    // pool unit at 5, and no bound price is applied to it.
    if (!loaded.empty()) {
        AdAuction::sortPrice(loaded);
        return loaded.front();
    }
    std::vector<AdBiddable> ready = AdAuction::poolsToBiddables(_pools, true);
    if (ready.empty()) return none;
    AdAuction::sortPrice(ready);
    const AdBiddable& best = ready.front();
    const AdType type = best.adapter->adType;
    // Only the dearest unit meets the bound price: a cheaper one is not tried when it fails.
    const float bound = AdRule::getInstance()->getBoundPrice(getAdShowTypeByAdType(type), type, best.adapter->adId);
    // With ready units at 3 and 2, a bound of 3 yields the first and a bound of 4 yields the empty
    // biddable.
    return best.getRealPrice() >= bound ? best : none;
}

bool AdPage::isReady() {
    if (!isCheckChainOK()) return false;
    const AdBiddable best = getMaxPriceBiddable();
    // The empty biddable has a null adapter, which reads here as not ready.
    return best.adapter && best.adapter->isReady();
}

bool AdPage::isReadyToShowOnlyPlayWithinLevelAd() const {
    const AdBiddable best = getMaxPriceBiddable();
    return best.isBidder && best.bidder && best.bidder->onlyWithinLevel;
}

}  // namespace ad
