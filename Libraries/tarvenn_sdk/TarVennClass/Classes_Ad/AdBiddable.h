#pragma once

namespace ad {

class AdAdapter;
class AdBidder;

/// One participant in the competition for a show, a waterfall adapter or a bidder, asked alike for its price and
/// readiness. A plain value: it neither owns nor retains what it points to.
class AdBiddable {
public:
    explicit AdBiddable(AdAdapter* adapter);
    explicit AdBiddable(AdBidder* bidder);
    AdBiddable(const AdBiddable&) = default;
    AdBiddable& operator=(const AdBiddable&) = default;

    /// A bidder with a price at hand; an adapter that is ready.
    bool isCanAuction() const;
    bool isCanShow() const;
    /// A bidder's prices are its own; an adapter's are all the eCPM of its ad key. 0 without an adapter.
    float getAuctionPrice() const;
    float getRealPrice() const;
    float getStatisticPrice() const;
    float getLastPrice() const;

    /// For a bidder, the bidder's adapter.
    AdAdapter* adapter = nullptr;
    bool isBidder = false;
    AdBidder* bidder = nullptr;

private:
    float _tablePrice() const;
};

}  // namespace ad
