#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"

namespace ad {

/// Reads one show type's section of the ad configuration ("banners", "interstitials" or "videos") into its pools,
/// pool items, bidders and pages, creating every adapter and bidder on the way. A front end makes one for its `init`.
/// Objects are read in ascending key order. A section without "pools" or "pages" is reported and read no further; the
/// front end is then left as if it had no page.
class AdUtilsReader {
public:
    using Items = std::vector<engine::RefPtr<AdPoolItem>>;
    using Pools = std::map<std::string, engine::RefPtr<AdPool>>;
    using Bidders = std::map<std::string, std::vector<engine::RefPtr<AdBidder>>>;

    /// What a page is built from: its check block, and the pools and bidders that feed it, in the page's order.
    struct PageSource {
        std::string name;
        base::Json ctrl;
        std::vector<std::string> poolOrder;
        std::map<std::string, AdPool*> pagePools;
        std::vector<AdBidder*> pageBidders;
    };
    using Pages = std::map<std::string, PageSource>;

    AdUtilsReader(AdShowType showType, base::Json::Object section);

    /// False when the section has no "pools".
    bool readPoolInfo(Items& items, Pools& pools);
    void readBiddersInfo(Bidders& bidders);
    /// False when the section has no "pages". A page without "ctrl" or "pools" is reported and left out.
    /// `lowestPageLevel` falls to the lowest "level" of a page, and to 0 for a page without one.
    bool readPageInfo(const Pools& pools, const Bidders& bidders, Pages& pages, int& lowestPageLevel);

    /// "banners", "interstitials", "videos"; empty for any other show type.
    static std::string getAdTypeKeyString(AdShowType showType);

private:
    bool _readPoolsConfig(Items& items, Pools& pools);
    void _setPoolLoadStrategy(AdPool* pool, const std::string& strategy, const std::string& timing);
    void _addAdUnitsToPool(AdPool* pool, const base::Json::Array& units, Items& items);

    AdShowType _showType;
    base::Json::Object _section;
};

}  // namespace ad
