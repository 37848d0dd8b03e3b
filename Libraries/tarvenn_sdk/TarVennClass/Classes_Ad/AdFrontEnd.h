#pragma once

#include <climits>
#include <map>
#include <string>

#include "base/Json.h"
#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAuction.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPage.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsReader.h"

namespace ad {

/// What the three front ends hold alike: one show type's pools, bidders and pages as read from its section, its
/// auction and its preloader. A front end that was never read, or whose section lacks pools or pages, has no page,
/// and then perhaps no preloader either: every operation here is safe without them.
class AdFrontEnd {
public:
    using Pages = std::map<std::string, engine::RefPtr<AdPage>>;

    explicit AdFrontEnd(AdShowType showType) : showType(showType) {}
    ~AdFrontEnd();
    AdFrontEnd(const AdFrontEnd&) = delete;
    AdFrontEnd& operator=(const AdFrontEnd&) = delete;

    /// Reads the section, then makes the auction and the preloader and starts the first preload.
    void read(const base::Json& section);
    AdPage* page(const std::string& name) const;
    /// Every pool counts one more show; the shown unit's own pool, for a waterfall unit, starts again from 0.
    void countShow(const AdBiddable& shown);
    /// The real price of the page's best ad; 0 for a page that is not configured.
    float maxReadyPrice(const std::string& name) const;
    void preloadAll() const;
    /// While the player is below every page's level: a preload, and the report of what loaded so far.
    void preloadBelowLevel() const;
    void reloadModel() const;
    void onPause() const;

    const AdShowType showType;
    int lowestPageLevel = INT_MAX;
    Pages pages;
    AdUtilsReader::Items poolItems;
    AdUtilsReader::Bidders bidders;
    AdUtilsReader::Pools pools;
    engine::RefPtr<AdAuction> auction;
    engine::RefPtr<AdPreloader> preloader;

private:
    void _clear();
};

/// What every front end offers alike over its show type's ads.
class AdTypedFrontEnd {
public:
    AdUtilsReader::Items getAllPoolMap() const { return _ads.poolItems; }
    void preloadAllAdWithPageCheckFalse() const { _ads.preloadBelowLevel(); }
    void reloadModel() const { _ads.reloadModel(); }
    /// Nothing before the ad system has started.
    void onPause() const { _ads.onPause(); }
    void onResume() {}
    AdPreloader* getPreloader() const { return _ads.preloader.get(); }

protected:
    explicit AdTypedFrontEnd(AdShowType showType) : _ads(showType) {}

    AdFrontEnd _ads;
};

/// What the interstitial and video front ends offer alike over their pages.
class AdPagedFrontEnd : public AdTypedFrontEnd {
public:
    /// 0 for a page that is not configured.
    float getMaxReadyPrice(const std::string& page) const { return _ads.maxReadyPrice(page); }
    /// "Unknown" before the first show.
    std::string getCurrentShowingPageName() const { return _currentPage ? _currentPage->getName() : "Unknown"; }
    AdPage* getPage(const std::string& name) const { return _ads.page(name); }

protected:
    explicit AdPagedFrontEnd(AdShowType showType) : AdTypedFrontEnd(showType) {}

    /// The page of the last show that got past the checks; kept after the show.
    engine::RefPtr<AdPage> _currentPage;
};

}  // namespace ad
