#pragma once

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidder.h"

namespace ad {

/// A Meta unit priced by the bidding server. Meta's token is the buyer id of the whole request: the first one after
/// launch is fetched from the Java side and later token requests reuse it. A win enters the auction at its price
/// times the server's ratio; the win and loss notices are GETs of the URLs of the win.
class AdServerBidFacebook : public AdServerBidder {
public:
    using AdServerBidder::AdServerBidder;

    /// 0.1 s later: the cached buyer id when there is one, else the Java side's token.
    void generateBidToken(RequestTiming timing, PointCallback callback) override;
    float getConvertedPrice() const override { return convertedPrice * priceRatio; }
    void notifyWin() override;
    /// Only while the bidder holds its price.
    void notifyLoss() override;
    void notifyShow() override {}

    /// Each fills the first of each of its macros in the stored template, which keeps the result.
    std::string _makeFacebookNotifyWinUrl(float price);
    std::string _makeFacebookNotifyLostUrl(float price);
    std::string _makeFacebookNotifyShowUrl() const { return {}; }

    float priceRatio = 1.0f;

protected:
    void _packagingPoint(const std::string& token) override;
    bool _handleServerAuctionWin(float price, const base::Json::Object& entry) override;
    double _priceRatio(const base::Json::Object& entry) const override;
};

}  // namespace ad
