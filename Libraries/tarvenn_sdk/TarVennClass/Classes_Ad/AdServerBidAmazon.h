#pragma once

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidder.h"

namespace ad {

/// An Amazon unit priced by the bidding server from its encoded price points. Its win and loss notices are the
/// Java side's, as for a client-side bidder.
class AdServerBidAmazon : public AdServerBidder {
public:
    using AdServerBidder::AdServerBidder;

protected:
    void _packagingPoint(const std::string& token) override;
    bool _handleServerAuctionWin(float price, const base::Json::Object& entry) override;
};

}  // namespace ad
