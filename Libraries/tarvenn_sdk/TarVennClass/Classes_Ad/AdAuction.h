#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBiddable.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdListeners.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"

namespace ad {

/// One per show type: after a preload pass or a server-bid reply it ranks the units that have an ad or a price,
/// decides the winner, tells the bidders whether they won or lost and at what price, has a winning bidder load its
/// ad, and records the outcome. It also answers price questions about the loaded units. Main thread only.
class AdAuction : public engine::Ref, public AdPreloadListener {
public:
    using Pools = std::map<std::string, engine::RefPtr<AdPool>>;
    using Bidders = std::map<std::string, std::vector<engine::RefPtr<AdBidder>>>;

    /// The price points that Meta's statistic prices snap to.
    static const std::vector<float> priceFloorVector;

    /// Null for a show type without auctions. Replaces the auction that `shared` gives for the type.
    static AdAuction* create(AdShowType showType);
    static AdAuction* shared(AdShowType showType);
    ~AdAuction() override;

    /// Takes the front end's pools and a biddable for each bidder, keyed by its unit id.
    AdAuction* init(const Pools& pools, const Bidders& bidders);
    /// Adds each pool unit that has an adapter and no entry yet; a bidder's entry stays.
    void updateNewBiddables();
    void updateAllBiddables() { updateNewBiddables(); }
    /// The biddables that can take part, in unit id order.
    std::vector<AdBiddable> getBeReadyBiddableVector() const;

    /// Ignored while an auction runs.
    void doAuction();
    void _doAuction(const std::vector<AdBiddable>& ranked);
    /// The end of an auction: the winner's load has ended, or no load was needed.
    void onAdBidderPreloadFinish() override;
    void onAdPoolPreloadFinish();

    /// Dearest first; equal prices keep their order.
    static void sortPrice(std::vector<AdBiddable>& biddables);
    static std::vector<AdBiddable> poolsToBiddables(const Pools& pools, bool onlyReady);
    /// The nearest price point; the earlier one on a tie.
    static float getStatisticPrice(float price);

    /// The dearest last price among the units that can take part, with its platform word.
    std::pair<float, std::string> getCurrentMaxLoadedAdPrice(bool hasAdmobBidder) const;
    float getCurrentMaxReadyPriceWithPlatform(const std::string& platform) const;
    /// "adType_priority" of every unit that can show.
    std::vector<std::string> getCurrentLoadedAdInfo() const;

    bool isRunning() const { return _running; }
    bool hasReadyAd() const { return _hasReadyAd; }
    AdBidder* getWinner() const { return _winner; }
    AdShowType getShowType() const { return _showType; }
    const std::map<std::string, AdBiddable>& getBiddables() const { return _biddables; }

private:
    AdAuction() = default;
    void _finish();

    static AdAuction* _bannerAuction;
    static AdAuction* _interAuction;
    static AdAuction* _videoAuction;
    static AdAuction** _slotOf(AdShowType showType);

    bool _running = false;
    AdShowType _showType = Unknown;
    bool _hasReadyAd = false;
    /// Not retained: the bidder factory keeps it.
    AdBidder* _winner = nullptr;
    std::map<std::string, AdBiddable> _biddables;
    Pools _pools;
};

}  // namespace ad
