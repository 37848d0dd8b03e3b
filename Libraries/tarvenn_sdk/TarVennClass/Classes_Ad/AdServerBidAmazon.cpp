/*
 * Builds an Amazon unit's point for the bid request from its encoded price token, and on a win
 * stores the server's price and marks the unit ready for the auction.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidAmazon.h"

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"

namespace ad {

namespace {

/// Amazon has banners and interstitials only.
const char* slotSize(AdShowType showType) {
    switch (showType) {
        case BANNER: return "320x50";
        case INTERSTITIAL: return "Interstitial";
        default: return "Unknown";
    }
}

}  // namespace

void AdServerBidAmazon::_packagingPoint(const std::string& token) {
    const Point point{
        {"placement_id", adapter ? adapter->adId : std::string()},
        {"slot_size", slotSize(getAdShowType())},
        {"encoded_price_points", token},
    };
    _deliverPoint(point);
}

// Needs nothing but the price: the entry goes unread, so a win is never refused here and no
// payload or notice URL is kept.
bool AdServerBidAmazon::_handleServerAuctionWin(float price, const base::Json::Object&) {
    setStatisticPrice(price);
    convertedPrice = price;
    lastPrice = price;
    state = PRICE_READY;
    updateAdFlowState(kFlowPriceAccepted);
    return true;
}

}  // namespace ad
