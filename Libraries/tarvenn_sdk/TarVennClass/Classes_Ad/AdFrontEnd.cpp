/*
 * Builds one show type's ad machinery from its configuration section and answers the front ends'
 * questions from it. read() fills the pools, bidders and pages in dependency order, then makes the
 * auction and the preloader over the same pools and bidders and starts the first preload. The
 * other methods work on whatever read() left behind, so they test for a missing page or preloader
 * before using it.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFrontEnd.h"

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAuction.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPage.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPoolPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategy.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace ad {

AdFrontEnd::~AdFrontEnd() = default;

void AdFrontEnd::_clear() {
    pages.clear();
    poolItems.clear();
    pools.clear();
    bidders.clear();
}

void AdFrontEnd::read(const base::Json& section) {
    _clear();
    // A section that is not an object is read as an empty one, so asObject() is called on objects
    // alone.
    AdUtilsReader reader(showType, section.isObject() ? section.asObject() : base::Json::Object{});
    // A section without pools or pages is reported by the reader and read no further.
    if (!reader.readPoolInfo(poolItems, pools)) return;
    // The bidders come before the pages because readPageInfo resolves each page against both the
    // pools and the bidders.
    reader.readBiddersInfo(bidders);
    AdUtilsReader::Pages sources;
    if (!reader.readPageInfo(pools, bidders, sources, lowestPageLevel)) return;
    for (const auto& [name, source] : sources) {
        // A page that could not be made is left out of the map, so page() answers null for its
        // name.
        if (AdPage* made = AdPage::createFromSource(showType, source)) pages[name] = engine::RefPtr<AdPage>(made);
    }
    auction = engine::RefPtr<AdAuction>(AdAuction::create(showType));
    if (auction) auction->init(pools, bidders);
    preloader = engine::RefPtr<AdPreloader>(AdPreloader::create(showType));
    if (!preloader) return;
    preloader->init(auction.get(), pools, bidders);
    preloader->firstPreloadAllPool();
}

AdPage* AdFrontEnd::page(const std::string& name) const {
    const auto found = pages.find(name);
    return found == pages.end() ? nullptr : found->second.get();
}

// With pool A at 4 and pool B at 2, a waterfall show from B leaves A at 5 and B at 0, while a
// bidder's show leaves them at 5 and 3.
void AdFrontEnd::countShow(const AdBiddable& shown) {
    for (auto& [name, pool] : pools) ++pool->showsSinceWin;
    if (shown.isBidder || !shown.adapter) return;
    const auto own = pools.find(shown.adapter->platform);
    if (own != pools.end()) own->second->showsSinceWin = 0;
}

float AdFrontEnd::maxReadyPrice(const std::string& name) const {
    const AdPage* found = page(name);
    return found ? found->getMaxPriceBiddable().getRealPrice() : 0;
}

void AdFrontEnd::preloadAll() const {
    if (preloader) preloader->preloadAllAd();
}

void AdFrontEnd::preloadBelowLevel() const {
    // With a lowest page level of 5, a player whose maximum level is 4 gets the preload, and one
    // at 5 does not.
    if (TarvennFile::getInstance()->getMaxLevel() >= lowestPageLevel || !preloader) return;
    preloader->preloadAllAd();
    preloader->sendBeforeLevelEndAdRequest();
}

void AdFrontEnd::reloadModel() const {
    for (const auto& [name, pool] : pools) {
        // A pool whose strategy could not be made has no preloader.
        if (pool->poolPreloader && pool->poolPreloader->getStrategy())
            pool->poolPreloader->getStrategy()->reloadModel();
    }
}

void AdFrontEnd::onPause() const {
    if (preloader) preloader->sendOnPauseEvent();
}

}  // namespace ad
