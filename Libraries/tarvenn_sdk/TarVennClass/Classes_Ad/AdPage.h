#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBiddable.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCheckChain.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsReader.h"

namespace ad {

/// A named show opportunity of one show type: the pools and bidders it may draw from, and the checks that must hold
/// before it shows. It picks the best ready ad: loaded bidders first, else the dearest ready pool unit if it reaches
/// the rules' bound price. Main thread only.
class AdPage : public engine::Ref {
public:
    using Pools = std::map<std::string, engine::RefPtr<AdPool>>;
    using Bidders = std::vector<engine::RefPtr<AdBidder>>;

    static AdPage* create();
    /// The page a reader's page source describes, with the check chain of its show type.
    static AdPage* createFromSource(AdShowType showType, const AdUtilsReader::PageSource& source);

    AdPage* init(const std::string& name, AdCheckChain* chain, const Pools& pools, const Bidders& bidders);
    /// False without a chain.
    bool isCheckChainOK();
    /// An empty biddable (no adapter) when nothing may show.
    AdBiddable getMaxPriceBiddable() const;
    bool isReady();
    bool isReadyToShowOnlyPlayWithinLevelAd() const;

    const std::string& getName() const { return _name; }
    const Pools& getPools() const { return _pools; }

private:
    AdPage() = default;

    std::string _name;
    engine::RefPtr<AdCheckChain> _chain;
    Pools _pools;
    Bidders _bidders;
};

}  // namespace ad
