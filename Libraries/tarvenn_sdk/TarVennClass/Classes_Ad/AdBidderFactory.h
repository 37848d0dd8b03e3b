#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

class AdAdapter;
class AdBidder;

/// Keeps the one bidder of every bidding ad unit id for the life of the process, each around the unit's adapter.
/// Main thread only.
class AdBidderFactory : public engine::Ref {
public:
    static AdBidderFactory* getInstance();

    AdBidder* getBidder(const std::string& adUnitId) const;
    /// Creates the bidder, and its adapter, on first use of the id.
    AdBidder* getOrCreateAdapter(AdShowType showType, const std::string& platform, const std::string& adUnitId);
    static AdType adTypeForPlatform(AdShowType showType, const std::string& platform);
    /// "admob", "facebook" and "amazon" bid through the bidding server.
    static bool _isServerBid(const std::string& platform);
    /// Always a new server bidder; null for a platform that has none.
    AdBidder* getOrCreateServerBid(const std::string& platform, AdAdapter* adapter);

private:
    AdBidderFactory() = default;

    std::map<std::string, engine::RefPtr<AdBidder>> _bidders;
};

}  // namespace ad
