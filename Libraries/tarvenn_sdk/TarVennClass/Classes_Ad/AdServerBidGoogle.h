#pragma once

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidder.h"

namespace ad {

/// A Google unit priced by the bidding server from its bid signals. Its point's identifier is handed to the next
/// "admob" pool preload of the show type; the win and loss notices are GETs of the URLs of the win.
class AdServerBidGoogle : public AdServerBidder {
public:
    using AdServerBidder::AdServerBidder;

    void notifyWin() override;
    /// Only while the bidder holds its price.
    void notifyLoss() override;

    /// Each fills the first of each of its macros in the stored template, which keeps the result.
    std::string _makeAdmobNotifyWinUrl(float price);
    std::string _makeAdmobNotifyLostUrl(float price);

protected:
    void _packagingPoint(const std::string& token) override;
    bool _handleServerAuctionWin(float price, const base::Json::Object& entry) override;
};

}  // namespace ad
